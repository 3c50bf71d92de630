// The Overview's cards: the KPI figures with their colours and sub-lines, the rows of each list (chips,
// sub-lines, the locations they open, ids that open nothing), money without a currency format, and the card
// widgets (error, loading, empty and chart bodies, edit mode, the width menu with its check).
#include "desktop/pages/client_portal/overview/cards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/overview/charts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

using W = PortalWidget;
using T = CpoRow::Trailing;

// A fixed locale keeps the expected strings independent of the machine: US English puts the symbol
// in front and groups by comma, so 1350 with "eur" reads €1,350.00, where the German locale
// further down gives the amount first.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// The clock for every test here. Ages are written as offsets from it, so an entry stamped 45 * 60
// seconds earlier must read "45m" whenever the tests run.
const QDateTime kNow(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

const AppLocalizations& texts() {
    return tlCatalogue(nullptr);
}

// Each row pairs a widget and its data with the complete expected KPI. The two-number KPIs differ
// in what colours them: approvals stay plain at 4 open with 0 overdue and turn amber with 2
// overdue, while change requests stay plain at 0 open even with 3 waiting on the client.
TEST(CpoKpis, ValuesColoursAndSubLines) {
    const struct {
        W widget;
        // Holds whichever shape the widget's data has: a struct for some KPIs, a bare count such
        // as 0, 2 or 7 for others. A shape that does not fit the widget is legal input and yields
        // value 0, plain text colour and no sub-line.
        OverviewWidgetData data;
        // Value, colour and sub-line. The colour is given as an address in TlColors, so the
        // comparison is about which palette entry was chosen, not about a rendered colour.
        CpoKpi expected;
    } table[] = {
        {W::kpiAwaitingApprovals, AwaitingApprovalsKpi{4, 0}, {4, &TlColors::text, "0 overdue"}},
        {W::kpiAwaitingApprovals, AwaitingApprovalsKpi{4, 2}, {4, &TlColors::amberText, "2 overdue"}},
        {W::kpiOpenChangeRequests, OpenChangeRequestsKpi{0, 3}, {0, &TlColors::text, "3 waiting on client"}},
        {W::kpiOpenChangeRequests, OpenChangeRequestsKpi{5, 1}, {5, &TlColors::amberText, "1 waiting on client"}},
        {W::kpiDelayedMilestones, 0, {0, &TlColors::greenText, "Across portal projects"}},
        {W::kpiDelayedMilestones, 2, {2, &TlColors::redText, "Across portal projects"}},
        {W::kpiUnreadDiscussions, 7, {7, &TlColors::text, "With new client messages"}},
        {W::kpiOverdueInvoices, OverdueInvoicesKpi{{}, 0}, {0, &TlColors::greenText, "Nothing overdue"}},
        {W::kpiOverdueInvoices, OverdueInvoicesKpi{{{1350, "eur"}, {480, "usd"}}, 3},
         {3, &TlColors::redText, QStringLiteral("€1,350.00 · $480.00")}},
        {W::kpiOverdueInvoices, OverdueInvoicesKpi{{{12.5, "euro"}}, 1}, {1, &TlColors::redText, "12.5 euro"}},
        // Data of another shape: the fallback row.
        {W::kpiAwaitingApprovals, 4, {0, &TlColors::text, ""}},
        {W::pendingApprovals, AwaitingApprovalsKpi{4, 0}, {0, &TlColors::text, ""}},
    };
    for (const auto& row : table) {
        // Several rows share a widget, so the trace narrows a failure down to the widget and the
        // printed data has to tell the rows apart.
        SCOPED_TRACE(qPrintable(wireKey(row.widget)));
        EXPECT_EQ(cpoKpi(texts(), row.widget, row.data, kEnglish), row.expected);
    }
    // The locale's own form; the plain amount, a blank and the code where there is none.
    EXPECT_EQ(cpoMoney("eur", QLocale(QLocale::German), 1350), QStringLiteral("1.350,00\u00a0€"));
    EXPECT_EQ(cpoMoney("", kEnglish, 7), "7 ");
}

TEST(CpoRows, ApprovalsChangeRequestsAndMilestones) {
    // Midnight in local time, so the calendar day shown is January 20 in whatever time zone the
    // tests run. Midnight UTC would fall on January 19 for a machine west of Greenwich.
    const QDateTime due(QDate(2026, 1, 20), QTime(0, 0), Qt::LocalTime);
    const QList<CpoRow> approvals = cpoRows(texts(), W::pendingApprovals,
        QList<OverviewApproval>{{"Mia", due, "a1", true, "Acme", "APR-1", "Logo"},
                                {"Mia", due, "a2", false, "Acme", "APR-2", "Plan"},
                                {"Mia", std::nullopt, "a/b", false, "Acme", "APR-3", "Form"},
                                {"", std::nullopt, "a4", false, "", "APR-4", ""}},
        kNow, kEnglish);
    // Fatal on purpose: the lines below index the list, and a shorter one would be read past its
    // end.
    ASSERT_EQ(approvals.size(), 4);
    // Overdue comes from the entry's flag, not from comparing dates: January 20 is after kNow,
    // January 15, and still the chip is the red one. The next approval has the same due date with
    // the flag off and reads "Due".
    EXPECT_EQ(approvals[0], (CpoRow{"APR-1 · Logo", "Acme · Mia", T::dangerChip, "Overdue · Jan 20, 2026", false,
                                    QStringLiteral("/client-portal/approvals/a1")}));
    EXPECT_EQ(approvals[1].trailing, T::chip);
    EXPECT_EQ(approvals[1].trailingText, "Due Jan 20, 2026");
    // Without a due date there is nothing to put in the chip, so the row has no trailing part at
    // all.
    EXPECT_EQ(approvals[2].trailing, T::none);
    // Put into the path, "a/b" would become two segments and address another page, so the row
    // stays without a location.
    EXPECT_EQ(approvals[2].location, std::nullopt) << "an id that is no path segment opens nothing";
    // A part that is empty leaves out its dot: nothing dangles.
    EXPECT_EQ(approvals[3].title, "APR-4");
    EXPECT_EQ(approvals[3].subLine, "");

    const QList<CpoRow> requests = cpoRows(texts(), W::changeRequests,
        QList<OverviewChangeRequest>{{"CR-1", "c1", "Acme", "high", kNow.addSecs(-5 * 3600), "Dark mode"},
                                     {"CR-2", "c2", "Acme", "medium", std::nullopt, "PDF"},
                                     {"CR-3", "c3", "Acme", "low", std::nullopt, "Fonts"},
                                     {"CR-4", "c4", "Acme", "", std::nullopt, "FAQ"},
                                     {"CR-5", "null", "Acme", "urgent", std::nullopt, "SSO"}},
        kNow, kEnglish);
    ASSERT_EQ(requests.size(), 5);
    // 5 * 3600 seconds before kNow gives "5h", and the age joins the client in the sub-line
    // because the trailing place is taken by the priority.
    EXPECT_EQ(requests[0], (CpoRow{"CR-1 · Dark mode", "Acme · 5h", T::dangerChip, "High", false,
                                   QStringLiteral("/client-portal/change-requests/c1")}));
    EXPECT_EQ(requests[1].subLine, "Acme") << "no separator without a submission time";
    EXPECT_EQ(requests[1].trailing, T::chip);
    EXPECT_EQ(requests[1].trailingText, "Medium");
    // "low", an empty priority and the unknown "urgent" all end as a plain "Low" chip. A new
    // priority word therefore shows as Low until the mapping knows it.
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(requests[i].trailing, T::chip) << i;
        EXPECT_EQ(requests[i].trailingText, "Low") << i;
    }
    EXPECT_EQ(requests[4].location, std::nullopt) << "an absent id (\"null\") opens nothing";

    const QList<CpoRow> milestones = cpoRows(texts(), W::upcomingMilestones,
        QList<OverviewMilestone>{{"m1", true, "Beta", QString("Acme"), "Launch", "p1", due},
                                 {"m2", false, "QA", std::nullopt, "App", "p2", std::nullopt},
                                 {"m3", false, "Go-live", QString(""), "Portal", "p3", due}},
        kNow, kEnglish);
    // The location is built from the project's id, p1, and not from the milestone's own id, m1.
    // The red chip again follows the flag, as the date itself is still five days ahead, and it
    // carries the bare date without a word in front.
    EXPECT_EQ(milestones[0], (CpoRow{"Beta", "Launch · Acme", T::dangerChip, "Jan 20, 2026", false,
                                     QStringLiteral("/client-portal/projects/p1/milestones")}));
    EXPECT_EQ(milestones[1].subLine, "App");
    EXPECT_EQ(milestones[1].trailing, T::none);
    // A client that is present but empty counts the same as one that is absent: no dot is left
    // behind the project name.
    EXPECT_EQ(milestones[2].subLine, "Portal");
    EXPECT_EQ(milestones[2].trailing, T::chip);
}

