#pragma once
// The dialog that creates one work item of a software project: a task, story, bug or subtask through the
// issues endpoint (into the given sprint, else the backlog), or an epic through the epics endpoint.
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

// issueTypeLabel, the label of an issue type, comes with the task fields.
#include "features/tasks/application/task_field_logic.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class AppLocalizations;
class Container;
class PlanningCheckRow;
class PlanningChoiceBox;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextArea;
class TlTextField;

// The five types in the order the dialog offers them.
const QList<QString>& issueTypes();
// The longest summary and description of a type.
int issueSummaryLimit(const QString& type);
int issueDescriptionLimit(const QString& type);

// The dialog's entries, as the create request reads them.
struct IssueEntries {
    QString summary;
    QString description;
    QString type = QString::fromLatin1(kIssueTask);
    std::optional<QString> assignee;
    std::optional<QString> epic;
    std::optional<double> estimate;
    std::optional<QString> parent;
};
// The issue the entries create (the fields the type does not show are left out); `phaseId` the sprint
// the dialog was opened for.
NewIssue newIssueFrom(const IssueEntries& entries, const std::optional<QString>& phaseId);
// The epic the entries create, in the colour for the number of epics the project holds now.
EpicDraft newEpicFrom(const IssueEntries& entries, qsizetype loadedEpicCount);

class DeskCreateIssueDialog : public QWidget {
    Q_OBJECT
public:
    DeskCreateIssueDialog(Container& container, QString projectId, std::optional<QString> sprintId,
                          std::optional<QString> sprintName, QWidget* parent = nullptr);
    ~DeskCreateIssueDialog() override;

    const IssueEntries& entries() const { return m_entries; }
    bool isBusy() const { return m_busy; }
    bool createsAnother() const;
    std::optional<QString> error() const { return m_error; }
    TlLabel* destinationLabel() const { return m_destination; }
    TlTextField* summaryField() const { return m_summary; }
    TlTextArea* descriptionField() const { return m_description; }
    PlanningChoiceBox* typeBox() const { return m_type; }
    PlanningChoiceBox* assigneeBox() const { return m_assignee; }
    TlLabel* assigneeCaption() const { return m_assigneeCaption; }
    PlanningChoiceBox* parentBox() const { return m_parent; }
    PlanningChoiceBox* epicBox() const { return m_epic; }
    PlanningChoiceBox* estimateBox() const { return m_estimate; }
    QWidget* parentRow() const { return m_parentRow; }
    QWidget* epicRow() const { return m_epicRow; }
    TlLabel* epicHint() const { return m_epicHint; }
    PlanningCheckRow* anotherRow() const { return m_another; }
    TlButton* createButton() const { return m_create; }
    TlButton* cancelButton() const { return m_cancel; }

    void setType(const QString& type);
    // Validates, then sends; a second press while a creation runs does nothing.
    void create();

private:
    void rebuild();
    void applyType();
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void readyForNext();

    Container& m_container;
    QString m_projectId;
    std::optional<QString> m_sprintId;
    std::optional<QString> m_sprintName;
    IssueEntries m_entries;
    bool m_busy = false;
    std::optional<QString> m_error;
    QList<ProjectEpic> m_allEpics;

    StateWatcher* m_watcher;
    TlLabel* m_destination;
    TlTextField* m_summary;
    TlTextArea* m_description;
    PlanningChoiceBox* m_type;
    PlanningChoiceBox* m_assignee;
    TlLabel* m_assigneeCaption;
    QWidget* m_parentRow;
    PlanningChoiceBox* m_parent;
    TlLabel* m_parentHint;
    QWidget* m_epicRow;
    PlanningChoiceBox* m_epic;
    PlanningChoiceBox* m_estimate;
    TlLabel* m_epicHint;
    PlanningCheckRow* m_another;
    TlLabel* m_errorLine;
    TlButton* m_cancel;
    TlButton* m_create;
};

// Opens the dialog over `context` for the project; with a sprint, new items go into it, else to the
// backlog. Completes when the dialog closes.
QCoro::Task<> showCreateIssueDialog(QWidget* context, Container& container, QString projectId,
                                    std::optional<QString> sprintId = std::nullopt,
                                    std::optional<QString> sprintName = std::nullopt);

}  // namespace tallowen
