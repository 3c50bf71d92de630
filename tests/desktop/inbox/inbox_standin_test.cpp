// The inbox against the stand-in's demo team, rendered to PNG: a project thread with its pins and a client
// chat with day lines and a focused message (light and dark, English and German); the chat pane's composer
// (blanks, Enter against Shift+Enter, a refused send, typing during a send, a reply into a draft), turning a
// message into a task (one project, two, a second click meanwhile), a resume that reloads the chat, and the
// flows that start a chat (an existing client's chat, the start dialog's field messages, a reply without
// the new chat's id).
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "core/state/app_lifecycle.h"
#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/pages/inbox/desk_client_chat.h"
#include "desktop/pages/inbox/desk_inbox_page.h"
#include "desktop/widgets/updates/desk_updates_thread.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/portal/application/client_chats.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class InboxStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/home/inbox"), .theme = theme, .locale = locale});
    }
    static DeskInboxPage* pageOf(ScreenSession& session) { return session.window()->findChild<DeskInboxPage*>(); }
    static bool waitFor(ScreenSession& session, const std::function<bool()>& done) { return waitRounds(session, done, 300); }
    // The page with its lists loaded.
    DeskInboxPage* loadedPage(ScreenSession& session) {
        DeskInboxPage* page = pageOf(session);
        if (!page) return nullptr;
        waitFor(session, [&] { return page->list()->rows().size() >= 4; });
        return page;
    }
    std::optional<ClientChat> chatWith(ScreenSession& session, const QString& name) {
        const AsyncValue<QList<ClientChat>> chats = session.container().read(clientChatsProvider);
        if (!chats.hasValue()) return std::nullopt;
        for (const ClientChat& chat : chats.value())
            if (chat.clientName == name) return chat;
        return std::nullopt;
    }
    static void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
    }
    qsizetype messageReads(const QString& chatId) {
        return standin->requests(QStringLiteral("/api/v1/clients/portal/chats/") + chatId + QStringLiteral("/messages"), "GET")
            .size();
    }
    qsizetype sends() { return standin->requests(QStringLiteral("/api/v1/clients/portal/chats/*/messages"), "POST").size(); }
    static QString noticeOf(QWidget* page) {
        TlNoticeHost* host = TlNoticeHost::of(page);
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    TlOverlayRoute* topDialog(ScreenSession& session, const char* name) {
        for (TlOverlayRoute* route : session.window()->findChildren<TlOverlayRoute*>())
            if (route->isVisible() && route->findChild<QWidget*>(QString::fromLatin1(name))) return route;
        return nullptr;
    }
};

TEST_F(InboxStandin, RendersAProjectThreadWithPinsAndAClientChat) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            ASSERT_TRUE(standin->reset());
            auto session = start(theme, locale);
            DeskInboxPage* page = loadedPage(*session);
            ASSERT_NE(page, nullptr);
            // The totals: 2 + 120 + 0 unread in the chats.
            page->setTab(InboxTab::projects);
            session->settle();
            ASSERT_TRUE(std::holds_alternative<InboxProjectRef>(page->shown()));
            ASSERT_TRUE(waitFor(*session, [&] { return page->updatesThread() && !page->updatesThread()->rows().isEmpty(); }));
            ASSERT_NE(page->pinnedPanel(), nullptr);
            EXPECT_TRUE(page->pinnedPanel()->isVisible());
            session->settle();
            session->render().save(screenFile(QStringLiteral("inbox-project-%1-%2.png").arg(theme, locale)));

            const std::optional<ClientChat> chat = chatWith(*session, QStringLiteral("Northwind Traders"));
            ASSERT_TRUE(chat.has_value());
            page->chooseChat(*chat);
            session->settle();
            EXPECT_FALSE(page->pinnedPanel()->isVisible());
            ASSERT_NE(page->clientChat(), nullptr);
            ASSERT_TRUE(waitFor(*session, [&] { return page->clientChat()->list()->lines().size() > 6; }));
            ChatMessageList* list = page->clientChat()->list();
            session->window()->activateWindow();
            QApplication::setActiveWindow(session->window());
            list->setFocus(Qt::TabFocusReason);
            press(list, Qt::Key_Up);
            session->settle();
            EXPECT_TRUE(list->actions()->isVisible()) << "a focused message shows its actions";
            session->render().save(screenFile(QStringLiteral("inbox-client-chat-%1-%2.png").arg(theme, locale)));
        }
    }
}

