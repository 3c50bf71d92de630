// The pieces of the report panels offscreen: slice names, the day format, the task columns, the figure
// lines, the doughnut legend, the tasks tab's matching, the attribute labels and the day list that makes
// only the cards near the view.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/theme/tl_theme.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/reporting/panels/member_panel_lists.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "l10n/gen/app_localizations.h"
#include "core/widgets/tl_texts.h"

namespace tallowen {
namespace {

// Checks the small building blocks of the report panels one at a time, comparing what they return
// or show with literal English texts and counts, so no page or service takes part. The fixture
// makes a themed window with an empty column for each test, and tests put their widgets there.
// Pure helpers run through tables of cases; widgets are read back through their own accessors,
// after the window is shown where a test needs that.
class ReportParts : public ::testing::Test {
protected:
    ReportParts() {
        window = std::make_unique<QWidget>();
        // The theme must be attached before anything asks for it: the next line finds it again
        // through the window, so the pointer is not kept.
        new TlTheme(window.get());
        TlTheme::of(window.get()).setReduceMotion(true);
        column = new QVBoxLayout(window.get());
        window->resize(860, 600);
    }
    const AppLocalizations& l10n() const { return tlCatalogue(window.get()); }

    // Owns everything a test builds: widgets added to the column become children of the window and
    // go with it, so tests call new without delete.
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column;
};

TEST_F(ReportParts, SliceNamesAndDays) {
    // Known names match in any letter case, so "DONE" gives "Done"; a name the catalogue does not
    // know, such as "Website", and the empty name come back unchanged.
    const std::pair<const char*, QString> names[] = {
        {"todo", "To do"}, {"DONE", "Done"}, {"Doing", "Doing"}, {"high", "High"},
        {"No Due Date", "No due date"}, {"Website", "Website"}, {"", ""}};
    for (const auto& [name, label] : names) EXPECT_EQ(reportSliceName(l10n(), name), label) << name;

    const ReportDayFormat day = reportDayFormat(window.get());
    // Null, empty and text that is not an ISO date all give the same placeholder, so "May 7" is
    // not passed through as it stands.
    EXPECT_EQ(day(std::nullopt), "--");
    EXPECT_EQ(day(QString()), "--");
    EXPECT_EQ(day(QStringLiteral("May 7")), "--");
    EXPECT_EQ(day(QStringLiteral("2024-05-07")), "May 7, 2024");
    EXPECT_EQ(day(QStringLiteral("2024-05-07T23:30:00Z")), "May 7, 2024");  // the day as written, in any zone
}

TEST_F(ReportParts, TaskColumnsAndMatching) {
    const QList<TlColumn<MemberTaskRow>> plain = memberTaskColumns(window.get());
    const QList<TlColumn<MemberTaskRow>> withProject = memberTaskColumns(window.get(), true);
    EXPECT_EQ(plain.size(), 9);
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list. The project column makes nine into ten and goes in at index 1, behind the
    // fixed first column.
    ASSERT_EQ(withProject.size(), 10);
    EXPECT_EQ(withProject[1].key, "project");
    EXPECT_FALSE(withProject[0].movable);
    // Checks both directions at once: the overdue column is numeric and no other column is.
    for (const auto& c : withProject) EXPECT_EQ(c.numeric, c.key == u"overdue") << c.key.toStdString();

    const auto row = [](const char* name, std::optional<QString> status, int overdue) {
        return MemberTaskRow({.daysOverdue = overdue, .name = name, .statusName = status});
    };
    // Statuses match by name, ignoring case: "DOING" is ongoing, "In progress" is not, and a task
    // without a status is not completed. Overdue starts at one day. The search text arrives
    // trimmed and in lower case: "  Report " becomes "report", found in "Quarterly Report" but not
    // in "Plan".
    const struct {
        MemberTaskRow row;
        QString search;
        MemberTaskFilter filter;
        bool listed;
    } cases[] = {
        {row("A", "DOING", 0), "", MemberTaskFilter::ongoing, true},
        {row("A", "In progress", 0), "", MemberTaskFilter::ongoing, false},
        {row("A", std::nullopt, 0), "", MemberTaskFilter::completed, false},
        {row("A", "Done", 0), "", MemberTaskFilter::completed, true},
        {row("A", "Doing", 0), "", MemberTaskFilter::overdue, false},
        {row("A", "Doing", 1), "", MemberTaskFilter::overdue, true},
        {row("Quarterly Report", "Doing", 0), QStringLiteral("  Report ").trimmed().toLower(), MemberTaskFilter::all, true},
        {row("Plan", "Doing", 0), "report", MemberTaskFilter::all, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memberTaskMatches(c.row, c.search, c.filter), c.listed) << c.row->name.toStdString();
    }
    // This key comes out with its underscore turned into a space, while "end_date" has a wording
    // of its own.
    EXPECT_EQ(memberAttributeLabel(l10n(), "story_points"), "story points");
    EXPECT_EQ(memberAttributeLabel(l10n(), "end_date"), "Due Date");
}

TEST_F(ReportParts, FigureLinesActOnlyWithAnAction) {
    int taps = 0;
    auto* list = new ReportStatList({{&TlColors::greenText, TlIcons::schedule, "Logged time", [&taps] { ++taps; }, "0h"},
                                     {&TlColors::text3, TlIcons::taskAlt, "Total tasks", {}, "3"}});
    column->addWidget(list);
    window->show();
    ASSERT_EQ(list->lines().size(), 2);
    ReportStatLine* acting = list->lines()[0];
    ReportStatLine* still = list->lines()[1];
    EXPECT_TRUE(acting->acts());
    EXPECT_FALSE(still->acts());
    // Masked, because a policy such as Qt::StrongFocus holds the tab bit together with others.
    EXPECT_EQ(acting->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(still->focusPolicy(), Qt::NoFocus);
    acting->click();
    still->click();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(acting->accessibleName(), "0h Logged time");
    // Assistive technology hears a button and a line of text, neither of them unavailable.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(acting);
    // Qt keeps these interfaces in its own cache, so the test must not delete them.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(still);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_FALSE(text->state().disabled);
    EXPECT_TRUE(text->isValid() && text->text(QAccessible::Name) == "3 Total tasks");
    // A line may have no action interface at all or one with an empty list; both count as no
    // actions, and the null case must not be dereferenced.
    EXPECT_EQ(text->actionInterface() ? text->actionInterface()->actionNames().size() : 0, 0);
}

TEST_F(ReportParts, DoughnutLegendStartsWithTheTotal) {
    auto* empty = new ReportDonutBox("Tasks by status", 0, {});
    auto* filled = new ReportDonutBox("Tasks by priority", 5,
                                      {ReportSlice({.color = "#f00", .count = 3, .name = "high"}),
                                       ReportSlice({.color = "#zz", .count = 2, .name = "Backlog"})});
    column->addWidget(empty);
    column->addWidget(filled);
    // Without slices the legend still has its total line, while the chart stays empty.
    EXPECT_EQ(empty->legendTexts(), QStringList{"All (0)"});
    EXPECT_TRUE(empty->chart()->slices().isEmpty());
    EXPECT_EQ(filled->legendTexts(), (QStringList{"All (5)", "High (3)", "Backlog (2)"}));
    ASSERT_EQ(filled->chart()->slices().size(), 2);
    EXPECT_EQ(filled->chart()->slices()[1].color,
              TlContext::tl(filled).noColour);  // no colour: the palette's grey
    EXPECT_EQ(filled->chart()->accessibleName(), "High 3, Backlog 2");
}

TEST_F(ReportParts, DayListMakesOnlyTheCardsNearTheView) {
    auto* list = new ReportDayList;
    column->addWidget(list);
    window->show();
    // Counted in the factory itself, so the list's own madeCount() is compared with the calls that
    // really happened.
    int made = 0;
    list->setCards(60, [&made](int) {
        ++made;
        auto* card = new QWidget;
        card->setFixedHeight(120);
        return card;
    });
    // Sixty cards of 120 px need 7200 px, while the 600 px window has room for about five. The
    // limit of 20 leaves space for cards made ahead of the view, yet fails if all are made.
    EXPECT_LT(list->madeCount(), 20);
    EXPECT_EQ(list->madeCount(), made);
    EXPECT_EQ(list->cardCount(), 60);
}

TEST_F(ReportParts, TheSameFailureAgainKeepsItsViewAndRetriesWithTheNewestCall) {
    // The error view holds other children of its own (its layout, its animations) beside the held retry:
    // showing the same failure again must hand the new retry to the held one and to nothing else.
    auto* host = new QWidget(window.get());
    column->addWidget(host);
    auto* stack = new TlStateLayout(host, new QWidget);
    const std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("offline"));
    QStringList ran;
    reportShowPending(stack, window.get(), failure, 3, [&ran] { ran << "first"; });
    auto* view = qobject_cast<TlErrorState*>(stack->stateView());
    ASSERT_NE(view, nullptr);
    reportShowPending(stack, window.get(), failure, 3, [&ran] { ran << "second"; });
    EXPECT_EQ(stack->stateView(), view);
    // Emitting the signal stands in for pressing the button. If the first callback were still
    // connected, the list would read "first", "second".
    emit view->retry();
    EXPECT_EQ(ran, QStringList{"second"});
}

}  // namespace
}  // namespace tallowen
