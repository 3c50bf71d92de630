#pragma once
// The tabs of a client's workspace that only read: the overview (figures, what needs attention, recent
// activity), the first fifty portal projects, approval requests, change requests and audit entries of the
// client, and billing (the client's invoices).
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_clients_api.h"

namespace tallowen {

class AppLocalizations;
class Container;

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
};

// A read-only list tab of the workspace.
enum class DeskCpWorkspaceList { projects, approvals, changes, activity };
QWidget* deskCpWorkspaceListTab(Container& container, DeskCpWorkspaceList list, const QString& organizationId);

class DeskCpWorkspaceBilling : public QWidget {
    Q_OBJECT
public:
    DeskCpWorkspaceBilling(Container& container, const ClientOrganization& organization,
                           std::function<void()> onManageUsers, QWidget* parent = nullptr);
};

}  // namespace tallowen