TEST_F(InboxStandin, ANarrowWindowLeavesOutThePinnedPanelRatherThanOverlappingThePanels) {
    auto session = startScreen({.location = QStringLiteral("/home/inbox"), .locale = QStringLiteral("de"),
                                .size = QSize(1100, 700)});
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    page->setTab(InboxTab::projects);
    session->settle();
    ASSERT_TRUE(waitFor(*session, [&] { return page->updatesThread() && !page->updatesThread()->rows().isEmpty(); }));
    // The left edge of a widget and its right edge, in the page's coordinates.
    const auto left = [&](QWidget* w) { return w->mapTo(page, QPoint(0, 0)).x(); };
    const auto right = [&](QWidget* w) { return w->mapTo(page, QPoint(w->width(), 0)).x(); };
    const auto noOverlap = [&] {
        EXPECT_LE(right(page->list()), left(page->updatesThread()));
        EXPECT_LE(right(page->updatesThread()), page->width());
        if (page->pinnedPanel()->isVisible()) EXPECT_LE(right(page->updatesThread()), left(page->pinnedPanel()));
    };
    EXPECT_FALSE(page->pinnedPanel()->isVisible());
    noOverlap();
    EXPECT_EQ(page->list()->accessibleName(), QStringLiteral("Posteingang"));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("inbox-project-narrow-light-de.png"))));

    // Room again: the pins come back beside the conversation; narrow again, they leave.
    const auto resize = [&](QSize size) {
        session->window()->resize(size);
        session->app()->setGeometry(QRect(QPoint(), size));
        session->settle();
    };
    resize(QSize(1440, 900));
    EXPECT_TRUE(page->pinnedPanel()->isVisible());
    noOverlap();
    // Tab goes from the thread's last stop straight to a pinned entry, which is named.
    QWidget* lastOfThread = nullptr;
    QWidget* afterThread = nullptr;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (page->updatesThread()->isAncestorOf(w)) lastOfThread = w;
        else if (lastOfThread) {
            afterThread = w;
            break;
        }
    }
    ASSERT_NE(afterThread, nullptr);
    EXPECT_TRUE(page->pinnedPanel()->isAncestorOf(afterThread)) << afterThread->metaObject()->className();
    EXPECT_FALSE(afterThread->accessibleName().isEmpty()) << afterThread->metaObject()->className();
    resize(QSize(1100, 700));
    EXPECT_FALSE(page->pinnedPanel()->isVisible());
}

TEST_F(InboxStandin, TheListSearchesKeepsTheShownChatAndChangesSegment) {
    auto session = start();
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->segments()->selected().toInt(), int(InboxTab::all));
    // Nothing chosen: the latest activity is shown, and it stays when a search hides it.
    ASSERT_TRUE(std::holds_alternative<ClientChat>(page->shown()) || std::holds_alternative<InboxProjectRef>(page->shown()));
    const InboxShown first = page->shown();
    page->searchField()->lineEdit()->setText(QStringLiteral("ALPENGLOW"));
    ASSERT_TRUE(waitFor(*session, [&] { return page->list()->rows().size() == 1; }));
    EXPECT_EQ(page->list()->rows().first().title, "Alpenglow Health");
    EXPECT_EQ(page->shown().index(), first.index());
    // A choice made by keyboard survives a reload but not a change of segment.
    page->list()->setFocus(Qt::TabFocusReason);
    page->list()->setCurrentIndex(page->list()->model()->index(0, 0));
    press(page->list(), Qt::Key_Return);
    session->settle();
    ASSERT_TRUE(std::holds_alternative<ClientChat>(page->shown()));
    EXPECT_EQ(std::get<ClientChat>(page->shown()).clientName, "Alpenglow Health");
    session->container().invalidate(clientChatsProvider);
    session->settle();
    EXPECT_EQ(std::get<ClientChat>(page->shown()).clientName, "Alpenglow Health");
    page->setTab(InboxTab::projects);
    session->settle();
    EXPECT_TRUE(std::holds_alternative<InboxProjectRef>(page->shown()));
}

