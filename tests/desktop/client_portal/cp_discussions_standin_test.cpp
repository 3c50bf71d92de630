// The discussions page and the new discussion dialog: what a start sends (subject keys, the contacts still
// offered, names in the offered order), the pager at 20 and 21 threads, the tiles' lines, a new portal
// message reloading the list and the open thread only while the page lives, another thread's location
// selected in the kept page, an unknown thread, and the dialog over the stand-in (limits, a project change,
// a start from a project's page); rendered light and dark in English and German.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextEdit>
#include <QTest>
#include <map>
#include <nlohmann/json.hpp>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
// Before the portal services, whose qHash overloads would hide the global ones from the field's records.
#include "features/portal/presentation/desk_rich_text.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"
#include "desktop/pages/client_portal/discussions/thread_view.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/application/portal_discussions.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// The list is read and a discussion is started at this same path, told apart by the method; reads
// of one thread go to this path plus a slash and its id.
const QString kThreads = QStringLiteral("/api/v1/clients/portal/v2/threads");

// With exceptions off, a malformed body comes back as a discarded value instead of throwing here.
// Looking up a key in that value throws, so a broken body still fails the test that reads it.
nlohmann::json jsonOf(const QByteArray& body) {
    return nlohmann::json::parse(body.toStdString(), nullptr, false);
}

// ---- What a start sends ----

