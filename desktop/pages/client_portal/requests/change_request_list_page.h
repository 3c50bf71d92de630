#pragma once
// The staff list of change requests ("/client-portal/change-requests"): four counters, filters by status,
// client, priority and search, one server page in a sortable table with a pager, and per row: view, link
// to a task (approved requests) and cancel.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/client_portal/requests/request_list.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"

namespace tallowen {

class Container;
class DeskCpMultiChip;
template <class Row>
class TlDataTable;

class DeskCpChangeRequestsPage : public DeskCpRequestList {
    Q_OBJECT
public:
    explicit DeskCpChangeRequestsPage(Container& container, QWidget* parent = nullptr);

    // The page the table shows, from the page's state.
    ChangeRequestQuery query() const;
    // Asks, then cancels the request.
    void cancel(const PortalChangeRequest& request);

    TlDataTable<PortalChangeRequest>* table() const { return m_table; }
    DeskCpMultiChip* priorityChip() const { return m_priorityChip; }
    // The row menu's entries for the request's status.
    QList<DeskCpMenuEntry> menuEntries(const PortalChangeRequest& row);

protected:
    void rebuild() override;

private:
    QStringList m_priorities;
    DeskCpMultiChip* m_priorityChip = nullptr;
    TlDataTable<PortalChangeRequest>* m_table = nullptr;
};

}  // namespace tallowen
