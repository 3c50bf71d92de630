#pragma once
// The dialogs of team administration: editing one member (name, job title, role, department, practice
// and team lead), and picking one department, practice or team lead for several members.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"

class QStackedLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class StateWatcher;
class TlButton;
class TlFormField;
class TlLabel;
class TlComboField;
class TlTextField;

// The job titles offered for the typed text: those containing it in any letter case, in the list's
// order; all of them for an empty text.
QStringList jobTitleSuggestions(const QList<NamedItem>& titles, const QString& typed);

// Opens the edit dialog for the row's member (only its id is used) and completes when it closes.
QCoro::Task<> showEditMemberDialog(QWidget* context, Container& container, TeamMemberRow row);
// The chosen department (`department`) or practice id for `count` members, or none when cancelled.
QCoro::Task<std::optional<QString>> showBulkOrganizationDialog(QWidget* context, Container& container,
                                                               bool department, int count, bool ownerSkipped);
// The chosen team lead for the members `memberIds`, or none when cancelled.
QCoro::Task<std::optional<QString>> showBulkTeamLeadDialog(QWidget* context, Container& container,
                                                           QStringList memberIds);

class DeskEditMemberDialog : public QWidget {
    Q_OBJECT
public:
    DeskEditMemberDialog(Container& container, QString memberId, QWidget* parent = nullptr);
    ~DeskEditMemberDialog() override;

    bool hasForm() const { return m_detail.has_value(); }
    TlTextField* nameField() const { return m_name; }
    TlComboField* jobField() const { return m_job; }
    DeskMenuChip* rolePicker() const { return m_rolePicker; }
    TlFormField* departmentField() const { return m_departmentField; }
    TlFormField* practiceField() const { return m_practiceField; }
    TlFormField* leadField() const { return m_leadField; }
    DeskMenuChip* departmentPicker() const { return m_departmentPicker; }
    DeskMenuChip* leadPicker() const { return m_leadPicker; }
    TlLabel* error() const { return m_error; }
    TlButton* saveButton() const { return m_save; }
    std::optional<TeamRole> role() const { return m_role; }
    std::optional<QString> department() const { return m_department; }
    std::optional<QString> teamLead() const { return m_lead; }
    void setRole(TeamRole role);
    void setDepartment(std::optional<QString> id);
    void save();

    QSize sizeHint() const override;

private:
    void rebuild();
    void buildForm();
    void refreshPickers();

    Container& m_container;
    QString m_memberId;
    StateWatcher* m_watcher;
    std::optional<TeamMemberDetail> m_detail;
    std::optional<TeamRole> m_role;
    std::optional<QString> m_department;
    std::optional<QString> m_practice;
    std::optional<QString> m_lead;
    bool m_saving = false;
    QStackedLayout* m_stack;
    QWidget* m_waiting;
    QWidget* m_stateView = nullptr;
    QWidget* m_form = nullptr;
    TlLabel* m_email = nullptr;
    TlTextField* m_name = nullptr;
    TlComboField* m_job = nullptr;
    DeskMenuChip* m_rolePicker = nullptr;
    TlFormField* m_roleField = nullptr;
    DeskMenuChip* m_departmentPicker = nullptr;
    TlFormField* m_departmentField = nullptr;
    DeskMenuChip* m_practicePicker = nullptr;
    TlFormField* m_practiceField = nullptr;
    DeskMenuChip* m_leadPicker = nullptr;
    TlFormField* m_leadField = nullptr;
    TlLabel* m_error;
    TlButton* m_cancel;
    TlButton* m_save;
};

// A dialog that picks one item for several members: the picker, Cancel, and the assign button, which a
// choice enables and which closes the dialog with the chosen id.
class DeskBulkPickDialog : public QWidget {
    Q_OBJECT
public:
    DeskMenuChip* picker() const { return m_picker; }
    TlButton* assignButton() const { return m_assign; }
    void choose(const QString& id);
    QSize sizeHint() const override;

protected:
    DeskBulkPickDialog(Container& container, QWidget* parent);
    // Puts `content` (which holds the picker) into the dialog titled `title`, with the assign button named
    // `assign`, and starts watching what `rebuild` reads.
    void finish(const QString& title, QWidget* content, const QString& assign);
    virtual void rebuild() = 0;

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    std::optional<QString> m_choice;
    DeskMenuChip* m_picker;

private:
    TlButton* m_assign = nullptr;
};

class DeskBulkOrganizationDialog : public DeskBulkPickDialog {
    Q_OBJECT
public:
    DeskBulkOrganizationDialog(Container& container, bool department, int count, bool ownerSkipped,
                               QWidget* parent = nullptr);
    TlLabel* ownerNote() const { return m_note; }

private:
    void rebuild() override;

    bool m_department;
    QStackedLayout* m_stack;
    QWidget* m_stateView = nullptr;
    TlLabel* m_note = nullptr;
};

class DeskBulkTeamLeadDialog : public DeskBulkPickDialog {
    Q_OBJECT
public:
    DeskBulkTeamLeadDialog(Container& container, QStringList memberIds, QWidget* parent = nullptr);

private:
    void rebuild() override;

    QStringList m_memberIds;
};

}  // namespace tallowen
