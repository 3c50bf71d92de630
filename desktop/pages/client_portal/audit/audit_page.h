#pragma once
// The client portal's audit log ("/client-portal/audit-log"): who did what to which item, when, and for
// which client. Filters by event type, side, client, period and search go to the service; the table
// shows one server page with a pager; the columns the person hides are kept in the preferences; both
// exports (everything, or what the filters select) are saved as CSV. A caller may open the page with
// "?organization_id=<id>" to show one client's events.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

#include "core/widgets/desk_column_chooser.h"
#include "core/widgets/tl_answer.h"
#include "features/portal/data/portal_audit_api.h"

class QStackedWidget;

namespace tallowen {

class Container;
class DeskCpMultiChip;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class StateWatcher;
class TlLabel;
template <class Row>
class TlDataTable;

enum class DeskCpAuditPeriod { any, thisWeek, lastWeek, thisMonth, lastMonth, thisYear, custom };

// The first and last day (both included) of a fixed period around `today`, counted on the calendar:
// weeks run Sunday to Saturday. None for any and custom.
std::optional<std::pair<QDate, QDate>> deskCpAuditPeriodDays(DeskCpAuditPeriod period, const QDate& today);

class DeskCpAuditPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpAuditPage(Container& container, QWidget* parent = nullptr);

    // The key of the page shown.
    AuditQuery query() const;
    DeskCpAuditPeriod period() const { return m_period; }
    // Every filter change goes back to page 1; a page keeps the filters.
    void setSearch(const QString& text);
    void setTypes(const QStringList& types);
    void setSides(const QStringList& sides);
    void setClients(const QStringList& clients);
    // A fixed period at once; custom opens the range picker (cancelling it changes nothing).
    void choosePeriod(DeskCpAuditPeriod period);
    void setCustomRange(const QDate& from, const QDate& to);
    void setPage(int page);
    void setPageSize(int size);
    void toggleColumn(const QString& key);
    // Everything (no filters) or what the filters select (no paging), through the save panel.
    void exportCsv(bool filtered);
    QString periodLabel() const;
    bool isFiltered() const;

    TlDataTable<AuditEntry>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* searchField() const { return m_search; }
    DeskCpMultiChip* typeChip() const { return m_types; }
    DeskCpMultiChip* sideChip() const { return m_sides; }
    DeskCpMultiChip* clientChip() const { return m_clients; }
    DeskMenuChip* periodChip() const { return m_periodChip; }
    DeskMenuChip* exportChip() const { return m_exportChip; }
    DeskColumnChooser* columnChip() const { return m_columnChip; }
    const DeskColumnSet& columns() const { return m_columns; }
    // Which of loading, error and table the body shows: "loading", "error" or "content".
    QString form() const;

private:
    void rebuild();
    void changed();
    void readRoute();
    void updateChips();
    // The first hundred client organizations as (id, name); none while they load.
    QList<std::pair<QString, QString>> organizationChoices();
    void updateColumns();
    QString periodName(DeskCpAuditPeriod period) const;

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    int m_page = 1;
    int m_size = 20;
    QString m_searchText;
    QStringList m_typeKeys;
    QStringList m_sideKeys;
    QStringList m_clientIds;
    DeskCpAuditPeriod m_period = DeskCpAuditPeriod::any;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    bool m_routeRead = false;
    DeskColumnSet m_columns;
    QString m_shownColumns;
    TlAnswer<AuditQuery, AuditPage> m_answer;

    DeskCpMultiChip* m_types;
    DeskCpMultiChip* m_sides;
    DeskCpMultiChip* m_clients;
    DeskMenuChip* m_periodChip;
    DeskMenuChip* m_exportChip;
    DeskColumnChooser* m_columnChip;
    DeskSearchField* m_search;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    TlDataTable<AuditEntry>* m_table;
    DeskPager* m_pager;
    TlLabel* m_footnote;
};

}  // namespace tallowen
