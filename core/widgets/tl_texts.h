#pragma once
#include <QLocale>
#include <functional>
#include <memory>

class QObject;

namespace tallowen {

class AppLocalizations;

// The catalogue serving a widget: its LocalizationScope's, or the English one for a widget outside
// every scope (galleries, tests). Look texts up when they are shown; do not keep the reference.
const AppLocalizations& tlCatalogue(const QObject* place);
// The same catalogue as a handle that stays valid across a change of locale (for callbacks that
// run later, such as a messenger used after a wait).
std::shared_ptr<const AppLocalizations> tlCatalogueHandle(const QObject* place);
// The locale of the interface language at `place` (its dates, numbers, week start): the scope's, or English
// (United States) outside every scope. The one way a screen finds the locale to format with.
QLocale tlLocale(const QObject* place);
// Runs `apply` with the catalogue serving `receiver` now, and again after every change of language for as long
// as the receiver lives; outside every scope the English catalogue, once. (A kit control that may be parented
// later binds with tlBindTexts, which also follows it into a scope.)
void tlBindCatalogue(QObject* receiver, std::function<void(const AppLocalizations&)> apply);

}  // namespace tallowen
