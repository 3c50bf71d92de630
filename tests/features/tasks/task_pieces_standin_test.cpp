// The task pieces over the stand-in: the development card's live refresh on GitHub announcements (fake
// clock), link removal declined, confirmed and failed, the branch dialog's failures, success and a late
// branch list, the shell's Ctrl+N opening the quick-add sheet, and the renders of every piece (light and
// dark, English and Albanian).
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/shell/desk_shell.h"
#include "features/github/application/task_development.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/presentation/panel/desk_task_development.h"
#include "features/tasks/presentation/widgets/board_column_sheet.h"
#include "features/tasks/presentation/widgets/github_dialogs.h"
#include "features/tasks/presentation/widgets/project_picker_sheet.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/freed_during.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kPiecesProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project
// The announcement payloads further down repeat this id as literal text. If it changes here it
// must change there too, or those payloads count as being about another task and the expected
// reload does not come.
const QString kPiecesTask = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");     // its third task

// Gives null when the window has no overlay host, when nothing is open, and when the top route is
// already closing. Counting a closing route as gone keeps piecesClose from closing the same route
// again and keeps confirmButton from finding a button in a dialog on its way out.
TlOverlayRoute* piecesTop(ScreenSession& session) {
    TlOverlayHost* host = TlOverlayHost::find(session.window());
    TlOverlayRoute* route = host ? host->top() : nullptr;
    return route && !route->isClosing() ? route : nullptr;
}

// Closes from the top down. The settle after each close lets the route leave the host, so that the
// next turn of the loop sees the one beneath it.
void piecesClose(ScreenSession& session) {
    while (TlOverlayRoute* route = piecesTop(session)) {
        route->close();
        session.settle();
    }
}

// The button of an open confirmation with that text.
TlButton* confirmButton(ScreenSession& session, const QString& text) {
    // The search covers the top route alone, so a button with the same text in the page below is
    // not picked up. The text is compared exactly, which ties callers to the language of their
    // session; they run in English.
    TlOverlayRoute* route = piecesTop(session);
    if (!route) return nullptr;
    for (TlButton* button : route->findChildren<TlButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Builds a column for the sheet out of default task items, because here a column needs a number of
// tasks and not their contents. A count of 0 gives an empty column, as "Done" has in the render
// test.
TaskGroup piecesColumn(const char* id, const char* title, const char* color, int tasks) {
    QList<TaskItem> items;
    for (int i = 0; i < tasks; ++i) items.append(TaskItem(TaskItemFields{}));
    return TaskGroup({.id = QString::fromLatin1(id), .title = QString::fromLatin1(title),
                      .color = QString::fromLatin1(color), .tasks = items});
}

// A scrolling column of a fixed size, which the overlay centres at that size.
class PiecesScrollFrame : public QScrollArea {
public:
    // The same size as the fixed size set in openDevelopment; change both together.
    QSize sizeHint() const override { return QSize(600, 640); }
};

class TaskPiecesStandinTest : public render::StandinScreenTest {
protected:
    // The address puts the shell inside the demo project. The Ctrl+N test relies on that, since it
    // never picks a project itself and still expects the task to land in this one.
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/") + kPiecesProject + QStringLiteral("?tab=tasks-list"),
                            .theme = theme,
                            .locale = locale,
                            .size = QSize(1280, 820)});
    }
    // The returned card belongs to the scroll area, which goes to the dialog, so the pointer must
    // not be used after that dialog has closed.
    DeskTaskDevelopment* openDevelopment(ScreenSession& session) {
        auto* section = new DeskTaskDevelopment(TaskKey{kPiecesProject, kPiecesTask}, QString(), true,
                                                session.container());
        // Shown as the task panel's information tab shows it: in a scrolling column.
        auto* scroll = new PiecesScrollFrame;
        // Lets the card take the viewport's width and grow in height as its rows arrive; otherwise
        // it would keep the size it had when it was still empty.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(section);
        scroll->setFixedSize(600, 640);
        scroll->viewport()->setAutoFillBackground(false);
        // This has to follow setWidget, because QScrollArea turns on background filling for the
        // widget it is given. Set earlier, it would be undone and the card would paint over the
        // dialog's own surface.
        section->setAutoFillBackground(false);
        tlOpenDeskDialog(session.window(), scroll);
        session.settle();
        return section;
    }
    int developmentLoads() {
        return int(standin->requests(QStringLiteral("/api/v1/github/tasks/") + kPiecesTask + QStringLiteral("/development"),
                                     "GET")
                       .size());
    }
};

}  // namespace

