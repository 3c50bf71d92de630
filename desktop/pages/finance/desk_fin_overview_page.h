#pragma once
// The finance overview ("/finance/overview"): every project's manual budget against its actual cost, the
// totals in the team's base currency, a searchable, paged table of the projects, the projects that need
// attention and the budget status ring. A project opens on its Finance tab; the header exports the whole
// portfolio as a spreadsheet.
#include <QHash>
#include <QList>
#include <QString>

#include "desktop/pages/finance/desk_fin_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/finance/data/finance_records.h"

class QVBoxLayout;

namespace tallowen {

class DeskDonutView;
class DeskFinExportButton;
class DeskKpiCard;
class DeskPager;
class DeskSearchField;
class TlLabel;
template <class Row>
class TlDataTable;

class DeskFinOverviewPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinOverviewPage(Container& container, QWidget* parent = nullptr);

    QString query() const { return m_query; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    void setQuery(const QString& query);
    void setPage(int page);
    void setPageSize(int size);
    void exportPortfolio();

    DeskFinExportButton* exportButton() const { return m_export; }
    QList<DeskKpiCard*> figures() const { return m_figures; }
    TlLabel* ratesLine() const { return m_rates; }
    TlDataTable<FinancePortfolioRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* search() const { return m_search; }
    // The projects of the attention card, in order.
    QStringList attentionIds() const { return m_attentionIds; }
    // The three bucket lines' counts: on track, watch, over.
    QList<int> bucketCounts() const { return m_bucketCounts; }
    TlLabel* breakdownLine() const { return m_breakdown; }
    bool showsEmpty() const { return m_empty && m_empty->isVisibleTo(this); }
    // The table card and the side column (attention and budget status), beside or under the table.
    QWidget* tableAndSide() const { return m_sides; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    // The cards of the content.
    QWidget* buildTableCard();
    QWidget* buildAttentionCard();
    QWidget* buildStatusCard();
    void showRows(const QList<FinancePortfolioRow>& rows, const std::optional<QString>& base,
                  const FinanceRates* rates, bool ratesFailed);
    void showAttention(const QList<FinancePortfolioRow>& rows);

    QString m_query;
    int m_page = 1;
    int m_pageSize = 10;
    DeskFinExportButton* m_export;
    QWidget* m_empty = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_sides = nullptr;
    QList<DeskKpiCard*> m_figures;
    TlLabel* m_rates = nullptr;
    DeskSearchField* m_search = nullptr;
    TlDataTable<FinancePortfolioRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
    QWidget* m_attentionList = nullptr;
    QVBoxLayout* m_attentionRows = nullptr;
    TlLabel* m_attentionEmpty = nullptr;
    QStringList m_attentionIds;
    QList<int> m_attentionUsed;
    DeskDonutView* m_ring = nullptr;
    TlLabel* m_ringTotal = nullptr;
    QList<TlLabel*> m_bucketLabels;
    QList<int> m_bucketCounts;
    TlLabel* m_breakdown = nullptr;
};

}  // namespace tallowen
