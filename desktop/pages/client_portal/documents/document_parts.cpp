/*
 * Holds the rules and editing widgets for the content of quotes and invoices: reading and writing
 * numbers, list figures, status names and tones, line items, notes and totals. The line editor
 * keeps the stored figures beside the text of its fields, so opening a document does not round
 * what was saved. Edits go through refreshRow, which settles a row's values, and then leave as a
 * complete list in the `changed` signal. The notes editor likewise reports its whole HTML. The
 * totals box works the other way: it is handed finished totals and changes as few widgets as it
 * can.
 */
#include "desktop/pages/client_portal/documents/document_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/tasks/data/description_html.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A width of 0 leaves the label free to stretch. `end` aligns the caption right, to sit over
// right-aligned figures.
TlLabel* docCaption(const QString& text, int width, bool end) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text3);
    if (width > 0) label->setFixedWidth(width);
    if (end) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// Text that does not parse gives 0, the same as a typed zero, so a form that must tell the two
// apart has to ask readsAsNumber as well.
double parseNumber(const QString& text, const QLocale& locale) {
    return parseLocaleNumber(text, locale).value_or(0);
}

// An empty field passes, because parseNumber reads it as 0; what fails is text that is there but
// does not parse.
bool readsAsNumber(const QString& text, const QLocale& locale) {
    return text.trimmed().isEmpty() || parseLocaleNumber(text, locale).has_value();
}

QString docStoredNumberText(double value, int decimals, const QLocale& locale) {
    // NaN and infinity from a stored value are shown as 0 instead of reaching the formatter.
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    return fieldNumberText(value, decimals, locale, 1);
}

// A line needs both a description and an amount above zero. "Design" with an amount of 0 is left
// out, and so is an amount of 50 without a description. Lines that pass keep their order and their
// untrimmed text.
QList<DocumentLine> usableLines(const QList<DocumentLine>& lines) {
    QList<DocumentLine> usable;
    for (const DocumentLine& line : lines)
        if (!line.description.trimmed().isEmpty() && lineAmount(line) > 0) usable.append(line);
    return usable;
}

// With one currency or none, the service's total wins over the sum of the rows, and an empty list
// reads as zero US dollars. With two or three currencies the sums are listed, and the service's
// total is not shown because one number cannot stand for them. `several` replaces the list when
// there are more than three currencies, or when a service total exists but the rows are
// incomplete. Rows of 10 USD, 5 EUR and 2.50 usd give two sums, 12.50 and 5, in that order.
QString documentFigureText(const QList<DocumentFigureRow>& rows, std::optional<double> serviceTotal, bool complete,
                           const QString& several) {
    // The rows' sums by currency, in the order the currencies first come.
    QList<DocumentFigureRow> sums;
    for (const DocumentFigureRow& row : rows) {
        // Codes are compared in lower case, so "USD" and "usd" land in the same sum. Each addition
        // below is rounded to cents so that binary remainders do not build up: 0.1 plus 0.2
        // becomes 0.3.
        const QString code = row.currency.toLower();
        auto found = std::find_if(sums.begin(), sums.end(), [&code](const DocumentFigureRow& s) { return s.currency == code; });
        if (found == sums.end()) sums.append({code, row.amount});
        else found->amount = roundCents(found->amount + row.amount);
    }
    if (sums.size() <= 1) {
        const QString currency = sums.isEmpty() ? QStringLiteral("usd") : sums.first().currency;
        return formatMoney(serviceTotal ? *serviceTotal : sums.isEmpty() ? 0.0 : roundCents(sums.first().amount), currency);
    }
    // Rows the page does not hold are in currencies it cannot tell, so no sum of its own stands for them.
    if ((serviceTotal && !complete) || sums.size() > 3) return several;
    QStringList texts;
    for (const DocumentFigureRow& sum : std::as_const(sums)) texts.append(formatMoney(sum.amount, sum.currency));
    // Lines break after a separator, never before it.
    return texts.join(QStringLiteral("\u00A0· "));
}