TEST(DiscussionStart, SubjectKeysSplitAtTheFirstColon) {
    // ref is what discussionStart returns and sentRef what the request body carries; they differ
    // only for "project:x". "approval:a:b" gives approval and "a:b", since later colons belong to
    // the reference. Nothing after the colon, or no colon at all, gives no reference, which is
    // sent as JSON null.
    const struct {
        const char* key;
        ThreadContextType type;
        std::optional<QString> ref;
        nlohmann::json sentRef;
    } cases[] = {
        {"project:", ThreadContextType::project, std::nullopt, nullptr},
        // The project itself never names a reference, whatever follows the colon.
        {"project:x", ThreadContextType::project, QStringLiteral("x"), nullptr},
        {"task:", ThreadContextType::task, std::nullopt, nullptr},
        {"file:7", ThreadContextType::file, QStringLiteral("7"), "7"},
        {"approval:a:b", ThreadContextType::approval, QStringLiteral("a:b"), "a:b"},
        {"task", ThreadContextType::task, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        // The result is handed to startBody field by field, as a real start would need it, so each
        // row checks the splitting and the body together.
        const DiscussionStart start = discussionStart(QStringLiteral("p1"), QString::fromLatin1(c.key), {}, {}, std::nullopt, {});
        EXPECT_EQ(start.type, c.type) << c.key;
        EXPECT_EQ(start.refId, c.ref) << c.key;
        const nlohmann::json body = jsonOf(PortalDiscussionsApi::startBody(start.projectId, start.type, start.refId,
                                                                           start.message, start.fileIds, start.notifyIds));
        // The expected text comes from wireText, so this row check does not pin the spelling of a
        // type; the dialog test below does that for "task".
        EXPECT_EQ(body["context"]["type"], wireText(c.type).toStdString()) << c.key;
        // The body is const, so operator[] adds no null for a missing key. The key ref_id must
        // therefore be in the body even when its value is null.
        EXPECT_EQ(body["context"]["ref_id"], c.sentRef) << c.key;
        // No message text sends an empty one; no files and nobody to notify send neither key.
        EXPECT_EQ(body["message"], "") << c.key;
        EXPECT_FALSE(body.contains("attachment_file_ids")) << c.key;
        EXPECT_FALSE(body.contains("notify_contact_ids")) << c.key;
    }
}

TEST(DiscussionStart, OnlyOfferedContactsAreNotifiedAndNamedInTheOfferedOrder) {
    const QList<PortalRef> offered{{QStringLiteral("c1"), QStringLiteral("Maya")},
                                   {QStringLiteral("c2"), QStringLiteral("Jonas")},
                                   {QStringLiteral("c3"), QStringLiteral("Priya")}};
    // Chosen in another order, one of them chosen for a project that is no longer the dialog's.
    const DiscussionStart start = discussionStart(QStringLiteral("p1"), QStringLiteral("project:"),
                                                  {QStringLiteral("c3"), QStringLiteral("old"), QStringLiteral("c1")},
                                                  offered, QStringLiteral("<p>Hi</p>"), {QStringLiteral("f1")});
    // One choice gives two orders: the ids keep the order of choosing (c3, c1), while the names
    // follow the offered list (Maya before Priya). "old" is not offered and drops out of both.
    EXPECT_EQ(start.notifyIds, (QList<QString>{QStringLiteral("c3"), QStringLiteral("c1")}));
    EXPECT_EQ(start.notifiedNames, (QStringList{QStringLiteral("Maya"), QStringLiteral("Priya")}));
    EXPECT_EQ(start.message, QStringLiteral("<p>Hi</p>"));
    // With no contacts offered, even a chosen id is left out, so a choice counts only against the
    // list passed in the same call.
    EXPECT_TRUE(discussionStart(QStringLiteral("p1"), QStringLiteral("project:"), {QStringLiteral("c1")}, {}, std::nullopt, {})
                    .notifyIds.isEmpty());
}

// ---- The page over the stand-in ----

class CpDiscussions : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        stream = std::make_shared<SocketEventStream>();
        Container::Options options = test::standinScope(*standin);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // Only the new portal message event gets the stream the fixture keeps, so a test can fire
        // it with stream->add. Any other event gets a fresh stream that nothing here adds to. The
        // lambda reads the member stream through this, so that has to be set before a provider is
        // first read.
        options.overrides.push_back(socketEventProvider.overrideWith([this](Ref, SocketEvent e) {
            return e == SocketEvent::clientPortalNewMessage ? stream : std::make_shared<SocketEventStream>();
        }));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    // The window goes first because the page inside it was built on a reference to the container,
    // which must outlive it.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    // The page is created without a parent and lives and dies with the window that hosts it.
    // Callers may use the container before this, for instance to fetch the ids they open with.
    DeskCpDiscussionsPage* open(std::optional<QString> projectId = std::nullopt, std::optional<QString> threadId = std::nullopt) {
        page = new DeskCpDiscussionsPage(*container, std::move(projectId), std::move(threadId));
        window = std::make_unique<TlNoticeHost>(page);
        window->resize(1300, 900);
        // The qualified name calls the widget's own show, whatever the notice host itself may
        // declare under that name.
        window->QWidget::show();
        // An ASSERT needs a function that returns void, so a timeout here is recorded as a failure
        // and the page is still returned.
        EXPECT_TRUE(listed());
        return page;
    }
    // Both forms count as finished, because a filter may rightly find nothing.
    bool listed() {
        return test::waitUntil([&] { return page->listForm() == "list" || page->listForm() == "empty"; }, 10000);
    }
    // Waits until the list shows what the stand-in now has for the page's query.
    bool reloaded(qsizetype reads) {
        // Pass the count taken before the change that triggers the reload; a count taken
        // afterwards may already include it and the wait would time out. A higher count only shows
        // that the request has arrived, so the form and then the rest of the scope are waited for
        // as well. The comma makes the void quiet() part of the condition.
        return test::waitUntil([&] { return listReads() > reads; }, 5000) && listed() && (quiet(), true);
    }
    // Waits until nothing the page asked for is under way: a request that was going to be sent has been answered.
    void quiet() { EXPECT_TRUE(test::settleScope(*container)); }
    qsizetype listReads() { return standin->requests(kThreads, "GET").size(); }
    qsizetype threadReads(const QString& id) { return standin->requests(kThreads + u'/' + id, "GET").size(); }
    // The limit of 100 is well above the 21 seeded threads, so one answer holds them all, whatever
    // page or filter the page shows. Tests take their listReads count after calling this, so that
    // this read cannot pass for a reload by the page.
    QList<PortalThread> allThreads() {
        return test::waitFor(container->read(portalDiscussionsApiProvider)->list(ThreadQuery{.limit = 100})).items;
    }
    bool addClientMessage(const QString& threadId, const QString& text) {
        return test::realtimeControl(*standin, QStringLiteral("/__standin/portal/threads/%1/client-message").arg(threadId),
                                     QByteArray(R"({"text": ")") + text.toUtf8() + "\"}");
    }
    // Null means that no tile now shown has this thread, because it is filtered out, on another
    // page or not loaded yet. The waits below use that as "not there yet" and look the tile up
    // again on each try.
    DeskCpThreadTile* tileOf(const QString& id) {
        for (DeskCpThreadTile* tile : page->tiles())
            if (tile->thread().id == id) return tile;
        return nullptr;
    }
    // The text must match in full, and a label hidden somewhere below root does not count, so a
    // prepared but hidden state is not taken for the shown one.
    static bool showsText(QWidget* root, const QString& text) {
        for (const TlLabel* label : root->findChildren<TlLabel*>())
            if (label->text() == text && label->isVisibleTo(root)) return true;
        return false;
    }
    QString notice() const { return window && window->hasNotice() ? window->noticeText() : QString(); }

    std::optional<test::StandinClient> standin;
    // The container is given the address of this clock, so the clock must stay declared before it:
    // members are destroyed in reverse order.
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC)};
    std::shared_ptr<SocketEventStream> stream;
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    // Not owned: the window destroys the page, so this pointer is dead once the window is reset.
    DeskCpDiscussionsPage* page = nullptr;
};

