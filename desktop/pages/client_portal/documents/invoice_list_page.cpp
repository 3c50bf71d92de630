/*
 * Shows the invoices as a filtered, sorted and paged table with three money figures above it,
 * either as a page of its own or embedded in another. The frame holds the search, sort and paging
 * and this class holds the two filters; query() joins them into the key that rebuild() watches,
 * and the page that arrives fills the figures, the table and the total. The frame's callback
 * refreshes the chips and rebuilds. Changes made from a row's cells go through the portal API with
 * a copy of the row, and their helpers are given the step that invalidates the invoice figures.
 */
#include "desktop/pages/client_portal/documents/invoice_list_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/money_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_page.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/list_frame.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kReceipt{0xe8b0};

// Takes the api and the id by value, so both stay in the coroutine's frame while the download is
// awaited.
QCoro::Task<QByteArray> invoicePdf(std::shared_ptr<PortalInvoicesApi> api, QString id) {
    co_return co_await api->download(id);
}

}  // namespace

// The api is read before anything is awaited, and the function handed to deskExport holds its own
// copies of it and the id, so the download itself needs neither the container nor the row.
// `context` is only borrowed: the caller ties this task to it, as the row menu does with runFor.
QCoro::Task<> downloadInvoicePdf(QWidget* context, Container& container, QString id, QString number) {
    const auto api = container.read(portalInvoicesApiProvider);
    DeskExportFlags flags;
    flags.pdf = true;
    co_await deskExport(context, [api, id] { return invoicePdf(api, id); }, number, flags);
}

// Gives the texts in the order invoiced, paid, outstanding, which has to stay the order of
// m_cards. Without a page each figure is a dash rather than a zero.
QStringList invoiceFigureTexts(const InvoicePage* page, const QString& several) {
    const QString none = QStringLiteral("—");
    if (!page) return {none, none, none};
    QList<DocumentFigureRow> invoiced, paid, outstanding;
    for (const PortalInvoice& row : page->items) {
        invoiced.append({row.currency, row.amount});
        paid.append({row.currency, row.paidAmount});
        // What is outstanding is worked out per row, in that row's currency: 500 with 200 paid
        // adds 300.
        outstanding.append({row.currency, row.amount - row.paidAmount});
    }
    // Tells whether the loaded rows are all the matching ones: 20 rows of a total of 45 are not,
    // while an empty result with a total of 0 is.
    const bool complete = page->items.size() >= page->total;
    const auto totals = page->totals;
    // When the service sends no totals each figure gets nullopt and has only the loaded rows to go
    // by.
    return {documentFigureText(invoiced, totals ? std::optional(totals->invoiced) : std::nullopt, complete, several),
            documentFigureText(paid, totals ? std::optional(totals->paid) : std::nullopt, complete, several),
            documentFigureText(outstanding, totals ? std::optional(totals->outstanding) : std::nullopt, complete, several)};
}

