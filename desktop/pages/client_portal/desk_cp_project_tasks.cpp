/*
 * Sets up a widget with an empty vertical layout and keeps its container reference and project
 * copy in a private State.
 */
#include "desktop/pages/client_portal/desk_cp_project_tasks.h"

#include <QVBoxLayout>

#include "core/state/container.h"

namespace tallowen {

struct DeskCpProjectTasks::State {
    Container& container;
    PortalProject project;
};

DeskCpProjectTasks::DeskCpProjectTasks(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), d(std::make_unique<State>(State{container, project})) {
    new QVBoxLayout(this);
}

// State is complete only here, and unique_ptr's deleter needs that.
DeskCpProjectTasks::~DeskCpProjectTasks() = default;

void DeskCpProjectTasks::setProject(const PortalProject& project) {
    d->project = project;
}

}  // namespace tallowen
