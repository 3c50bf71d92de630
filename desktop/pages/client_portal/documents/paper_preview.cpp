/*
 * Draws a quote or an invoice as a sheet of paper and shows it in a scrolling dialog.
 * showPaperPreview makes the sheet from a PaperDoc, and the sheet's constructor lays everything
 * out once, from the heading down to the notes. The totals are listed separately by
 * paperTotalsLines, which takes the given sums and works out only the balance. The sheet does not
 * keep the document, so changed data needs a new sheet. Its colours come from the paper palette.
 */
#include "desktop/pages/client_portal/documents/paper_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/theme/tl_paper_colors.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The true minus sign, not a hyphen. It is put before a positive amount once that is formatted.
constexpr QChar kMinus(0x2212);

// The object name matters: texts() finds the sheet's labels by it, so a label made any other way
// would be missing there.
TlLabel* paperText(const QString& text, qreal size, int weight, const QColor& color, qreal spacing = 0) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(TlTextStyle{size, weight, 1.3, spacing});
    label->setColorOverride(color);
    label->setObjectName(QStringLiteral("paperText"));
    return label;
}

// Shows up to ten decimals and no trailing zeros: in English 2 gives "2", 1.5 gives "1.5" and 1200
// gives "1,200". The tax rate uses it too.
QString quantityText(double quantity, const QLocale& locale) {
    return patternNumber(quantity, QStringLiteral("#,##0.##########"), locale);
}

// A rule across the sheet.
class Rule : public QWidget {
public:
    // Fixes only the height, so the layout is free to stretch the rule across its column.
    Rule(const QColor& color, int height) : m_color(color) { setFixedHeight(height); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// The shaded caption row and the line rows share the 5 : 1 : 2 : 2 columns.
QWidget* tableRow(const QStringList& cells, qreal size, int weight, const QColor& color, const QColor& band) {
    auto* row = new QWidget;
    // An invalid colour means no band, which is what the line rows pass.
    if (band.isValid()) {
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, band);
        row->setPalette(palette);
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(8);
    // Stretch factors, not pixels. The sheet leaves 640 between its margins, and a row's own
    // margins and gaps take 44 of that, so the columns come to about 298, 60, 119 and 119 where
    // the labels' minimum widths allow it.
    const int shares[] = {5, 1, 2, 2};
    // The bound of 4 keeps the index inside shares if more cells are passed.
    for (int i = 0; i < cells.size() && i < 4; ++i) {
        TlLabel* label = paperText(cells.at(i), size, weight, color);
        // Only the description wraps, so a long one makes the row taller while the figures stay
        // aligned on the right.
        if (i == 0) label->setWrapping(true);
        else label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(label, shares[i]);
    }
    return row;
}

}  // namespace

// For a subtotal of 100, discount 10, tax rate 20, tax 18, total 108 and 50 paid, the lines are
// 100, −10, 18, 108, −50 and 58, with the total and the balance in bold.
QList<PaperTotalsLine> paperTotalsLines(const AppLocalizations& l10n, const PaperDoc& doc, const QLocale& locale) {
    QList<PaperTotalsLine> lines{{l10n.deskCptSubtotal(), formatMoney(doc.totals.subtotal, doc.currency)}};
    if (doc.totals.discountAmount > 0)
        lines.append({l10n.deskCptDiscount(), kMinus + formatMoney(doc.totals.discountAmount, doc.currency)});
    // Decided by the rate, not the amount, so a tax that comes to 0 at a rate above 0 still has
    // its line.
    if (doc.taxRate > 0)
        lines.append({l10n.deskCptTaxLine(quantityText(doc.taxRate, locale)), formatMoney(doc.totals.taxAmount, doc.currency)});
    lines.append({l10n.deskCptTotal(), formatMoney(doc.totals.total, doc.currency), true});
    // Quotes, and invoices with nothing paid, end at the total.
    if (doc.isInvoice && doc.paid && *doc.paid > 0) {
        lines.append({l10n.deskCpiColPaid(), kMinus + formatMoney(*doc.paid, doc.currency)});
        // An overpayment shows a balance of 0: a total of 108 with 120 paid does not give −12. The
        // rounding clears what binary subtraction leaves, as in 0.3 − 0.1.
        lines.append({l10n.deskCpvBalance(), formatMoney(roundCents(qMax(0.0, doc.totals.total - *doc.paid)), doc.currency), true});
    }
    return lines;
}

DeskCpPaperSheet::DeskCpPaperSheet(const PaperDoc& doc, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const TlPaperColors& paper = tlPaperColors();
    // showPaperPreview sizes its scroll area and dialog from this same 720, so the numbers must
    // change together.
    setFixedWidth(720);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 36, 40, 40);
    column->setSpacing(0);