QString quoteStatusName(const AppLocalizations& l10n, QuoteStatus status) {
    switch (status) {
    case QuoteStatus::draft: return l10n.deskFiStDraft();
    case QuoteStatus::sent: return l10n.deskFiStSent();
    case QuoteStatus::accepted: return l10n.deskCptStAccepted();
    case QuoteStatus::declined: return l10n.deskCptStDeclined();
    case QuoteStatus::expired: return l10n.deskCptStExpired();
    }
    // Reached when the value matches none of the cases. The switch has no default, which lets a
    // compiler warn when a new status is added to the enum but not here. quoteStatusTone falls
    // back to gray, its tone for a draft, so name and tone agree.
    return l10n.deskFiStDraft();
}

TlTone quoteStatusTone(QuoteStatus status) {
    switch (status) {
    case QuoteStatus::draft: return TlTone::gray;
    case QuoteStatus::sent: return TlTone::blue;
    case QuoteStatus::accepted: return TlTone::green;
    case QuoteStatus::declined: return TlTone::red;
    case QuoteStatus::expired: return TlTone::amber;
    }
    return TlTone::gray;
}

QString invoiceStatusName(const AppLocalizations& l10n, InvoiceStatus status) {
    switch (status) {
    case InvoiceStatus::draft: return l10n.deskFiStDraft();
    case InvoiceStatus::sent: return l10n.deskFiStSent();
    case InvoiceStatus::pending: return l10n.deskFiStPending();
    case InvoiceStatus::overdue: return l10n.deskFiStOverdue();
    case InvoiceStatus::cancelled: return l10n.deskFiStCancelled();
    }
    return l10n.deskFiStDraft();
}

TlTone invoiceStatusTone(InvoiceStatus status) {
    switch (status) {
    case InvoiceStatus::sent: return TlTone::blue;
    case InvoiceStatus::pending: return TlTone::amber;
    case InvoiceStatus::overdue: return TlTone::red;
    // Draft and cancelled share gray, so the name is what tells them apart.
    case InvoiceStatus::draft:
    case InvoiceStatus::cancelled: return TlTone::gray;
    }
    return TlTone::gray;
}

QString paymentName(const AppLocalizations& l10n, PaymentStatus status) {
    switch (status) {
    case PaymentStatus::unpaid: return l10n.deskCpiPayUnpaid();
    case PaymentStatus::partiallyPaid: return l10n.deskCpiPayPartial();
    case PaymentStatus::paid: return l10n.deskCpiPayPaid();
    }
    // An unknown value reads as unpaid rather than paid, and paymentTone falls back to the
    // matching gray.
    return l10n.deskCpiPayUnpaid();
}

TlTone paymentTone(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::paid: return TlTone::green;
    case PaymentStatus::partiallyPaid: return TlTone::amber;
    case PaymentStatus::unpaid: return TlTone::gray;
    }
    return TlTone::gray;
}

// The parameters are taken by value on purpose: a coroutine keeps copies of them while it is
// suspended, whereas references could outlive the caller's variables. The shared pointer also
// keeps the API object alive until the call ends. The result is a plain task without a value, the
// form deskCpRun takes; the three calls below follow the same pattern.
QCoro::Task<> deskCpQuoteStatusCall(std::shared_ptr<PortalQuotesApi> api, QString id, QuoteStatus status) {
    co_await api->setStatus(id, status);
}

QCoro::Task<> deskCpQuoteRemoveCall(std::shared_ptr<PortalQuotesApi> api, QString id) {
    co_await api->remove(id);
}

QCoro::Task<> deskCpInvoiceStatusCall(std::shared_ptr<PortalInvoicesApi> api, QString id, InvoiceStatus status) {
    co_await api->setStatus(id, status);
}

QCoro::Task<> deskCpInvoiceRemoveCall(std::shared_ptr<PortalInvoicesApi> api, QString id) {
    co_await api->remove(id);
}

