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

#include "core/widgets/tl_table_logic.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"

namespace tallowen {

class Container;
class DeskCpListFrame;
class DeskCpMultiChip;
class StateWatcher;
template <class Row>
class TlDataTable;

class DeskCpApprovalsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpApprovalsPage(Container& container, QWidget* parent = nullptr);

    // The page the table shows, from the page's state.
    ApprovalQuery query() const;
    // A change of the filters, search or sort, applied with the page back at 1.
    void changed(const std::function<void()>& change);
    void setPage(int page);
    void setPageSize(int size);
    // Asks, then cancels or deletes the request.
    void confirm(const PortalApproval& request, bool remove);
    // The approval form for a new request (none) or for editing one.
    void openForm(const std::optional<PortalApproval>& edit);

    TlDataTable<PortalApproval>* table() const { return m_table; }
    // The list's frame: its pager, body, search, figure cards and empty view.
    DeskCpListFrame* frame() const { return m_frame; }
    DeskCpMultiChip* statusChip() const { return m_statusChip; }
    DeskCpMultiChip* clientChip() const { return m_clientChip; }
    // The row menu's entries for the request's status.
    QList<DeskCpMenuEntry> menuEntries(const PortalApproval& row);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void go(const QString& location);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    QStringList m_statuses;
    QStringList m_clients;

    DeskCpMultiChip* m_statusChip = nullptr;
    DeskCpMultiChip* m_clientChip = nullptr;
    TlDataTable<PortalApproval>* m_table = nullptr;
    DeskCpListFrame* m_frame = nullptr;
};

}  // namespace tallowen
