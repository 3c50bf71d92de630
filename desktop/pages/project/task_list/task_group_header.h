#pragma once
// The header row of one section of the task table: folds the section, names the group with its colour and
// size, and for a sprint shows its state, dates, figures and goal and offers the sprint actions.
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>

class QHBoxLayout;
#include <functional>
#include <optional>

#include "core/widgets/tl_accessible.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/data/task_item.h"

namespace tallowen {

class AppLocalizations;
class TlKeyedChildren;
struct TlKeyedPart;
class TlLabel;

// A sprint day: "MMMd" in the screen's locale; "?" when absent or unreadable.
QString taskSprintDay(const std::optional<QString>& text, const QLocale& locale);
// The figures of a sprint group: for an active sprint "done/total pts completed" (or "done/count completed"
// without points) and the scope text; for any other "· n pts".
struct TaskSprintHealth {
    QString progress;
    QString scope;  // active sprints only
    bool operator==(const TaskSprintHealth&) const = default;
};
TaskSprintHealth taskSprintHealth(const AppLocalizations& l10n, const Sprint& sprint, const QList<TaskItem>& tasks);

struct TaskGroupHeaderInputs {
    TaskGroup group;
    std::optional<Sprint> sprint;  // only in the backlog
    bool backlogGroup = false;
    bool mayManage = false;
    // The sprint actions (each control shows only while its action is given).
    std::function<void(const Sprint&)> start;
    std::function<void(const Sprint&)> complete;
    std::function<void(const Sprint&)> edit;
    std::function<void(const Sprint&)> changeDates;
    std::function<void(const Sprint&)> createIssue;  // none without the edit permission
    // The sprint's name edited in place (the title turns into a field); none keeps the title plain.
    std::function<void(const Sprint&, QString)> rename;
    bool collapsed = false;
    std::function<void()> toggle;
};

class TaskGroupHeader : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit TaskGroupHeader(TaskGroupHeaderInputs inputs, QWidget* parent = nullptr);

    QString title() const;
    void setInputs(TaskGroupHeaderInputs inputs);
    const TaskGroupHeaderInputs& inputs() const { return m_inputs; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleNameText() const override;
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    // The row's parts, in their order: the name and state, the figures, the buttons.
    QList<TlKeyedPart> nameParts(const AppLocalizations& l10n);
    QList<TlKeyedPart> figureParts(const AppLocalizations& l10n);
    QList<TlKeyedPart> actionParts(const AppLocalizations& l10n);
    TaskGroupHeaderInputs m_inputs;
    QHBoxLayout* m_row = nullptr;
    TlKeyedChildren* m_parts = nullptr;  // the name, the state, the dates, the figures, the room and the buttons
};

}  // namespace tallowen
