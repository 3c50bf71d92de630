// The current-catalogue holder: a change of locale reaches visible screens at once, without a restart.
#include "l10n/localization_scope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

TEST(LocalizationScopeTest, SwitchingLocaleRebuildsVisibleLabelAtOnce) {
    QWidget window;
    // The scope is a child of the window, and the layout makes the label one too; that shared
    // parent is how AppLocalizations::of(title) reaches this scope further down.
    auto* scope = new LocalizationScope(QLocale("en"), &window);
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel;
    layout->addWidget(title);
    window.show();

    // Counts the runs of the builder: one when it is bound and one for the switch to "sq" make the
    // 2 expected below.
    int builds = 0;
    scope->bind(title, [&](const AppLocalizations& l10n) {
        ++builds;
        title->setText(l10n.deskSettings());
    });
    EXPECT_EQ(title->text(), u"Settings");

    // Created after the binding, so it records only the signals of the setLocale calls that
    // follow.
    QSignalSpy changed(scope, &LocalizationScope::localeChanged);
    scope->setLocale(QLocale("sq"));
    EXPECT_EQ(title->text(), u"Cilësimet");  // no event-loop turn needed
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), u"sq");
    EXPECT_EQ(AppLocalizations::of(title).localeName(), u"sq");

    scope->setLocale(QLocale("sq-XK"));  // the same language: nothing to rebuild
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(builds, 2);

    // The plain lookup throws for French; the scope must come up with a catalogue instead, because
    // visible widgets still need texts.
    scope->setLocale(QLocale("fr"));  // a language without a catalogue gives German
    EXPECT_EQ(title->text(), u"Einstellungen");
    EXPECT_EQ(scope->catalogue()->localeName(), u"de");
}

TEST(LocalizationScopeTest, BindingEndsWithTheReceiverAndHeldCataloguesStayValid) {
    LocalizationScope scope(QLocale("de"));
    const std::shared_ptr<const AppLocalizations> held = scope.catalogue();
    int calls = 0;
    {
        QObject receiver;
        // The first call comes from bind itself and the second from the switch to Spanish. The
        // counter is declared outside the block because the lambda refers to it and the scope
        // outlives the receiver.
        scope.bind(&receiver, [&](const AppLocalizations&) { ++calls; });
        scope.setLocale(QLocale("es"));
        EXPECT_EQ(calls, 2);
    }
    // The receiver is gone by now, so this switch must not run its builder and the count stays at
    // 2.
    scope.setLocale(QLocale("pt"));
    EXPECT_EQ(calls, 2);
    // The shared pointer keeps the German catalogue alive through two switches; a holder goes on
    // reading the old language until it asks the scope again.
    EXPECT_EQ(held->save(), u"Speichern");
    EXPECT_EQ(scope.catalogue()->save(), u"Salvar");
}

// The search looks at the scopes belonging to an object and then moves up through its parents.
// From grandChild it meets the Spanish scope under child before the English one under root, while
// root itself finds the scope that is its own child.
TEST(LocalizationScopeTest, OfFindsTheNearestScopeOrFails) {
    QObject root;
    auto* outer = new LocalizationScope(QLocale("en"), &root);
    QObject* child = new QObject(&root);
    QObject* grandChild = new QObject(child);
    new LocalizationScope(QLocale("es"), child);
    EXPECT_EQ(AppLocalizations::of(grandChild).localeName(), u"es");
    EXPECT_EQ(AppLocalizations::of(&root).localeName(), u"en");
    EXPECT_EQ(AppLocalizations::of(outer).localeName(), u"en");

    QObject orphan;
    // The orphan has no parent and the application object owns no scope yet, so nothing is left to
    // fall back on.
    EXPECT_THROW(AppLocalizations::of(&orphan), std::logic_error);

    // A scope owned by the application object serves every object.
    auto* appScope = new LocalizationScope(QLocale("pt"), QCoreApplication::instance());
    EXPECT_EQ(AppLocalizations::of(&orphan).localeName(), u"pt");
    // The application object outlives this test; a scope left on it would serve objects in later
    // tests that expect to find none.
    delete appScope;
}

TEST(LocalizationScopeTest, QtStandardDialogTextsFollowTheLocale) {
    // Translates anew on each call, so every check sees the translators installed at that moment.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    LocalizationScope scope(QLocale("de"));
    EXPECT_EQ(cancel(), u"Abbrechen");
    scope.setLocale(QLocale("es"));
    EXPECT_EQ(cancel(), u"Cancelar");
    scope.setLocale(QLocale("sq"));  // Qt ships no Albanian translation
    // The source text comes back only if the Spanish translator was removed; had it stayed
    // installed, this would still read "Cancelar".
    EXPECT_EQ(cancel(), u"Cancel");
}

}  // namespace
}  // namespace tallowen
