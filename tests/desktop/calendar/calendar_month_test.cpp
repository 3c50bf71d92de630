// The month grid over a scripted month: a crowded day is painted once as its tasks arrive, shows what fits and
// lists the rest behind its more button, and the grid stays as it is when only a filter's options arrive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <memory>

#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_section_title.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// `count` tasks due on `day`, named after their place in the reply.
QByteArray crowdedDayReply(QDate day, int count) {
    QByteArray body = R"({"done": true, "body": [)";
    for (int i = 0; i < count; ++i) {
        if (i) body += ',';
        body += QStringLiteral(R"({"id": "t%1", "name": "Task %1", "project_id": "p1", "project_name": "Apollo",
            "status_color": "#a3b4c5", "end_date": "%2T12:00:00Z", "is_todo": true})")
                    .arg(i)
                    .arg(day.toString(Qt::ISODate))
                    .toUtf8();
    }
    return body + "]}";
}

TEST(CalendarMonthGrid, ACrowdedDayListsItsHiddenTasksAndTheGridStaysWhenOptionsArrive) {
    const QDate today = QDate::currentDate();
    const QDate day(today.year(), today.month(), 15);
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", QStringLiteral("/api/v1/home/tasks-by-date-range"),
                  test::FakeReply::json(200, crowdedDayReply(day, 300)));
    transport->on("GET", QStringLiteral("/api/v1/home/team-projects"),
                  test::FakeReply::json(200, R"({"done": true, "body": [{"id": "p1", "name": "Apollo"}]})"));
    transport->hold("GET", QStringLiteral("/api/v1/home/team-projects"));
    Container::Options options = test::scriptedScope(transport);
    options.overrides.push_back(currentUserProvider.overrideWithValue(
        AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"), .name = QStringLiteral("Ada"),
                  .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
    Container container(std::move(options));
    QWidget window;
    new TlTheme(&window);
    window.resize(1280, 800);
    auto* page = new DeskCalendarPage(container, &window);
    page->resize(window.size());
    const QString cellName = QStringLiteral("day:") + day.toString(Qt::ISODate);
    // The paints of the crowded day once its tasks are in: one frame paints the grid they arrive in.
    struct CrowdedPaints : QObject {
        QString name;
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->objectName() == name &&
                watched->findChild<TlTextButton*>(QStringLiteral("more")))
                ++count;
            return false;
        }
    } paints;
    paints.name = cellName;
    qApp->installEventFilter(&paints);
    window.show();

    const auto more = [&]() -> TlTextButton* {
        QWidget* cell = page->body() ? page->body()->findChild<QWidget*>(cellName) : nullptr;
        return cell ? cell->findChild<TlTextButton*>(QStringLiteral("more")) : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] { return more() != nullptr && paints.count > 0; }));
    for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.count, 1);
    QWidget* cell = page->body()->findChild<QWidget*>(cellName);
    const int chips = int(cell->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size()) - 1;
    ASSERT_GT(chips, 0);

    // Every task not on a chip is in the list, in the order of the reply, each once.
    more()->click();
    auto* menu = more()->findChild<TlMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 300 - chips);
    EXPECT_EQ(menu->entries().first().label, QStringLiteral("Task %1 · Apollo").arg(chips));
    EXPECT_EQ(menu->entries().last().label, QStringLiteral("Task 299 · Apollo"));
    menu->close();

    // The projects filter gets its options; the grid, its cells and their chips stay.
    const QWidget* grid = page->body();
    const QPointer<QWidget> keptCell = cell;
    transport->release("GET", QStringLiteral("/api/v1/home/team-projects"));
    ASSERT_TRUE(test::waitUntil([&] { return container.read(calendarProjectsProvider).hasValue(); }));
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    EXPECT_EQ(page->body(), grid);
    EXPECT_TRUE(keptCell);
}

}  // namespace
}  // namespace tallowen