DeskCpInvoicesPage::DeskCpInvoicesPage(Container& container, std::optional<QString> clientId, bool embedded, QWidget* parent)
    : QWidget(parent), m_container(container), m_clientId(std::move(clientId)), m_embedded(embedded) {
    const AppLocalizations& l10n = tlCatalogue(this);
    DeskFinHeader* header = nullptr;
    // Embedded, the list goes without the header and its create button, the frame's inset and, in
    // setColumns(), the client column; `header` then stays null.
    if (!embedded) {
        auto* create = new TlButton(l10n.deskCpiCreate(), TlButtonVariant::primary);
        create->setLeadingIcon(TlIcons::add);
        create->setCompact(true);
        connect(create, &TlButton::clicked, this, [this] { deskCpGo(m_container, QStringLiteral("/client-portal/invoices/create")); });
        header = new DeskFinHeader(l10n.deskInvoices(), l10n.deskCpiSubtitle(), {create});
    }
    // The cards start as dashes and are filled by position from invoiceFigureTexts(), so a card
    // moved here must be moved there too.
    m_cards = {new DeskKpiCard(l10n.deskCpiStatInvoiced(), QStringLiteral("—"), &TlColors::text),
               new DeskKpiCard(l10n.deskFiKpiPaid(), QStringLiteral("—"), &TlColors::greenText),
               new DeskKpiCard(l10n.deskFiKpiOutstanding(), QStringLiteral("—"), &TlColors::amberText)};
    // A figure of several currencies (one sum of each) wraps between them rather than being cut short.
    for (DeskKpiCard* card : m_cards) {
        card->valueLabel()->setWrapping(true, 3);
        // Ignored keeps a long figure from widening its card through the label's size hint. A new
        // QSizePolicy has height-for-width off, so it is turned on here to let the height follow
        // the wrapped text.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        card->valueLabel()->setSizePolicy(policy);
    }
    // Both chips are made without choices; updateChips() fills them further down and again after
    // each change the frame reports.
    m_paymentChip = new DeskMenuChip(l10n.deskCpiAllPayments(), TlIcon{}, false, {});
    m_statusChip = new DeskMenuChip(l10n.deskCptAllStatuses(), TlIcon{}, false, {});

    m_table = new TlDataTable<PortalInvoice>;
    m_table->setRowKey([](const PortalInvoice& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskInvoices());
    m_table->onOpen([this](const PortalInvoice& row) { deskCpGo(m_container, PortalPaths::invoice(row.id)); });
    m_frame = new DeskCpListFrame({.header = header,
                                   .counters = m_cards,
                                   .filters = {m_paymentChip, m_statusChip},
                                   .searchHint = l10n.deskCpiSearch(),
                                   .searchWidth = 340,
                                   .table = m_table,
                                   .emptyTitle = l10n.deskCpiEmpty(),
                                   .emptyIcon = kReceipt,
                                   .inset = !embedded},
                                  {.sort = TlSort{QStringLiteral("issued"), false}}, [this] {
                                      // This uses m_watcher, which is made only at the end of the
                                      // constructor, so nothing before that point may trigger the
                                      // callback.
                                      updateChips();
                                      m_watcher->rebuild();
                                  });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The columns are set before the first rebuild, so that rows never reach a table without them.
    setColumns();
    updateChips();

    // Making the watcher and running it are two steps because rebuild() itself calls
    // m_watcher->watch(): the member has to be assigned before the first run.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The result is the key of portalInvoicesProvider, so whatever should lead to other rows has to be
// part of it. A filter that is not set goes in as nullopt, not as a text of its own.
InvoiceQuery DeskCpInvoicesPage::query() const {
    auto q = m_frame->pagedQuery<InvoiceQuery>();
    q.clientId = m_clientId;
    q.payment = m_payment ? std::optional(wireText(*m_payment)) : std::nullopt;
    q.status = m_status ? std::optional(wireText(*m_status)) : std::nullopt;
    return q;
}

DeskPager* DeskCpInvoicesPage::pager() const {
    return m_frame->pager();
}

void DeskCpInvoicesPage::setSearch(const QString& text) {
    m_frame->setSearch(text);
}

void DeskCpInvoicesPage::setStatusFilter(std::optional<InvoiceStatus> status) {
    // The member is set inside the function given to the frame, not directly: a bare assignment
    // would leave the chips and the table showing the old filter, since nothing here watches
    // m_status.
    m_frame->refilter([this, status] { m_status = status; });
}

void DeskCpInvoicesPage::setPaymentFilter(std::optional<PaymentStatus> payment) {
    m_frame->refilter([this, payment] { m_payment = payment; });
}

void DeskCpInvoicesPage::setSort(const TlSort& sort) {
    m_frame->setSort(sort);
}

void DeskCpInvoicesPage::setPage(int page) {
    m_frame->setPage(page);
}

void DeskCpInvoicesPage::setPageSize(int size) {
    m_frame->setPageSize(size);
}

// Builds both menus afresh each time, because every choice carries its own selected mark. An empty
// filter equals none of the states, so then only the "all" choice is marked; otherwise exactly the
// matching state is. The handlers hold a QPointer, so a choice tapped after the page is gone does
// nothing.
void DeskCpInvoicesPage::updateChips() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskCpInvoicesPage> self(this);
    QList<DeskChoice> payments{{.label = l10n.deskCpiAllPayments(), .selected = !m_payment, .onTap = [self] {
                                    if (self) self->setPaymentFilter(std::nullopt);
                                }}};
    for (PaymentStatus p : {PaymentStatus::unpaid, PaymentStatus::partiallyPaid, PaymentStatus::paid})
        payments.append({.label = paymentName(l10n, p), .selected = m_payment == p, .onTap = [self, p] {
                             if (self) self->setPaymentFilter(p);
                         }});
    m_paymentChip->setChildren(payments);
    // The chip is labelled with the chosen state, so the filter can be read without opening the
    // menu.
    m_paymentChip->setLabel(m_payment ? paymentName(l10n, *m_payment) : l10n.deskCpiAllPayments());
    m_paymentChip->setActive(m_payment.has_value());
    QList<DeskChoice> statuses{{.label = l10n.deskCptAllStatuses(), .selected = !m_status, .onTap = [self] {
                                    if (self) self->setStatusFilter(std::nullopt);
                                }}};
    for (InvoiceStatus s : {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::pending, InvoiceStatus::overdue})
        statuses.append({.label = invoiceStatusName(l10n, s), .selected = m_status == s, .onTap = [self, s] {
                             if (self) self->setStatusFilter(s);
                         }});
    m_statusChip->setChildren(statuses);
    m_statusChip->setLabel(m_status ? invoiceStatusName(l10n, *m_status) : l10n.deskCptAllStatuses());
    m_statusChip->setActive(m_status.has_value());
}

void DeskCpInvoicesPage::run(QCoro::Task<> work, const QString& success) {
    // The follow-up captures the container and not the page, so it does not touch the page's
    // members; the container has to outlive the work.
    Container* container = &m_container;
    deskCpRun(this, std::move(work), [container] { invalidateInvoiceFigures(*container); }, success);
}

namespace {
// Its arguments are copies kept in the coroutine's frame, so the table may replace the row while
// the call runs.
QCoro::Task<> paymentCall(std::shared_ptr<PortalInvoicesApi> api, QString id, PaymentStatus status, double paid) {
    co_await api->recordPayment(id, status, paid);
}
}  // namespace

void DeskCpInvoicesPage::setStatus(const PortalInvoice& row, InvoiceStatus status) {
    // Picking the state the row already has sends nothing.
    if (status == row.status) return;
    run(deskCpInvoiceStatusCall(m_container.read(portalInvoicesApiProvider), row.id, status), tlCatalogue(this).deskCptStatusUpdated());
}

void DeskCpInvoicesPage::setPayment(const PortalInvoice& row, PaymentStatus payment) {
    if (payment == row.payment) return;
    // Unpaid needs no amount, so it is sent at once with 0 paid. The other two states open the
    // dialog first: for an invoice of 500 with 200 paid, choosing paid hands it total 500, paid
    // 200 and the status paid.
    if (payment == PaymentStatus::unpaid) {
        run(paymentCall(m_container.read(portalInvoicesApiProvider), row.id, PaymentStatus::unpaid, 0), QString());
        return;
    }
    runFor(this, showRecordPaymentDialog(this, m_container,
                                         {.id = row.id, .number = row.number, .currency = row.currency, .total = row.amount,
                                          .paid = row.paidAmount, .status = payment}),
           [](bool) {});
}

void DeskCpInvoicesPage::recordPaid(const PortalInvoice& row, double paid) {
    // Only a partially paid row shows the amount field that leads here, so the state is sent as it
    // was and just the amount is new.
    run(paymentCall(m_container.read(portalInvoicesApiProvider), row.id, PaymentStatus::partiallyPaid, paid), QString());
}

void DeskCpInvoicesPage::duplicate(const PortalInvoice& row) {
    Container* container = &m_container;
    deskCpDuplicate(this, m_container.read(portalInvoicesApiProvider)->duplicate(row.id),
                    [container] { invalidateInvoiceFigures(*container); });
}

void DeskCpInvoicesPage::remove(const PortalInvoice& row) {
    Container* container = &m_container;
    const auto api = m_container.read(portalInvoicesApiProvider);
    const QString id = row.id;
    // The removal is passed as a function, not as a task: a QCoro task starts running as soon as
    // its coroutine is called, so making it here would delete the invoice before the user
    // confirms. The api and id are copied because `row` is only a reference and may not last as
    // long as the dialog.
    deskCpConfirmDelete(this, tlCatalogue(this).deskCpiDeleteTitle(), row.number, [api, id] { return deskCpInvoiceRemoveCall(api, id); },
                        [container] { invalidateInvoiceFigures(*container); }, tlCatalogue(this).deskCpiDeleted());
}

// Each cell function gets a widget to reuse that may be null, of another kind or last used for
// another row, so it checks before keeping it. The functions outlive this call: they hold the
// catalogue through the shared handle instead of `l10n`, and the page through a QPointer.
void DeskCpInvoicesPage::setColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QPointer<DeskCpInvoicesPage> self(this);
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    QList<TlColumn<PortalInvoice>> columns;
    columns.append({.key = "invoice", .label = l10n.deskFiColInvoice(),
                    .cell = [](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, row.number, tlTextRoles().bodyStrong, &TlColors::primaryText);
                    },
                    .width = 130, .sortable = true, .resizable = true});
    if (!m_embedded)
        columns.append({.key = "client", .label = l10n.deskColClient(),
                        .text = [](const PortalInvoice& row) { return row.clientName.isEmpty() ? QStringLiteral("—") : row.clientName; },
                        .width = 170, .sortable = true, .resizable = true});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        return deskCpProjectCell(reuse, row.projectName, row.serviceName, row.changeRequestNumber);
                    },
                    .width = 190, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "amount", .label = l10n.deskFiColAmount(),
                    .cell = [](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatMoney(row.amount, row.currency), tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = 130, .numeric = true, .sortable = true, .resizable = true});
    columns.append({.key = "payment", .label = l10n.deskCpiColPayment(),
                    .cell = [self, texts](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        auto* pill = dynamic_cast<DeskCpPillMenu*>(reuse);
                        // A pill is kept only for the same row, because its text with the invoice
                        // number is given just once, when it is made. The row id is stored on the
                        // widget for this check.
                        if (!pill || pill->property("row").toString() != row.id) {
                            pill = new DeskCpPillMenu(QString(), texts->deskCpiColPayment() + u' ' + row.number, TlTone::gray);
                            pill->setProperty("row", row.id);
                        }
                        // Runs for a kept pill as well, so a state that changed since the last
                        // drawing shows.
                        pill->setPill(paymentName(*texts, row.payment), paymentTone(row.payment));
                        QList<std::pair<PaymentStatus, QString>> choices;
                        for (PaymentStatus p : {PaymentStatus::unpaid, PaymentStatus::partiallyPaid, PaymentStatus::paid})
                            choices.append({p, paymentName(*texts, p)});
                        // The handler owns a copy of the row, and setPayment() compares the choice
                        // with that copy. Setting it at every drawing keeps the copy current; with
                        // an old one, a real change could be taken for no change.
                        pill->setChoices<PaymentStatus>(choices, row.payment, [self, row](const PaymentStatus& p) {
                            if (self) self->setPayment(row, p);
                        });
                        return pill;
                    },
                    .width = 160, .resizable = true});
    columns.append({.key = "paid", .label = l10n.deskCpiColPaid(),
                    .cell = [self, locale](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        if (row.payment == PaymentStatus::partiallyPaid) {
                            // The key joins the id and the paid amount, with 17 significant digits
                            // so that two different doubles never give the same text. A row "a1"
                            // with 120.5 paid has "a1-120.5"; once 150 is recorded the key is
                            // "a1-150" and a new field is made.
                            const QString key = row.id + u'-' + QString::number(row.paidAmount, 'g', 17);
                            auto* input = dynamic_cast<DeskCpPaidInput*>(reuse);
                            // The same key returns the field untouched, so a redraw does not
                            // discard what is being typed. Its handler then keeps an older copy of
                            // the row, which is enough because recordPaid() uses only the id.
                            if (input && input->property("key").toString() == key) return input;
                            input = new DeskCpPaidInput(row, [self, row](double paid) {
                                if (self) self->recordPaid(row, paid);
                            });
                            input->setProperty("key", key);
                            return input;
                        }
                        // A row that stops being partially paid still offers its old field for
                        // reuse; dropping it makes deskTextCell start without a widget.
                        if (dynamic_cast<DeskCpPaidInput*>(reuse)) reuse = nullptr;
                        return row.paidAmount > 0
                                   ? deskTextCell(reuse, formatMoney(row.paidAmount, row.currency), tlTextRoles().bodyStrong, &TlColors::greenText, true)
                                   : deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3, true);
                    },
                    .width = 120, .numeric = true, .resizable = true});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [self, texts](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        auto* pill = dynamic_cast<DeskCpPillMenu*>(reuse);
                        // As with the payment pill, the invoice number is fixed when the pill is
                        // made, so another row needs a new one.
                        if (!pill || pill->property("row").toString() != row.id) {
                            pill = new DeskCpPillMenu(QString(), texts->status() + u' ' + row.number, TlTone::gray);
                            pill->setProperty("row", row.id);
                        }
                        pill->setPill(invoiceStatusName(*texts, row.status), invoiceStatusTone(row.status));
                        QList<std::pair<InvoiceStatus, QString>> choices;
                        for (InvoiceStatus s : {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::pending, InvoiceStatus::overdue})
                            choices.append({s, invoiceStatusName(*texts, s)});
                        // Set at each drawing, so that setStatus() compares the choice with the
                        // row's latest state.
                        pill->setChoices<InvoiceStatus>(choices, row.status, [self, row](const InvoiceStatus& s) {
                            if (self) self->setStatus(row, s);
                        });
                        return pill;
                    },
                    .width = 130, .resizable = true});
    // The issued day is the row's creation time, and the key "issued" is the one the constructor
    // names as the first sort.
    columns.append({.key = "issued", .label = l10n.deskFiColIssued(),
                    .cell = [locale](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(row.createdAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 120, .sortable = true, .resizable = true});
    columns.append({.key = "due", .label = l10n.deskFiColDue(),
                    .cell = [locale](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        // The red follows the row's own isOverdue flag, not its status and not a
                        // comparison of dates here.
                        return deskTextCell(reuse, formatTableDay(row.dueDate, locale), tlTextRoles().body, row.isOverdue ? &TlColors::redText : &TlColors::text2);
                    },
                    .width = 120, .sortable = true, .resizable = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, texts](const PortalInvoice& row, QWidget* reuse) -> QWidget* {
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        // Unlike the pills, a menu may pass from one row to another, since its
                        // label and all its entries are set again below.
                        if (!menu) menu = new DeskCpRowMenu(row.number, {});
                        menu->setRowLabel(row.number);
                        // Only an unpaid invoice can be deleted from here: a partially or fully
                        // paid one gets the entry with an empty function and without the red tone.
                        const bool unpaid = row.payment == PaymentStatus::unpaid;
                        menu->setEntries({{cp_icon::eye, texts->deskCpvMenuOpen(), [self, row] {
                                               if (self) deskCpGo(self->m_container, PortalPaths::invoice(row.id));
                                           }},
                                          {TlIcons::download, texts->deskCptMenuDownload(), [self, row] {
                                               if (self) runFor(self, downloadInvoicePdf(self, self->m_container, row.id, row.number), [] {});
                                           }},
                                          {cp_icon::copy, texts->deskCptMenuDuplicate(), [self, row] {
                                               if (self) self->duplicate(row);
                                           }},
                                          {TlIcons::deleteIcon, texts->delete_(),
                                           unpaid ? std::function<void()>([self, row] {
                                               if (self) self->remove(row);
                                           })
                                                  : std::function<void()>(),
                                           unpaid ? &TlColors::redText : nullptr}});
                        return menu;
                    },
                    .width = 56});
    m_table->setColumns(columns);
}