TEST(CpoRows, DiscussionsMentionsAndAttention) {
    const QList<CpoRow> discussions = cpoRows(texts(), W::latestDiscussions,
        QList<OverviewDiscussion>{{"Brief", "d1", kNow.addSecs(-45 * 60), "Hi", "Acme", true},
                                  {"Plan", "d2", std::nullopt, "", "Acme", false},
                                  {"Reply", "d3", std::nullopt, "<p>Danke <strong>Maya</strong></p><p>bis bald</p>", "Acme", false}},
        kNow, kEnglish);
    EXPECT_EQ(discussions[0], (CpoRow{"Acme · Brief", "Hi", T::muted, "45m", true,
                                      QStringLiteral("/client-portal/discussions/d1")}));
    // A discussion without a time keeps its row and just has an empty trailing text.
    EXPECT_EQ(discussions[1].trailingText, "");
    EXPECT_FALSE(discussions[1].unread);
    // The border between two paragraphs must turn into a blank; dropping the tags alone would run
    // the words together as "Mayabis".
    EXPECT_EQ(discussions[2].subLine, "Danke Maya bis bald") << "a rich reply previews as its plain text";

    // A mention opens the discussion of its thread, not its own id.
    const QList<CpoRow> mentions = cpoRows(texts(), W::mentionsMe,
        QList<OverviewMention>{{kNow.addSecs(-2 * 3600), "Mia", "@Ada look", "x1", "Launch", "d1", true}}, kNow,
        kEnglish);
    EXPECT_EQ(mentions[0], (CpoRow{"Mia in Launch", "@Ada look", T::muted, "2h", true,
                                   QStringLiteral("/client-portal/discussions/d1")}));

    // Five days before kNow. Attention rows print such a time as a date, "Jan 10, 2026", where
    // discussions and mentions print an age.
    const QDateTime at(QDate(2026, 1, 10), QTime(0, 0), Qt::LocalTime);
    // The last two strings of an item are the id and the type of the record it points at. Together
    // with the kind they lead to three different pages, which the locations below trace one by
    // one.
    const QList<CpoRow> attention = cpoRows(texts(), W::needsAttention,
        QList<OverviewAttentionItem>{{at, "Acme", AttentionKind::approvalOverdue, "APR-1", "a1", "approval"},
                                     {std::nullopt, "Acme", AttentionKind::changeRequestReview, "CR-1", "c1",
                                      "change_request"},
                                     {at, "Launch", AttentionKind::milestoneLate, "Beta", "p1", "project"},
                                     {at, "", AttentionKind::milestoneLate, "Odd", "p2", "invoice"},
                                     {at, "", AttentionKind::milestoneLate, "None", "null", "null"}},
        kNow, kEnglish);
    EXPECT_EQ(attention[0], (CpoRow{"APR-1", "Overdue approval · Acme", T::muted, "Jan 10, 2026", false,
                                    QStringLiteral("/client-portal/approvals/a1")}));
    EXPECT_EQ(attention[1].subLine, "High-priority request to review · Acme");
    EXPECT_EQ(attention[1].trailing, T::none);
    EXPECT_EQ(attention[1].location, QStringLiteral("/client-portal/change-requests/c1"));
    EXPECT_EQ(attention[2].subLine, "Late milestone · Launch");
    EXPECT_EQ(attention[2].location, QStringLiteral("/client-portal/projects/p1/milestones"));
    // The type "invoice" gets no page of its own: this late milestone still takes p2 as a project
    // id and opens that project's milestones.
    EXPECT_EQ(attention[3].location, QStringLiteral("/client-portal/projects/p2/milestones"));
    EXPECT_EQ(attention[4].location, std::nullopt);
    // Lists of another shape give no rows.
    EXPECT_TRUE(cpoRows(texts(), W::mentionsMe, 3, kNow, kEnglish).isEmpty());
}