// Writes eight pictures in each of four passes, 32 files in all. The picture checks ask only that
// each file was saved; they do not compare it with an earlier image, so changes in looks have to
// be judged by eye.
TEST_F(TaskPiecesStandinTest, RendersEveryPieceInBothThemesAndTwoLanguages) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("sq")}) {
            ASSERT_TRUE(standin->reset());
            auto session = start(theme, locale);
            // For the dark theme in Albanian this is "-dark-sq.png", which makes the first picture
            // "pieces-quick-add-dark-sq.png". Both parts are needed, or a later pass would
            // overwrite the files of an earlier one.
            const QString suffix = QStringLiteral("-%1-%2.png").arg(theme, locale);

            // New task (Ctrl+N) from the shell, then a project and a date.
            session->window()->activateWindow();
            // Qt directs keyboard focus and shortcuts by the active window, and the platform may
            // not activate a test window by itself, so it is set by hand before the key is sent.
            QApplication::setActiveWindow(session->window());
            QTest::keyClick(session->window(), Qt::Key_N, Qt::ControlModifier);
            session->settle();
            // Found by type and not by its text, because this loop also runs in Albanian.
            auto* quick = session->window()->findChild<QuickAddSheet*>();
            ASSERT_TRUE(quick) << "Ctrl+N opens the quick-add sheet";
            quick->setProject(QuickAddProject{QStringLiteral("#164c9b"), kPiecesProject, QStringLiteral("Website launch")});
            quick->tapDue(QuickAddDue::tomorrow);
            QTest::keyClicks(quick->titleField(), QStringLiteral("Draft the launch announcement"));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-quick-add") + suffix)));
            piecesClose(*session);

            openProjectPicker(session->window(), session->container(), kPiecesProject, std::nullopt, {});
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-project-picker") + suffix)));
            piecesClose(*session);

            // Three columns with 4, 3 and 0 tasks. The middle one is handed over as the column
            // being edited, so it has a neighbour on each side.
            const QList<TaskGroup> columns = {piecesColumn("s1", "To do", "#94a3b8", 4),
                                              piecesColumn("s2", "In review", "#a855f7", 3),
                                              piecesColumn("s3", "Done", "#22c55e", 0)};
            showBoardColumnSheet(session->window(), session->container(), columns, kPiecesProject, columns.at(1));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-column-edit") + suffix)));
            // Switches the sheet that is already open to its delete question, so this has to come
            // before piecesClose. Nothing is confirmed, and the column is not deleted.
            session->window()->findChild<BoardColumnSheet*>()->setConfirming(true);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-column-delete") + suffix)));
            piecesClose(*session);

            openDevelopment(*session);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-development") + suffix)));
            piecesClose(*session);

            // The repositories are handed straight to the dialog, with no card needed to load
            // them. The third text of each is the base branch that the dialog selects when that
            // repository is picked, as the branch test below checks.
            GithubTaskDevelopment reply;
            reply.repositories = {{QStringLiteral("4711"), QStringLiteral("tallowen/launch-site"), QStringLiteral("main")},
                                  {QStringLiteral("4712"), QStringLiteral("tallowen/design-tokens"), QStringLiteral("develop")}};
            openCreateBranchDialog(session->window(), session->container(), kPiecesTask, QStringLiteral("WEB-3"),
                                   QStringLiteral("Write the launch plan"), reply.repositories, {});
            session->settle();
            auto* dialog = session->window()->findChild<CreateBranchDialog*>();
            ASSERT_TRUE(dialog);
            dialog->nameField()->setText(QStringLiteral("WEB-3-conflict"));
            dialog->submit();
            // The answer arrives through the event loop, so the failure is not there yet when
            // submit returns. Rendering without this wait could catch the dialog while it is still
            // sending.
            ASSERT_TRUE(test::waitUntil([&] { return dialog->failure().has_value(); }, 10000));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-branch-error") + suffix)));
            dialog->nameField()->setText(QStringLiteral("WEB-3-write-the-launch-plan"));
            dialog->submit();
            ASSERT_TRUE(test::waitUntil([&] { return dialog->created().has_value(); }, 10000));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-branch-created") + suffix)));
            piecesClose(*session);

            tlOpenDeskDialog(session->window(), new GithubSyncStatusDialog(session->container()));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("pieces-sync-status") + suffix)));
            piecesClose(*session);
        }
    }
}

