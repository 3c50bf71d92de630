/*
 * Lists invoices page by page under three totals: invoiced, paid and outstanding. rebuild()
 * watches the page that m_paging asks for, writes the totals in the base currency and the rows in
 * each invoice's own currency, and blanks the totals while there is no data to show. The columns
 * are made again at each such rebuild, and their cells share one pill function for the payment
 * state and the document state.
 */
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/finance/data/finance_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kReceipt{0xe8b0};

// What a pill cell needs, worked out by statusPill() so that the cell itself decides nothing.
struct PillLook {
    QString label;
    QColor color;
    QColor background;
};

// The labels of the known payment and document states.
QHash<QString, QString> statusLabels(const AppLocalizations& l10n) {
    return {
        {"paid", l10n.deskFiStPaid()},       {"overdue", l10n.deskFiStOverdue()},
        {"partially_paid", l10n.deskFiStPartial()}, {"draft", l10n.deskFiStDraft()},
        {"cancelled", l10n.deskFiStCancelled()}, {"sent", l10n.deskFiStSent()},
        {"pending", l10n.deskFiStPending()}, {"outstanding", l10n.deskFiStOutstanding()},
        {"refunded", l10n.deskFiStRefunded()}};
}

// The pill of a payment or document state: an unknown state shows its own text; a neutral pill is grey.
PillLook statusPill(const QHash<QString, QString>& labels, const TlColors& c, const QString& wire, bool neutral) {
    // The wire text is both the key and the fallback, so a state missing from the map still shows
    // something readable.
    const QString label = labels.value(wire, wire);
    // Neutral is tested first and leaves the colours below to payment states: "paid" is green as a
    // payment state, but grey when passed as a document state.
    if (neutral) return {label, c.text2, c.muted};
    if (wire == u"paid") return {label, c.greenText, c.greenSoft};
    if (wire == u"overdue") return {label, c.redText, c.redSoft};
    if (wire == u"draft" || wire == u"cancelled") return {label, c.text3, c.muted};
    // The states not named above end here in amber: "partially_paid", "pending", "outstanding",
    // "sent", "refunded" and unknown ones.
    return {label, c.amberText, c.amberSoft};
}

// A missing day gives a dash, so the callers can pass the optional on unchecked.
QString dayText(const std::optional<QDate>& day, const QLocale& locale) {
    return day ? formatDateSkeleton(*day, "yMMMd", locale) : QStringLiteral("—");
}

}  // namespace

DeskFinInvoicesPage::DeskFinInvoicesPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, false, 8, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskInvoices, &AppLocalizations::deskFiSubtitle));
    start();
}

