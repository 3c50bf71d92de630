// The projects report's cells and the overview's pieces offscreen: the days left, the plain update text, the
// progress bar without tasks, the estimated and actual text, the group names, the distribution legend and
// the 640-px rule of the distribution cards.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/reporting_overview_page.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {
namespace {

class ProjectsReportCellsTest : public ::testing::Test {
protected:
    ProjectsReportCellsTest() {
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        TlTheme::of(window.get()).setReduceMotion(true);
        new QVBoxLayout(window.get());
        cells.day = [](const std::optional<QString>& day) { return day.value_or(QStringLiteral("--")); };
        cells.choose = [](int, const QString&, const QString&) {};
        cells.pickDate = [](const ProjectsReportRow&, bool) {};
    }
    const AppLocalizations& l10n() const { return tlCatalogue(window.get()); }
    QWidget* cell(const QString& key, const ProjectsReportRow& row) {
        QWidget* made = projectsReportColumn(key, tlCatalogueHandle(window.get()), cells).cell(row, nullptr);
        window->layout()->addWidget(made);
        return made;
    }
    static QString textOf(QWidget* cell) {
        if (auto* label = qobject_cast<TlLabel*>(cell)) return label->text();
        QStringList texts;
        for (TlLabel* label : cell->findChildren<TlLabel*>()) texts << label->text();
        return texts.join(u' ');
    }

    std::unique_ptr<QWidget> window;
    ProjectsReportCells cells;
};

TEST_F(ProjectsReportCellsTest, DaysLeftTextsAndColours) {
    const struct {
        std::optional<int> daysLeft;
        bool overdue;
        bool today;
        const char* text;
        bool red;
    } cases[] = {
        {-3, true, false, "3 days overdue", true},
        {-1, true, false, "1 day overdue", true},
        {0, false, true, "Today", false},
        {0, false, false, "Today", false},
        {1, false, false, "1 day", false},
        {12, false, false, "12 days", false},
        {std::nullopt, false, false, "--", false},
    };
    for (const auto& c : cases) {
        const ProjectsReportRow row({.daysLeft = c.daysLeft, .isOverdue = c.overdue, .isToday = c.today});
        QWidget* made = cell(QStringLiteral("left"), row);
        EXPECT_EQ(textOf(made), c.text);
        auto* label = qobject_cast<TlLabel*>(made);
        ASSERT_NE(label, nullptr);
        const TlColors& colors = TlTheme::of(window.get()).colors();
        EXPECT_EQ(label->resolvedStyle().color == colors.redText, c.red) << c.text;
    }
}

TEST_F(ProjectsReportCellsTest, PlainUpdatesEstimatesAndBars) {
    EXPECT_EQ(projectsReportPlain("<p>Hello</p>  <b>world</b>"), "Hello world");
    EXPECT_EQ(projectsReportPlain("<p></p><br/>"), "");
    EXPECT_EQ(projectsReportPlain("a\n\t b"), "a b");
    EXPECT_EQ(textOf(cell(QStringLiteral("update"), ProjectsReportRow({.update = "<p>Hello</p>  <b>world</b>"}))),
              "Hello world");
    EXPECT_EQ(textOf(cell(QStringLiteral("update"), ProjectsReportRow())), "--");
    EXPECT_EQ(textOf(cell(QStringLiteral("time"), ProjectsReportRow({.actual = "3h"}))), "-- / 3h");

    // No tasks: one full track, not an empty cell.
    auto* bar = cell(QStringLiteral("progress"), ProjectsReportRow())->findChild<DeskTaskBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isEmpty());
    EXPECT_EQ(bar->toolTip(), l10n().deskRqProgressTip(0, 0, 0));
    // The status cell takes the table's press; the priority cell does not edit.
    EXPECT_NE(qobject_cast<ReportChooseCell*>(cell(QStringLiteral("status"), ProjectsReportRow({.statusName = "Open"}))),
              nullptr);
    EXPECT_EQ(qobject_cast<ReportChooseCell*>(cell(QStringLiteral("priority"), ProjectsReportRow())), nullptr);
}