TEST_F(InboxStandin, TheComposerSendsOnEnterOnlyAndKeepsWhatASendDidNotTake) {
    auto session = start();
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    const std::optional<ClientChat> chat = chatWith(*session, QStringLiteral("Northwind Traders"));
    ASSERT_TRUE(chat.has_value());
    EXPECT_EQ(chat->clientId + QStringLiteral("-2026-01-02"), chat->id) << "the client id comes from the chat id";
    page->chooseChat(*chat);
    session->settle();
    DeskClientChat* pane = page->clientChat();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->list()->lines().isEmpty(); }));
    QPlainTextEdit* editor = pane->composer()->editor();
    const qsizetype before = sends();

    // Blanks: the button is disabled and Enter sends nothing.
    pane->composer()->setText(QStringLiteral("   \n "));
    session->settle();
    EXPECT_FALSE(pane->sendButton()->isEnabled());
    press(editor, Qt::Key_Return);
    session->settle();
    EXPECT_EQ(sends(), before);

    // Shift+Enter breaks the line; Enter sends.
    pane->composer()->setText(QStringLiteral("Line one"));
    editor->moveCursor(QTextCursor::End);
    press(editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(sends(), before);
    EXPECT_TRUE(pane->composer()->text().contains(u'\n'));
    pane->composer()->setText(QStringLiteral("Hello from the desktop"));
    press(editor, Qt::Key_Return);
    // Typed while the send runs: it stays in the composer.
    pane->composer()->setText(QStringLiteral("Hello from the desktop and more"));
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->isSending(); }));
    EXPECT_EQ(sends(), before + 1);
    EXPECT_EQ(pane->composer()->text(), "and more");
    ASSERT_TRUE(waitFor(*session, [&] {
        const auto& messages = pane->list()->messages();
        return !messages.isEmpty() && messages.last().text == QLatin1String("Hello from the desktop");
    }));
    // The keypad's Enter sends as Return does, and breaks no line.
    pane->composer()->setText(QStringLiteral("From the keypad"));
    editor->moveCursor(QTextCursor::End);
    press(editor, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->isSending(); }));
    EXPECT_EQ(sends(), before + 2);
    EXPECT_EQ(pane->composer()->text(), QString());

    // A refusal keeps the text and says so.
    ASSERT_TRUE(standin->send("POST", QStringLiteral("/__standin/portal/chats/refuse-next-send")).status == 200);
    pane->composer()->setText(QStringLiteral("Refused one"));
    press(editor, Qt::Key_Return);
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->isSending(); }));
    EXPECT_EQ(pane->composer()->text(), "Refused one");
    EXPECT_EQ(noticeOf(page), "Failed to send message");

    // A reply to the 600-character message quotes its first 499 characters before the draft.
    int longMessage = -1;
    for (qsizetype i = 0; i < pane->list()->messages().size(); ++i)
        if (pane->list()->messages().at(i).text.size() == 600) longMessage = int(i);
    ASSERT_GE(longMessage, 0);
    pane->composer()->setText(QStringLiteral("draft"));
    pane->reply(longMessage);
    const QString text = pane->composer()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("> ") + pane->list()->messages().at(longMessage).text.left(499) + QChar(0x2026) +
                                QStringLiteral("\n\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\ndraft")));
    EXPECT_TRUE(editor->hasFocus() || !session->window()->isActiveWindow());

    // Coming back to the foreground fetches the messages again.
    const qsizetype reads = messageReads(chat->id);
    session->container().notifier(appResumedProvider).fire();
    ASSERT_TRUE(waitFor(*session, [&] { return messageReads(chat->id) > reads; }));
}