TEST(CpoRules, TitlesLinksAndWidths) {
    // The KPI and the list of approvals share one title, so renaming one without the other fails
    // here.
    EXPECT_EQ(cpoTitle(texts(), W::kpiAwaitingApprovals), cpoTitle(texts(), W::pendingApprovals));
    EXPECT_EQ(cpoTitle(texts(), W::needsAttention), "Needs attention");
    EXPECT_EQ(cpoViewAll(W::crByStatus), QStringLiteral("/client-portal/change-requests"));
    EXPECT_EQ(cpoViewAll(W::mentionsMe), QStringLiteral("/client-portal/discussions"));
    EXPECT_EQ(cpoViewAll(W::needsAttention), std::nullopt);
    // KPI cards have no "View all"; their target comes from cpoKpiLocation instead, and a list
    // widget in turn has none there.
    EXPECT_EQ(cpoViewAll(W::kpiOverdueInvoices), std::nullopt);
    EXPECT_EQ(cpoKpiLocation(W::kpiOverdueInvoices), QStringLiteral("/client-portal/invoices"));
    EXPECT_EQ(cpoKpiLocation(W::pendingApprovals), std::nullopt);
    // All widgets offer the same six widths. The width menu test expects labels for exactly these
    // numbers in this order, so both change together.
    for (const W widget : kPortalWidgets) EXPECT_EQ(cpoWidthChoices(widget), (QList<int>{3, 4, 6, 8, 9, 12}));
}