// The dates cell at its column's width shows both days and the dash between them, each whole.
TEST_F(ProjectsReportCellsTest, TheDatesCellShowsBothDays) {
    window->show();
    QWidget* dates = cell(QStringLiteral("dates"), ProjectsReportRow({.start = "Feb 1", .end = "Mar 15"}));
    window->layout()->removeWidget(dates);
    dates->setParent(window.get());
    dates->setGeometry(0, 0, 200, 52);
    dates->show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList shown;
    for (TlLabel* label : dates->findChildren<TlLabel*>()) {
        EXPECT_GT(label->width(), 0) << label->text().toStdString();
        EXPECT_FALSE(label->isCut()) << label->text().toStdString();
        shown << label->text();
    }
    EXPECT_EQ(shown, (QStringList{"Feb 1", "\u2013", "Mar 15"}));
}

TEST_F(ProjectsReportCellsTest, TheDatesCellsPressOffersBothDates) {
    std::optional<bool> picked;
    cells.pickDate = [&picked](const ProjectsReportRow&, bool start) { picked = start; };
    window->show();
    auto* dates = qobject_cast<TlButtonBase*>(cell(QStringLiteral("dates"), ProjectsReportRow({.start = "2024-02-01"})));
    ASSERT_NE(dates, nullptr);
    dates->click();
    auto* menu = window->findChild<TlMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 2);
    EXPECT_EQ(menu->entries()[0].label, "Start date: 2024-02-01");
    EXPECT_EQ(menu->entries()[1].label, l10n().deskSpEndDate() + ": --");
    menu->activate(1);
    EXPECT_EQ(picked, false);
}

// A column is bound to rows long after it was made: after the page's build that made it has returned (its
// choices and runners gone with it) and after a change of language has replaced the catalogue it was made
// with, until the page makes its columns again.
TEST_F(ProjectsReportCellsTest, AColumnOutlivesWhatItWasMadeFrom) {
    auto* scope = new LocalizationScope(QLocale(QLocale::English), window.get());
    QStringList chosen;
    QList<TlColumn<ProjectsReportRow>> columns;
    {
        auto made = std::make_unique<ProjectsReportCells>(cells);
        made->statuses = {{QStringLiteral("s1"), QStringLiteral("Doing"), QStringLiteral("#3b82f6")}};
        made->choose = [&chosen](int kind, const QString& project, const QString& id) {
            chosen << QStringLiteral("%1 %2 %3").arg(kind).arg(project, id);
        };
        for (const char* key : {"name", "time", "progress", "activity", "status", "priority", "dates", "left",
                                "health", "category", "update", "client", "team", "manager"})
            columns.append(projectsReportColumn(QString::fromLatin1(key), tlCatalogueHandle(window.get()), *made));
    }
    scope->setLocale(QLocale(QLocale::German));
    window->show();
    const ProjectsReportRow row({.id = "p1", .name = "Launch", .statusName = "Open", .start = "2024-02-01",
                                 .daysLeft = 2, .estimated = "4h"});
    for (const TlColumn<ProjectsReportRow>& column : columns) {
        SCOPED_TRACE(column.key.toStdString());
        QWidget* made = column.cell(row, nullptr);
        ASSERT_NE(made, nullptr);
        window->layout()->addWidget(made);
    }
    auto* status = qobject_cast<ReportChooseCell*>(columns[4].cell(row, nullptr));
    ASSERT_NE(status, nullptr);
    window->layout()->addWidget(status);
    status->click();
    auto* menu = window->findChild<TlMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 1);
    menu->activate(0);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("0 p1 s1")});
}