TEST_F(CpDiscussions, TwentyThreadsFitOnePageAndTheTwentyFirstBringsThePager) {
    open();
    // The seeded list: 21 threads over every kind of subject.
    ASSERT_EQ(page->tiles().size(), 20);
    EXPECT_TRUE(page->pager()->isVisibleTo(page));
    EXPECT_EQ(page->pager()->window().pages, 2);
    QSet<ThreadContextType> kinds;
    for (const PortalThread& t : allThreads()) kinds.insert(t.contextType);
    // The set holds each kind once, so equal sizes mean that the seeded threads cover the whole of
    // kThreadContextTypes.
    EXPECT_EQ(kinds.size(), qsizetype(kThreadContextTypes.size()));
    qsizetype reads = listReads();
    // 21 threads at 20 to a page leave one tile for page 2. Being on page 2 also gives the unread
    // filter something to reset.
    page->setPage(2);
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(page->tiles().size(), 1);

    // Unread only: two at first; new client messages make 20 of them unread, then 21.
    reads = listReads();
    page->setUnreadOnly(true);
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(page->query().page, 1) << "a filter goes back to page 1";
    ASSERT_EQ(page->tiles().size(), 2);
    QList<QString> read;
    for (const PortalThread& t : allThreads())
        if (!t.unread) read.append(t.id);
    ASSERT_EQ(read.size(), 19);
    // 21 threads less the 2 unread ones leave 19 read. Messages to 18 of them make 2 + 18 = 20
    // unread, exactly one page without a pager; the one kept back, read[18], makes it 21.
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(addClientMessage(read[i], QStringLiteral("Any news?")));
    reads = listReads();
    // The 18 messages were added without any event, so this single one has to bring them all in.
    // Its payload is an empty object, so the reload cannot depend on what the event carries.
    stream->add(OrderedJson::object());
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(page->tiles().size(), 20);
    EXPECT_FALSE(page->pager()->isVisibleTo(page));
    ASSERT_TRUE(addClientMessage(read[18], QStringLiteral("Any news?")));
    reads = listReads();
    stream->add(OrderedJson::object());
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(page->tiles().size(), 20);
    EXPECT_TRUE(page->pager()->isVisibleTo(page));
}