// A card of a widget with what it asked for kept.
class CpoCard : public ::testing::Test {
protected:
    // Builds a shown card and hands out a plain pointer; the fixture keeps ownership. A second
    // call in the same test destroys the card before it, so pointers from the earlier call must
    // not be used afterwards. The recorded edits, locations and retries are kept across calls.
    DeskCpoWidgetCard* make(W widget) {
        CpoCardActions actions;
        // The card does not send a new layout but a function from layout to layout. It is applied
        // to the default layout each time, so edits do not build on one another: entry n shows
        // what the nth edit alone does.
        actions.edit = [this](CpoLayoutChange change) { edited.push_back(change(defaultOverviewLayout())); };
        actions.retry = [this] { ++retries; };
        actions.go = [this](const QString& location) { opened.push_back(location); };
        actions.now = [] { return kNow; };
        card = std::make_unique<DeskCpoWidgetCard>(widget, std::move(actions));
        card->resize(600, 480);
        // Needed for the visibility checks: Qt reports a child as not visible as long as its
        // window is hidden, whatever the child's own setting.
        card->show();
        return card.get();
    }
    static OverviewSlot slotOf(W widget) {
        for (const OverviewSlot& slot : defaultOverviewLayout())
            if (slot.key == widget) return slot;
        // A widget that is not in the default layout gets an empty slot here rather than a
        // failure.
        return {};
    }
    std::unique_ptr<DeskCpoWidgetCard> card;
    // One complete layout for each edit, in the order the edits were made.
    QList<QList<OverviewSlot>> edited;
    QStringList opened;
    int retries = 0;
};

TEST_F(CpoCard, ErrorLoadingAndMissingEntries) {
    DeskCpoWidgetCard* c = make(W::mentionsMe);
    // The last two arguments are loading and edit mode. Loading with no entry shows the
    // placeholder; the same call without loading shows no body at all.
    c->setState(slotOf(W::mentionsMe), std::nullopt, true, false);
    EXPECT_EQ(c->body(), DeskCpoWidgetCard::Body::placeholder);
    c->setState(slotOf(W::mentionsMe), std::nullopt, false, false);
    EXPECT_EQ(c->body(), DeskCpoWidgetCard::Body::none);
    c->setState(slotOf(W::mentionsMe), OverviewWidgetResult{std::nullopt, QStringLiteral("Mentions are off")}, false, false);
    ASSERT_EQ(c->body(), DeskCpoWidgetCard::Body::error);
    EXPECT_EQ(c->errorLabel()->text(), "Mentions are off");
    c->retryButton()->click();
    EXPECT_EQ(retries, 1);
    // The same card moves from the error to a successful but empty list, so the error body must
    // give way and not linger.
    c->setState(slotOf(W::mentionsMe), OverviewWidgetResult{QList<OverviewMention>{}, std::nullopt}, false, false);
    EXPECT_EQ(c->body(), DeskCpoWidgetCard::Body::empty);
    EXPECT_EQ(c->titleLabel()->text(), "Mentions of me");
}