TEST_F(InboxStandin, AMessageBecomesATaskInTheClientsProject) {
    auto session = start();
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    // One project: no dialog, and a second click meanwhile makes no second task.
    const std::optional<ClientChat> northwind = chatWith(*session, QStringLiteral("Northwind Traders"));
    ASSERT_TRUE(northwind.has_value());
    ASSERT_TRUE(standin->send("POST", QStringLiteral("/__standin/portal/chats/") + northwind->id +
                                          QStringLiteral("/client-message"),
                              R"({"text": "   "})", {{"content-type", "application/json"}})
                    .status == 200);
    page->chooseChat(*northwind);
    session->settle();
    DeskClientChat* pane = page->clientChat();
    ASSERT_TRUE(waitFor(*session, [&] { return pane->list()->messages().size() >= 7; }));
    const int blank = int(pane->list()->messages().size()) - 1;
    const qsizetype projectReads = standin->requests(QStringLiteral("/api/v1/clients/portal/clients/*/projects"), "GET").size();
    pane->convert(blank);
    session->settle();
    EXPECT_EQ(noticeOf(page), "Message has no text to use as a task name");
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/clients/portal/clients/*/projects"), "GET").size(), projectReads);

    pane->convert(0);
    EXPECT_TRUE(pane->isConverting());
    pane->convert(0);
    ASSERT_TRUE(waitFor(*session, [&] { return page->sidePanel() != nullptr; }));
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->isConverting(); }));
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/clients/portal/clients/*/projects"), "GET").size(),
              projectReads + 1)
        << "one conversion at a time";
    ASSERT_TRUE(page->openedTask().has_value());
    const QString firstTask = page->openedTask()->second;

    // Two projects: the member chooses one.
    const std::optional<ClientChat> blueHarbor = chatWith(*session, QStringLiteral("Blue Harbor Studio"));
    ASSERT_TRUE(blueHarbor.has_value());
    page->chooseChat(*blueHarbor);
    session->settle();
    pane = page->clientChat();
    ASSERT_TRUE(waitFor(*session, [&] { return !pane->list()->messages().isEmpty(); }));
    pane->convert(0);
    TlOverlayRoute* dialog = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] {
        for (TlOverlayRoute* route : session->window()->findChildren<TlOverlayRoute*>())
            if (route->isVisible()) dialog = route;
        return dialog != nullptr;
    }));
    QList<TlButton*> choices;
    for (TlButton* button : dialog->findChildren<TlButton*>())
        if (button->text() == QLatin1String("Customer Portal")) choices << button;
    ASSERT_EQ(choices.size(), 1);
    choices.first()->click();
    ASSERT_TRUE(waitFor(*session, [&] { return page->openedTask() && page->openedTask()->second != firstTask; }));
}