// Runs at the start, when the frame reports a change and when the watched value changes. The query
// is taken once, so the watch, the frame and the retry all speak of the same key.
void DeskCpInvoicesPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InvoiceQuery key = query();
    const AsyncValue<InvoicePage> value = m_watcher->watch(portalInvoicesProvider(key));
    // The retry holds its own copy of the key and so reloads the query it was shown for, even if
    // the filters have moved on since.
    const InvoicePage* page = m_frame->show(key, value, [this, key] { m_container.invalidate(*portalInvoicesProvider(key)); });
    // The figures are set before the check for a page, so they turn to dashes when there is none,
    // while the table's rows are left as they were.
    m_frame->setFigures(invoiceFigureTexts(page, tlCatalogue(this).deskCpSeveralCurrencies()));
    if (!page) return;
    // Decides between the two empty texts. A search of blanks does not count as a filter, and
    // neither does the client id: an embedded list of a client without invoices says there are
    // none, not that none match.
    const bool filtered = !key.search.trimmed().isEmpty() || m_status || m_payment;
    m_table->setRows(page->items);
    m_frame->showTotal(page->total, filtered ? l10n.deskCpiEmptyFiltered() : l10n.deskCpiEmpty());
}

}  // namespace tallowen

#include "moc_invoice_list_page.cpp"
