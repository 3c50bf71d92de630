// The reporting area's chips and filter row over a scripted service: what they show, what each control
// writes into the shared time-report filters, and the period chip's custom range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "features/finance/presentation/desk_fin_range_menu.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Finishes on a 2 ms timer, which needs a running event loop, so waiting for it lets other queued
// timers and replies get their turn.
QCoro::Task<> tick() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(2));
}

// Checks `done` before the first wait, then after each tick, so a condition that already holds
// costs no time. A timeout returns false and records no failure, so the caller has to assert the
// result. The predicate runs many times and must not change anything.
template <class Pred>
bool settleUntil(Pred done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < test::scaledMs(2000)) test::waitFor(tick());
    return done();
}

// Marks a selected choice with " *", so one list comparison checks wording, order and selection
// together, as in "This week", "This month *", "Last month".
QStringList labels(const QList<DeskChoice>& choices) {
    QStringList out;
    for (const DeskChoice& c : choices) out << c.label + (c.selected ? QStringLiteral(" *") : QString());
    return out;
}

QSet<QString> ids(std::initializer_list<QString> items) {
    return QSet<QString>(items);
}

// An empty optional stands for "all". It is reached when each offered id is among the chosen ones,
// whatever their order.
TEST(StoredSelection, AllIsDecidedByMembership) {
    const QList<QString> offered = {"t1", "t2", "t3"};
    EXPECT_EQ(DeskTimeReportBar::storedSelection(ids({"t3", "t1", "t2"}), offered), std::nullopt);
    // Four ids are chosen and three offered. The extra one does not matter, because the three
    // offered are all there.
    EXPECT_EQ(DeskTimeReportBar::storedSelection(ids({"t1", "t2", "t3", "gone"}), offered), std::nullopt);
    EXPECT_EQ(DeskTimeReportBar::storedSelection(ids({"t1", "t3"}), offered), (TextSet{"t1", "t3"}));
    // As many ids as offered, but one of them no longer offered: not "all".
    EXPECT_EQ(DeskTimeReportBar::storedSelection(ids({"t1", "t2", "gone"}), offered), (TextSet{"t1", "t2", "gone"}));
    // Nothing ticked stays an empty set and must not turn into nullopt, which would mean the
    // opposite.
    EXPECT_EQ(DeskTimeReportBar::storedSelection({}, offered), TextSet());
}

