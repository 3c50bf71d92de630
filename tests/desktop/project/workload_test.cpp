// The workload chart and calendar on their own: the axis texts of both kinds, the column widths on a wide
// and a narrow chart, the legend of the comparison, the calendar's counts, shading inputs and its layout
// at 899 and 900 px.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QTest>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_swatch.h"
#include "desktop/pages/project/workload/desk_workload_calendar.h"
#include "desktop/pages/project/workload/desk_workload_chart.h"
#include "l10n/localization_scope.h"

namespace tallowen {
namespace {

QStringList ticks(const QObject* place, ProjectWlChartKind kind, DeskNiceAxis scale) {
    QStringList out;
    for (int i = 0; i <= scale.ticks; ++i) out << deskWorkloadTick(place, kind, scale.top * i / scale.ticks);
    return out;
}

TEST(WorkloadChart, AxisTextsOfBothKinds) {
    DeskWorkloadChart chart({{40, 48, QStringLiteral("Ann"), 120}});
    EXPECT_NEAR(chart.scaleMax(), 120, 1e-9);
    EXPECT_EQ(ticks(&chart, ProjectWlChartKind::utilization, chart.scale()),
              (QStringList{"0%", "30%", "60%", "90%", "120%"}));
    // The comparison's scale holds 1.1 times the largest figure (52.8 h) and steps by round hours: it read
    // 0 / 13 / 26 / 40 / 53 h, and 0 / 0.3 / 0.6 / 0.8 / 1.1 h with nothing logged.
    chart.setKind(ProjectWlChartKind::comparison);
    EXPECT_NEAR(chart.scaleMax(), 60, 1e-9);
    EXPECT_EQ(ticks(&chart, ProjectWlChartKind::comparison, chart.scale()), (QStringList{"0 h", "20 h", "40 h", "60 h"}));
    chart.setRows({{40, 0, QStringLiteral("Ann"), 0}});
    EXPECT_EQ(ticks(&chart, ProjectWlChartKind::comparison, chart.scale()),
              (QStringList{"0 h", "10 h", "20 h", "30 h", "40 h", "50 h"}));
    chart.setRows({{0, 0, QStringLiteral("Ann"), 0}});
    EXPECT_EQ(ticks(&chart, ProjectWlChartKind::comparison, chart.scale()), (QStringList{"0 h", "1 h", "2 h", "3 h"}));
    chart.setRows({{40, 48, QStringLiteral("Ann"), 120}});
    EXPECT_EQ(chart.tooltipOf({40, 48, QStringLiteral("Ann"), 120}),
              QStringLiteral("Ann\nUtilization: 120%\nLogged: 48 h\nCapacity: 40 h"));
}

TEST(WorkloadChart, ColumnsWidenToOneSixtyAndScrollAtFiftySix) {
    auto columnWidths = [](DeskWorkloadChart& chart) {
        QList<int> widths;
        for (QWidget* w : chart.plot()->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::StrongFocus) widths << w->width();
        }
        return widths;
    };
    DeskWorkloadChart one({{40, 20, QStringLiteral("Ann"), 50}});
    one.resize(1200, 420);
    one.show();
    QApplication::processEvents();
    EXPECT_EQ(columnWidths(one), QList<int>{160});
    // The column takes the focus and reads the member's figures, the same text as its tooltip.
    QWidget* column = nullptr;
    for (QWidget* w : one.plot()->findChildren<QWidget*>())
        if (w->focusPolicy() == Qt::StrongFocus) column = w;
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->accessibleName(),
              QStringLiteral("Ann\nUtilization: 50%\nLogged: 20 h\nCapacity: 40 h"));
    EXPECT_EQ(column->toolTip(), column->accessibleName());
    EXPECT_FALSE(one.legend()->isVisible());
    one.setKind(ProjectWlChartKind::comparison);
    EXPECT_TRUE(one.legend()->isVisible());
    one.setKind(ProjectWlChartKind::utilization);
    EXPECT_FALSE(one.legend()->isVisible());

    QList<ProjectWlChartRow> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({40, double(i), QStringLiteral("M%1").arg(i), i * 2.5});
    DeskWorkloadChart many(rows);
    many.resize(600, 420);
    many.show();
    QApplication::processEvents();
    const QList<int> widths = columnWidths(many);
    ASSERT_EQ(widths.size(), 30);
    EXPECT_EQ(widths.front(), 56);
    EXPECT_EQ(many.plot()->width(), 52 + 56 * 30);
    EXPECT_GT(many.plot()->width(), many.findChild<QScrollArea*>()->viewport()->width());
}

