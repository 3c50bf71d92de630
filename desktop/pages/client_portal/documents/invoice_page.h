#pragma once
// One client invoice ("/client-portal/invoices/:id"): its lines, notes, stored totals and what was paid,
// its details and the client's, the payment proof, the linked change request, and every action that
// applies to it (preview, PDF, duplicate, delete, record payment, edit, send, status and payment).
#include <QString>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_invoices_api.h"

namespace tallowen {

class Container;
class DeskCpDocFrame;
class StateWatcher;

class DeskCpInvoicePage : public QWidget {
    Q_OBJECT
public:
    DeskCpInvoicePage(Container& container, QString id, QWidget* parent = nullptr);

    void setStatus(InvoiceStatus status);
    void setPayment(PaymentStatus payment);
    void recordPayment();
    void send();
    void preview();
    void download();
    void duplicate();
    void remove();
    // Opens the stored proof in the system's browser; anything but a web address is refused.
    void openProof();
    const std::optional<InvoiceDetail>& shown() const { return m_shown; }

private:
    void rebuild();
    void build(const InvoiceDetail& detail);
    void runAction(QCoro::Task<> work, const QString& success);

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    DeskCpDocFrame* m_frame;
    std::optional<InvoiceDetail> m_shown;
};

}  // namespace tallowen