class ReportBarTest : public ::testing::Test {
protected:
    ReportBarTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/reporting/overview/teams", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "t1", "name": "Studio"}, {"id": "t2", "name": "Research"}, {"id": "t3", "name": "Ops"}]})"));
        // The second category has no colour, and the chip puts its own "No category" entry before
        // these two, which makes three options.
        transport->on("POST", "/api/v1/reporting/allocation/categories", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "c1", "name": "Client work", "color_code": "#80ca79"}, {"id": "c2", "name": "Internal"}]})"));
        transport->on("POST", "/api/v1/reporting/allocation/projects", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "p1", "name": "Website"}, {"id": "p2", "name": "App"}]})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
        window = std::make_unique<QWidget>();
        // The window is the theme's parent and deletes it. `theme()` finds it again through the
        // window.
        new TlTheme(window.get());
        theme()->setReduceMotion(true);
        column = new QVBoxLayout(window.get());
        window->resize(900, 400);
    }
    TlTheme* theme() { return &TlTheme::of(window.get()); }
    // Waits until all three lists have loaded, so that a test starts with every choice on offer.
    // It uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the test therefore goes on with a half-filled bar.
    DeskTimeReportBar* makeBar(QList<QWidget*> trailing = {}) {
        auto* bar = new DeskTimeReportBar(*container, trailing);
        column->addWidget(bar);
        window->show();
        EXPECT_TRUE(settleUntil([&] {
            return bar->teamsFilter()->options().size() == 3 && bar->categoriesFilter()->options().size() == 3 &&
                   bar->projectsFilter()->options().size() == 2;
        }));
        return bar;
    }
    TimeReportFilters filters() { return container->read(timeReportFiltersProvider); }
    // Ticks or unticks the entry `label` of a chip's menu, as a click does.
    static void toggle(DeskMenuChip* chip, const QString& label) {
        // This local list keeps the tapped entry alive while its `onTap` runs, even if the tap
        // makes the chip build new entries.
        const QList<DeskChoice> entries = chip->children();
        for (const DeskChoice& e : entries)
            if (e.label == label) return e.onTap();
        // Reached only when no label matched, so a renamed entry fails the test instead of being
        // skipped silently.
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
    // Waits a fixed five ticks and checks nothing, which also suits tests that expect no change.
    // The container is flushed before the last round of events, so events posted by the flush are
    // handled as well.
    void settle() {
        for (int i = 0; i < 5; ++i) test::waitFor(tick());
        container->flush();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    // Declared after the container and so destroyed before it: the bar inside the window was built
    // on `*container` and must go first. The layout belongs to the window, hence the plain pointer
    // below.
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
};

TEST_F(ReportBarTest, ShowsEveryChoiceAndThePeriod) {
    // The position check at the end weighs y by 10000, more than the 900 px window width, so the
    // row counts before the column. A label wrapped to x 0, y 30 scores 300000 and still ranks
    // after a chip at x 800, y 0, which scores 800.
    auto* extra = new TlLabel(QStringLiteral("extra"));
    DeskTimeReportBar* bar = makeBar({extra});
    EXPECT_EQ(bar->teamsFilter()->selected(), ids({"t1", "t2", "t3"}));
    // The "No category" entry has the id "__none__" in the chip and is ticked along with the real
    // categories.
    EXPECT_EQ(bar->categoriesFilter()->selected(), ids({"__none__", "c1", "c2"}));
    EXPECT_EQ(bar->categoriesFilter()->options()[0].label, "No category");
    EXPECT_EQ(bar->categoriesFilter()->options()[1].color, QColor("#80ca79"));
    EXPECT_EQ(labels(bar->billableChip()->children()), (QStringList{"Billable *", "Non-billable *"}));
    // Both kinds ticked means no restriction, so the chip is not highlighted.
    EXPECT_FALSE(bar->billableChip()->isActive());
    EXPECT_EQ(bar->periodChip()->text(), "Last 7 days");
    EXPECT_EQ(labels(bar->settingsChip()->children()), QStringList{"Include archived projects"});
    // The page's own controls come last.
    EXPECT_GT(extra->geometry().x() + extra->geometry().y() * 10000,
              bar->settingsChip()->geometry().x() + bar->settingsChip()->geometry().y() * 10000);
}

TEST_F(ReportBarTest, TeamsAreStoredAsASetOrAsAll) {
    DeskTimeReportBar* bar = makeBar();
    // Narrows the projects first. Otherwise they would already be "all", and the reset caused by
    // the team change could not be seen.
    container->notifier(timeReportFiltersProvider).update([](const TimeReportFilters& f) {
        return f.copyWith([](TimeReportFiltersFields& x) { x.projectIds = TextSet{"p1"}; });
    });
    toggle(bar->teamsFilter(), "Research");
    EXPECT_EQ(filters()->teamIds, (TextSet{"t1", "t3"}));
    EXPECT_EQ(filters()->projectIds, std::nullopt);  // a team change returns the projects to all
    // The filters hold the new value at once. The chip's own selection is checked only after
    // pending updates have run.
    settle();
    EXPECT_EQ(bar->teamsFilter()->selected(), ids({"t1", "t3"}));
    toggle(bar->teamsFilter(), "Research");
    // Ticking t2 again completes the offered set, so "all" is stored and not the three ids.
    EXPECT_EQ(filters()->teamIds, std::nullopt);
}

TEST_F(ReportBarTest, NoCategoryIsAFlagNotACategory) {
    DeskTimeReportBar* bar = makeBar();
    toggle(bar->categoriesFilter(), "No category");
    // Both real categories are still ticked, so the set stays "all". Only the flag changes, and
    // "__none__" does not end up among the category ids.
    EXPECT_EQ(filters()->categoryIds, std::nullopt);
    EXPECT_FALSE(filters()->noCategory);
    settle();
    toggle(bar->categoriesFilter(), "Internal");
    EXPECT_EQ(filters()->categoryIds, TextSet{"c1"});
    EXPECT_FALSE(filters()->noCategory);
}

TEST_F(ReportBarTest, BillableKindsAndArchivedAreFlags) {
    DeskTimeReportBar* bar = makeBar();
    toggle(bar->billableChip(), "Non-billable");
    EXPECT_TRUE(filters()->billable);
    EXPECT_FALSE(filters()->nonBillable);
    settle();
    EXPECT_TRUE(bar->billableChip()->isActive());
    // Ticking the second kind again lifts the restriction, and the highlight goes with it.
    toggle(bar->billableChip(), "Non-billable");
    settle();
    EXPECT_FALSE(bar->billableChip()->isActive());
    toggle(bar->settingsChip(), "Include archived projects");
    EXPECT_TRUE(filters()->archived);
    EXPECT_FALSE(bar->settingsChip()->isActive());
    toggle(bar->periodChip(), "Last 3 months");
    EXPECT_EQ(filters()->duration, ReportDuration::lastQuarter);
}

TEST_F(ReportBarTest, LoadingTeamsShowNoOptions) {
    // Held before the bar exists, so its first request for teams stays open. `makeBar` is of no
    // use here, since it would wait for three teams that cannot arrive.
    transport->hold("GET", "/api/v1/reporting/overview/teams");
    auto* bar = new DeskTimeReportBar(*container);
    column->addWidget(bar);
    window->show();
    settle();
    EXPECT_TRUE(bar->teamsFilter()->options().isEmpty());
    // While no teams are offered, "all" has no ids to tick, so the selection is empty too.
    EXPECT_TRUE(bar->teamsFilter()->selected().isEmpty());
    transport->release("GET", "/api/v1/reporting/overview/teams");
    EXPECT_TRUE(settleUntil([&] { return bar->teamsFilter()->options().size() == 3; }));
}

TEST_F(ReportBarTest, PeriodChipNamesPresetsAndCustomRanges) {
    auto* chip = new DeskReportDuration(ReportDuration::custom);
    column->addWidget(chip);
    window->show();
    // Without both days there is no range to name, so the chip falls back to the plain label.
    EXPECT_EQ(chip->text(), "Custom range");
    chip->setValue(ReportDuration::custom, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    EXPECT_EQ(chip->text(), QStringLiteral("2024-03-01 \u2013 2024-03-31"));
    EXPECT_EQ(labels(chip->children()), (QStringList{"Yesterday", "Last 7 days", "Last 30 days", "Last 3 months",
                                                     "All time", "Custom range *"}));
    QSignalSpy changed(chip, &DeskReportDuration::changed);
    toggle(chip, "All time");
    ASSERT_EQ(changed.count(), 1);
    // `takeFirst` also removes the recorded signal, so each later count starts from zero.
    EXPECT_EQ(changed.takeFirst().at(0).value<ReportDuration>(), ReportDuration::allTime);

    // Dismissing the picker changes nothing.
    toggle(chip, "Custom range");
    ASSERT_NE(chip->picker(), nullptr);
    emit chip->picker()->cancelled();
    settle();
    EXPECT_EQ(changed.count(), 0);

    // A range picked by keyboard: the days as yyyy-MM-dd.
    toggle(chip, "Custom range");
    TlDateRangePicker* picker = chip->picker();
    ASSERT_NE(picker, nullptr);
    // The days given to `setValue` still seed the picker, although "All time" was tapped in
    // between.
    EXPECT_EQ(picker->grid()->focusDay(), QDate(2024, 3, 1));  // starts at the range shown
    // Right moves from 1 to 2 March and Space makes that the start. Down moves one week on, 2 + 7
    // = 9, and Return makes 9 March the end.
    QTest::keyClick(picker->grid(), Qt::Key_Right);
    QTest::keyClick(picker->grid(), Qt::Key_Space);
    QTest::keyClick(picker->grid(), Qt::Key_Down);
    QTest::keyClick(picker->grid(), Qt::Key_Return);
    EXPECT_EQ(picker->start(), QDate(2024, 3, 2));
    EXPECT_EQ(picker->end(), QDate(2024, 3, 9));
    picker->saveButton()->click();
    settle();
    ASSERT_EQ(changed.count(), 1);
    const QList<QVariant> args = changed.takeFirst();
    EXPECT_EQ(args.at(0).value<ReportDuration>(), ReportDuration::custom);
    // The signal carries the days as `std::optional<QString>`. `QVariant::value` gives an empty
    // default when it cannot convert, so the type asked for has to match.
    EXPECT_EQ(args.at(1).value<std::optional<QString>>(), QString("2024-03-02"));
    EXPECT_EQ(args.at(2).value<std::optional<QString>>(), QString("2024-03-09"));
}

TEST_F(ReportBarTest, FinanceRangeMenu) {
    auto* menu = new DeskFinRangeMenu(FinanceRange::month);
    column->addWidget(menu);
    window->show();
    EXPECT_EQ(menu->text(), "This month");
    // The current month does not highlight the chip, although its entry carries the selection
    // mark.
    EXPECT_FALSE(menu->isActive());
    EXPECT_EQ(labels(menu->children()), (QStringList{"This week", "This month *", "Last month"}));
    QSignalSpy changed(menu, &DeskFinRangeMenu::changed);
    toggle(menu, "Last month");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<FinanceRange>(), FinanceRange::lastMonth);
}

}  // namespace
}  // namespace tallowen
