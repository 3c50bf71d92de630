// The portal Overview over the stand-in. On a scope of its own with a fake clock and scripted realtime
// streams: hiding a widget asks for the new set once, a move and its way back leave Save off, a save sends
// the stored form and shows what it stored (also when the layout then fails to load), a failed save stays in
// edit mode, Reset waits while a save runs, the portal's events and the minute's tick each ask once, and
// nothing asks after the page closed; by keyboard alone the overview is customised and saved. In the whole
// application: the page in light and dark, English and German, the administrator's overview with a card
// in error and empty cards, and edit mode with the width menu open (PNG).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <nlohmann/json.hpp>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/client_portal/overview/overview_page.h"
#include "desktop/pages/client_portal/overview/slot_grid.h"
#include "features/portal/application/portal_overview.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using W = PortalWidget;
using render::ScreenSession;

// Both paths are also keys for faults, so a test can fail the layout's reads or writes while the
// widget data still loads, or the other way round.
const QString kOverviewPath = QStringLiteral("/api/v1/clients/portal/v2/overview");
const QString kLayoutPath = QStringLiteral("/api/v1/clients/portal/v2/overview/layout");

// A test gets a container, a window and a page of its own. What the tests steer, the clock and the
// streams, is declared before the container, so it is destroyed after the container that refers to
// it.
class CpOverviewPage : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        // The three streams exist before the container does, so the override below hands out these
        // very objects, and an add() on a map entry reaches whoever the container gave that stream
        // to.
        for (SocketEvent e : {SocketEvent::clientPortalNewMessage, SocketEvent::clientPortalRequestStatusUpdated,
                              SocketEvent::clientPortalInvoiceCreated}) {
            streams[e] = std::make_shared<SocketEventStream>();
        }
        Container::Options options = test::standinScope(*standin);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // An event that is not in the map gets a new stream that the fixture keeps no hold on, so
        // it stays silent for the whole test.
        options.overrides.push_back(socketEventProvider.overrideWith([this](Ref, SocketEvent e) {
            auto it = streams.find(e);
            return it != streams.end() ? it->second : std::make_shared<SocketEventStream>();
        }));
        container = std::make_unique<Container>(std::move(options));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }
    // The page was built on the container, so the window that holds it goes first; the other order
    // would leave the page with a reference to a destroyed container.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    // The page in a window of its own, with its layout and data loaded.
    DeskCpOverviewPage* open() {
        page = new DeskCpOverviewPage(*container);
        window = std::make_unique<TlNoticeHost>(page);
        window->resize(1400, 1000);
        window->QWidget::show();
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
        // macros. A page that fails to load is reported here and the test runs on.
        EXPECT_TRUE(loaded());
        return page;
    }
    // One card stands for the whole page: once the awaiting approvals KPI has its kpi body, the
    // layout and the data have both arrived. card() may give null, hence the check. It cannot be
    // used while that widget is hidden or when the data load is meant to fail.
    bool loaded() {
        return test::waitUntil([&] {
            const DeskCpoWidgetCard* card = page->card(W::kpiAwaitingApprovals);
            return card && card->body() == DeskCpoWidgetCard::Body::kpi;
        }, 10000);
    }
    qsizetype dataReads() { return standin->requests(kOverviewPath, "GET").size(); }
    qsizetype layoutReads() { return standin->requests(kLayoutPath, "GET").size(); }
    // Waits until nothing the page asked for is under way: a request that was going to be sent has been answered.
    void quiet() { EXPECT_TRUE(test::settleScope(*container)); }
    // No window and no notice both give an empty string.
    QString notice() const {
        TlNoticeHost* host = window.get();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // QAbstractButton::click() does nothing on a disabled button, so the checks turn a silent miss
    // into a failure. A failed ASSERT leaves only this helper, not the test that called it. The
    // cast is unchecked: pass nothing but a QAbstractButton.
    void click(QWidget* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        static_cast<QAbstractButton*>(button)->click();
    }
    // The result refers into the list passed in, or to a static default slot when the key is
    // absent, so it is valid only as long as that list. An absent widget reads as a default slot,
    // not as an error.
    const OverviewSlot& slotOf(const QList<OverviewSlot>& layout, W widget) {
        for (const OverviewSlot& slot : layout)
            if (slot.key == widget) return slot;
        static const OverviewSlot none{};
        return none;
    }

    std::optional<test::StandinClient> standin;
    // Time stands at 09:00 UTC until a test calls advance(), so the minute's tick cannot add a
    // request in the middle of a count.
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC)};
    std::map<SocketEvent, std::shared_ptr<SocketEventStream>> streams;
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    // Does not own the page. A test that deletes the page itself has to clear this as well.
    DeskCpOverviewPage* page = nullptr;
};

