/*
 * Keeps three things on one language: the locale, the text catalogue and Qt's own dialog
 * translator. Construction and setLocale() both go through load(), which replaces them in that
 * order; only setLocale() then signals the change, which reruns the callbacks registered with
 * bind().
 */
#include "l10n/localization_scope.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "l10n/catalogue_support.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

QLocale supportedOrFirst(const QLocale& locale) {
    const QString code = l10n::supportedLanguageCode(locale);
    return code.isEmpty() ? AppLocalizationsDelegate::supportedLocales().constFirst() : QLocale(code);
}

LocalizationScope* scopeAmongChildren(const QObject* object) {
    return object->findChild<LocalizationScope*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

LocalizationScope::LocalizationScope(const QLocale& locale, QObject* parent) : QObject(parent) {
    load(locale);
}

LocalizationScope::LocalizationScope(QObject* parent)
    : LocalizationScope(AppLocalizationsDelegate::supportedLocales().constFirst(), parent) {}

LocalizationScope::~LocalizationScope() {
    if (qtTranslator_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
    }
}

void LocalizationScope::setLocale(const QLocale& locale) {
    const QLocale next = supportedOrFirst(locale);
    // Compares language codes, not locales: with "de" loaded, de_AT narrows to "de" and returns
    // here, with no reload and no signal.
    if (l10n::supportedLanguageCode(next) == catalogue_->localeName()) return;
    load(next);
    emit localeChanged(catalogue_->localeName());
}

void LocalizationScope::load(const QLocale& locale) {
    locale_ = supportedOrFirst(locale);
    catalogue_ = AppLocalizations::delegate().load(locale_);
    installQtTranslations();
}

void LocalizationScope::installQtTranslations() {
    if (!QCoreApplication::instance()) return;
    // The old translator goes before the early return and the load below, so switching from German
    // to Albanian leaves the dialogs in English, not German.
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    // Qt's standard dialogs (buttons of message boxes, file dialogs). English needs none; Albanian is not
    // shipped, and its dialogs stay in English.
    if (catalogue_->localeName() == u"en") return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale_, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Qt does not take ownership of an installed translator. Moving the unique_ptr keeps the
        // object at the same address, so the registered pointer stays valid.
        QCoreApplication::installTranslator(translator.get());
        qtTranslator_ = std::move(translator);
    }
}

QMetaObject::Connection LocalizationScope::bind(QObject* receiver,
                                                std::function<void(const AppLocalizations&)> apply) {
    apply(*catalogue_);
    // The lambda reads catalogue_ when the signal arrives, so setLocale() must load before it
    // emits.
    return connect(this, &LocalizationScope::localeChanged, receiver,
                   [this, apply = std::move(apply)](const QString&) { apply(*catalogue_); });
}

LocalizationScope* LocalizationScope::find(const QObject* place) {
    // The nearest scope wins, since each level is searched before its parent. A null place skips
    // the loop and goes straight to the application object.
    for (const QObject* object = place; object; object = object->parent()) {
        if (auto* scope = qobject_cast<LocalizationScope*>(const_cast<QObject*>(object))) return scope;
        if (auto* scope = scopeAmongChildren(object)) return scope;
    }
    if (const QObject* app = QCoreApplication::instance()) return scopeAmongChildren(app);
    return nullptr;
}

}  // namespace tallowen