// Refills `reuse` when it is a cell made here earlier, recognised by its two named labels, and
// otherwise builds a new one. The caller has to use the returned pointer, which may differ from
// `reuse`; a widget that was not recognised is neither changed nor deleted.
QWidget* deskCpProjectCell(QWidget* reuse, const std::optional<QString>& project, const std::optional<QString>& service,
                     const std::optional<QString>& requestNumber) {
    auto* cell = reuse;
    TlLabel* name = nullptr;
    TlLabel* number = nullptr;
    if (cell) {
        name = cell->findChild<TlLabel*>(QStringLiteral("name"));
        number = cell->findChild<TlLabel*>(QStringLiteral("number"));
    }
    if (!name || !number) {
        cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // Together with the stretch at the end, this centres the one or two lines of text in the
        // row's height.
        column->addStretch(1);
        name = new TlLabel;
        name->setObjectName(QStringLiteral("name"));
        name->setStyleRole(&TlTextTheme::body, &TlColors::text2);
        column->addWidget(name);
        number = new TlLabel;
        number->setObjectName(QStringLiteral("number"));
        number->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(number);
        column->addStretch(1);
    }
    // An empty string counts as missing: an empty project with the service "SEO" shows "SEO", and
    // a dash appears when neither has text.
    const QString shown = project && !project->isEmpty() ? *project : service && !service->isEmpty() ? *service : QStringLiteral("—");
    name->setText(shown);
    number->setText(requestNumber.value_or(QString()));
    // A hidden label takes no room in the layout, so a name without a request number is centred
    // alone.
    number->setVisible(requestNumber.has_value() && !requestNumber->isEmpty());
    return cell;
}

// ---- The lines ----

DeskCpLineItems::DeskCpLineItems(const QString& currency, const QList<DocumentLine>& initial, QWidget* parent)
    : QWidget(parent), m_currency(currency) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* captions = new QHBoxLayout;
    captions->setContentsMargins(0, 0, 0, 0);
    captions->setSpacing(8);
    captions->addWidget(docCaption(l10n.deskColDescription(), 0, false), 1);
    // The fixed widths 72, 122 and 110 are those of the fields in appendRow, and the 40 at the end
    // stands over the remove button. They have to be changed together or the captions drift from
    // their columns.
    captions->addWidget(docCaption(l10n.deskCptColQty(), 72, false));
    captions->addWidget(docCaption(l10n.deskCptColRate(), 122, false));
    captions->addWidget(docCaption(l10n.deskFiColAmount(), 110, true));
    captions->addSpacing(40);
    column->addLayout(captions);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    column->addLayout(m_list);
    m_add = new TlButton(l10n.deskCptAddItem(), TlButtonVariant::ghost);
    m_add->setLeadingIcon(TlIcons::add);
    m_add->setCompact(true);
    connect(m_add, &TlButton::clicked, this, [this] { addRow(); });

    // The editor does not start empty: a new document gets one blank row with quantity 1. Stored
    // lines bring their stored amount along.
    if (initial.isEmpty()) appendRow(QString(), 1, 0);
    for (const DocumentLine& line : initial) appendRow(line.description, line.quantity, line.rate, line.storedAmount);
    refreshRemoveButtons();
    // The owner's copy starts equal to the rows once it has connected.
    QTimer::singleShot(0, this, [this] { emitLines(); });
}

// Numbers follow the language of the app, not the regional settings of the system, so the filter,
// the shown text and the parser agree on the decimal mark.
QLocale DeskCpLineItems::locale() const {
    return QLocale(tlCatalogue(this).localeName());
}

