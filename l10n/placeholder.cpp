// Replaced by the generated catalogue.
namespace tallowen::l10n { int catalogueVersion() { return 0; } }