TEST_F(TaskPiecesStandinTest, TheDevelopmentCardListsEveryKindAndRemovesLinks) {
    auto session = start();
    DeskTaskDevelopment* section = openDevelopment(*session);
    // The card opens before its data has come, so rows() is empty at first. Settling inside the
    // condition lets the reply be worked into the widgets between checks.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !section->rows().isEmpty();
    }, 10000));
    // Six pull requests, two branches and five of the six commits.
    EXPECT_EQ(section->rows().size(), 6 + 2 + 5);
    ASSERT_TRUE(section->showAllButton());
    EXPECT_EQ(section->showAllButton()->text(), QStringLiteral("Show all 6 commits"));
    // Pressed by keyboard: the list is made anew under the button, which is freed only after its own press, and
    // the focus goes to the button made in its place.
    QPointer<TlButton> showAll = section->showAllButton();
    QApplication::setActiveWindow(session->window());
    showAll->setFocus(Qt::TabFocusReason);
    // The button's own key handler is still running when the list is rebuilt, so freeing it at
    // that point would return into a destroyed object. It has to outlive the key press and be gone
    // after the next settle, which the two checks on either side of that settle prove.
    EXPECT_FALSE(test::freedDuring(showAll, [&] { QTest::keyClick(showAll, Qt::Key_Space); }));
    session->settle();
    EXPECT_FALSE(showAll);
    // 14 rows now, one more than the 13 of the folded list, since the sixth commit is shown.
    EXPECT_EQ(section->rows().size(), 6 + 2 + 6);
    EXPECT_EQ(section->showAllButton()->text(), QStringLiteral("Show fewer"));
    EXPECT_TRUE(section->showAllButton()->hasFocus());
    EXPECT_TRUE(section->createBranchButton()->isVisibleTo(section));

    // Declined: nothing is sent.
    const int before = int(standin->requests(QStringLiteral("/api/v1/github/tasks/**"), "DELETE").size());
    section->removeLink(QStringLiteral("pr-21"), QStringLiteral("Remove?"), QStringLiteral("Sure?"));
    session->settle();
    ASSERT_TRUE(confirmButton(*session, QStringLiteral("Cancel")));
    confirmButton(*session, QStringLiteral("Cancel"))->click();
    session->settle();
    EXPECT_EQ(int(standin->requests(QStringLiteral("/api/v1/github/tasks/**"), "DELETE").size()), before);

    // Confirmed: the link goes and the card reloads.
    section->removeLink(QStringLiteral("pr-21"), QStringLiteral("Remove?"), QStringLiteral("Sure?"));
    session->settle();
    ASSERT_TRUE(confirmButton(*session, QStringLiteral("Remove")));
    confirmButton(*session, QStringLiteral("Remove"))->click();
    // One row fewer than the 14 before. The reload must keep the commits unfolded: 5 + 2 + 6 is
    // 13, while a card that folded itself again would show 12 and the wait would run out.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return section->rows().size() == 5 + 2 + 6;
    }, 10000));
    auto* notices = TlNoticeHost::of(session->window());
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->noticeText(), QStringLiteral("Link removed."));

    // Failed: the notice says so and the list stays.
    section->removeLink(QStringLiteral("br-2"), QStringLiteral("Remove?"), QStringLiteral("Sure?"));
    session->settle();
    confirmButton(*session, QStringLiteral("Remove"))->click();
    // Waits for this very text and not for just any notice, because "Link removed." from the step
    // before may still be showing.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return notices->noticeText() == QStringLiteral("Could not remove the link.");
    }, 10000));
    // Still 13 rows: a refused removal must not take the branch off the card.
    EXPECT_EQ(section->rows().size(), 5 + 2 + 6);
}

