#pragma once
// The client access tab of a portal project. A project without a client offers to link it to one; a
// linked project lists the client users who may open it, adds one of the client's other users and takes
// access away again (after asking). One request at a time.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "features/portal/data/portal_workspace_api.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpBody;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;

class DeskCpProjectAccess : public QWidget {
    Q_OBJECT
public:
    DeskCpProjectAccess(Container& container, const PortalProject& project, QWidget* parent = nullptr);
    // A new record of the project (after a link it has its client), in place.
    void setProject(const PortalProject& project);

    void chooseOrganization(const QString& organizationId);
    void chooseUser(const QString& userId);
    void link();
    void assign();
    // Asks, then takes the user's access away.
    void remove(const ProjectAccessUser& user);

    bool isBusy() const { return m_busy; }
    const std::optional<QString>& chosenUser() const { return m_user; }
    // "link" (the form), "loading", "error" or "access".
    QString form() const;
    TlComboField* organizationField() const { return m_orgField; }
    TlComboField* userField() const { return m_userField; }
    TlButton* linkButton() const { return m_link; }
    TlButton* assignButton() const { return m_assign; }
    QWidget* accessCard() const { return m_card; }

private:
    void rebuild();
    void showLinkForm();
    void showAccess(const ProjectAccess& access);
    void run(QCoro::Task<> call, std::function<QString()> successText, const QString& action);
    void refreshButtons();

    Container& m_container;
    PortalProject m_project;
    std::optional<QString> m_organization;
    std::optional<QString> m_user;
    bool m_busy = false;
    StateWatcher* m_watcher;
    QVBoxLayout* m_holder;
    QString m_form;
    QWidget* m_shown = nullptr;
    DeskCpBody* m_body = nullptr;
    QWidget* m_card = nullptr;
    TlLabel* m_summary = nullptr;
    QHBoxLayout* m_assignRow = nullptr;
    TlKeyedChildren* m_assignParts = nullptr;  // the user box (or the note) and Assign
    QVBoxLayout* m_rows = nullptr;
    TlLabel* m_nobody = nullptr;
    TlKeyedList<ProjectAccessUser, QWidget>* m_users = nullptr;
    QString m_busyAction;  // the control whose write runs: "link", "assign" or "remove:<user id>"
    TlComboField* m_orgField = nullptr;
    TlComboField* m_userField = nullptr;
    TlButton* m_link = nullptr;
    TlButton* m_assign = nullptr;
    QList<TlButton*> m_removeButtons;
    std::optional<ProjectAccess> m_access;
    int m_assignableCount = -1;
};

}  // namespace tallowen