// The service names the default priorities and statuses in English; the cells show them in the interface
// language and a priority the team named itself as it is.
TEST_F(ProjectsReportCellsTest, PriorityAndStatusNamesInTheInterfaceLanguage) {
    new LocalizationScope(QLocale(QLocale::Spanish), window.get());
    const std::pair<const char*, const char*> names[] = {
        {"Low", "Baja"}, {"medium", "Media"}, {"High", "Alta"}, {"Blocker", "Blocker"}};
    for (const auto& [name, shown] : names) {
        const ProjectsReportRow row({.id = "p1", .name = "Launch", .priorityName = QString::fromLatin1(name)});
        EXPECT_EQ(textOf(cell(QStringLiteral("priority"), row)), QString::fromUtf8(shown)) << name;
    }
    EXPECT_EQ(textOf(cell(QStringLiteral("priority"), ProjectsReportRow({.id = "p2", .name = "Quiet"}))), "--");
    const ProjectsReportRow held({.id = "p3", .name = "Held", .statusName = QStringLiteral("On hold")});
    EXPECT_EQ(textOf(cell(QStringLiteral("status"), held)), l10n().deskProjectStatusOnHold());
    EXPECT_NE(l10n().deskProjectStatusOnHold(), "On hold");
}

TEST_F(ProjectsReportCellsTest, GroupNamesAndDistributions) {
    const std::pair<const char*, const char*> names[] = {
        {"no_manager", "No manager"}, {"no_team", "No team"},        {"no_status", "No status"},
        {"not_set", "Not set"},       {"uncategorized", "Uncategorized"}, {"Not set", "Not set"},
        {"Research", "Research"}};
    for (const auto& [name, shown] : names) EXPECT_EQ(RepGroupedProjects::displayName(l10n(), name), shown) << name;
    // Grouped by the service's fixed statuses or healths, a group reads in the interface language; the same
    // words as a category the team named stay as written.
    const auto german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    EXPECT_EQ(RepGroupedProjects::displayName(*german, QStringLiteral("In progress"), ProjectsGroupBy::status),
              QStringLiteral("In Bearbeitung"));
    EXPECT_EQ(RepGroupedProjects::displayName(*german, QStringLiteral("At risk"), ProjectsGroupBy::health),
              QStringLiteral("Gefährdet"));
    EXPECT_EQ(RepGroupedProjects::displayName(*german, QStringLiteral("In progress"), ProjectsGroupBy::category),
              QStringLiteral("In progress"));
    EXPECT_EQ(RepGroupedProjects::displayName(*german, QStringLiteral("Research"), ProjectsGroupBy::status),
              QStringLiteral("Research"));

    auto* chart = new RepDistribution(QStringLiteral("By status"),
                                      {{QStringLiteral("Open"), QStringLiteral("#80ca79"), 3},
                                       {QStringLiteral("Done"), std::nullopt, 0}},
                                      true);
    window->layout()->addWidget(chart);
    EXPECT_EQ(chart->legendTexts(), (QStringList{"All (3)", "Open (3)", "Done (0)"}));
    EXPECT_EQ(chart->chart()->accessibleName(), "Open 3, Done 0");
    ASSERT_EQ(chart->chart()->slices().size(), 2);
    EXPECT_EQ(chart->chart()->slices()[0].color.alpha(), 105);

    // Statuses the client colours take the palette's colours, which follow a change to dark.
    auto* statuses = new RepDistribution(QStringLiteral("By health"),
                                         {{QStringLiteral("Good"), std::nullopt, 2},
                                          {QStringLiteral("At risk"), std::nullopt, 1}},
                                         false, nullptr,
                                         {{&TlColors::green, &TlColors::greenText}, {&TlColors::amber, &TlColors::amberText}});
    window->layout()->addWidget(statuses);
    window->show();
    ASSERT_EQ(statuses->chart()->slices().size(), 2);
    EXPECT_EQ(statuses->chart()->slices()[1].color, TlColors::light().amber);
    TlTheme::of(window.get()).setMode(TlThemeMode::dark);
    EXPECT_EQ(statuses->chart()->slices()[0].color, TlColors::dark().green);
    EXPECT_EQ(statuses->chart()->slices()[1].color, TlColors::dark().amber);
    QList<TlLabel*> legend;
    for (TlLabel* label : statuses->findChildren<TlLabel*>())
        if (label->text().startsWith("At risk")) legend.append(label);
    ASSERT_EQ(legend.size(), 1);
    EXPECT_EQ(legend[0]->resolvedStyle().color, TlColors::dark().amberText);
    TlTheme::of(window.get()).setMode(TlThemeMode::light);

    // The service's own colours (categories) stand on a key beside the words, never as the words' colour: a
    // pale colour or the grey of a category without one read at 1.7 and 2.35:1 as text on white. The words
    // take the theme's secondary text; a key too faint for its card gets a rim that reaches 3:1.
    auto* categories = new RepDistribution(QStringLiteral("By category"),
                                           {{QStringLiteral("Research"), QStringLiteral("#cbc8a1"), 2},
                                            {QStringLiteral("Ops"), std::nullopt, 1},
                                            {QStringLiteral("Sales"), QStringLiteral("#1a73e8"), 1}},
                                           false);
    window->layout()->addWidget(categories);
    ASSERT_EQ(categories->legendKeys().size(), 3);
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        TlTheme::of(window.get()).setMode(mode);
        const TlColors& c = TlContext::tl(categories);
        for (TlLabel* label : categories->findChildren<TlLabel*>()) {
            if (!categories->legendTexts().contains(label->text())) continue;
            EXPECT_GE(tlContrast(label->resolvedStyle().color, c.surface), 4.5) << label->text().toStdString();
        }
        for (TlSwatch* key : categories->legendKeys()) {
            const double shows = std::max(tlContrast(key->color(), c.surface),
                                          key->rim().isValid() ? tlContrast(key->rim(), c.surface) : 0.0);
            EXPECT_GE(shows, 3.0) << key->color().name().toStdString();
        }
        EXPECT_EQ(categories->legendKeys()[0]->color(), QColor(QStringLiteral("#cbc8a1")));  // the service's, kept
        EXPECT_EQ(categories->legendKeys()[1]->color(), c.noColour);
        EXPECT_EQ(categories->chart()->slices()[1].color, c.noColour);
    }
    EXPECT_FALSE(categories->legendKeys()[1]->rim().isValid());  // the grey shows on the dark card
    TlTheme::of(window.get()).setMode(TlThemeMode::light);
    EXPECT_TRUE(categories->legendKeys()[0]->rim().isValid());  // 1.7:1 on white
    EXPECT_TRUE(categories->legendKeys()[1]->rim().isValid());  // the grey, 2.35:1
    EXPECT_FALSE(categories->legendKeys()[2]->rim().isValid());

    // Three members show three avatars and no "+"; five show "+2".
    const auto team = [](int members) {
        QList<ReportPerson> people;
        for (int i = 0; i < members; ++i) people.append(ReportPerson({.name = QStringLiteral("P%1").arg(i)}));
        return ReportTeam({.id = "t", .name = "T", .members = people});
    };
    for (const auto& [members, plus] : {std::pair{3, ""}, std::pair{5, "+2"}, std::pair{0, ""}}) {
        QWidget* made = reportTeamMembersCell(team(members));
        window->layout()->addWidget(made);
        EXPECT_EQ(made->findChildren<TlAvatar*>().size(), std::min(members, 3));
        EXPECT_EQ(textOf(made), plus) << members;
    }
    EXPECT_EQ(l10n().teamsCount(0), "0 teams");

    EXPECT_EQ(RepGraphs::columnsFor(639), 1);
    EXPECT_EQ(RepGraphs::columnsFor(640), 2);
}

}  // namespace
}  // namespace tallowen
