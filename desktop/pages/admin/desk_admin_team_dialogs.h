#pragma once
// The dialogs of the administration centre's teams list: creating a team from a name, and one team's
// settings (its name, its members' display names and their roles). Both close with true once saved.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>

#include "features/settings/data/admin_center_api.h"

class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlDialog;
class TlLabel;
class TlTextField;
template <class Row>
class TlDataTable;
class TlStatePart;

// The label of a role: "Owner", "Admin" and "Member" in the user's language; any other role by its own
// name, so a "Team Lead" is offered as itself rather than as a member.
QString adminRoleName(const AppLocalizations& l10n, const QString& role);
// The roles a member's menu offers: the current one first when it is none of Admin and Member, then
// Admin and Member.
QStringList adminRoleChoices(const QString& role);

class DeskAdminTeamNameDialog : public QWidget {
    Q_OBJECT
public:
    explicit DeskAdminTeamNameDialog(Container& container, QWidget* parent = nullptr);
    TlTextField* nameField() const { return m_name; }
    void save();

private:
    void setSaving(bool saving);

    Container& m_container;
    TlTextField* m_name;
    TlButton* m_cancel;
    TlButton* m_save;
    bool m_saving = false;
};

class DeskAdminTeamSettingsDialog : public QWidget {
    Q_OBJECT
public:
    DeskAdminTeamSettingsDialog(Container& container, OrgTeamRow team, QWidget* parent = nullptr);

    // Loads the settings (at the start and by the retry of a failed load).
    void load();
    void setRole(const QString& memberId, const QString& role);
    void setMemberName(const QString& memberId, const QString& name);
    void save();
    // What Save sends: every loaded member in order, with its role as held and its typed name trimmed,
    // or its loaded name when that leaves nothing.
    QList<TeamSettingsMember> membersToSend() const;

    TlTextField* nameField() const { return m_name; }
    TlDataTable<TeamSettingsMember>* table() const { return m_table; }
    TlButton* saveButton() const { return m_save; }
    TlLabel* countLabel() const { return m_count; }
    bool isLoaded() const { return m_loaded; }

private:
    void showMembers();
    void showLoadError(const std::exception_ptr& error);
    void setSaving(bool saving);

    Container& m_container;
    OrgTeamRow m_team;
    QList<TeamSettingsMember> m_members;
    QHash<QString, QString> m_names;
    bool m_loaded = false;
    bool m_saving = false;
    TlTextField* m_name;
    TlLabel* m_count;
    QStackedWidget* m_stack;
    QWidget* m_errorHolder;
    TlStatePart* m_errorState;
    TlDataTable<TeamSettingsMember>* m_table;
    TlButton* m_cancel;
    TlButton* m_save;
};

// Open the dialogs: true once they saved.
QCoro::Task<bool> showAdminTeamNameDialog(QWidget* context, Container& container);
QCoro::Task<bool> showAdminTeamSettingsDialog(QWidget* context, Container& container, OrgTeamRow team);

}  // namespace tallowen