// Adds the widgets and the connections of one row, but neither emits `changed` nor updates the
// remove buttons. Callers do both afterwards, which lets the constructor add several rows and
// report once.
void DeskCpLineItems::appendRow(const QString& description, double quantity, double rate,
                                std::optional<double> storedAmount) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale marks = locale();
    Row row{};
    // The stored figures are recorded before any text is written, because refreshRow compares the
    // fields with them.
    row.storedQuantity = quantity;
    row.storedRate = rate;
    row.storedAmount = storedAmount;
    row.box = new QWidget;
    auto* line = new QHBoxLayout(row.box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    row.description = new TlTextField(QString());
    row.description->setHint(l10n.deskCptDescriptionHint());
    row.description->lineEdit()->setAccessibleName(l10n.deskColDescription());
    row.description->setText(description);
    line->addWidget(row.description, 1);
    row.quantity = new TlTextField(QString());
    row.quantity->setFixedWidth(72);
    row.quantity->lineEdit()->setAccessibleName(l10n.deskCptColQty());
    tlNumberFilter(row.quantity->lineEdit(), marks, fieldDecimals(NumberKind::quantity));
    row.quantity->setText(fieldNumberText(quantity, fieldDecimals(NumberKind::quantity), marks));
    line->addWidget(row.quantity);
    auto* rateBox = new QWidget;
    rateBox->setFixedWidth(122);
    auto* rateLine = new QHBoxLayout(rateBox);
    rateLine->setContentsMargins(0, 0, 0, 0);
    rateLine->setSpacing(4);
    row.prefix = new TlLabel(currencySymbol(m_currency));
    row.prefix->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text3);
    rateLine->addWidget(row.prefix);
    row.rate = new TlTextField(QString());
    row.rate->setHint(QStringLiteral("0.00"));
    row.rate->lineEdit()->setAccessibleName(l10n.deskCptColRate());
    tlNumberFilter(row.rate->lineEdit(), marks, fieldDecimals(NumberKind::rate));
    // A rate of 0 is left blank so that the hint shows. The blank field parses as 0 again and
    // still matches the stored rate.
    row.rate->setText(rate == 0 ? QString() : fieldNumberText(rate, fieldDecimals(NumberKind::rate), marks));
    rateLine->addWidget(row.rate, 1);
    line->addWidget(rateBox);
    row.amount = new TlLabel;
    row.amount->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    row.amount->setFixedWidth(110);
    row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(row.amount);
    row.remove = new TlIconButton(TlIcons::deleteIcon, l10n.deskCptRemoveItem(), 36);
    row.remove->setIconSize(18);
    row.remove->setFixedWidth(40);
    line->addWidget(row.remove);
    m_rows.append(row);
    m_list->addWidget(row.box);

    // The handlers remember the row by its box. An index would go stale when an earlier row is
    // removed, and a reference to the Row when the list moves its elements.
    QWidget* box = row.box;
    // The description plays no part in the amount, and lines() reads it straight from the field,
    // so this edit needs no refreshRow.
    connect(row.description, &TlTextField::edited, this, [this] { emitLines(); });
    for (TlTextField* field : {row.quantity, row.rate}) {
        connect(field, &TlTextField::edited, this, [this, box] {
            for (Row& r : m_rows)
                if (r.box == box) refreshRow(r);
            emitLines();
        });
    }
    connect(row.remove, &TlIconButton::clicked, this, [this, box] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).box == box) {
                removeRow(i);
                // The list has just changed, so the loop must not go on.
                return;
            }
    });
    // Works on the entry in the list, because append copied `row`: values settled on the local
    // variable would be lost.
    refreshRow(m_rows.last());
    // Without this chain, focus would follow the order in which the widgets were created. It
    // starts at the remove button of the row before, and it comes after the box has joined the
    // layout because setTabOrder needs both widgets in the same window.
    if (m_rows.size() > 1) setTabOrder(m_rows.at(m_rows.size() - 2).remove, row.description->lineEdit());
    setTabOrder(row.description->lineEdit(), row.quantity->lineEdit());
    setTabOrder(row.quantity->lineEdit(), row.rate->lineEdit());
    setTabOrder(row.rate->lineEdit(), row.remove);
}

// Settles the values a row stands for. If the rate field keeps two decimals and the stored rate is
// 33.3333, the field shows 33.33; that still matches, so rateValue stays 33.3333. Typing 40 makes
// rateValue 40.
void DeskCpLineItems::refreshRow(Row& row) {
    const QLocale marks = locale();
    // A field that still shows the stored figure stands for it, every stored digit kept.
    const double quantity = parseNumber(row.quantity->text(), marks);
    const double rate = parseNumber(row.rate->text(), marks);
    const bool sameQuantity = sameFieldNumber(quantity, row.storedQuantity, fieldDecimals(NumberKind::quantity));
    const bool sameRate = sameFieldNumber(rate, row.storedRate, fieldDecimals(NumberKind::rate));
    row.quantityValue = sameQuantity ? row.storedQuantity : quantity;
    row.rateValue = sameRate ? row.storedRate : rate;
    // This goes one way: typing the old figure back restores the stored quantity or rate, but the
    // amount is worked out from them from then on.
    if (!sameQuantity || !sameRate) row.storedAmount.reset();
    const DocumentLine line{QString(), row.quantityValue, row.rateValue, row.storedAmount};
    row.prefix->setText(currencySymbol(m_currency));
    row.amount->setText(formatMoney(lineAmount(line), m_currency));
}

// The last remaining row cannot be removed, which matches the check at the top of removeRow. Has
// to run after each change in the number of rows.
void DeskCpLineItems::refreshRemoveButtons() {
    const bool removable = m_rows.size() > 1;
    for (const Row& row : std::as_const(m_rows)) {
        row.remove->setEnabled(removable);
        row.remove->setIconColorRole(removable ? &TlColors::redText : &TlColors::text3);
    }
}

