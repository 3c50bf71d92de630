#pragma once
// A portal project's milestones tab: where the milestones come from (the project's phases or a list kept by
// hand), the list with each milestone's status, dates and whether the client sees it, and for hand-kept
// milestones adding, editing, completing and deleting them with their dialogs.
#include <QString>
#include <QWidget>
#include <memory>

#include "features/portal/data/portal_projects_api.h"

namespace tallowen {

class Container;

class DeskCpProjectMilestones : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectMilestones(Container& container, const PortalProject& project, QWidget* parent = nullptr);
    ~DeskCpProjectMilestones() override;

    // Follows another project (or a new record of the same one) in place.
    void setProject(const PortalProject& project);

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace tallowen
