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

#include "core/widgets/tl_table_logic.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"

namespace tallowen {

class Container;
class DeskCpListFrame;
class DeskCpMultiChip;
class StateWatcher;
template <class Row>
class TlDataTable;

class DeskCpChangeRequestsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpChangeRequestsPage(Container& container, QWidget* parent = nullptr);

    // The page the table shows, from the page's state.
    ChangeRequestQuery query() const;
    // A change of the filters, search or sort, applied with the page back at 1.
    void changed(const std::function<void()>& change);
    void setPage(int page);
    void setPageSize(int size);
    // Asks, then cancels the request.
    void cancel(const PortalChangeRequest& request);

    TlDataTable<PortalChangeRequest>* table() const { return m_table; }
    // The list's frame: its pager, body, search, figure cards and empty view.
    DeskCpListFrame* frame() const { return m_frame; }
    DeskCpMultiChip* statusChip() const { return m_statusChip; }
    DeskCpMultiChip* clientChip() const { return m_clientChip; }
    DeskCpMultiChip* priorityChip() const { return m_priorityChip; }
    // The row menu's entries for the request's status.
    QList<DeskCpMenuEntry> menuEntries(const PortalChangeRequest& row);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void go(const QString& location);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    QStringList m_statuses;
    QStringList m_clients;
    QStringList m_priorities;

    DeskCpMultiChip* m_statusChip = nullptr;
    DeskCpMultiChip* m_clientChip = nullptr;
    DeskCpMultiChip* m_priorityChip = nullptr;
    TlDataTable<PortalChangeRequest>* m_table = nullptr;
    DeskCpListFrame* m_frame = nullptr;
};

}  // namespace tallowen