QWidget* DeskFinInvoicesPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The order counts: rebuild() writes invoiced, paid and outstanding by the indexes 0, 1 and 2.
    // The cards start with a dash until the first data arrives.
    m_figures = {new DeskKpiCard(l10n.deskFiKpiInvoiced(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.deskFiKpiPaid(), QStringLiteral("—"), &TlColors::greenText),
                 new DeskKpiCard(l10n.deskFiKpiOutstanding(), QStringLiteral("—"), &TlColors::redText)};
    m_table = new TlDataTable<FinanceInvoiceRow>;
    m_table->setRowHeight(48);
    m_table->setRowKey([](const FinanceInvoiceRow& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskInvoices());
    // The row is not used: opening any invoice leads to the same invoice list, not to that
    // invoice.
    m_table->onOpen([this](const FinanceInvoiceRow&) {
        this->container().read(deskRouterProvider)->go(QStringLiteral("/client-portal/invoices"));
    });
    m_table->setEmptyView(new TlEmptyState(l10n.deskFiEmpty(), {.icon = kReceipt, .compact = true}));
    m_pager = makePager(m_paging);
    return deskFinTableContent(m_figures, m_table, m_pager);
}

void DeskFinInvoicesPage::rebuild() {
    const std::optional<QString> base = deskFinKnownBase(watcher());
    // The key is made from m_paging at each run, so a change of page or size followed by a rebuild
    // watches another page of the list.
    const FinancePageKey key{m_paging.page, m_paging.pageSize};
    const AsyncValue<FinanceInvoices> value = watcher()->watch(financeInvoicesProvider(key));
    const FinanceInvoices* data = showValue(key, value, [this, key] { container().invalidate(*financeInvoicesProvider(key)); },
                                              tlAskedPage(tlCatalogue(this), key.page));
    if (!data) {
        // Without data the totals are blanked, so figures from an earlier answer do not stand
        // beside a page that is loading or failed.
        blankFigures(m_figures);
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const QLocale locale(tag);
    const TlColors& c = TlTheme::of(this).colors();
    // The totals come ready from the answer and are not summed from the rows, which are one page
    // of the list.
    m_figures[0]->setValue(deskFinBaseMoney(base, tag, data->totalInvoiced));
    m_figures[1]->setValue(deskFinBaseMoney(base, tag, data->totalPaid));
    m_figures[2]->setValue(deskFinBaseMoney(base, tag, data->totalOutstanding));
    // Read from the theme at each rebuild, in the order of m_figures.
    const QColor tones[] = {c.text, c.greenText, c.redText};
    for (int i = 0; i < 3; ++i) m_figures[i]->valueLabel()->setColorOverride(tones[i]);

    // Labels and colours are captured by copy, so the cell functions that use the pill do not
    // refer to locals of this call after it returns.
    const auto pill = [labels = statusLabels(l10n), c](const QString& wire, bool neutral, QWidget* reuse) {
        const PillLook look = statusPill(labels, c, wire, neutral);
        return deskPillCell(reuse, look.label, look.color, look.background);
    };
    // Beside the client's and the project's names, every column is read whole: where the table is narrower
    // than its columns they give up the room their cells leave before the names are cut.
    QList<TlColumn<FinanceInvoiceRow>> columns;
    columns.append({.key = "number", .label = l10n.deskFiColInvoice(),
                    .cell = [](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r->number, tlTextRoles().bodyStrong, &TlColors::primaryText);
                    },
                    .width = 130, .resizable = true, .snug = true});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .cell = [](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r->clientName.value_or(QStringLiteral("—")), tlTextRoles().body, &TlColors::text);
                    },
                    .width = 150, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        // The dash is a text cell and the name a cell with the project's colour,
                        // so the missing name has to be handled before *r->projectName is read.
                        if (!r->projectName) return deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3);
                        return deskNameCell(reuse, r->projectColor, *r->projectName, 8, false);
                    },
                    .width = 180, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "amount", .label = l10n.deskFiColAmount(),
                    .cell = [tag](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        // The row's own currency is used here, unlike in the totals above, so rows
                        // in different currencies cannot simply be added up by eye.
                        return deskTextCell(reuse, deskMoney(r->currency, tag, r->amount), tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = 130, .numeric = true, .resizable = true, .snug = true});
    columns.append({.key = "payment", .label = l10n.deskFiColPayment(),
                    .cell = [pill](const FinanceInvoiceRow& r, QWidget* reuse) { return pill(r->paymentStatus, false, reuse); },
                    .width = 150, .resizable = true, .snug = true});
    columns.append({.key = "paid", .label = l10n.deskFiColPaid(),
                    .cell = [tag](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        // Written as !(x > 0), so zero, a negative amount and NaN all show a dash
                        // instead of a green figure.
                        if (!(r->paidAmount > 0)) return deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3, true);
                        return deskTextCell(reuse, deskMoney(r->currency, tag, r->paidAmount), tlTextRoles().bodyStrong, &TlColors::greenText, true);
                    },
                    .width = 130, .numeric = true, .resizable = true, .snug = true});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [pill](const FinanceInvoiceRow& r, QWidget* reuse) { return pill(r->status, true, reuse); },
                    .width = 120, .resizable = true, .snug = true});
    columns.append({.key = "issued", .label = l10n.deskFiColIssued(),
                    .cell = [locale](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        // issuedAt carries a time as well; only its day goes to dayText(), and a
                        // missing value stays missing.
                        const std::optional<QDate> day = r->issuedAt ? std::optional<QDate>(r->issuedAt->date()) : std::nullopt;
                        return deskTextCell(reuse, dayText(day, locale), tlTextRoles().caption, &TlColors::text3);
                    },
                    .width = 120, .resizable = true, .snug = true});
    columns.append({.key = "due", .label = l10n.deskFiColDue(),
                    .cell = [locale](const FinanceInvoiceRow& r, QWidget* reuse) -> QWidget* {
                        // Overdue is tested first, so it wins over a missing date: an overdue
                        // invoice without a due date shows a red dash. Without a date and not
                        // overdue, the dash is in the pale text colour.
                        const TlColorRole tone = r->paymentStatus == u"overdue" ? &TlColors::redText
                                                 : !r->dueDate                 ? &TlColors::text3
                                                                               : &TlColors::text;
                        return deskTextCell(reuse, dayText(r->dueDate, locale), tlTextRoles().caption, tone);
                    },
                    .width = 120, .resizable = true, .snug = true});
    m_table->setColumns(columns);
    m_table->setRows(data->rows);
    m_pager->setValues(m_paging.page, m_paging.pageSize, data->total);
}

}  // namespace tallowen