TEST_F(CpOverviewPage, HidingAWidgetAsksForTheNewSetOnceWhileMovesAskForNothing) {
    open();
    EXPECT_FALSE(page->isEditing());
    EXPECT_TRUE(page->customizeButton()->isVisible());
    EXPECT_FALSE(page->saveButton()->isVisible());
    // Taken after open(), so the first load is already in the number.
    const qsizetype before = dataReads();
    click(page->customizeButton());
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->header()->subtitleLabel()->text(),
              "Move widgets, change their width, or hide the ones you do not need.");
    EXPECT_FALSE(page->saveButton()->isEnabled());

    // Moving one card later and back: the same key, nothing sent, nothing to save.
    DeskCpoWidgetCard* kpi = page->card(W::kpiAwaitingApprovals);
    // Later swaps places with the neighbour: the card ends at x 3 and the open change requests KPI
    // at x 0, as the saved body in a later test shows.
    click(kpi->editBar()->laterButton());
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // The card is looked up again instead of reusing kpi, so the test does not rely on the same
    // widget surviving the move. Dirty compares the arrangements, not the history: two moves that
    // cancel out count as no change.
    click(page->card(W::kpiAwaitingApprovals)->editBar()->earlierButton());
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Settling first matters: without it a request still on its way would be missed and the equal
    // count would prove nothing.
    quiet();
    EXPECT_EQ(dataReads(), before);

    // Hiding one: one request for the remaining set, placeholders until it answers.
    click(page->card(W::mentionsMe)->editBar()->hideButton());
    EXPECT_EQ(page->card(W::mentionsMe), nullptr);
    EXPECT_EQ(page->card(W::pendingApprovals)->body(), DeskCpoWidgetCard::Body::placeholder);
    // The wait shows that a request was sent; the second count after quiet() shows that no further
    // one followed. Either check alone would let a missing or a doubled request through.
    ASSERT_TRUE(test::waitUntil([&] { return dataReads() == before + 1; }, 5000));
    const test::StandinRequest read = standin->requests(kOverviewPath, "GET").last();
    EXPECT_FALSE(read.query.contains("mentions_me"));
    EXPECT_TRUE(read.query.contains("pending_approvals"));
    ASSERT_TRUE(loaded());
    quiet();
    EXPECT_EQ(dataReads(), before + 1);
    EXPECT_TRUE(page->addWidgetMenu()->button()->isEnabled());
    // Two entries after hiding one widget, because the default layout already hides the overdue
    // invoices KPI.
    EXPECT_EQ(page->addWidgetMenu()->hiddenWidgets(), (QList<W>{W::mentionsMe, W::kpiOverdueInvoices}));

    // Cancel drops it all without a request.
    const qsizetype puts = standin->requests(kLayoutPath, "PUT").size();
    click(page->cancelButton());
    EXPECT_FALSE(page->isEditing());
    ASSERT_NE(page->card(W::mentionsMe), nullptr);
    EXPECT_EQ(standin->requests(kLayoutPath, "PUT").size(), puts);
}

