#pragma once
// The team's quotes ("/client-portal/quotes"): three money figures, the status filter, a search, the
// sortable table page by page with each quote's status changed in place, and each row's menu (view,
// download, duplicate, delete).
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_quotes_api.h"

namespace tallowen {

class Container;
class DeskCpListFrame;
class DeskKpiCard;
class DeskMenuChip;
class DeskPager;
class DeskSearchField;
class StateWatcher;
struct TlSort;
template <class Row>
class TlDataTable;

// Saves the quote's PDF through the save panel as "<number>-<yyyy-MM-dd>.pdf"; reports itself.
QCoro::Task<> downloadQuotePdf(QWidget* context, Container& container, QString id, QString number);

// The three figures (quoted, accepted, pending) as the cards show them: the service's totals, else sums
// over the page's rows (pending: drafts and sent), each with a currency only where its rows share it
// (`documentFigureText`, with `several` for what no sum can say); all "—" without a page.
QStringList quoteFigureTexts(const QuotePage* page, const QString& several);

class DeskCpQuotesPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpQuotesPage(Container& container, QWidget* parent = nullptr);

    QuoteQuery query() const;
    void setSearch(const QString& text);
    void setStatusFilter(std::optional<QuoteStatus> status);
    void setSort(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);
    void setStatus(const PortalQuote& row, QuoteStatus status);
    void duplicate(const PortalQuote& row);
    void remove(const PortalQuote& row);

    TlDataTable<PortalQuote>* table() const { return m_table; }
    const QList<DeskKpiCard*>& cards() const { return m_cards; }
    DeskMenuChip* statusChip() const { return m_statusChip; }
    DeskPager* pager() const;

private:
    void rebuild();
    void updateChip();
    void setColumns();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    std::optional<QuoteStatus> m_status;
    QList<DeskKpiCard*> m_cards;
    DeskMenuChip* m_statusChip;
    TlDataTable<PortalQuote>* m_table;
    DeskCpListFrame* m_frame;
};

}  // namespace tallowen