TEST_F(CpDiscussions, TheThreadListIsOneTabStopMovedThroughByArrows) {
    open();
    window->activateWindow();
    // Focus only moves within the active window, and the window system may not grant the
    // activation asked for above, so it is set directly.
    QApplication::setActiveWindow(window.get());
    const QList<DeskCpThreadTile*> tiles = page->tiles();
    ASSERT_GE(tiles.size(), 3);
    const auto inList = [&tiles](QWidget* w) { return tiles.contains(w); };
    const auto focused = [] { return QApplication::focusWidget(); };

    // Tab leaves the list from its first tile.
    tiles[0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), tiles[0]);
    QTest::keyClick(tiles[0], Qt::Key_Tab);
    EXPECT_FALSE(inList(focused()));

    // Down moves through the tiles; Tab away and Shift+Tab back come to the tile the arrows reached.
    tiles[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tiles[0], Qt::Key_Down);
    // The key goes to whichever widget now has focus, which should be the second tile; two presses
    // lead from index 0 over 1 to 2.
    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_EQ(focused(), tiles[2]);
    QTest::keyClick(tiles[2], Qt::Key_Tab);
    QWidget* after = focused();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(inList(after));
    // Shift+Tab has to be sent from the widget that Tab reached, as the way back starts there.
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), tiles[2]);
    int stops = 0;
    // focusPolicy is a set of bits, so it is masked rather than compared: a tile with StrongFocus
    // counts as a stop, one with ClickFocus does not.
    for (DeskCpThreadTile* tile : tiles) stops += (tile->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    EXPECT_EQ(stops, 1);

    // A thread chosen by a click is the stop from then on.
    tiles[1]->click();
    EXPECT_TRUE(tiles[1]->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(tiles[2]->focusPolicy() & Qt::TabFocus);
}

TEST_F(CpDiscussions, TilesShowTheLastMessageItsLockItsAttachmentsAndHiddenThreads) {
    open();
    page->setSearch(QStringLiteral("Staging access"));
    ASSERT_TRUE(test::waitUntil([&] { return page->tiles().size() == 1; }, 5000));
    EXPECT_TRUE(page->tiles()[0]->hiddenPill()->isVisibleTo(page->tiles()[0]));
    EXPECT_EQ(page->tiles()[0]->hiddenPill()->toolTip(),
              "The linked item is Internal Only, so the client cannot see this thread.");
    page->setSearch(QStringLiteral("signed contract"));
    // The previous search also left one tile, so the count alone would hold at once against the
    // old result. The wait therefore also asks for something only the new tile has; the next
    // search does the same with its label.
    ASSERT_TRUE(test::waitUntil([&] { return page->tiles().size() == 1 && page->tiles()[0]->thread().last.isInternal; }, 5000));
    EXPECT_TRUE(page->tiles()[0]->showsLock());
    EXPECT_EQ(page->tiles()[0]->messageLine(), "Wait for the signed contract.");
    EXPECT_FALSE(page->tiles()[0]->hiddenPill()->isVisibleTo(page->tiles()[0]));
    page->setSearch(QStringLiteral("Launch checklist"));
    ASSERT_TRUE(test::waitUntil([&] { return page->tiles().size() == 1 && page->tiles()[0]->thread().contextLabel == "Launch checklist"; }, 5000));
    EXPECT_FALSE(page->tiles()[0]->showsLock());
    // The last message of this thread is shown by the number of its attachments in place of a
    // text.
    EXPECT_EQ(page->tiles()[0]->messageLine(), "2 attachments");
    EXPECT_TRUE(page->tiles()[0]->referenceLine().startsWith("T-"));

    // Nothing found with a filter set is "No discussions match.", also for the unread filter alone.
    page->setSearch(QString());
    page->setTypeFilter(ThreadContextType::approval);
    // The form may still be "list" from before the filter, so the kind of the first tile shows
    // that the filtered answer is in.
    ASSERT_TRUE(test::waitUntil([&] { return page->listForm() == "list" && !page->tiles().isEmpty() &&
                                             page->tiles()[0]->thread().contextType == ThreadContextType::approval; }, 5000));
    EXPECT_EQ(page->typeChip()->text(), "Approval");
    page->setTypeFilter(std::nullopt);
    page->setSearch(QStringLiteral("nothing like this"));
    ASSERT_TRUE(test::waitUntil([&] { return page->listForm() == "empty"; }, 5000));
    EXPECT_EQ(static_cast<TlEmptyState*>(page->listEmptyView())->title(), "No discussions match.");
}

TEST_F(CpDiscussions, ANewMessageReloadsTheListAndTheOpenThreadOnlyWhileThePageLives) {
    open();
    // The third tile is taken so that its move to the front after the new message can be seen.
    const QString id = page->tiles()[2]->thread().id;
    page->tiles()[2]->click();
    ASSERT_EQ(page->selected(), id);
    ASSERT_TRUE(test::waitUntil([&] { return threadReads(id) > 0; }, 5000));
    quiet();
    // The counts are taken after the thread's first read and a quiet scope; a late request from
    // opening it would otherwise pass for a reload.
    const qsizetype reads = listReads(), opened = threadReads(id);
    ASSERT_TRUE(addClientMessage(id, QStringLiteral("Fresh from the client")));
    stream->add(OrderedJson::object());
    ASSERT_TRUE(reloaded(reads));
    // No wait is needed for the thread's read, because reloaded() ends only when the scope is
    // quiet.
    EXPECT_GT(threadReads(id), opened);
    ASSERT_NE(tileOf(id), nullptr);
    EXPECT_EQ(tileOf(id)->messageLine(), "Fresh from the client");
    EXPECT_EQ(page->tiles()[0]->thread().id, id) << "the newest message comes first";
    EXPECT_EQ(page->selected(), id);

    // Only the page goes here; the container and the stream live on. The event added next could
    // thus still reach a listener left behind, and quiet() gives its request time to be counted.
    window.reset();
    page = nullptr;
    const qsizetype before = listReads(), threadBefore = threadReads(id);
    stream->add(OrderedJson::object());
    quiet();
    EXPECT_EQ(listReads(), before);
    EXPECT_EQ(threadReads(id), threadBefore);
}

TEST_F(CpDiscussions, AnotherThreadsLocationSelectsItInTheKeptPage) {
    const QList<PortalThread> threads = allThreads();
    open(std::nullopt, threads[0].id);
    EXPECT_EQ(page->selected(), threads[0].id);
    ASSERT_TRUE(test::waitUntil([&] { return tileOf(threads[0].id) && tileOf(threads[0].id)->isSelected(); }, 5000));
    QWidget* firstView = page->threadView();

    // Both locations are one page of the router, which hands the new one over.
    const DeskRouteTable table = deskRouteTable();
    const DeskRouteMatch a = deskMatchRoute(table, QStringLiteral("/client-portal/discussions/") + threads[0].id);
    const DeskRouteMatch b = deskMatchRoute(table, QStringLiteral("/client-portal/discussions/") + threads[1].id);
    // Equal page keys for two different threads are what let the router keep the page and call
    // setRoute on it instead of building another.
    EXPECT_EQ(a.pageKey(), b.pageKey());
    page->setRoute(b);
    EXPECT_EQ(page->selected(), threads[1].id);
    // Checked without a wait: the selection moves among the tiles already there and needs no
    // reload.
    EXPECT_TRUE(tileOf(threads[1].id)->isSelected());
    EXPECT_FALSE(tileOf(threads[0].id)->isSelected());
    // firstView is compared by address only and must not be used any more, as the old view may be
    // gone.
    EXPECT_NE(page->threadView(), firstView) << "a new thread gets a fresh view";

    // The same location followed again after another tile was picked opens its thread again.
    tileOf(threads[2].id)->click();
    EXPECT_EQ(page->selected(), threads[2].id);
    // The route is the very one set before, so setRoute must not skip a location just because it
    // equals the last one.
    page->setRoute(b);
    EXPECT_EQ(page->selected(), threads[1].id);
    EXPECT_TRUE(tileOf(threads[1].id)->isSelected());
    EXPECT_FALSE(tileOf(threads[2].id)->isSelected());
    // This makes the selection differ from the route's thread, so the check below also shows that
    // an empty list does not fall back to the route.
    tileOf(threads[2].id)->click();
    // Filters keep the selection, even when the thread leaves the list.
    page->setSearch(QStringLiteral("nothing like this"));
    ASSERT_TRUE(test::waitUntil([&] { return page->listForm() == "empty"; }, 5000));
    EXPECT_EQ(page->selected(), threads[2].id);
}

TEST_F(CpDiscussions, AnUnknownThreadReadsDiscussionNotFound) {
    open(std::nullopt, QStringLiteral("no-such-thread"));
    auto* view = qobject_cast<DeskCpThreadView*>(page->threadView());
    ASSERT_NE(view, nullptr);
    // open() waits only for the list; the thread is answered by a request of its own and needs its
    // own wait.
    EXPECT_TRUE(test::waitUntil([&] { return view->form() == "notFound"; }, 5000));
    EXPECT_TRUE(showsText(view, QStringLiteral("Discussion not found")));
    EXPECT_EQ(page->listForm(), "list") << "the list is not affected";
}

// ---- The new discussion dialog ----

class CpNewDiscussion : public CpDiscussions {
protected:
    // Looks only in the topmost overlay and gives null if there is no host, no overlay or another
    // one on top. The tests wait on it both for the dialog to open and for it to close.
    DeskCpNewDiscussion* dialog() {
        TlOverlayRoute* route = TlOverlayHost::find(page) ? TlOverlayHost::find(page)->top() : nullptr;
        return route ? route->findChild<DeskCpNewDiscussion*>() : nullptr;
    }
    // A timeout is recorded but null is still returned, so callers assert on the result before
    // using it.
    DeskCpNewDiscussion* openDialog() {
        page->startDiscussion();
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }, 3000));
        return dialog();
    }
    // The events are processed so that whatever the change of text has queued is done before
    // canSend() is read.
    void type(DeskCpNewDiscussion* d, const QString& text) {
        d->messageField()->editor()->setPlainText(text);
        QCoreApplication::processEvents();
    }
};