TEST_F(CpOverviewPage, WithEveryWidgetHiddenTheEmptyStateShowsAndAddBringsOneBack) {
    open();
    click(page->customizeButton());
    EXPECT_FALSE(page->addWidgetMenu()->hiddenWidgets().isEmpty());
    // The loop runs over the untouched layout while the result is rebuilt in a copy, and all of it
    // is one edit. The slot that is hidden from the start goes through the same call.
    page->edit([](const QList<OverviewSlot>& layout) {
        QList<OverviewSlot> hidden = layout;
        for (const OverviewSlot& slot : layout) hidden = hideOverviewWidget(hidden, slot.key);
        return hidden;
    });
    // qobject_cast gives null for a null pointer too, so this fails both when no state view is up
    // and when it is one of another kind.
    EXPECT_NE(qobject_cast<TlEmptyState*>(page->stateView()), nullptr);
    EXPECT_TRUE(page->saveButton()->isVisible()) << "the header keeps its actions";
    EXPECT_TRUE(page->addWidgetMenu()->button()->isEnabled());
    // Twelve widgets were visible and one was hidden by default, which makes all 13.
    EXPECT_EQ(page->addWidgetMenu()->hiddenWidgets().size(), 13);
    auto* popover = page->addWidgetMenu()->toggle();
    ASSERT_NE(popover, nullptr);
    const QList<TlPopoverItem*> items = static_cast<TlPopoverMenu*>(popover->content())->items();
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items[0]->label(), "Pending approvals");
    const qsizetype before = dataReads();
    // The index is the position in the menu, counted from zero, so a change in the widgets' order
    // needs a new number here.
    items[9]->click();  // mentions of me
    EXPECT_EQ(page->stateView(), nullptr);
    const OverviewSlot& shown = slotOf(*page->shownSlots(), W::mentionsMe);
    EXPECT_FALSE(shown.hidden);
    // With nothing else visible the card returns at the left edge, 6 columns wide.
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.w, 6);
    ASSERT_TRUE(test::waitUntil([&] { return dataReads() == before + 1; }, 5000));
    // endsWith also proves that the list holds this one key and nothing after it: hidden widgets
    // are not asked for.
    EXPECT_TRUE(standin->requests(kOverviewPath, "GET").last().query.endsWith("widgets=mentions_me"));
    // Saved with nothing visible, view mode shows the empty state as well.
    page->edit([](const QList<OverviewSlot>& layout) { return hideOverviewWidget(layout, W::mentionsMe); });
    click(page->saveButton());
    ASSERT_TRUE(test::waitUntil([&] { return !page->isEditing(); }, 5000));
    EXPECT_NE(qobject_cast<TlEmptyState*>(page->stateView()), nullptr);
    EXPECT_TRUE(page->customizeButton()->isVisible());
}

TEST_F(CpOverviewPage, ASaveSendsTheStoredFormAndShowsItEvenWhenTheLayoutFailsToLoad) {
    open();
    click(page->customizeButton());
    click(page->card(W::kpiAwaitingApprovals)->editBar()->laterButton());
    // A copy, since the page's own slots are compared with it after the save, after the failed
    // read and after the later load.
    const QList<OverviewSlot> saved = *page->shownSlots();

    // The layout read after the save fails: what was saved stays, and is what the next Customize edits.
    test::StandinFault fault;
    // Added only after open(), so the first layout load has succeeded and the fault meets the read
    // that follows the save.
    fault.method = "GET";
    fault.path = kLayoutPath;
    fault.status = 503;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    const qsizetype reads = layoutReads();
    click(page->saveButton());
    // Checked right after the click, before the event loop can deliver the answer.
    EXPECT_TRUE(page->saveButton()->isLoading());
    ASSERT_TRUE(test::waitUntil([&] { return !page->isSaving(); }, 5000));
    EXPECT_EQ(notice(), "Overview saved");
    EXPECT_FALSE(page->isEditing());
    const QList<test::StandinRequest> puts = standin->requests(kLayoutPath, "PUT");
    ASSERT_EQ(puts.size(), 1);
    // The order in the list is not the order on screen: the moved KPI comes first although its x
    // is 3, and its neighbour follows with x 0.
    EXPECT_TRUE(puts[0].body.startsWith(
        R"({"layout":{"version":1,"widgets":[{"key":"kpi_awaiting_approvals","x":3,"y":0,"w":3,"h":3,"hidden":false},)"
        R"({"key":"kpi_open_change_requests","x":0,"y":0,"w":3,"h":3,"hidden":false},)"))
        << puts[0].body.toStdString();
    // Hidden slots are sent as well, flagged as hidden. This one has x 0 and y 0 like the visible
    // open change requests KPI, so a hidden slot's position does not keep others from that place.
    EXPECT_TRUE(puts[0].body.endsWith(R"({"key":"kpi_overdue_invoices","x":0,"y":0,"w":3,"h":3,"hidden":true}]}})"));
    ASSERT_TRUE(test::waitUntil([&] { return layoutReads() == reads + 1; }, 5000));
    quiet();
    // Makes sure the read really failed; otherwise the next checks would pass without testing
    // anything.
    EXPECT_TRUE(container->read(portalOverviewLayoutProvider).hasError());
    EXPECT_EQ(*page->shownSlots(), saved) << "the old arrangement does not come back";
    // Compares the boxes on the grid too, since right slots alone do not show that the cards were
    // placed by them.
    EXPECT_GT(page->grid()->box(W::kpiAwaitingApprovals)->x(), page->grid()->box(W::kpiOpenChangeRequests)->x());
    click(page->customizeButton());
    EXPECT_EQ(*page->shownSlots(), saved);
    EXPECT_FALSE(page->saveButton()->isEnabled()) << "nothing changed against what was saved";
    click(page->cancelButton());

    // A later layout that loads replaces it.
    container->invalidate(portalOverviewLayoutProvider);
    ASSERT_TRUE(test::waitUntil([&] { return container->read(portalOverviewLayoutProvider).hasData(); }, 5000));
    quiet();
    // Equal slots show that the stored form survives the round trip, and isDefault tells that the
    // layout came from the store.
    EXPECT_EQ(*page->shownSlots(), saved);
    EXPECT_FALSE(container->read(portalOverviewLayoutProvider).value().isDefault);
}

