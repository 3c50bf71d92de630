#pragma once
// What the approvals and the change-requests lists share: the status and client filters, the list's frame
// (figures, search, sort, paging), the page's watcher, the way to a request's page, and a new look after a
// change of theme. Each list keeps its columns, its other filters and its row actions.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

#include "desktop/pages/client_portal/shared/list_frame.h"

namespace tallowen {

class Container;
class DeskCpMultiChip;
class StateWatcher;

class DeskCpRequestList : public QWidget {
    Q_OBJECT
public:
    // What the status filter offers: (wire text, name) of each status.
    using StatusOptions = QList<std::pair<QString, QString>>;

    // A change of the filters, search or sort, applied with the page back at 1.
    void changed(const std::function<void()>& change);
    void setPage(int page);
    void setPageSize(int size);
    // The list's frame: its pager, body, search, figure cards and empty view.
    DeskCpListFrame* frame() const { return m_frame; }
    DeskCpMultiChip* statusChip() const { return m_statusChip; }
    DeskCpMultiChip* clientChip() const { return m_clientChip; }

protected:
    // The status filter offers `statuses` as (wire text, name); the client filter the client organizations.
    DeskCpRequestList(Container& container, const StatusOptions& statuses, QWidget* parent);
    // Puts up the frame of `parts` with the status and client filters before its own, and starts watching.
    void start(DeskCpListFrame::Parts parts);
    bool event(QEvent* event) override;
    virtual void rebuild() = 0;
    void go(const QString& location);
    // The service's query for the page shown, with the status and client filters.
    template <class Query>
    Query requestQuery() const {
        auto q = m_frame->pagedQuery<Query>();
        q.clients = m_clients;
        q.statuses = m_statuses;
        return q;
    }
    // Whether the search, the status or the client filter narrows the list.
    bool narrowed() const;

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    QStringList m_statuses;
    QStringList m_clients;
    DeskCpMultiChip* m_statusChip;
    DeskCpMultiChip* m_clientChip;
    DeskCpListFrame* m_frame = nullptr;
};

}  // namespace tallowen