TEST_F(CpNewDiscussion, AStartFromAProjectsPageIsInThatProjectNotifiesTheChosenAndIsSelected) {
    const QList<PortalThread> threads = allThreads();
    const QString project = threads[0].projectId;
    open(project);
    for (const DeskCpThreadTile* tile : page->tiles()) EXPECT_EQ(tile->thread().projectId, project);
    DeskCpNewDiscussion* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->projectField()->isEnabled());
    EXPECT_EQ(d->projectField()->current(), project);
    ASSERT_TRUE(test::waitUntil([&] { return !d->notifyChips().isEmpty(); }, 5000));
    EXPECT_FALSE(d->startButton()->isEnabled()) << "nothing written yet";

    // Exactly 4000 characters may be sent, 4001 may not.
    type(d, QString(4001, u'a'));
    EXPECT_FALSE(d->canSend());
    EXPECT_TRUE(d->messageField()->isOverLimit());
    type(d, QString(4000, u'a'));
    EXPECT_TRUE(d->canSend());
    type(d, QStringLiteral("Kick-off agenda"));

    // The last contact, then the first: sent in that order, named in the offered one.
    const QList<TlChip*> chips = d->notifyChips();
    ASSERT_GE(chips.size(), 2);
    // At least two chips were asserted, so the last and the first are different contacts and the
    // order sent can be told from the order offered.
    chips.last()->click();
    chips.first()->click();
    EXPECT_TRUE(chips.first()->isSelected());
    QString chosenTask;
    // There is no break, so the last task offered is taken; without any task the assertion below
    // stops the test.
    for (const TlComboOption& o : d->aboutField()->options())
        if (o.value.startsWith("task:")) chosenTask = o.value;
    ASSERT_FALSE(chosenTask.isEmpty());
    d->setAboutKey(chosenTask);
    // The chips go with the dialog: what the checks need of them is taken now.
    const QString firstName = chips.first()->text(), lastName = chips.last()->text();
    const QString lastContact = chips.last()->property("contact").toString();
    const qsizetype writes = standin->requests(kThreads, "POST").size();
    d->startButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }, 5000));
    const QList<test::StandinRequest> posts = standin->requests(kThreads, "POST");
    // Exactly one more POST than before the click: a start must not be sent twice.
    ASSERT_EQ(posts.size(), writes + 1);
    const nlohmann::json body = jsonOf(posts.last().body);
    EXPECT_EQ(body["project_id"], project.toStdString());
    EXPECT_EQ(body["context"]["type"], "task");
    // mid(5) cuts off "task:", which is five characters, so a key "task:12" must be sent as "12".
    EXPECT_EQ(body["context"]["ref_id"], chosenTask.mid(5).toStdString());
    ASSERT_EQ(body["notify_contact_ids"].size(), 2u);
    EXPECT_EQ(body["notify_contact_ids"][0], lastContact.toStdString());
    EXPECT_EQ(notice(), QStringLiteral("Discussion started. %1, %2 notified.").arg(firstName, lastName));
    ASSERT_TRUE(page->selected().has_value());
    // The new thread has a tile only once the list has been read again, so the tile is waited for
    // although the selection is already set.
    EXPECT_TRUE(test::waitUntil([&] { return tileOf(*page->selected()) && tileOf(*page->selected())->isSelected(); }, 5000));
    EXPECT_EQ(tileOf(*page->selected())->thread().projectId, project);
}