TEST_F(CpOverviewPage, AFailedSaveStaysInEditModeWithTheChanges) {
    open();
    click(page->customizeButton());
    click(page->card(W::changeRequests)->editBar()->hideButton());
    const QList<OverviewSlot> changed = *page->shownSlots();
    test::StandinFault fault;
    fault.method = "PUT";
    fault.path = kLayoutPath;
    fault.status = 500;
    fault.message = QStringLiteral("The layout store is down");
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    click(page->saveButton());
    ASSERT_TRUE(test::waitUntil([&] { return !page->isSaving(); }, 5000));
    // Only the presence of a notice and its difference from the success text are checked, not the
    // exact wording.
    EXPECT_FALSE(notice().isEmpty());
    EXPECT_NE(notice(), "Overview saved");
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(*page->shownSlots(), changed);
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->saveButton()->isLoading());
    // A second press sends them again.
    click(page->saveButton());
    // Works without removing the fault, because a fault answers one matching request and is then
    // used up.
    ASSERT_TRUE(test::waitUntil([&] { return !page->isEditing(); }, 5000));
    EXPECT_EQ(standin->requests(kLayoutPath, "PUT").size(), 2);
    EXPECT_TRUE(slotOf(*page->shownSlots(), W::changeRequests).hidden);
}

TEST_F(CpOverviewPage, ResetWaitsForARunningSaveThenRestoresTheDefault) {
    open();
    click(page->customizeButton());
    click(page->card(W::kpiAwaitingApprovals)->editBar()->laterButton());
    test::StandinFault slow;
    slow.method = "PUT";
    slow.path = kLayoutPath;
    // Long enough for the checks below to run while the PUT is still open, and well inside the
    // 5000 ms wait.
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    click(page->saveButton());
    EXPECT_TRUE(page->isSaving());
    EXPECT_FALSE(page->resetButton()->isEnabled());
    page->reset();  // a second write is not started: no question opens while the save is under way
    bool asked = false;
    ASSERT_TRUE(test::waitUntil([&] {
        // Remembers a dialog seen in any round, so one that opened and closed again before the
        // save ended would still be noticed.
        asked = asked || (TlOverlayHost::find(page) && TlOverlayHost::find(page)->top());
        return !page->isSaving();
    }, 5000));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(standin->requests(kLayoutPath, "DELETE").isEmpty());

    // Reset: asked first, then sent; the default arrangement shows at once.
    click(page->customizeButton());
    // The finished save left edit mode, so Reset is reached through Customize again.
    EXPECT_TRUE(page->resetButton()->isEnabled());
    click(page->resetButton());
    TlOverlayRoute* route = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        TlOverlayHost* host = TlOverlayHost::find(page);
        route = host ? host->top() : nullptr;
        return route != nullptr;
    }, 3000));
    TlButton* confirm = nullptr;
    // Searched inside the route, because the page's header has a Reset button of its own. The
    // match is by the English text.
    for (TlButton* b : route->findChildren<TlButton*>())
        if (b->text() == "Reset") confirm = b;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(route->findChild<TlDialog*>() != nullptr);
    confirm->click();
    // Both conditions are needed: edit mode must have ended and the DELETE must have been answered
    // before requests are counted.
    ASSERT_TRUE(test::waitUntil([&] { return !page->isEditing() && !page->isResetting(); }, 5000));
    EXPECT_EQ(standin->requests(kLayoutPath, "DELETE").size(), 1);
    EXPECT_EQ(notice(), "Overview reset to the default layout");
    EXPECT_EQ(*page->shownSlots(), defaultOverviewLayout());
}