TEST_F(CpoCard, KpiCardsOpenTheirListInViewModeOnly) {
    DeskCpoWidgetCard* c = make(W::kpiOverdueInvoices);
    c->setState(slotOf(W::kpiOverdueInvoices), OverviewWidgetResult{OverdueInvoicesKpi{{}, 0}, std::nullopt}, false, false);
    ASSERT_EQ(c->body(), DeskCpoWidgetCard::Body::kpi);
    EXPECT_EQ(c->kpiValue()->text(), "0");
    EXPECT_EQ(c->kpiSubLine()->text(), "Nothing overdue");
    // A KPI card has no such button at all, hence a null pointer, whereas a list card in edit mode
    // has one that is hidden.
    EXPECT_EQ(c->viewAllButton(), nullptr);
    EXPECT_TRUE(c->opensOnClick());
    EXPECT_EQ(c->focusPolicy(), Qt::StrongFocus);
    c->setFocus();
    // The Return key must do what a click does, so that the card can be used from the keyboard.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"/client-portal/invoices"});
    // Same data, with just the edit flag changed: the card must give up both its click action and
    // its place in the focus order.
    c->setState(slotOf(W::kpiOverdueInvoices), OverviewWidgetResult{OverdueInvoicesKpi{{}, 0}, std::nullopt}, false, true);
    EXPECT_FALSE(c->opensOnClick());
    EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
    c->click();
    EXPECT_EQ(opened.size(), 1) << "a KPI card in edit mode does not react to clicks";
}

TEST_F(CpoCard, RowsOpenTheirItemsInBothModesAndViewAllOnlyInViewMode) {
    DeskCpoWidgetCard* c = make(W::mentionsMe);
    const OverviewWidgetResult entry{QList<OverviewMention>{{kNow, "Mia", "@Ada", "x1", "Launch", "d1", true},
                                                            {kNow, "Jo", "Hi", "x2", "Web", "a/b", false}},
                                     std::nullopt};
    c->setState(slotOf(W::mentionsMe), entry, false, true);
    ASSERT_EQ(c->rows().size(), 2);
    EXPECT_FALSE(c->viewAllButton()->isVisible());
    EXPECT_TRUE(c->editBar()->isVisible());
    c->rows()[0]->click();
    EXPECT_EQ(opened, QStringList{"/client-portal/discussions/d1"});
    EXPECT_FALSE(c->rows()[1]->isEnabled()) << "inert: its thread id cannot stand in a location";
    // Clicked although disabled, to show that nothing is recorded; the count stays at the one
    // location from the first row.
    c->rows()[1]->click();
    EXPECT_EQ(opened.size(), 1);
    // Back in view mode the rows are the same widgets, with "View all".
    DeskCpoRow* first = c->rows()[0];
    c->setState(slotOf(W::mentionsMe), entry, false, false);
    // Compares pointers, not contents: a mode change with the same entry must keep the row widgets
    // instead of building them anew.
    EXPECT_EQ(c->rows()[0], first);
    EXPECT_TRUE(c->viewAllButton()->isVisible());
    c->viewAllButton()->click();
    EXPECT_EQ(opened.last(), "/client-portal/discussions");
}

TEST_F(CpoCard, ListTitlesStandAtOneHeightWithOrWithoutViewAll) {
    // Returns the vertical middle of the title in card coordinates, despite the name, so titles
    // compare equal when they share a centre line even if their labels differ in height.
    const auto titleTop = [this](W widget, bool editing) {
        DeskCpoWidgetCard* c = make(widget);
        // For the mentions card this list has the wrong shape, which gives no rows; only the
        // title's position matters here.
        c->setState(slotOf(widget), OverviewWidgetResult{QList<OverviewAttentionItem>{}, std::nullopt}, false, editing);
        // Geometry is settled lazily in Qt. Delivering the posted events and activating the layout
        // makes the positions current before they are measured.
        QApplication::sendPostedEvents();
        c->layout()->activate();
        return c->titleLabel()->mapTo(c, QPoint(0, 0)).y() + c->titleLabel()->height() / 2;
    };
    // "Needs attention" has no "View all"; its neighbours do.
    EXPECT_EQ(titleTop(W::needsAttention, false), titleTop(W::mentionsMe, false));
    EXPECT_EQ(titleTop(W::needsAttention, true), titleTop(W::mentionsMe, true));
}