    // The top band.
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(paperText(doc.issuer.isEmpty() ? l10n.deskCpvYourCompany() : doc.issuer, 20, 700, paper.accent), 1,
                   Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    for (TlLabel* label : {paperText(doc.isInvoice ? l10n.deskCpvInvoice() : l10n.deskCpvQuote(), 24, 700, paper.text, 2),
                           paperText(doc.number ? u'#' + *doc.number : l10n.deskCpvNotSaved(), 12, 400, paper.caption),
                           paperText(doc.statusLabel, 12, 700, paper.accent)}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heading->addWidget(label);
    }
    top->addLayout(heading);
    column->addLayout(top);
    column->addSpacing(16);
    column->addWidget(new Rule(paper.accent, 3));
    column->addSpacing(24);

    // Who it is for and its two dates.
    auto* blocks = new QWidget;
    auto* flow = new QHBoxLayout(blocks);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(32);
    // A width above 0 fixes the block, while 0 lets it share what is left. With 220 for the client
    // and two gaps of 32, the two dates split the remaining 356, 178 each.
    const auto block = [&](const QString& title, const QList<TlLabel*>& labels, int width) {
        auto* box = new QWidget;
        if (width > 0) box->setFixedWidth(width);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        inner->addWidget(paperText(title.toUpper(), 11, 600, paper.caption, 1));
        for (TlLabel* label : labels) inner->addWidget(label);
        flow->addWidget(box, width > 0 ? 0 : 1, Qt::AlignTop);
    };
    // The dash for a missing name means the list always has an entry, which first() below relies
    // on.
    QList<TlLabel*> party{paperText(doc.clientName.isEmpty() ? QStringLiteral("—") : doc.clientName, 14, 700, paper.text)};
    party.first()->setWrapping(true);
    for (const QString& detail : doc.clientDetails) {
        party.append(paperText(detail, 12, 400, paper.secondary));
        party.last()->setWrapping(true);
    }
    block(doc.isInvoice ? l10n.deskCpvBilledTo() : l10n.deskCpvPreparedFor(), party, 220);
    block(l10n.deskCpvIssued(), {paperText(formatTableDay(doc.issuedAt, locale), 13, 400, paper.text)}, 0);
    // One field serves both kinds of document: dueAt is the due date of an invoice and the last
    // valid day of a quote.
    block(doc.isInvoice ? l10n.deskCpvDueDate() : l10n.deskCptColValidUntil(),
          {paperText(formatTableDay(doc.dueAt, locale), 13, 400, paper.text)}, 0);
    column->addWidget(blocks);
    column->addSpacing(24);

    // A missing or blank project leaves out its gap as well as its text.
    if (doc.projectName && !doc.projectName->trimmed().isEmpty()) {
        TlLabel* project = paperText(*doc.projectName, 13, 600, paper.text);
        project->setWrapping(true);
        column->addWidget(project);
        column->addSpacing(16);
    }

    // The lines.
    column->addWidget(tableRow({l10n.deskColDescription(), l10n.deskCptColQty(), l10n.deskCptColRate(), l10n.deskFiColAmount()},
                               12, 700, paper.text, paper.band));
    for (const DocumentLine& line : doc.lines) {
        column->addWidget(tableRow({line.description, quantityText(line.quantity, locale), formatMoney(line.rate, doc.currency),
                                    formatMoney(lineAmount(line), doc.currency)},
                                   13, 400, paper.text, QColor()));
        column->addWidget(new Rule(paper.rule, 1));
    }
    column->addSpacing(20);

    // The totals, at the end side.
    auto* totalsRow = new QHBoxLayout;
    totalsRow->addStretch(1);
    auto* totals = new QWidget;
    totals->setFixedWidth(280);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(6);
    for (const PaperTotalsLine& line : paperTotalsLines(l10n, doc, locale)) {
        // The balance is bold too, so the label is compared as well. Only the total gets a rule
        // above it.
        if (line.label == l10n.deskCptTotal() && line.bold) totalsColumn->addWidget(new Rule(paper.rule, 1));
        auto* row = new QHBoxLayout;
        row->addWidget(paperText(line.label, 13, line.bold ? 800 : 400, line.bold ? paper.text : paper.secondary), 1);
        TlLabel* value = paperText(line.value, 13, line.bold ? 800 : 400, paper.text);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        totalsColumn->addLayout(row);
    }
    totalsRow->addWidget(totals);
    column->addLayout(totalsRow);

    if (!doc.notes.trimmed().isEmpty()) {
        column->addSpacing(24);
        column->addWidget(paperText(l10n.deskCptNotes().toUpper(), 11, 600, paper.caption, 1));
        column->addSpacing(6);
        TlLabel* notes = paperText(doc.notes.trimmed(), 13, 400, paper.secondary);
        // Replaces the style paperText has set, to give running text more room between its lines.
        notes->setFixedStyle(tlTextRoles().body.withHeight(1.5));
        notes->setColorOverride(paper.secondary);
        notes->setWrapping(true);
        column->addWidget(notes);
    }
    // Takes up any spare height at the bottom, so the parts above are not spread apart.
    column->addStretch(1);
}

// The search is recursive, so it also reaches the labels inside the table rows and blocks. The
// order is that of the widget tree.
QStringList DeskCpPaperSheet::texts() const {
    QStringList out;
    for (const TlLabel* label : findChildren<TlLabel*>(QStringLiteral("paperText"))) out.append(label->text());
    return out;
}

void DeskCpPaperSheet::paintEvent(QPaintEvent*) {
    const TlPaperColors& paper = tlPaperColors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(paper.border, 1));
    p.setBrush(paper.page);
    // A pen 1 wide is centred on its path. Moving the path in by half a pixel puts the left stroke
    // on 0 to 1 instead of half outside the widget, where it would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The document is taken by value so that it lives in the coroutine's frame while the dialog is
// open.
QCoro::Task<> showPaperPreview(QWidget* context, PaperDoc doc) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* sheet = new DeskCpPaperSheet(doc);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the sheet, which was made without a parent.
    scroll->setWidget(sheet);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Leaves room for the vertical bar beside the sheet. Without it the bar would cover the right
    // edge, and with the horizontal bar off nothing would show that there is more.
    scroll->setFixedWidth(720 + scroll->verticalScrollBar()->sizeHint().width());
    // A sheet 400 high asks for 400, one 1100 high for 560 and scrolls.
    scroll->setMinimumHeight(qMin(sheet->sizeHint().height(), 560));
    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    auto* dialog = new TlDialog(doc.isInvoice ? l10n.deskCpvInvoiceTitle() : l10n.deskCpvQuoteTitle(),
                                {.content = scroll, .actions = {close}, .width = 720 + 48 + scroll->verticalScrollBar()->sizeHint().width()});
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    // With the route as context object the connection ends when the route does, so the lambda
    // cannot run on a deleted one.
    QObject::connect(close, &TlButton::clicked, route, [route] { route->close(); });
    close->setFocus(Qt::OtherFocusReason);
    // The task finishes only when the dialog has closed, so a caller's follow-up waits until then.
    co_await tlAwaitRoute(route);
}

}  // namespace tallowen

#include "moc_paper_preview.cpp"