TEST_F(CpOverviewPage, EventsAndTheMinutesTickEachAskOnceAndNothingAsksAfterClosing) {
    open();
    // Notes the count, fires the trigger, waits for one more request, then settles and counts
    // again to catch a second one.
    const auto askedOnce = [&](const std::function<void()>& trigger) {
        const qsizetype before = dataReads();
        trigger();
        EXPECT_TRUE(test::waitUntil([&] { return dataReads() == before + 1; }, 5000));
        quiet();
        EXPECT_EQ(dataReads(), before + 1);
    };
    // The stream is copied into s because a structured binding cannot be captured by reference
    // here in C++17.
    for (const auto& [event, stream] : streams) askedOnce([&, s = stream] { s->add(OrderedJson::object()); });
    askedOnce([&] { clock.advance(60 * 1000); });
    // In edit mode too, and the working layout stays.
    click(page->customizeButton());
    click(page->card(W::kpiAwaitingApprovals)->editBar()->laterButton());
    const QList<OverviewSlot> working = *page->shownSlots();
    // Whichever event sorts first in the map will do; the loop above has covered all three.
    askedOnce([&] { streams.begin()->second->add(OrderedJson::object()); });
    askedOnce([&] { clock.advance(60 * 1000); });
    EXPECT_EQ(*page->shownSlots(), working);
    EXPECT_TRUE(page->isDirty());
    // Cards keep their data while it reloads.
    page->reload();
    // Read straight after reload(), while the request is still open: the body stays kpi instead of
    // falling back to a placeholder.
    EXPECT_EQ(page->card(W::kpiAwaitingApprovals)->body(), DeskCpoWidgetCard::Body::kpi);
    quiet();

    const qsizetype before = dataReads();
    // Only the page goes; container, streams and clock live on, so a subscription or timer left
    // behind would show up as a request.
    delete page;
    page = nullptr;
    for (const auto& [event, stream] : streams) stream->add(OrderedJson::object());
    // Five minutes would be five ticks if the timer were still running.
    clock.advance(5 * 60 * 1000);
    quiet();
    EXPECT_EQ(dataReads(), before);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(CpOverviewPage, AFailedDataLoadShowsTheErrorsOwnWordsAboveTheGrid) {
    // Set before the page exists, since its very first data load is to fail. For the same reason
    // open() is not used: it expects that load to succeed.
    test::StandinFault fault;
    fault.method = "GET";
    fault.path = kOverviewPath;
    fault.status = 503;
    fault.message = QStringLiteral("Overview unavailable");
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    page = new DeskCpOverviewPage(*container);
    window = std::make_unique<TlNoticeHost>(page);
    window->resize(1400, 1000);
    window->QWidget::show();
    ASSERT_TRUE(test::waitUntil([&] { return page->errorBanner()->isVisible(); }, 10000));
    EXPECT_FALSE(page->errorBannerText()->text().contains("Exception")) << page->errorBannerText()->text().toStdString();
    EXPECT_FALSE(page->errorBannerText()->text().isEmpty());
    // The card is there because the layout loaded on its own; without data its body is none, not a
    // placeholder, as nothing is loading.
    EXPECT_EQ(page->card(W::kpiAwaitingApprovals)->body(), DeskCpoWidgetCard::Body::none);
    // Editing still works; "Try again" loads the data.
    click(page->customizeButton());
    EXPECT_TRUE(page->isEditing());
    page->errorBanner()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(page->errorBanner()->isVisible());
}

TEST_F(CpOverviewPage, CustomisedSavedAndResetByKeyboardAlone) {
    open();
    window->activateWindow();
    // Qt reports a focus widget only for an active window, so focusWidget() below would be null
    // without this.
    QApplication::setActiveWindow(window.get());
    page->customizeButton()->setFocus(Qt::TabFocusReason);
    // keyClick sends the key to the widget it is given, whatever has the focus, so the focus is
    // set and checked separately.
    QTest::keyClick(page->customizeButton(), Qt::Key_Return);
    ASSERT_TRUE(page->isEditing());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->isVisible()) << "the focus stays on a control that shows";
    // From the header's last action Tab reaches the first card's edit bar.
    QWidget* next = page->saveButton()->nextInFocusChain();
    while (next && (!next->isVisible() || !(next->focusPolicy() & Qt::TabFocus))) next = next->nextInFocusChain();
    // The walk follows Qt's focus chain and skips what is invisible or does not take Tab. It can
    // start from Save although that is still disabled, as the chain does not depend on the enabled
    // state.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, page->card(W::kpiAwaitingApprovals)->editBar()->earlierButton());
    QWidget* later = page->card(W::kpiAwaitingApprovals)->editBar()->laterButton();
    later->setFocus(Qt::TabFocusReason);
    QTest::keyClick(later, Qt::Key_Return);
    ASSERT_TRUE(page->isDirty());
    page->saveButton()->setFocus(Qt::TabFocusReason);
    // Space here and Return elsewhere, so both keys are covered.
    QTest::keyClick(page->saveButton(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return !page->isEditing(); }, 5000));
    EXPECT_EQ(standin->requests(kLayoutPath, "PUT").size(), 1);

    // Reset by keyboard: Customize, Reset, then the question's own Reset.
    page->customizeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->customizeButton(), Qt::Key_Return);
    ASSERT_TRUE(page->isEditing());
    page->resetButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->resetButton(), Qt::Key_Return);
    TlOverlayRoute* route = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        TlOverlayHost* host = TlOverlayHost::find(page);
        route = host ? host->top() : nullptr;
        return route != nullptr;
    }, 3000));
    TlButton* confirm = nullptr;
    for (TlButton* b : route->findChildren<TlButton*>())
        if (b->text() == "Reset") confirm = b;
    ASSERT_NE(confirm, nullptr);
    confirm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return !page->isEditing() && !page->isResetting(); }, 5000));
    EXPECT_EQ(standin->requests(kLayoutPath, "DELETE").size(), 1);
}

