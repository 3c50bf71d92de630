#include "desktop/navigation/desk_screen_map.h"

#include "desktop/pages/coming_soon_page.h"
#include "desktop/pages/my_tasks/desk_my_tasks_page.h"
#include "desktop/pages/projects/desk_projects_page.h"

namespace tallowen {

const QHash<QString, DeskPlaceScreen>& deskInterimScreens() {
    // One entry per place whose screen is built, in the order the screens arrive.
    static const QHash<QString, DeskPlaceScreen> screens = {
        {QStringLiteral("/projects/all-projects"), [](Container& c) -> QWidget* { return new DeskProjectsPage(c); }},
        {QStringLiteral("/home/my-tasks"), [](Container& c) -> QWidget* { return new DeskMyTasksPage(c); }},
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
