#pragma once
// The epics of a software project: the dialog lists the active and archived epics with their progress; a
// user who may manage them creates, edits, archives and restores epics, and anyone picks an epic to filter
// the backlog by it. EpicFormDialog creates or edits one epic.
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/projects/data/project_epics_api.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class AppLocalizations;
class Container;
class PlanningChoiceBox;
class StateWatcher;
class TlButton;
class TlKeyedChildren;
class TlLabel;
class TlTextArea;
class TlTextField;

// The second line's figures of an epic: "n/m pts" with points, else "done/total done".
QString epicFigures(const AppLocalizations& l10n, const ProjectEpic& epic);
// The owner choices of the epic form: "No owner", then the members; an owner who is not (yet) among them
// gets an entry of its own named `ownerName`, so that what the field shows is what is sent.
QList<std::pair<QString, std::optional<QString>>> epicOwnerChoices(const AppLocalizations& l10n,
                                                                 const QList<TaskMember>& members,
                                                                 const std::optional<QString>& owner,
                                                                 const QString& ownerName);

// Completes when the dialog closes. `pick` hears the id of the epic picked (after the dialog closed).
QCoro::Task<> showEpicsDialog(QWidget* context, Container& container, bool mayManage,
                              std::function<void(const QString&)> pick, QString projectId);

class DeskEpicsDialog : public QWidget {
    Q_OBJECT
public:
    DeskEpicsDialog(Container& container, QString projectId, bool mayManage, QWidget* parent = nullptr);
    ~DeskEpicsDialog() override;
    TlButton* createButton() const { return m_create; }
    QWidget* listArea() const { return m_list; }
    const std::optional<QString>& archiving() const { return m_archiving; }
    void toggleArchive(const ProjectEpic& epic);
    void edit(const std::optional<ProjectEpic>& epic);

private:
    void rebuild();
    QWidget* buildList(const QList<ProjectEpic>& epics, QWidget* shown);
    QString rowKey(const ProjectEpic& epic) const;
    QWidget* buildRow(const ProjectEpic& epic);

    Container& m_container;
    QString m_projectId;
    bool m_mayManage;
    std::optional<QString> m_archiving;
    StateWatcher* m_watcher;
    TlButton* m_create = nullptr;
    QWidget* m_list;
    QPointer<TlKeyedChildren> m_rows;  // in m_list: the description, the rows and the headings
    QWidget* m_view;
    QWidget* m_frame = nullptr;
};

class EpicFormDialog : public QWidget {
    Q_OBJECT
public:
    EpicFormDialog(Container& container, QString projectId, std::optional<ProjectEpic> epic, QWidget* parent = nullptr);
    ~EpicFormDialog() override;
    TlTextField* nameField() const { return m_name; }
    TlTextArea* descriptionField() const { return m_description; }
    PlanningChoiceBox* ownerBox() const { return m_owner; }
    QList<QWidget*> colourSquares() const { return m_colours; }
    TlButton* saveButton() const { return m_save; }
    const QString& colour() const { return m_colour; }
    const std::optional<QString>& owner() const { return m_ownerId; }
    std::optional<QString> error() const { return m_error; }
    void setColour(const QString& colour);
    void save();

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    std::optional<ProjectEpic> m_epic;
    QString m_colour;
    std::optional<QString> m_ownerId;
    QString m_ownerName;
    std::optional<QString> m_error;
    bool m_saving = false;
    StateWatcher* m_watcher;
    TlTextField* m_name;
    TlTextArea* m_description;
    PlanningChoiceBox* m_owner;
    QList<QWidget*> m_colours;
    TlLabel* m_errorLine;
    TlButton* m_cancel;
    TlButton* m_save;
};

}  // namespace tallowen
