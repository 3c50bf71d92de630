#pragma once
// The team's client invoices ("/client-portal/invoices", and one client's on its workspace's billing tab):
// three money figures, the payment and status filters, a search, the sortable table page by page with the
// status and payment changed in place, and each row's menu (view, download, duplicate, delete).
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_invoices_api.h"

namespace tallowen {

class AppLocalizations;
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

// Saves the invoice's PDF through the save panel as "<number>-<yyyy-MM-dd>.pdf"; reports itself.
QCoro::Task<> downloadInvoicePdf(QWidget* context, Container& container, QString id, QString number);

// The three figures (invoiced, paid, outstanding) as the cards show them: the service's totals, else sums
// over the page's rows, each with a currency only where its rows share it (`documentFigureText`, with
// `several` for what no sum can say); all "—" without a page.
QStringList invoiceFigureTexts(const InvoicePage* page, const QString& several);

class DeskCpInvoicesPage : public QWidget {
    Q_OBJECT
public:
    DeskCpInvoicesPage(Container& container, std::optional<QString> clientId = std::nullopt, bool embedded = false,
                       QWidget* parent = nullptr);

    InvoiceQuery query() const;
    void setSearch(const QString& text);
    void setStatusFilter(std::optional<InvoiceStatus> status);
    void setPaymentFilter(std::optional<PaymentStatus> payment);
    void setSort(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);
    void setStatus(const PortalInvoice& row, InvoiceStatus status);
    void setPayment(const PortalInvoice& row, PaymentStatus payment);
    void recordPaid(const PortalInvoice& row, double paid);
    void duplicate(const PortalInvoice& row);
    void remove(const PortalInvoice& row);

    TlDataTable<PortalInvoice>* table() const { return m_table; }
    const QList<DeskKpiCard*>& cards() const { return m_cards; }
    DeskMenuChip* statusChip() const { return m_statusChip; }
    DeskMenuChip* paymentChip() const { return m_paymentChip; }
    DeskPager* pager() const;

private:
    void rebuild();
    void updateChips();
    void setColumns();
    void run(QCoro::Task<> work, const QString& success);

    Container& m_container;
    std::optional<QString> m_clientId;
    bool m_embedded;
    StateWatcher* m_watcher = nullptr;
    std::optional<InvoiceStatus> m_status;
    std::optional<PaymentStatus> m_payment;
    QList<DeskKpiCard*> m_cards;
    DeskMenuChip* m_paymentChip;
    DeskMenuChip* m_statusChip;
    TlDataTable<PortalInvoice>* m_table;
    DeskCpListFrame* m_frame;
};

}  // namespace tallowen
