#pragma once
// A portal project's tasks tab: the project's tasks as the portal sees them, filtered by what the client
// sees, searched and paged, with a switch per row that shares or hides the task, and a sharing dialog per
// task for its client-facing title, description and attached files.
#include <QString>
#include <QWidget>
#include <memory>

#include "features/portal/data/portal_projects_api.h"

namespace tallowen {

class Container;

class DeskCpProjectTasks : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectTasks(Container& container, const PortalProject& project, QWidget* parent = nullptr);
    ~DeskCpProjectTasks() override;

    // Follows another project (or a new record of the same one) in place; the filters stay for the same one.
    void setProject(const PortalProject& project);

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace tallowen
