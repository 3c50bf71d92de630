// The workload tab over the stand-in's demo project: the table with a member opened by keyboard, both
// charts and the calendar with a day picked by keyboard, in both themes and two languages; the member
// without working hours who logged time reads as over-allocated; opening a member does not replay the bars;
// at 1000 px the level pills keep their text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/project/workload/desk_project_workload.h"
#include "desktop/pages/project/workload/desk_workload_calendar.h"
#include "desktop/pages/project/workload/desk_workload_chart.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class WorkloadStandinTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale,
                                         QSize size = QSize(1400, 900)) {
        return startScreen(
            {.location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=workload"),
             .theme = theme,
             .locale = locale,
             .size = size});
    }
    static QList<QWidget*> memberRows(DeskProjectWorkload* tab) {
        QList<QWidget*> rows;
        for (QWidget* w : tab->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("member:")) && w->isVisible()) rows << w;
        return rows;
    }

    // The utilisation bars as they are drawn now, without letting any time pass.
    static QList<QImage> meters(DeskProjectWorkload* tab) {
        QList<QImage> images;
        for (QWidget* w : tab->findChildren<QWidget*>(QStringLiteral("utilisation")))
            if (w->isVisible()) images << w->grab().toImage();
        return images;
    }
};

TEST_F(WorkloadStandinTest, TableChartsAndCalendarByKeyboard) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            const QString suffix = theme + u'-' + locale;
            auto session = start(theme, locale);
            auto* tab = session->window()->findChild<DeskProjectWorkload*>();
            ASSERT_NE(tab, nullptr);
            session->settle();
            const QList<QWidget*> rows = memberRows(tab);
            ASSERT_GE(rows.size(), 2);

            // The contractor without working hours logged 5 h: over-allocated, not under-used.
            bool contractor = false;
            for (QWidget* row : rows) {
                if (row->accessibleName().startsWith(QStringLiteral("Noor Haddad"))) {
                    contractor = true;
                    EXPECT_TRUE(row->accessibleName().contains(QStringLiteral("101%")))
                        << row->accessibleName().toStdString();
                }
            }
            EXPECT_TRUE(contractor);

            // Return on the first row opens its task list (the two-year task among them).
            const QString first = rows.first()->objectName().mid(7);
            rows.first()->setFocus();
            QTest::keyClick(rows.first(), Qt::Key_Return);
            // The rebuilt table draws its bars full at once: they grew when the table was first shown.
            QCoreApplication::processEvents();  // shows the new rows; no animation time passes outside settle
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QImage> opened = meters(tab);
            session->settle();
            ASSERT_EQ(opened.size(), rows.size());
            EXPECT_EQ(opened, meters(tab));
            EXPECT_TRUE(tab->expanded().contains(first));
            QWidget* again = tab->findChild<QWidget*>(QStringLiteral("member:") + first);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(session->window()->focusWidget(), again);
            EXPECT_TRUE(
                session->render().save(screenFile(QStringLiteral("workload-table-%1.png").arg(suffix))));

            tab->setView(ProjectWlView::chart);
            session->settle();
            auto* chart = tab->findChild<DeskWorkloadChart*>();
            ASSERT_NE(chart, nullptr);
            EXPECT_FALSE(chart->legend()->isVisible());
            EXPECT_TRUE(
                session->render().save(screenFile(QStringLiteral("workload-chart-%1.png").arg(suffix))));
            chart->setKind(ProjectWlChartKind::comparison);
            session->settle();
            EXPECT_TRUE(chart->legend()->isVisible());
            // The contractor's 5 h over no capacity are drawn red, and the legend names that red.
            EXPECT_EQ(chart->legendLabels().size(), 3) << chart->legendLabels().join(u',').toStdString();
            for (TlLabel* label : chart->legend()->findChildren<TlLabel*>()) EXPECT_FALSE(label->isCut());
            EXPECT_TRUE(
                session->render().save(screenFile(QStringLiteral("workload-compare-%1.png").arg(suffix))));

            tab->setView(ProjectWlView::calendar);
            session->settle();
            auto* calendar = tab->findChild<DeskWorkloadCalendar*>();
            ASSERT_NE(calendar, nullptr);
            EXPECT_FALSE(calendar->selectedDay().isValid());
            calendar->grid()->setFocus();
            QTest::keyClick(calendar->grid(), Qt::Key_Right);
            QTest::keyClick(calendar->grid(), Qt::Key_Right);
            QTest::keyClick(calendar->grid(), Qt::Key_Right);
            QTest::keyClick(calendar->grid(), Qt::Key_Return);
            session->settle();
            // The week starts on Monday 12 January; three steps right is Thursday, the stand-in's today.
            EXPECT_EQ(calendar->selectedDay(), QDate(2026, 1, 15));
            EXPECT_GT(calendar->count(QDate(2026, 1, 15)), 0);
            EXPECT_FALSE(calendar->panel()->findChildren<QWidget*>().isEmpty());
            EXPECT_TRUE(
                session->render().save(screenFile(QStringLiteral("workload-calendar-%1.png").arg(suffix))));

            // A filter that keeps nobody: the no-match view, with both filters still offered.
            tab->setMemberFilter({QStringLiteral("nobody")});
            session->settle();
            EXPECT_NE(tab->findChild<TlEmptyState*>(), nullptr);
            EXPECT_EQ(tab->findChild<DeskWorkloadCalendar*>(), nullptr);
            const QList<DeskMultiFilter*> filters = tab->findChildren<DeskMultiFilter*>();
            ASSERT_EQ(filters.size(), 2);
            EXPECT_TRUE(filters[0]->isVisible() && filters[1]->isVisible());
        }
    }
}