// The comparison's legend names each colour its bars are drawn in and no other: the red of logged hours over
// the capacity had no entry, and "Logged" stood over a chart whose every logged bar was red.
TEST(WorkloadChart, TheComparisonLegendNamesTheColoursItDraws) {
    struct Case {
        const char* what;
        QList<ProjectWlChartRow> rows;
        QStringList legend;
    };
    const ProjectWlChartRow within{40, 20, QStringLiteral("Ann"), 50};
    const ProjectWlChartRow over{40, 48, QStringLiteral("Ben"), 120};
    const ProjectWlChartRow idle{40, 0, QStringLiteral("Cem"), 0};
    const ProjectWlChartRow none{0, 0, QStringLiteral("Dora"), 0};
    const QList<Case> cases = {
        {"within the capacity", {within, idle}, {"Capacity", "Logged"}},
        {"every logged bar over it", {over}, {"Capacity", "Over capacity"}},
        {"both", {within, over}, {"Capacity", "Logged", "Over capacity"}},
        {"nothing logged", {idle}, {"Capacity"}},
        {"no bar at all", {none}, {}},
    };
    auto* host = new QWidget;
    auto* theme = new TlTheme(host);
    theme->setReduceMotion(true);  // a change of theme at once
    theme->setMode(TlThemeMode::light);
    auto* chart = new DeskWorkloadChart({within}, host);
    host->resize(1000, 420);
    host->show();
    QApplication::processEvents();
    EXPECT_TRUE(chart->legendLabels().isEmpty());  // the utilisation has no legend
    chart->setKind(ProjectWlChartKind::comparison);
    for (const Case& c : cases) {
        chart->setRows(c.rows);
        EXPECT_EQ(chart->legendLabels(), c.legend) << c.what;
    }

    // In the interface language, and the keys in the colours of the theme shown.
    auto* scope = new LocalizationScope(QLocale(QStringLiteral("de")), host);
    auto* german = new DeskWorkloadChart({within, over}, host);
    german->setKind(ProjectWlChartKind::comparison);
    EXPECT_EQ(german->legendLabels(), (QStringList{"Kapazität", "Erfasst", "Über der Kapazität"}));
    const auto keyColours = [german] {
        QList<QColor> colours;
        // TlSwatch has no meta-object of its own: found by its type.
        for (QWidget* w : german->legend()->findChildren<QWidget*>())
            if (auto* key = dynamic_cast<TlSwatch*>(w)) colours << key->color();
        return colours;
    };
    const TlColors& light = TlColors::light();
    EXPECT_EQ(keyColours(), (QList<QColor>{light.primary, light.green, light.red}));
    theme->setMode(TlThemeMode::dark);
    const TlColors& dark = TlColors::dark();
    EXPECT_EQ(keyColours(), (QList<QColor>{dark.primary, dark.green, dark.red}));
    delete scope;
    delete host;
}

WorkloadTask task(const char* id, std::optional<QString> start, std::optional<QString> end) {
    WorkloadTask t;
    t.id = QString::fromLatin1(id);
    t.name = t.id;
    t.start = std::move(start);
    t.end = std::move(end);
    return t;
}

TEST(WorkloadCalendar, CountsInThePeriodAndTheLargest) {
    WorkloadMember a;
    a.id = QStringLiteral("a");
    a.name = QStringLiteral("Ann");
    a.tasks = {task("edge", QStringLiteral("2024-05-30"), QStringLiteral("2024-06-02")),
               task("one", QStringLiteral("2024-06-03"), std::nullopt),
               task("never", QStringLiteral("2024-06-05"), QStringLiteral("2024-06-04"))};
    WorkloadMember b = a;
    b.id = QStringLiteral("b");
    b.tasks = {task("one", std::nullopt, QStringLiteral("2024-06-03"))};
    DeskWorkloadCalendar calendar({a, b}, QDate(2024, 6, 1), QDate(2024, 6, 30), [](const QString&) {});
    EXPECT_EQ(calendar.count(QDate(2024, 5, 31)), 0);
    EXPECT_EQ(calendar.count(QDate(2024, 6, 1)), 1);
    EXPECT_EQ(calendar.count(QDate(2024, 6, 2)), 1);
    EXPECT_EQ(calendar.count(QDate(2024, 6, 3)), 2);  // once per member
    EXPECT_EQ(calendar.count(QDate(2024, 6, 4)), 0);
    EXPECT_EQ(calendar.largestCount(), 2);
    // Days outside the period do not react; a day inside is picked.
    calendar.selectDay(QDate(2024, 5, 31));
    EXPECT_FALSE(calendar.selectedDay().isValid());
    calendar.selectDay(QDate(2024, 6, 4));
    EXPECT_EQ(calendar.selectedDay(), QDate(2024, 6, 4));
}