TEST_F(CpoCard, TheWidthMenuChecksTheCurrentWidthAndSetsAnother) {
    DeskCpoWidgetCard* c = make(W::changeRequests);
    c->setState(slotOf(W::changeRequests), std::nullopt, false, true);
    c->editBar()->setSlot(slotOf(W::changeRequests));
    EXPECT_EQ(c->editBar()->widthButton()->toolTip(), "Width");
    EXPECT_EQ(c->editBar()->hideButton()->toolTip(), "Hide");
    auto* popover = qobject_cast<TlPopover*>(c->editBar()->toggleWidthMenu());
    ASSERT_NE(popover, nullptr);
    // Unlike the qobject_cast above, this cast is not checked at run time: the popover's content
    // has to be a TlPopoverMenu.
    const QList<TlPopoverItem*> items = static_cast<TlPopoverMenu*>(popover->content())->items();
    QStringList labels;
    QList<bool> checked;
    for (TlPopoverItem* item : items) {
        labels << item->label();
        checked << item->isChecked();
    }
    EXPECT_EQ(labels, (QStringList{"Width 3/12", "Width 4/12", "Width 6/12", "Width 8/12", "Width 9/12", "Width 12/12"}));
    // The third entry is checked because the default slot of this widget is 6 columns wide.
    EXPECT_EQ(checked, (QList<bool>{false, false, true, false, false, false}));
    items.last()->click();
    ASSERT_EQ(edited.size(), 1);
    for (const OverviewSlot& slot : edited[0]) {
        if (slot.key != W::changeRequests) continue;
        EXPECT_EQ(slot.w, 12);
        // A slot of 12 columns fills the whole row, so it can start nowhere but at column 0.
        EXPECT_EQ(slot.x, 0);
    }
    // The move controls work at the ends too: there the engine changes nothing.
    c->editBar()->laterButton()->click();
    // The action runs even when the layout comes back unchanged, so what counts here is the number
    // of calls.
    ASSERT_EQ(edited.size(), 2);
    c->editBar()->hideButton()->click();
    ASSERT_EQ(edited.size(), 3);
}

TEST_F(CpoCard, ChartBodies) {
    DeskCpoWidgetCard* c = make(W::approvalsByStatus);
    c->setState(slotOf(W::approvalsByStatus), OverviewWidgetResult{ApprovalStatusCounts{0, 0, 0}, std::nullopt}, false, false);
    EXPECT_EQ(c->body(), DeskCpoWidgetCard::Body::empty);
    // The second field is the awaiting count, yet "Awaiting" is the first segment: the order of
    // the segments is not that of the fields.
    c->setState(slotOf(W::approvalsByStatus), OverviewWidgetResult{ApprovalStatusCounts{0, 3, 0}, std::nullopt}, false, false);
    ASSERT_EQ(c->body(), DeskCpoWidgetCard::Body::doughnut);
    EXPECT_EQ(c->doughnut()->total(), 3);
    const QList<CpoCount> segments = c->doughnut()->segments();
    // Statuses with a count of 0 keep their segment, and so their line in the legend.
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0].label, "Awaiting");
    EXPECT_EQ(segments[0].count, 3);  // awaiting
    EXPECT_EQ(c->doughnut()->legendLabels()[2]->text(), "Changes requested · 0");

    DeskCpoWidgetCard* bars = make(W::crByStatus);
    bars->setState(slotOf(W::crByStatus), OverviewWidgetResult{CrStatusCounts{}, std::nullopt}, false, false);
    EXPECT_EQ(bars->body(), DeskCpoWidgetCard::Body::empty);
    // A status without a bar of its own is still an entry, so the body is the chart and not the
    // empty state, but its 4 is added to none of the eight bars.
    bars->setState(slotOf(W::crByStatus), OverviewWidgetResult{CrStatusCounts{{{"escalated", 4}}}, std::nullopt}, false, false);
    ASSERT_EQ(bars->body(), DeskCpoWidgetCard::Body::bars);
    ASSERT_EQ(bars->bars()->bars().size(), 8);
    for (const CpoCount& bar : bars->bars()->bars()) EXPECT_EQ(bar.count, 0) << qPrintable(bar.label);
    // With all bars at 0 the scale is 1 and not 0, which keeps the division of a count by the
    // scale defined.
    EXPECT_EQ(DeskCpoBars::scaleOf(bars->bars()->bars()), 1);
    bars->setState(slotOf(W::crByStatus),
                   OverviewWidgetResult{CrStatusCounts{{{"completed", 2}, {"submitted", 4}}}, std::nullopt}, false, false);
    // Bars stand in a fixed order, not in that of the data: "completed" came first in the input,
    // and "Submitted" still leads.
    EXPECT_EQ(bars->bars()->bars()[0].label, "Submitted");
    // Lengths are shares of the largest count, here 4: submitted gives 4 / 4 = 1.0 and completed 2
    // / 4 = 0.5.
    EXPECT_EQ(bars->bars()->progressBars()[0]->value(), 1.0);
    EXPECT_EQ(bars->bars()->progressBars()[5]->value(), 0.5);  // completed: half the largest
}

}  // namespace
}  // namespace tallowen