TEST_F(WorkloadStandinTest, LevelPillsKeepTheirTextOnANarrowWindow) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"), QSize(1000, 800));
    auto* tab = session->window()->findChild<DeskProjectWorkload*>();
    ASSERT_NE(tab, nullptr);
    session->settle();
    const QList<QWidget*> rows = memberRows(tab);
    ASSERT_GE(rows.size(), 2);
    int pills = 0;
    for (TlPill* pill : tab->findChildren<TlPill*>()) {
        if (!pill->isVisible()) continue;
        ++pills;
        EXPECT_GE(pill->width(), pill->sizeHint().width()) << pill->label().toStdString();
    }
    EXPECT_EQ(pills, rows.size());
    // The bars stand under their heading.
    TlLabel* heading = nullptr;
    for (TlLabel* label : tab->findChildren<TlLabel*>())
        if (label->isVisible() && label->text() == u"Auslastung") heading = label;
    ASSERT_NE(heading, nullptr);
    for (QWidget* meter : tab->findChildren<QWidget*>(QStringLiteral("utilisation")))
        if (meter->isVisible()) EXPECT_EQ(meter->mapTo(tab, QPoint()).x(), heading->mapTo(tab, QPoint()).x());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("workload-table-1000-light-de.png"))));
}

// The picked day in German on a wide and a narrow window: the day's lines fill the panel's width inside its
// padding, beside the grid on the wide window and under it on the narrow one.
TEST_F(WorkloadStandinTest, PickedDayPanelOnWideAndNarrowWindows) {
    for (const QSize size : {QSize(1440, 900), QSize(1000, 800)}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = start(theme, QStringLiteral("de"), size);
            auto* tab = session->window()->findChild<DeskProjectWorkload*>();
            ASSERT_NE(tab, nullptr);
            session->settle();
            tab->setView(ProjectWlView::calendar);
            session->settle();
            auto* calendar = tab->findChild<DeskWorkloadCalendar*>();
            ASSERT_NE(calendar, nullptr);
            calendar->selectDay(QDate(2026, 1, 15));
            session->settle();
            DeskWorkloadDayList* list = calendar->dayList();
            ASSERT_NE(list, nullptr);
            QWidget* panel = calendar->panel();
            const QRect inPanel(list->mapTo(panel, QPoint()), list->size());
            EXPECT_EQ(inPanel.left(), 16);
            EXPECT_EQ(panel->width() - inPanel.right() - 1, 16);
            EXPECT_LE(inPanel.bottom(), panel->height() - 16);
            if (calendar->width() >= 900) {
                EXPECT_GT(panel->x(), calendar->grid()->geometry().right());
            } else {
                EXPECT_GE(panel->y(), calendar->grid()->geometry().bottom());
            }
            QApplication::setActiveWindow(session->window());
            list->setFocus();
            session->settle();
            EXPECT_TRUE(list->hasFocus());
            EXPECT_FALSE(list->accessibleName().isEmpty());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("workload-day-%1x%2-%3-de.png")
                                                              .arg(size.width())
                                                              .arg(size.height())
                                                              .arg(theme))));
        }
    }
}

// A refresh keeps the focused member row (the same control), the member open under it and the scroll position.
TEST_F(WorkloadStandinTest, ARefreshKeepsTheFocusedMemberRowAndTheScrollPosition) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"), QSize(1400, 560));
    auto* tab = session->window()->findChild<DeskProjectWorkload*>();
    ASSERT_NE(tab, nullptr);
    session->settle();
    const QList<QWidget*> rows = memberRows(tab);
    ASSERT_GE(rows.size(), 2);
    const QPointer<QWidget> row = rows.at(1);
    const QString member = row->objectName().mid(7);
    row->setFocus();
    QTest::keyClick(row.data(), Qt::Key_Return);
    session->settle();
    ASSERT_TRUE(tab->expanded().contains(member));
    QScrollArea* body = nullptr;
    for (auto* scroll : tab->findChildren<QScrollArea*>())
        if (scroll->isAncestorOf(row)) body = scroll;
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->verticalScrollBar()->maximum(), 30);
    body->verticalScrollBar()->setValue(30);
    tab->refresh();
    session->settle();
    ASSERT_FALSE(row.isNull());
    EXPECT_EQ(tab->findChild<QWidget*>(QStringLiteral("member:") + member), row.data());
    EXPECT_EQ(session->window()->focusWidget(), row.data());
    EXPECT_EQ(body->verticalScrollBar()->value(), 30);
    EXPECT_TRUE(tab->expanded().contains(member));
}

}  // namespace
}  // namespace tallowen
