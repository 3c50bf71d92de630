#pragma once
// The parts the quote and invoice screens share: reading typed amounts, the usable lines, the editable
// table of lines, the notes field, the totals box, and the names and tones of the document states.
//
//   auto* lines = new DeskCpLineItems(currency, initialLines);
//   connect(lines, &DeskCpLineItems::changed, this, [this](const QList<DocumentLine>& l) { m_lines = l; refresh(); });
//   lines->reset(request.title);           // one line with the title, quantity 1, no rate
//   auto* box = new DeskCpTotalsBox(computeTotals(usableLines(m_lines), type, discount, tax), currency, tax);
#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/utils/field_numbers.h"
#include "core/utils/tl_tone.h"
#include "features/portal/data/portal_documents.h"
#include "features/portal/data/portal_invoices_api.h"
#include "features/portal/data/portal_quotes_api.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class DocEditor;
class TlButton;
class TlIconButton;
class TlLabel;
class TlTextField;

// A typed amount in the interface language's marks (surrounding blanks ignored, "2,5" and "2.5" both
// read in English); 0 for an empty or refused text.
double parseNumber(const QString& text, const QLocale& locale);
// Whether a typed amount reads: an empty text does (as 0), "1.2.3" and "7.5%" do not.
bool readsAsNumber(const QString& text, const QLocale& locale);
// The decimals of a document's amounts in fields: cents, whatever the currency, as the totals are counted.
inline constexpr int kDocAmountDecimals = 2;
// A stored discount value or tax rate as its field shows it: "0" for 0, else at least one decimal ("10.0",
// "7.5"), in the interface language's marks.
QString docStoredNumberText(double value, int decimals, const QLocale& locale);
// The lines worth saving: a description that is not blank and an amount above 0, in order, unchanged.
QList<DocumentLine> usableLines(const QList<DocumentLine>& lines);

// One figure of a documents list (total invoiced, paid, quoted, ...) over rows that may be in several
// currencies. `rows` holds each row's currency and its part of the figure; `serviceTotal` is the service's
// own figure when it sends one, over every matching row, which the page holds all of when `complete`.
// A figure carries a currency's symbol only when the rows it covers are in that currency (for the rows of
// a longer list the page does not hold, as far as its own rows tell); over several currencies it is the
// sum of each ("€1,725.00 · $480.00", a no-break space before each "·"), or `several` with more than three currencies or when the service's
// figure also covers rows the page does not hold. No row gives "usd".
struct DocumentFigureRow {
    QString currency;
    double amount = 0;
};
QString documentFigureText(const QList<DocumentFigureRow>& rows, std::optional<double> serviceTotal, bool complete,
                           const QString& several);

// A table's project cell: the project, else the service, else "—", over the change request's number.
QWidget* deskCpProjectCell(QWidget* reuse, const std::optional<QString>& project, const std::optional<QString>& service,
                           const std::optional<QString>& requestNumber);

// The names and pill tones of the document states.
QString quoteStatusName(const AppLocalizations& l10n, QuoteStatus status);
TlTone quoteStatusTone(QuoteStatus status);
QString invoiceStatusName(const AppLocalizations& l10n, InvoiceStatus status);
TlTone invoiceStatusTone(InvoiceStatus status);
QString paymentName(const AppLocalizations& l10n, PaymentStatus status);
TlTone paymentTone(PaymentStatus status);

// The state changes and removals of the list and document pages; each call keeps what it needs in its own
// frame, so the page may go while it runs.
QCoro::Task<> deskCpQuoteStatusCall(std::shared_ptr<PortalQuotesApi> api, QString id, QuoteStatus status);
QCoro::Task<> deskCpQuoteRemoveCall(std::shared_ptr<PortalQuotesApi> api, QString id);
QCoro::Task<> deskCpInvoiceStatusCall(std::shared_ptr<PortalInvoicesApi> api, QString id, InvoiceStatus status);
QCoro::Task<> deskCpInvoiceRemoveCall(std::shared_ptr<PortalInvoicesApi> api, QString id);

// The editable lines of a quote or an invoice: description, quantity, rate, the row's amount and its
// remove button, one row per line, and "Add item". Every change reports the whole list of lines (blank
// and zero lines too), once also right after it is made.
class DeskCpLineItems : public QWidget {
    Q_OBJECT
public:
    struct Row {
        TlTextField* description;
        TlTextField* quantity;
        TlTextField* rate;
        TlLabel* prefix;
        TlLabel* amount;
        TlIconButton* remove;
        QWidget* box;
        // The quantity and rate as last read, so an edit reads only its own row: the stored ones while
        // the fields show them.
        double quantityValue = 1;
        double rateValue = 0;
        // What a loaded line came with; its amount stays while neither field changes.
        double storedQuantity = 1;
        double storedRate = 0;
        std::optional<double> storedAmount;
    };

    // `initial` empty gives one blank row (quantity 1, no rate). A currency without a table entry shows its
    // code upper-cased as the symbol.
    explicit DeskCpLineItems(const QString& currency, const QList<DocumentLine>& initial = {},
                             QWidget* parent = nullptr);

    void setCurrency(const QString& currency);
    // Every row replaced by one with `description`, quantity 1 and an empty rate; reports.
    void reset(const QString& description);
    void addRow();
    void removeRow(int index);
    QList<DocumentLine> lines() const;
    const QList<Row>& rows() const { return m_rows; }
    TlButton* addButton() const { return m_add; }

signals:
    void changed(const QList<DocumentLine>& lines);

private:
    void appendRow(const QString& description, double quantity, double rate,
                   std::optional<double> storedAmount = std::nullopt);
    void refreshRow(Row& row);
    void refreshRemoveButtons();
    void emitLines();
    QLocale locale() const;

    QString m_currency;
    QVBoxLayout* m_list;
    QList<Row> m_rows;
    TlButton* m_add;
};

// The notes of a document as rich text: the description editor without mentions, in a bordered box that
// grows with the text. Reports the portal's HTML after every edit ("" once it holds no text).
class DeskCpNotesEditor : public QWidget {
    Q_OBJECT
public:
    // `focusOnShow` off: shown first, the editor leaves the focus where it is (one field among a page's).
    explicit DeskCpNotesEditor(const QString& html, bool focusOnShow = true, QWidget* parent = nullptr);
    DocEditor* editor() const { return m_editor; }
    const QString& html() const { return m_html; }

signals:
    void changed(const QString& html);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DocEditor* m_editor;
    QString m_html;
};

// One line of the totals box.
struct DeskCpTotalsLine {
    enum class Kind { subtotal, discount, tax, total };
    Kind kind;
    QString label;
    QString value;
    friend bool operator==(const DeskCpTotalsLine&, const DeskCpTotalsLine&) = default;
};

// What the totals box shows: the subtotal, the discount only when above 0, the tax only when above 0
// (its rate whole or as its shortest decimal), and the total.
QList<DeskCpTotalsLine> totalsBoxLines(const AppLocalizations& l10n, const DocumentTotals& totals,
                                       const QString& currency, double taxRate, const QLocale& locale);

// A document's totals on the primary soft fill, the total extra-bold under a rule.
class DeskCpTotalsBox : public QWidget {
    Q_OBJECT
public:
    DeskCpTotalsBox(const DocumentTotals& totals, const QString& currency, double taxRate, QWidget* parent = nullptr);
    void setTotals(const DocumentTotals& totals, const QString& currency, double taxRate);
    const QList<DeskCpTotalsLine>& shownLines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    QList<DeskCpTotalsLine> m_lines;
    QList<std::pair<TlLabel*, TlLabel*>> m_labels;
};

}  // namespace tallowen