// ---- In the whole application ----

class CpOverviewScreens : public render::StandinScreenTest {
protected:
    // Gives null when the window has no such page, which callers assert on. After the KPI has its
    // data, settling lets the rest finish before a picture is taken.
    static DeskCpOverviewPage* loadedPage(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskCpOverviewPage*>();
        if (!page) return nullptr;
        waitRounds(session, [&] {
            const DeskCpoWidgetCard* card = page->card(W::kpiAwaitingApprovals);
            return card && card->body() == DeskCpoWidgetCard::Body::kpi;
        }, 500);
        session.settle();
        return page;
    }
};

TEST_F(CpOverviewScreens, TheOverviewAndEditModeWithTheWidthMenuOpen) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Each of the four combinations starts from the same data; every pass writes two
            // pictures, eight in all.
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = QStringLiteral("/client-portal/overview"), .theme = theme,
                                        .locale = locale, .size = QSize(1400, 1000)});
            DeskCpOverviewPage* page = loadedPage(*session);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-overview-%1-%2.png").arg(theme, locale))));

            page->customize();
            session->settle();
            DeskCpoWidgetCard* card = page->card(W::changeRequests);
            ASSERT_NE(card, nullptr);
            auto* popover = qobject_cast<TlPopover*>(card->editBar()->toggleWidthMenu());
            ASSERT_NE(popover, nullptr);
            session->settle();
            EXPECT_TRUE(withPopup(*session, popover)
                            .save(screenFile(QStringLiteral("cp-overview-edit-width-%1-%2.png").arg(theme, locale))));
            // Closed only after the picture, and before this pass's session ends.
            popover->close();
            session->settle();
        }
    }
}

TEST_F(CpOverviewScreens, TheAdministratorsOverviewHasACardInErrorAndEmptyCards) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = startScreen({.location = QStringLiteral("/client-portal/overview"), .user = QStringLiteral("admin"),
                                    .theme = theme, .locale = QStringLiteral("de"), .size = QSize(1400, 1000)});
        DeskCpOverviewPage* page = loadedPage(*session);
        ASSERT_NE(page, nullptr);
        // loadedPage() waits for the KPI alone, so the card in error needs a wait of its own.
        ASSERT_TRUE(waitRounds(*session, [&] {
            const DeskCpoWidgetCard* pipeline = page->card(W::crByStatus);
            return pipeline && pipeline->body() == DeskCpoWidgetCard::Body::error;
        }, 300));
        EXPECT_EQ(page->card(W::mentionsMe)->body(), DeskCpoWidgetCard::Body::empty);
        // A KPI without anything to count shows a 0, unlike a list card, which turns to its empty
        // body.
        EXPECT_EQ(page->card(W::kpiUnreadDiscussions)->kpiValue()->text(), "0");
        // The legacy layout: four small KPIs in a row, then the lists at their sizes; the chart left out.
        EXPECT_EQ(page->card(W::approvalsByStatus), nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-overview-admin-%1-de.png").arg(theme))));
    }
}

}  // namespace
}  // namespace tallowen
