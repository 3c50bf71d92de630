namespace tallowen { int coreVersion() { return 0; } }
