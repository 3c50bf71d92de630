#pragma once
// The frame the portal's list pages stand on: the page header, a row of figure cards, the filters (the page's
// chips, then the search at the end), and the table's card with its pager under the loading and error views.
// It keeps the list's paging (page, page size, search and sort): a change of the filters, the search, the sort
// or the page size goes back to page 1, and every change asks the page to load again. The page keeps only its
// columns, its filters and its actions.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "core/state/async_value.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_table_logic.h"

namespace tallowen {

class DeskCpBody;
class DeskCpMultiChip;
class DeskFinHeader;
class DeskKpiCard;
class DeskPager;
class DeskSearchField;
class TlDataTableBase;
class TlEmptyState;

// Where a list stands: the page (from 1), rows a page, the search text and the sort (none: the service's).
struct DeskCpListPaging {
    int page = 1;
    int size = 10;
    QString search;
    std::optional<TlSort> sort;
};

class DeskCpListFrame : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        DeskFinHeader* header = nullptr;  // none on a list embedded in another page
        QList<DeskKpiCard*> counters;
        QList<QWidget*> filters;  // before the search, in this order
        QString searchHint;
        int searchWidth = 360;
        // The table (the page sets its row key, columns and what opening a row does); the frame makes it
        // sortable and keeps its sort.
        TlDataTableBase* table = nullptr;
        QString emptyTitle;
        TlIcon emptyIcon;
        bool inset = true;  // 24 from the sides, as a page; else flush, as a list inside a tab
    };
    // `load` runs at every change of the paging (the page reads `paging()` and loads).
    DeskCpListFrame(Parts parts, DeskCpListPaging paging, std::function<void()> load, QWidget* parent = nullptr);

    const DeskCpListPaging& paging() const { return m_paging; }
    // The service's query for the page shown: its page, size, search and sort; the page adds its filters.
    template <class Query>
    Query pagedQuery() const {
        Query q;
        q.descending = m_paging.sort && !m_paging.sort->ascending;
        q.limit = m_paging.size;
        q.page = m_paging.page;
        q.search = m_paging.search;
        if (m_paging.sort) q.sort = m_paging.sort->key;
        return q;
    }
    // Keeps the chip's choice in `values` (owned by the page) and applies each change back at page 1.
    void bindFilter(DeskCpMultiChip* chip, QStringList* values);
    // A change of the page's own filters (`change` sets them), applied with the list back at page 1.
    void refilter(const std::function<void()>& change = {});
    void setSearch(const QString& text);
    void setSort(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);

    // The loaded page of `query` (the page hands its rows to its table), or nothing with the loading view or
    // the error view, which names the query, shown: the rows of another query (an earlier page, search or
    // filter) never stay under the new one (tl_answer.h).
    template <class Query, class T>
    const T* show(const Query& query, const AsyncValue<T>& value, std::function<void()> retry) {
        TlAnswer<Query, T>& answer = m_answer.of<Query, T>();
        const T* page = answer.take(query, value);
        if (page) showContent();
        else if (answer.hasFailed()) showError(answer.error(), std::move(retry), asked(query));
        else showLoading();
        return page;
    }
    // After the rows: the pager's range and the empty view's title.
    void showTotal(qint64 total, const QString& emptyTitle);

    DeskPager* pager() const { return m_pager; }
    DeskCpBody* body() const { return m_body; }
    DeskSearchField* searchField() const { return m_search; }
    TlEmptyState* emptyView() const { return m_empty; }
    const QList<DeskKpiCard*>& counters() const { return m_counters; }
    // Each figure card's value, in order ("—" for a missing one).
    void setFigures(const QStringList& values);

private:
    void showContent();
    void showError(const std::exception_ptr& error, std::function<void()> retry, const QString& asked);
    void showLoading();
    // What a list's query asked for: its search and page.
    template <class Query>
    QString asked(const Query& query) const {
        return askedFor(query.search, query.page);
    }
    QString askedFor(const QString& search, int page) const;

    TlHeldAnswer m_answer;
    DeskCpListPaging m_paging;
    std::function<void()> m_load;
    TlDataTableBase* m_table;
    QList<DeskKpiCard*> m_counters;
    DeskSearchField* m_search;
    DeskPager* m_pager;
    DeskCpBody* m_body;
    TlEmptyState* m_empty;
};

}  // namespace tallowen
