#pragma once
// A quote or an invoice laid out as the client's paper copy, in a dialog with one Close button. The
// dialog shows what it is given; it computes only each line's amount and an invoice's balance.
//
//   runFor(this, showPaperPreview(this, PaperDoc{.isInvoice = true, .number = invoice.number, ...}), [] {});
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_documents.h"

namespace tallowen {

class AppLocalizations;

struct PaperDoc {
    bool isInvoice = false;
    std::optional<QString> number;  // none while not saved
    QString statusLabel;
    QString issuer;                 // the team's name; may be empty
    QString clientName;
    QString currency;
    QStringList clientDetails;
    QList<DocumentLine> lines;
    DocumentTotals totals;
    double taxRate = 0;
    std::optional<QDateTime> issuedAt;
    std::optional<QDateTime> dueAt;
    std::optional<QString> projectName;
    QString notes;                  // plain text
    std::optional<double> paid;     // invoices only
};

// One line of the paper's totals.
struct PaperTotalsLine {
    QString label;
    QString value;
    bool bold = false;
    friend bool operator==(const PaperTotalsLine&, const PaperTotalsLine&) = default;
};

// The totals as the paper prints them: the discount only above 0, the tax only for a rate above 0, and on an
// invoice with something paid the paid amount and the balance (never below 0).
QList<PaperTotalsLine> paperTotalsLines(const AppLocalizations& l10n, const PaperDoc& doc, const QLocale& locale);

// The sheet itself (white paper in every theme), for the dialog and the tests.
class DeskCpPaperSheet : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpPaperSheet(const PaperDoc& doc, QWidget* parent = nullptr);
    // Every text on the paper, in reading order.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Opens the preview over `context`'s window; completes when it closes (Close or Escape).
QCoro::Task<> showPaperPreview(QWidget* context, PaperDoc doc);

}  // namespace tallowen