TEST(WorkloadCalendar, PanelBesideTheGridFromNineHundredPixels) {
    DeskWorkloadCalendar calendar({}, QDate(2024, 6, 3), QDate(2024, 6, 9), [](const QString&) {});
    calendar.resize(899, 700);
    calendar.show();
    QApplication::processEvents();
    calendar.layout()->activate();
    EXPECT_GE(calendar.panel()->y(), calendar.grid()->geometry().bottom());
    calendar.resize(900, 700);
    QApplication::processEvents();
    calendar.layout()->activate();
    EXPECT_EQ(calendar.panel()->width(), 320);
    EXPECT_GT(calendar.panel()->x(), calendar.grid()->geometry().right());
}

// The picked day's lines are painted: a busy day makes no widget per task, keeps the members' order with
// one heading each, and is worked by keyboard and mouse inside the page's scroll area.
TEST(WorkloadCalendar, BusyDayLinesByKeyboardAndMouse) {
    auto member = [](const char* id, const char* name, int tasks, const char* day) {
        WorkloadMember m;
        m.id = QString::fromLatin1(id);
        m.name = QString::fromLatin1(name);
        for (int i = 0; i < tasks; ++i) {
            const QByteArray taskId = QByteArray(id) + '-' + QByteArray::number(i);
            m.tasks.append(task(taskId.constData(), QString::fromLatin1(day), QString::fromLatin1(day)));
        }
        return m;
    };
    const QList<WorkloadMember> members = {member("a", "Ann", 300, "2024-06-05"),
                                           member("x", "Xavier", 2, "2024-06-06"),
                                           member("b", "Bea", 200, "2024-06-05")};
    QStringList opened;
    QScrollArea page;
    page.setWidgetResizable(true);
    auto* calendar = new DeskWorkloadCalendar(members, QDate(2024, 6, 1), QDate(2024, 6, 30),
                                              [&](const QString& id) { opened << id; });
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(calendar);
    column->addStretch(1);
    page.setWidget(body);
    page.resize(1200, 800);
    page.show();
    calendar->selectDay(QDate(2024, 6, 5));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the layouts settle level by level

    DeskWorkloadDayList* list = calendar->dayList();
    ASSERT_NE(list, nullptr);
    EXPECT_LT(calendar->panel()->findChildren<QWidget*>().size(), 10);
    const auto& lines = list->lines();
    ASSERT_EQ(lines.size(), 1 + 300 + 1 + 200);
    EXPECT_TRUE(lines[0].heading && lines[0].text == "Ann");
    EXPECT_TRUE(lines[301].heading && lines[301].text == "Bea");  // Xavier has nothing that day
    EXPECT_EQ(lines[1].id, "a-0");
    EXPECT_EQ(lines[302].member, "Bea");
    EXPECT_EQ(list->current(), 1);
    EXPECT_GT(list->height(), page.viewport()->height() * 10);

    // Down passes over Bea's heading; Return opens; the line is brought into view and names the list.
    list->setFocus();
    list->setCurrent(300);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->current(), 302);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(opened, (QStringList{"b-0", "b-199"}));
    EXPECT_EQ(list->current(), 501);
    EXPECT_EQ(list->accessibleName(), "b-199");
    EXPECT_EQ(list->accessibleDescription(), "Bea");
    const QRect shown(list->mapTo(page.viewport(), list->lineRect(501).topLeft()),
                      list->lineRect(501).size());
    EXPECT_TRUE(page.viewport()->rect().contains(shown)) << shown.y();
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->current(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->current(), 1);

    // A click on a heading does nothing; on a task line it opens that task.
    opened.clear();
    QTest::mouseClick(list, Qt::LeftButton, {}, list->lineRect(0).center());
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->lineRect(5).center());
    EXPECT_EQ(opened, QStringList{"a-4"});
    EXPECT_EQ(list->lineAt(list->lineRect(5).bottom() + 1), -1);  // the gap between lines

    // A refresh of the members keeps the keyboard on its line.
    QApplication::setActiveWindow(&page);
    list->setFocus();
    list->setCurrent(302);
    calendar->setMembers(members);
    list = calendar->dayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->current(), 302);
    EXPECT_TRUE(list->hasFocus());

    // A day without tasks has no list.
    calendar->selectDay(QDate(2024, 6, 7));
    EXPECT_EQ(calendar->dayList(), nullptr);
}

}  // namespace
}  // namespace tallowen
