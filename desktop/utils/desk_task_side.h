#pragma once
// A task opened beside a list: the task panel in a side panel at the page's right edge.
//
//   const DeskTaskSide side = showDeskTaskSide(this, m_container, {
//       .task = {projectId, taskId},
//       .steps = shownTasks,                                   // Previous and Next step through these
//       .open = [this](const TaskKey& key) { openTask(key); }, // a step or a sub-task
//       .close = [this] { closeTask(); }});
//   m_panel = side.side;
//
// Every page that opens tasks beside a list opens and steps through this one function: a step opens the
// neighbour in its own project (a list may hold tasks of several), a sub-task opens in the open task's
// project. The callbacks run only while `page` lives, so a reply that arrives after the page went (a
// delete that closes the panel) does nothing. The caller removes the side panel it replaces.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/tasks/data/task_key.h"

class QWidget;

namespace tallowen {

class Container;
class DeskSidePanel;
class DeskTaskPanel;

struct DeskTaskSideOptions {
    TaskKey task;
    // The tasks Previous and Next step through, in the list's order; fewer than two: no stepper.
    QList<TaskKey> steps;
    // A comment to reveal.
    std::optional<QString> commentId;
    // Opens another task beside the list.
    std::function<void(const TaskKey&)> open;
    // The panel asks to close (its close button, Escape, the task deleted).
    std::function<void()> close;
    // A location of the application the panel goes to; by default the router goes there.
    std::function<void(const QString&)> navigate = {};
};

struct DeskTaskSide {
    DeskSidePanel* side;
    DeskTaskPanel* panel;
};

// Shows the panel on `page` and hands it the keyboard (unless the focus is already inside).
DeskTaskSide showDeskTaskSide(QWidget* page, Container& container, DeskTaskSideOptions options);

}  // namespace tallowen