TEST_F(TaskPiecesStandinTest, BranchFailuresAndALateBranchList) {
    auto session = start();
    const QList<GithubTaskRepository> repositories = {
        {QStringLiteral("4711"), QStringLiteral("tallowen/launch-site"), QStringLiteral("main")},
        {QStringLiteral("4712"), QStringLiteral("tallowen/design-tokens"), QStringLiteral("develop")}};
    // Counts calls of the dialog's success callback: 0 after the four refusals, 1 after the branch
    // is made.
    int created = 0;
    openCreateBranchDialog(session->window(), session->container(), kPiecesTask, QStringLiteral("PRJ-12"),
                           QStringLiteral("Fix: Login fails on Safari!"), repositories, [&created] { ++created; });
    session->settle();
    auto* dialog = session->window()->findChild<CreateBranchDialog*>();
    ASSERT_TRUE(dialog);
    // The suggested name keeps the task key as it is and turns the title into lower case with
    // hyphens: "Fix: Login fails on Safari!" loses its colon and exclamation mark and becomes
    // "fix-login-fails-on-safari".
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("PRJ-12-fix-login-fails-on-safari"));
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->isLoadingBranches(); }, 10000));
    EXPECT_EQ(dialog->branches().size(), 4);

    // The slow list of the second repository arrives after the first was chosen again: it is dropped.
    dialog->pickRepository(QStringLiteral("4712"));
    EXPECT_EQ(dialog->baseField()->current(), QStringLiteral("develop"));
    dialog->pickRepository(QStringLiteral("4711"));
    EXPECT_EQ(dialog->baseField()->current(), QStringLiteral("main"));
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->isLoadingBranches(); }, 10000));
    session->settle();  // the slow list is under way until it arrives
    // Both checks are needed: the count shows that the first repository's list is in place, and
    // the missing "tokens/next" shows that nothing from the second was mixed in.
    EXPECT_EQ(dialog->branches().size(), 4);
    EXPECT_FALSE(dialog->branches().contains(QStringLiteral("tokens/next")));

    // Sends one name and returns the message shown for it. It waits for the sending to end, not
    // for a failure to be present, because the failure of the previous name could satisfy that too
    // early. A timeout comes back as text, since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    const auto failureFor = [&](const QString& name) -> QString {
        dialog->nameField()->setText(name);
        dialog->submit();
        if (!test::waitUntil([&] { return !dialog->isSubmitting(); }, 10000)) return QStringLiteral("timeout");
        return dialog->failureLabel()->text();
    };
    EXPECT_EQ(failureFor(QStringLiteral("a-conflict")), QStringLiteral("A branch with this name already exists."));
    EXPECT_EQ(failureFor(QStringLiteral("a-no-base")), QStringLiteral("The base branch was not found in this repository."));
    EXPECT_EQ(failureFor(QStringLiteral("a-forbidden")),
              QStringLiteral("The GitHub App is not allowed to create branches. Ask an admin to grant it Contents write access."));
    // A failure without a message of its own falls back to this general one.
    EXPECT_EQ(failureFor(QStringLiteral("a-broken")), QStringLiteral("Could not create the branch."));
    EXPECT_EQ(created, 0);

    // A name with a space is refused before anything is sent.
    const int sent = int(standin->requests(QStringLiteral("/api/v1/github/tasks/**"), "POST").size());
    dialog->nameField()->setText(QStringLiteral("my branch"));
    dialog->submit();
    EXPECT_FALSE(dialog->nameField()->errorText().isEmpty());
    EXPECT_EQ(int(standin->requests(QStringLiteral("/api/v1/github/tasks/**"), "POST").size()), sent);

    dialog->nameField()->setText(QStringLiteral("PRJ-12-fix-login-fails-on-safari"));
    dialog->submit();
    ASSERT_TRUE(test::waitUntil([&] { return dialog->created().has_value(); }, 10000));
    // The typed name has no "feature/" in front. Its presence here shows that the dialog reports
    // the branch as the service named it, not as it was typed.
    EXPECT_EQ(dialog->created()->name, QStringLiteral("feature/PRJ-12-fix-login-fails-on-safari"));
    EXPECT_EQ(created, 1);
}