// The figures are not converted, and only the symbols and the formatted amounts change. No signal
// follows, because a DocumentLine built here carries no currency.
void DeskCpLineItems::setCurrency(const QString& currency) {
    if (currency == m_currency) return;
    m_currency = currency;
    for (Row& row : m_rows) refreshRow(row);
}

void DeskCpLineItems::addRow() {
    appendRow(QString(), 1, 0);
    refreshRemoveButtons();
    emitLines();
}

void DeskCpLineItems::removeRow(int index) {
    if (m_rows.size() <= 1 || index < 0 || index >= m_rows.size()) return;
    const Row row = m_rows.takeAt(index);
    // Has to be asked before the box is hidden, because hiding a widget takes the focus away from
    // it.
    const bool hadFocus = row.box->isAncestorOf(QApplication::focusWidget());
    // Its remove button may be the one reporting this click: the row goes on the next turn.
    row.box->hide();
    row.box->deleteLater();
    refreshRemoveButtons();
    // Focus moves to the row that took the removed one's place, or to the new last row. Removing
    // index 2 of three rows leaves two, so the smaller of 2 and 1 picks index 1; removing index 0
    // picks index 0.
    if (hadFocus) m_rows.at(qMin(index, int(m_rows.size()) - 1)).description->lineEdit()->setFocus(Qt::OtherFocusReason);
    emitLines();
}

// Unlike removeRow, this deletes the boxes at once. It must not be called while a signal from one
// of the rows is being handled, and that includes `changed` when an edit set it off.
void DeskCpLineItems::reset(const QString& description) {
    for (const Row& row : std::as_const(m_rows)) delete row.box;
    m_rows.clear();
    appendRow(description, 1, 0);
    refreshRemoveButtons();
    emitLines();
}

// Takes the settled values from refreshRow instead of parsing the fields again, so stored digits
// that a field does not show are kept. Blank rows are included; usableLines is there to filter
// them out.
QList<DocumentLine> DeskCpLineItems::lines() const {
    QList<DocumentLine> lines;
    lines.reserve(m_rows.size());
    for (const Row& row : m_rows)
        lines.append(DocumentLine{row.description->text(), row.quantityValue, row.rateValue, row.storedAmount});
    return lines;
}

void DeskCpLineItems::emitLines() {
    emit changed(lines());
}

// ---- The notes ----

DeskCpNotesEditor::DeskCpNotesEditor(const QString& html, bool focusOnShow, QWidget* parent)
    : QWidget(parent), m_html(html) {
    // The margins keep the text clear of the border that paintEvent draws on this widget.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    setMinimumHeight(140);
    // Empty HTML is passed as no value rather than as an empty string. In the other direction, a
    // missing result from fromLines becomes an empty string, so listeners receive plain text in
    // both cases.
    m_editor = new DocEditor({.initialLines = DescriptionHtml::toLines(html.isEmpty() ? std::nullopt : std::optional(html)),
                              .onChanged = [this](const QList<DocLine>& lines) {
                                  m_html = DescriptionHtml::fromLines(lines, true).value_or(QString());
                                  emit changed(m_html);
                              },
                              .focusOnShow = focusOnShow});
    m_editor->textEdit()->setAccessibleName(tlCatalogue(this).deskCptNotes());
    // Focus goes to the inner text edit, and a change there does not repaint this widget, which
    // draws the focus mark. The filter asks for that repaint.
    m_editor->textEdit()->installEventFilter(this);
    column->addWidget(m_editor);
}

bool DeskCpNotesEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor->textEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The event is observed and then passed on, so the text edit still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void DeskCpNotesEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_editor->textEdit()->hasFocus();
    const QPainterPath box = tlRoundedPath(QRectF(rect()), 8);
    p.setPen(QPen(TlTheme::of(this).colors().border, 1));
    p.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so the half-pixel inset puts the border on
    // whole pixels and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The caret in the text: the kit's focus mark around the whole box.
    if (focused) tlPaintFocusMark(p, this, box);
}

// ---- The totals ----