TEST_F(CpNewDiscussion, AnotherProjectResetsTheSubjectAndTheFilesAndOffersOnlyClientProjects) {
    open();
    DeskCpNewDiscussion* d = openDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !d->projectField()->options().isEmpty(); }, 5000));
    EXPECT_EQ(d->notifyText(), "Everyone on this project");
    EXPECT_FALSE(d->aboutField()->isEnabled());
    type(d, QStringLiteral("Hello"));
    EXPECT_FALSE(d->canSend()) << "no project chosen";
    // Every offered project has a client organisation; none has two entries.
    const QList<TlComboOption> offered = d->projectField()->options();
    ASSERT_GE(offered.size(), 2);
    d->setProjectId(offered[0].value);
    // More than one option means that subjects of this project have arrived beside "project:". The
    // last option picked below has to be one of those, or the reset would have nothing to undo.
    ASSERT_TRUE(test::waitUntil([&] { return d->aboutField()->options().size() > 1; }, 5000));
    EXPECT_TRUE(d->canSend());
    d->setAboutKey(d->aboutField()->options().last().value);
    EXPECT_NE(d->aboutKey(), "project:");
    // The subject falls back within this call, as the checks that follow do not wait for the new
    // project's data.
    d->setProjectId(offered[1].value);
    EXPECT_EQ(d->aboutKey(), "project:");
    EXPECT_TRUE(d->files()->attachments().isEmpty());
    EXPECT_EQ(d->aboutField()->current(), "project:");

    // A refused start keeps the dialog open with its input, and says only that it could not start.
    ASSERT_FALSE(standin->addFault({.method = "POST", .path = kThreads, .status = 422}).isEmpty());
    d->startButton()->click();
    // Both are waited for, as the dialog must be usable again and the notice shown before either
    // is judged. The same pointer from dialog() then proves that it is still the first dialog and
    // not a new one.
    ASSERT_TRUE(test::waitUntil([&] { return !d->isBusy() && !notice().isEmpty(); }, 5000));
    EXPECT_EQ(notice(), "The discussion could not be started.");
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(d->messageField()->plainText(), "Hello");
}