// The card's value follows GitHub announcements for its task: a burst reloads it once, 400 ms after the last.
TEST_F(TaskPiecesStandinTest, AnnouncementsReloadTheCardOnce400MsAfterTheLast) {
    // Declared before the container, which holds a bare pointer to it through two providers, so
    // that the clock is destroyed last.
    test::FakeClock clock;
    Container::Options options = test::standinScope(*standin);
    options.overrides.push_back(socketUserIdProvider.overrideWithValue(QStringLiteral("user-ada")));
    // The general clock and the realtime clock are the same fake one, so for code reading either
    // of them time moves only when the test advances it.
    options.overrides.push_back(clockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
    options.overrides.push_back(realtimeClockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
    auto container = std::make_unique<Container>(std::move(options));
    test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    // A failed ASSERT inside a helper leaves only that helper. This check stops the test itself
    // when signing in did not work.
    ASSERT_FALSE(HasFailure());
    // The empty listener keeps the socket provider in use for the whole test; its changes are of
    // no interest.
    Subscription keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
    SocketPtr socket = container->read(socketProvider).value();
    ASSERT_TRUE(socket);
    ASSERT_TRUE(test::waitUntil([&] { return socket->isConnected(); }));
    // Handling events can give the container new work, and a flush can post new events, so the two
    // take turns for a few rounds.
    const auto settle = [&] {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    };
    Subscription watch = container->listen(githubTaskDevelopmentProvider(TaskKey{kPiecesProject, kPiecesTask}),
                                           [](const auto*, const auto&) {});
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return container->read(githubTaskDevelopmentProvider(TaskKey{kPiecesProject, kPiecesTask})).hasValue();
    }, 10000));
    // Announcements are sent to the project's room, and a socket receives them only after it has
    // joined. Without this wait the first ones could be lost.
    ASSERT_TRUE(test::waitUntil([&] {
        const QJsonArray sockets = test::realtimeSockets(*standin);
        return !sockets.isEmpty() && sockets[0].toObject()[QStringLiteral("rooms")].toArray().contains(
                                         QStringLiteral("project:") + kPiecesProject);
    }));
    // Sends one announcement and returns after it has arrived. The test's own listener counts it,
    // so the clock is not advanced while the message is still under way. The counter is shared
    // because a failed ASSERT leaves before off(), and the listener may then still be called.
    const auto announce = [&](const QByteArray& payload) {
        auto seen = std::make_shared<int>(0);
        const auto id = socket->on(QStringLiteral("92"), [seen](const OrderedJson&) { ++*seen; });
        // The payload is pasted into the message as it stands, so it must be valid JSON by itself;
        // a text needs its own quotes.
        ASSERT_TRUE(test::realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                          R"({"event": "92", "payload": )" + payload + R"(, "room": ")" +
                                              kPiecesProject.toUtf8() + "\"}"));
        ASSERT_TRUE(test::waitUntil([&] { return *seen == 1; }));
        socket->off(id);
        settle();
    };
    const int loaded = developmentLoads();
    // Announcements about other tasks, and payloads of the wrong shape, change nothing.
    announce(R"({"task_ids": ["someone-else", 42]})");
    announce(R"("not json at all")");
    // The right task id, but as a bare text where a list belongs, so it must not count as a match.
    announce(R"({"task_ids": "3b55644d-f8aa-4528-a1c8-b9ea723abb1b"})");
    announce(R"([1, 2])");
    // Well past the 400 ms delay, so a reload wrongly planned by one of these payloads would have
    // started by now.
    clock.advance(1000);
    ASSERT_TRUE(test::settleScope(*container));  // a reload would have reached the stand-in
    EXPECT_EQ(developmentLoads(), loaded);

    const QByteArray ours = R"({"task_ids": ["3b55644d-f8aa-4528-a1c8-b9ea723abb1b"]})";
    announce(ours);
    clock.advance(100);
    announce(ours);
    clock.advance(100);
    announce(R"("{\"task_ids\": [\"3b55644d-f8aa-4528-a1c8-b9ea723abb1b\"]}")");  // a text holding the JSON
    // With the first of our announcements at 0 ms, the others come at 100 and 200, so the reload
    // is due at 600. This step ends at 599 and the next at 600. A delay counted from the first one
    // would already have reloaded at 400.
    clock.advance(399);
    ASSERT_TRUE(test::settleScope(*container));
    EXPECT_EQ(developmentLoads(), loaded);
    clock.advance(1);
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return developmentLoads() == loaded + 1;
    }, 10000));
    // Had each announcement planned a reload of its own, the extra ones would show up in this
    // time.
    clock.advance(2000);
    ASSERT_TRUE(test::settleScope(*container));
    EXPECT_EQ(developmentLoads(), loaded + 1);
    // The subscriptions end before the container they came from, and the container goes before the
    // clock it points to.
    watch.cancel();
    keepSocket.cancel();
    container.reset();
}

}  // namespace tallowen

