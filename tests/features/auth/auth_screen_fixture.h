/*
 * Gives each test its own container, window and fake clock, with nobody signed in. SetUp puts the
 * overrides in place, scripts the signed-out replies and waits for the controller's first check
 * before it makes the window. A test then scripts more replies on the transport, puts a widget in
 * the window with place(), drives it with type(), click() and pressReturn(), and reads the result
 * through user() and lastBody(). TearDown destroys the window while the container still exists,
 * since the widgets work over that container.
 */
#pragma once
// The sign-in screens over the real sign-in controller and a scripted service: a themed window, the
// controller signed out after its first check, Apple's browser played by the test, and helpers to type,
// click and read what was sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_text_field.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

inline const QByteArray kSignedOutCheck = R"({"authenticated": false, "auth_error": "Not signed in", "user": null})";
inline const QByteArray kAdaCheck =
    R"({"authenticated": true, "user": {"id": "u1", "email": "ada@x.test", "name": "Ada", "team_id": "t1",
        "setup_completed": true}})";

class AuthScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        SocialSignInSettings social;
        social.serviceBaseUrl = QUrl(QStringLiteral("https://service.test"));
        social.appleAuthorizeHost = QStringLiteral("apple.test");
        social.pageLanguage = QStringLiteral("en");
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(socialSignInSettingsProvider.overrideWithValue(social));
        options.overrides.push_back(browserOpenerProvider.overrideWithValue(browser.opener()));
        options.overrides.push_back(authClockProvider.overrideWithValue(&clock));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/secure/verify", FakeReply::json(200, kSignedOutCheck));
        // The future gives an optional user, so false means that the check ended with nobody
        // signed in. The replies are scripted before this line because it waits for the check's
        // answer.
        ASSERT_FALSE(test::waitFor(container->future(authControllerProvider)));

        window = std::make_unique<QWidget>();
        theme = new TlTheme(window.get());
        tlSetClock(window.get(), &clock);
        // The layout belongs to the window it is built on, so `column` is a plain pointer that is
        // no longer valid once TearDown has reset the window.
        column = new QVBoxLayout(window.get());
        window->resize(480, 900);
    }
    void TearDown() override {
        window.reset();
        test::runTurns(5);
    }

    template <class W>
    W* place(W* widget) {
        // The layout hands the widget to the window, which then deletes it unless the test does so
        // first.
        column->addWidget(widget);
        window->show();
        QCoreApplication::processEvents();
        return widget;
    }

    // Types `text` key by key (characters outside ASCII as key events carrying the character).
    static void type(TlTextField* field, const QString& text) {
        QLineEdit* edit = field->lineEdit();
        edit->setFocus();
        edit->clear();
        for (const QChar c : text) {
            // QTest::keyClick takes a plain char: "a" (97) goes that way, while "é" (233) needs
            // the events built below.
            if (c.unicode() < 128) {
                QTest::keyClick(edit, c.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }
    static void pressReturn(TlTextField* field) { QTest::keyClick(field->lineEdit(), Qt::Key_Return); }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The JSON body of the last request to `path`.
    QJsonObject lastBody(const QByteArray& method, const QString& path) const {
        // An unsent request, a missing body and a body that is no JSON object all give an empty
        // object.
        const auto sent = transport->requestsTo(method, path);
        if (sent.isEmpty() || !sent.last().body) return {};
        return QJsonDocument::fromJson(*sent.last().body).object();
    }
    std::optional<AuthUser> user() const {
        // A state without a value gives nullopt just as a signed-out one does, so nullopt alone
        // does not rule out an error.
        const auto state = container->read(authControllerProvider);
        return state.hasValue() ? state.value() : std::nullopt;
    }
    static const AppLocalizations& en() {
        static const auto catalogue = lookupAppLocalizations(QLocale(QLocale::English));
        return *catalogue;
    }
    static QString offlineMessage() { return errorMessage(en(), std::make_exception_ptr(NetworkException())); }

    // Declared before `preferences`, whose initialiser needs the path, and so removed after it.
    QTemporaryDir preferencesDir;
    std::shared_ptr<Preferences> preferences =
        Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")));
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The container and the window hold this clock's address, so it stands before both and
    // outlives them.
    FakeClock clock;
    BrowserPlayer browser;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    TlTheme* theme = nullptr;
    QVBoxLayout* column = nullptr;
};

}  // namespace tallowen::test