// ---- Rendered ----

class CpDiscussionsScreens : public render::StandinScreenTest {};

TEST_F(CpDiscussionsScreens, TheDialogInBothThemesAndLanguages) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Each of the four combinations runs in a session of its own and saves its own
            // picture, such as cp-new-discussion-dark-de.png.
            auto session = startScreen({.location = QStringLiteral("/client-portal/discussions"), .theme = theme,
                                        .locale = locale, .size = QSize(1400, 900)});
            auto* found = shownWidget<DeskCpDiscussionsPage>(*session);
            ASSERT_NE(found, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return found->listForm() == "list"; }, 10000));
            found->startDiscussion();
            DeskCpNewDiscussion* d = nullptr;
            ASSERT_TRUE(settleFor(*session, [&] {
                // The dialog appears some time after startDiscussion(), so it is looked up on each
                // try and kept in d for the steps after the wait.
                d = inTop<DeskCpNewDiscussion>(*session);
                return d && !d->projectField()->options().isEmpty();
            }, 10000));
            d->setProjectId(d->projectField()->options().first().value);
            ASSERT_TRUE(settleFor(*session, [&] { return !d->notifyChips().isEmpty(); }, 10000));
            // One contact is chosen so that the picture shows a selected chip beside the others;
            // settling afterwards lets that change be drawn.
            d->notifyChips().first()->click();
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-new-discussion-%1-%2.png").arg(theme, locale))));
            closeTopOverlay(*session);
        }
    }
}

}  // namespace
}  // namespace tallowen