namespace tallowen {

// New task from the shell: Ctrl+N inside a project opens the sheet with that project chosen, and Create task
// makes the task in it.
TEST_F(TaskPiecesStandinTest, CtrlNAddsATask) {
    auto session = start();
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    QTest::keyClick(session->window(), Qt::Key_N, Qt::ControlModifier);
    session->settle();
    auto* quick = session->window()->findChild<QuickAddSheet*>();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->primaryButton()->text(), QStringLiteral("Create task"));
    QTest::keyClicks(quick->titleField(), QStringLiteral("Book the launch venue"));
    quick->primaryButton()->click();
    auto* notices = TlNoticeHost::of(session->window());
    // The notice appears after the service has answered, so the wait covers the whole creation.
    // The host is tested in the condition, which means it cannot be null in the checks that
    // follow.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return notices && notices->hasNotice();
    }, 15000));
    // The test chose no project, so the name in this notice shows that the sheet took it from the
    // open page.
    EXPECT_EQ(notices->noticeText(), QStringLiteral("Added to Tallowen Launch"));
    EXPECT_EQ(notices->noticeKind(), TlNoticeKind::success);
    // The creation went over the realtime channel with the typed name.
    bool created = false;
    for (const QJsonValue& event : test::realtimeEvents(*standin)) {
        // An event's payload may be a text holding JSON or an object. Both are brought to plain
        // text, so that one search for the title works whichever form was sent.
        const QJsonValue payload = event.toObject().value(QStringLiteral("payload"));
        const QString text = payload.isString() ? payload.toString()
                                                : QString::fromUtf8(QJsonDocument(payload.toObject()).toJson());
        if (text.contains(QStringLiteral("Book the launch venue"))) created = true;
    }
    EXPECT_TRUE(created);
}

}  // namespace tallowen
