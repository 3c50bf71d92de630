#pragma once
// The team finance report pages beside the overview: profitability, budgets, forecasts, invoices,
// billable time and team utilization. Each reads one report of the finance client, keeps its page, page
// size and period while it lives, and updates its content in place.
#include <QList>
#include <QString>

#include "desktop/pages/finance/desk_fin_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/finance/data/finance_levels.h"
#include "features/finance/data/finance_records.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class DeskFinRangeMenu;
class DeskKpiCard;
class DeskPager;
class TlLabel;
template <class Row>
class TlDataTable;

// "/finance/profitability": revenue, tracked cost, profit and margin, the monthly trend, the cost split
// and the projects' cost, utilization and health.
class DeskFinProfitPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinProfitPage(Container& container, QWidget* parent = nullptr);
    QList<DeskKpiCard*> figures() const { return m_figures; }
    TlDataTable<FinanceProfitProject>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    QList<TlLabel*> shareTexts() const { return m_shareTexts; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    DeskPaging m_paging;
    QList<DeskKpiCard*> m_figures;
    QVBoxLayout* m_noteHolder = nullptr;
    QString m_note;
    QVBoxLayout* m_trendHolder = nullptr;
    QList<FinanceTrendMonth> m_trend;
    bool m_trendShown = false;
    QList<TlLabel*> m_shareTexts;
    QList<QWidget*> m_shareBars;
    TlDataTable<FinanceProfitProject>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// "/finance/budgets": each project's budget, spent, remaining, burn rate, cost to complete and alert.
class DeskFinBudgetsPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinBudgetsPage(Container& container, QWidget* parent = nullptr);
    TlDataTable<FinanceBudgetRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    DeskPaging m_paging;
    TlDataTable<FinanceBudgetRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// "/finance/forecasts": next month's projected revenue and profit with their changes, and the chart of
// recent and projected months.
class DeskFinForecastPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinForecastPage(Container& container, QWidget* parent = nullptr);
    // The two projection cards' value and change lines.
    QList<TlLabel*> projectionValues() const { return m_values; }
    QList<TlLabel*> changeLines() const { return m_changes; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    QList<TlLabel*> m_values;
    QList<TlLabel*> m_changes;
    QVBoxLayout* m_chartHolder = nullptr;
    QList<FinanceForecastMonth> m_months;
    bool m_chartShown = false;
};

// The text of a forecast change: "+" before a positive change, the whole number or the shortest decimal.
QString deskFinChangeText(double change, const QString& localeTag);

// "/finance/invoices": the client-portal invoices of the team with three totals, paged by the service.
class DeskFinInvoicesPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskFinInvoicesPage(Container& container, QWidget* parent = nullptr);
    QList<DeskKpiCard*> figures() const { return m_figures; }
    TlDataTable<FinanceInvoiceRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskPaging paging() const { return m_paging; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    DeskPaging m_paging;
    QList<DeskKpiCard*> m_figures;
    TlDataTable<FinanceInvoiceRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// A finance table page of a period: the period's menu in the header, the figures over the table, paged.
class DeskFinPeriodPage : public DeskPageFrame {
    Q_OBJECT
public:
    void setRange(FinanceRange range);
    QList<DeskKpiCard*> figures() const { return m_figures; }
    DeskPager* pager() const { return m_pager; }
    DeskFinRangeMenu* rangeMenu() const { return m_range; }
    DeskPaging paging() const { return m_paging; }

protected:
    // The page calls start() at the end of its own constructor.
    DeskFinPeriodPage(Container& container, FinanceRange range, DeskPageText title, DeskPageText subtitle,
                      QWidget* parent);

    FinanceRange m_rangeValue;
    DeskPaging m_paging;
    DeskFinRangeMenu* m_range;
    QList<DeskKpiCard*> m_figures;
    DeskPager* m_pager = nullptr;
};

// "/finance/billable-time": the team's time logs of a period with their billable flag, rate and value.
class DeskFinBillablePage : public DeskFinPeriodPage {
    Q_OBJECT
public:
    explicit DeskFinBillablePage(Container& container, QWidget* parent = nullptr);
    TlDataTable<FinanceBillableEntry>* table() const { return m_table; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    TlDataTable<FinanceBillableEntry>* m_table = nullptr;
};

// "/finance/utilization": each member's hours against capacity in a period, paged on this side.
class DeskFinUtilPage : public DeskFinPeriodPage {
    Q_OBJECT
public:
    explicit DeskFinUtilPage(Container& container, QWidget* parent = nullptr);
    TlDataTable<FinanceMemberUtilization>* table() const { return m_table; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    TlDataTable<FinanceMemberUtilization>* m_table = nullptr;
};

}  // namespace tallowen