TEST_F(InboxStandin, StartingChats) {
    auto session = start();
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    page->setTab(InboxTab::clients);
    session->settle();

    // A client with a chat: that chat opens without the start dialog.
    page->newChat();
    TlOverlayRoute* picker = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] { return (picker = topDialog(*session, "clientChatPicker")) != nullptr; }));
    ASSERT_TRUE(waitFor(*session, [&] { return picker->findChildren<QAbstractButton*>().size() >= 4; }));
    session->render().save(screenFile(QStringLiteral("inbox-client-picker-light-en.png")));
    QAbstractButton* lumen = nullptr;
    for (QAbstractButton* row : picker->findChildren<QAbstractButton*>())
        if (row->text().startsWith(QLatin1String("Blue Harbor Studio"))) lumen = row;
    ASSERT_NE(lumen, nullptr);
    EXPECT_TRUE(lumen->text().contains(QLatin1String("Has messages")));
    lumen->click();
    ASSERT_TRUE(waitFor(*session, [&] {
        return std::holds_alternative<ClientChat>(page->shown()) &&
               std::get<ClientChat>(page->shown()).clientName == QLatin1String("Blue Harbor Studio");
    }));
    session->settle();
    EXPECT_EQ(topDialog(*session, "startClientChat"), nullptr);

    // A client without: the start dialog checks its fields on submit.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            if (theme != QLatin1String("light") || locale != QLatin1String("en")) {
                session.reset();
                ASSERT_TRUE(standin->reset());
                session = start(theme, locale);
                page = loadedPage(*session);
                ASSERT_NE(page, nullptr);
                page->setTab(InboxTab::clients);
                session->settle();
            }
            page->newChat();
            ASSERT_TRUE(waitFor(*session, [&] { return (picker = topDialog(*session, "clientChatPicker")) != nullptr; }));
            QAbstractButton* juniper = nullptr;
            ASSERT_TRUE(waitFor(*session, [&] {
                for (QAbstractButton* row : picker->findChildren<QAbstractButton*>())
                    if (row->text() == QLatin1String("Juniper Dental")) juniper = row;
                return juniper != nullptr;
            }));
            juniper->click();
            TlOverlayRoute* form = nullptr;
            ASSERT_TRUE(waitFor(*session, [&] { return (form = topDialog(*session, "startClientChat")) != nullptr; }));
            auto* subject = form->findChild<TlTextField*>();
            ASSERT_NE(subject, nullptr);
            subject->setText(QStringLiteral("ab"));
            TlButton* sendButton = nullptr;
            for (TlButton* button : form->findChildren<TlButton*>())
                if (button->variant() == TlButtonVariant::primary) sendButton = button;
            ASSERT_NE(sendButton, nullptr);
            sendButton->click();
            session->settle();
            EXPECT_FALSE(subject->errorText().isEmpty());
            session->render().save(screenFile(QStringLiteral("inbox-start-chat-%1-%2.png").arg(theme, locale)));
            if (locale == QLatin1String("en")) {
                EXPECT_EQ(subject->errorText(), "Subject must be at least 3 characters");
                subject->setText(QString(100, u'x'));
                EXPECT_TRUE(subject->validate());
                subject->setText(QStringLiteral("abc"));
                EXPECT_TRUE(subject->validate());
            }
            form->close();
            session->settle();
        }
    }

    // A start whose reply names no chat: the list reloads and that client's chat is chosen.
    ASSERT_TRUE(standin->send("POST", QStringLiteral("/__standin/portal/chats/omit-chat-id")).status == 200);
    page->newChat();
    ASSERT_TRUE(waitFor(*session, [&] { return (picker = topDialog(*session, "clientChatPicker")) != nullptr; }));
    QAbstractButton* juniper = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] {
        for (QAbstractButton* row : picker->findChildren<QAbstractButton*>())
            if (row->text() == QLatin1String("Juniper Dental")) juniper = row;
        return juniper != nullptr;
    }));
    juniper->click();
    TlOverlayRoute* form = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] { return (form = topDialog(*session, "startClientChat")) != nullptr; }));
    form->findChild<TlTextField*>()->setText(QStringLiteral("Implant plan"));
    form->findChild<TlTextArea*>()->setText(QStringLiteral("Hello Juniper"));
    for (TlButton* button : form->findChildren<TlButton*>())
        if (button->variant() == TlButtonVariant::primary) button->click();
    ASSERT_TRUE(waitFor(*session, [&] {
        return std::holds_alternative<ClientChat>(page->shown()) &&
               std::get<ClientChat>(page->shown()).clientName == QLatin1String("Juniper Dental");
    }));
    ASSERT_TRUE(waitFor(*session, [&] {
        for (const InboxRow& row : page->list()->rows())
            if (row.title == QLatin1String("Juniper Dental")) return true;
        return false;
    }));
}

TEST_F(InboxStandin, ANewProjectChatWhoseProjectsFailSaysSoAndOpensNothing) {
    auto session = start();
    DeskInboxPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    test::StandinFault fault;
    fault.method = "GET";
    fault.path = QStringLiteral("/api/v1/home/team-projects");
    fault.status = 500;
    fault.times = 10;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    page->newChat();
    TlNoticeHost* host = TlNoticeHost::of(page);
    ASSERT_TRUE(waitFor(*session, [&] { return host && host->hasNotice(); }));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(topDialog(*session, "projectChatChooser"), nullptr);

    // Once they load, the chosen project opens on the right.
    ASSERT_TRUE(standin->clearFaults());
    session->container().invalidate(calendarProjectsProvider);
    page->newChat();
    TlOverlayRoute* chooser = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] { return (chooser = topDialog(*session, "projectChatChooser")) != nullptr; }));
    TlButton* website = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] {
        for (TlButton* button : chooser->findChildren<TlButton*>())
            if (button->text() == QLatin1String("Website Redesign")) website = button;
        return website != nullptr;
    }));
    website->click();
    ASSERT_TRUE(waitFor(*session, [&] {
        return std::holds_alternative<InboxProjectRef>(page->shown()) &&
               std::get<InboxProjectRef>(page->shown()).name == QLatin1String("Website Redesign");
    }));
    EXPECT_NE(page->updatesThread(), nullptr);
}

}  // namespace
}  // namespace tallowen
