#pragma once
// The staff list of approval requests ("/client-portal/approvals"): four counters, filters by status,
// client and search, one server page in a sortable table with a pager, the approval form for a new or an
// edited request, and per row: view, edit, cancel and delete.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/client_portal/requests/request_list.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"

namespace tallowen {

class Container;
template <class Row>
class TlDataTable;

class DeskCpApprovalsPage : public DeskCpRequestList {
    Q_OBJECT
public:
    explicit DeskCpApprovalsPage(Container& container, QWidget* parent = nullptr);

    // The page the table shows, from the page's state.
    ApprovalQuery query() const;
    // Asks, then cancels or deletes the request.
    void confirm(const PortalApproval& request, bool remove);
    // The approval form for a new request (none) or for editing one.
    void openForm(const std::optional<PortalApproval>& edit);

    TlDataTable<PortalApproval>* table() const { return m_table; }
    // The row menu's entries for the request's status.
    QList<DeskCpMenuEntry> menuEntries(const PortalApproval& row);

protected:
    void rebuild() override;

private:
    TlDataTable<PortalApproval>* m_table = nullptr;
};

}  // namespace tallowen
