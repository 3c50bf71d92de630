#pragma once
// The tabs of a client's workspace that only read: the overview (figures, what needs attention, recent
// activity), the first fifty portal projects, approval requests, change requests and audit entries of the
// client, and billing (the client's invoices).
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "features/portal/data/portal_clients_api.h"

namespace tallowen {

class AppLocalizations;
class Container;
class TlLabel;
class TlPill;

// What an attention item says: its title and, where it has one, its detail line.
struct DeskCpAttentionText {
    QString title;
    std::optional<QString> detail;
    bool operator==(const DeskCpAttentionText&) const = default;
};
DeskCpAttentionText deskCpDescribe(const AppLocalizations& l10n, const ClientAttentionItem& item);
// Where an attention item leads: the users tab (none) or an item's location.
struct DeskCpAttentionTarget {
    bool usersTab = false;
    std::optional<QString> location;
    bool operator==(const DeskCpAttentionTarget&) const = default;
};
DeskCpAttentionTarget deskCpAttentionTarget(const ClientAttentionItem& item);

class DeskCpWorkspaceOverview : public QWidget {
    Q_OBJECT
public:
    DeskCpWorkspaceOverview(Container& container, const ClientWorkspace& workspace, std::function<void()> onUsers,
                            QWidget* parent = nullptr);
    // The organisation as it loaded again: the kept parts take the new figures and rows.
    void setWorkspace(const ClientWorkspace& workspace);

private:
    std::function<void()> m_onUsers;
    TlKeyedChildren* m_figures;
    TlLabel* m_none;
    TlKeyedList<ClientAttentionItem, QWidget>* m_rows;
    TlPill* m_count;
};

// A read-only list tab of the workspace.
enum class DeskCpWorkspaceList { projects, approvals, changes, activity };
QWidget* deskCpWorkspaceListTab(Container& container, DeskCpWorkspaceList list, const QString& organizationId);

class DeskCpWorkspaceBilling : public QWidget {
    Q_OBJECT
public:
    DeskCpWorkspaceBilling(Container& container, const ClientOrganization& organization,
                           std::function<void()> onManageUsers, QWidget* parent = nullptr);
    void setOrganization(const ClientOrganization& organization);

private:
    std::function<void()> m_onManageUsers;
    TlKeyedChildren* m_warning;  // the warning of a client without active access
};

}  // namespace tallowen
