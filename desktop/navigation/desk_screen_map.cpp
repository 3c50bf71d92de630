#include "desktop/navigation/desk_screen_map.h"

#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/pages/coming_soon_page.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/pages/todo/desk_todo_page.h"
#include "desktop/pages/time/desk_log_time_page.h"
#include "desktop/pages/time/desk_time_entries_page.h"

namespace tallowen {

const QHash<QString, DeskPlaceScreen>& deskInterimScreens() {
    // One entry per place whose screen is built, in the order the screens arrive.
    static const QHash<QString, DeskPlaceScreen> screens = {
        {QStringLiteral("/projects/all-projects"), [](Container& c) -> QWidget* { return new DeskProjectsPage(c); }},
        {QStringLiteral("/home/calendar"), [](Container& c) -> QWidget* { return new DeskCalendarPage(c); }},
        {QStringLiteral("/home/todo"), [](Container& c) -> QWidget* { return new DeskTodoPage(c); }},
        {QStringLiteral("/home/log-time"), [](Container& c) -> QWidget* { return new DeskLogTimePage(c); }},
        {QStringLiteral("/projects/time-entries"), [](Container& c) -> QWidget* { return new DeskTimeEntriesPage(c); }},
    };
    return screens;
}

QWidget* deskScreenFor(Container& container, const DeskPlace& place) {
    const auto& screens = deskInterimScreens();
    const auto it = screens.constFind(place.area->location(*place.page));
    if (it != screens.constEnd()) return (*it)(container);
    return new ComingSoonPage(container, *place.area, *place.page);
}

}  // namespace tallowen
