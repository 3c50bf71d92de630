#pragma once
// Recording what a client paid on an invoice: the dialog (paid in full or in part, the amount, an optional
// proof file) and the inline paid field of the invoices list.
//
//   runFor(this, showRecordPaymentDialog(this, container, {.id = row.id, .number = row.number, ...}), [](bool) {});
#include <QCoroTask>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_invoices_api.h"

class QLineEdit;

namespace tallowen {

class Container;
class TlButton;
class TlLabel;
class TlSegmented;
class TlTextField;
struct PickedFile;

// The largest proof file taken, in bytes (10 MiB; exactly this much is taken).
inline constexpr qint64 kProofLimit = 10 * 1024 * 1024;

// The type a proof is sent with, by the text after the file name's last "." (letter case ignored): pdf,
// png, jpg or jpeg, webp, gif; else what the picker reports, else "application/octet-stream".
QString proofTypeOf(const QString& fileName, const std::optional<QString>& pickerType);

struct RecordPaymentArgs {
    QString id;
    QString number;
    QString currency;
    double total = 0;
    double paid = 0;
    PaymentStatus status = PaymentStatus::paid;  // unpaid starts the dialog on paid
};

// The dialog behind a form, for tests; showRecordPaymentDialog opens it.
class DeskCpPaymentForm : public QWidget {
    Q_OBJECT
public:
    DeskCpPaymentForm(Container& container, const RecordPaymentArgs& args, QWidget* parent = nullptr);

    PaymentStatus status() const { return m_status; }
    void setStatus(PaymentStatus status);
    TlTextField* paidField() const { return m_paid; }
    // Takes the first of the picked files as the proof, when it is small enough; it is read only then, on a
    // worker thread (Record payment waits for it), and a file that cannot be read is an error notice.
    void takeProof(const PickedFile& file);
    bool isReadingProof() const { return m_readingProof; }
    void pick();
    const std::optional<PaymentProof>& proof() const { return m_proof; }
    void save();
    bool isSaving() const { return m_saving; }
    // Cancel and Record payment, for the dialog's action row.
    QList<QWidget*> actions() const;

signals:
    void recorded();

private:
    void refresh();

    Container& m_container;
    RecordPaymentArgs m_args;
    PaymentStatus m_status;
    TlTextField* m_paid;
    TlSegmented* m_segments;
    TlLabel* m_proofName;
    TlButton* m_save;
    TlButton* m_cancel;
    std::optional<PaymentProof> m_proof;
    bool m_saving = false;
    bool m_readingProof = false;
    int m_proofReads = 0;
};

// The proof's data URL, name and type from the file's content (read whole: the caller has checked its
// length); none when it is larger than a proof may be. Throws when the file cannot be read. Runs on any thread.
std::optional<PaymentProof> readPaymentProof(const PickedFile& file);

// Opens the dialog; true once a payment was recorded, false when it closed otherwise.
QCoro::Task<bool> showRecordPaymentDialog(QWidget* context, Container& container, RecordPaymentArgs args);

// The paid amount of a partly paid invoice as a small field: Return or leaving it commits. A text that does
// not read puts the last saved amount back; the amount is bounded to 0..total and written with two
// decimals; only a changed amount is handed on.
class DeskCpPaidInput : public QWidget {
    Q_OBJECT
public:
    DeskCpPaidInput(const PortalInvoice& row, std::function<void(double)> commit, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return m_edit; }
    void commit();

protected:
    // The editor takes the window's palette once it is in the window and again at every change of theme: the
    // colours it was made with are those of no theme yet (the light text on a dark row was 3.2:1).
    bool event(QEvent* event) override;

private:
    PortalInvoice m_row;
    std::function<void(double)> m_commit;
    double m_saved;
    QLineEdit* m_edit;
};

}  // namespace tallowen