QList<DeskCpTotalsLine> totalsBoxLines(const AppLocalizations& l10n, const DocumentTotals& totals,
                                       const QString& currency, double taxRate, const QLocale& locale) {
    using Kind = DeskCpTotalsLine::Kind;
    // Subtotal and total are there in any case, while discount and tax appear only above zero,
    // which gives two to four lines. The discount is held as a positive number and gets its minus
    // sign here. The tax rate serves the label alone; the tax amount comes from the totals.
    QList<DeskCpTotalsLine> lines{{Kind::subtotal, l10n.deskCptSubtotal(), formatMoney(totals.subtotal, currency)}};
    if (totals.discountAmount > 0)
        lines.append({Kind::discount, l10n.deskCptDiscount(), u'-' + formatMoney(totals.discountAmount, currency)});
    if (totals.taxAmount > 0)
        lines.append({Kind::tax, l10n.deskCptTaxLine(fieldNumberText(taxRate, fieldDecimals(NumberKind::percent), locale)), formatMoney(totals.taxAmount, currency)});
    lines.append({Kind::total, l10n.deskCptTotal(), formatMoney(totals.total, currency)});
    return lines;
}

DeskCpTotalsBox::DeskCpTotalsBox(const DocumentTotals& totals, const QString& currency, double taxRate, QWidget* parent)
    : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 14);
    m_column->setSpacing(8);
    // m_lines is still empty and the new list has at least two lines, so this first call builds
    // the rows.
    setTotals(totals, currency, taxRate);
}

// Ends in one of three ways: equal lines change nothing, the same kinds of rows get new texts, and
// a different set of rows is rebuilt. Typing in a form can therefore update the figures without
// widgets being deleted and made again.
void DeskCpTotalsBox::setTotals(const DocumentTotals& totals, const QString& currency, double taxRate) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskCpTotalsLine> lines = totalsBoxLines(l10n, totals, currency, taxRate, QLocale(l10n.localeName()));
    if (lines == m_lines) return;
    // The same rows with other figures: only the texts change.
    bool sameRows = lines.size() == m_lines.size() && lines.size() == m_labels.size();
    // Equal counts are not enough: subtotal, discount, total and subtotal, tax, total both have
    // three rows, but the discount value has a different colour. The comparison has to come before
    // m_lines is replaced below.
    for (int i = 0; sameRows && i < lines.size(); ++i) sameRows = lines.at(i).kind == m_lines.at(i).kind;
    m_lines = std::move(lines);
    if (sameRows) {
        for (int i = 0; i < m_lines.size(); ++i) {
            m_labels.at(i).first->setText(m_lines.at(i).label);
            m_labels.at(i).second->setText(m_lines.at(i).value);
        }
        return;
    }
    // The labels are about to be deleted, so the pointers to them go first.
    m_labels.clear();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // takeAt hands over the layout item but leaves its widget a child of this box, so both
        // have to be deleted. Deleting at once also means that paintEvent cannot find an old rule
        // beside the new one.
        delete item->widget();
        delete item;
    }
    using Kind = DeskCpTotalsLine::Kind;
    for (const DeskCpTotalsLine& line : std::as_const(m_lines)) {
        const bool total = line.kind == Kind::total;
        if (total) {
            // This plain widget just reserves one pixel of height above the total; paintEvent
            // finds it by name and fills its place with the border colour.
            auto* rule = new QWidget;
            rule->setFixedHeight(1);
            rule->setObjectName(QStringLiteral("rule"));
            m_column->addWidget(rule);
        }
        auto* rowBox = new QWidget;
        auto* row = new QHBoxLayout(rowBox);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = new TlLabel(line.label);
        auto* value = new TlLabel(line.value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (total) {
            label->setStyleRole(&TlTextTheme::section, &TlColors::text);
            value->setStyleRole(&TlTextTheme::section, &TlColors::primaryText);
        } else {
            label->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text2);
            value->setStyleRole(&TlTextTheme::bodyStrong, line.kind == Kind::discount ? &TlColors::greenText : &TlColors::text);
        }
        row->addWidget(label, 1);
        row->addWidget(value);
        m_column->addWidget(rowBox);
        m_labels.append(std::pair{label, value});
    }
    // The rule may have moved and this widget paints it, so a repaint is requested.
    update();
}

void DeskCpTotalsBox::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primarySoft);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // The rule is a direct child, so its geometry is already in the coordinates of this painter.
    if (auto* rule = findChild<QWidget*>(QStringLiteral("rule"))) p.fillRect(rule->geometry(), c.border);
}

}  // namespace tallowen

#include "moc_document_parts.cpp"
