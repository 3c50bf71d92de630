/*
 * Keeps the container and a copy of the portal project in a private State, under a widget with an
 * empty vertical layout.
 */
#include "desktop/pages/client_portal/desk_cp_project_milestones.h"

#include <QVBoxLayout>

#include "core/state/container.h"

namespace tallowen {

struct DeskCpProjectMilestones::State {
    Container& container;
    PortalProject project;
};

DeskCpProjectMilestones::DeskCpProjectMilestones(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), d(std::make_unique<State>(State{container, project})) {
    new QVBoxLayout(this);
}

// Defined here because unique_ptr needs the complete State to delete it.
DeskCpProjectMilestones::~DeskCpProjectMilestones() = default;

void DeskCpProjectMilestones::setProject(const PortalProject& project) {
    d->project = project;
}

}  // namespace tallowen
