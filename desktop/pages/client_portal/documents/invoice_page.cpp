/*
 * Shows one invoice as a document page and carries out its actions. The watcher calls rebuild,
 * which hands the watched value to the frame together with m_shown, and the frame calls build with
 * the loaded detail. Build describes the header and the parts by key, so the frame can keep what
 * has not changed. The actions work from m_id and, where they need the invoice's figures, from
 * m_shown, which is empty until a detail has loaded. Calls that change data end by invalidating
 * the invoice figures, and the watcher then brings the new values back through build.
 */
#include "desktop/pages/client_portal/documents/invoice_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/money_texts.h"
#include "core/utils/table_day.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/documents/document_page.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/documents/paper_preview.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "features/auth/application/social_sign_in.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/projects/data/service_address.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Takes the api and the id by value: a coroutine keeps its parameters in its own frame, so both
// last until the request ends, even if the page is gone by then. Unpaid goes with a paid amount of
// 0.
QCoro::Task<> unpaidCall(std::shared_ptr<PortalInvoicesApi> api, QString id) {
    co_await api->recordPayment(id, PaymentStatus::unpaid, 0);
}
// By value for the same reason as above. Wrapping the call also gives runAction the plain Task<>
// it takes.
QCoro::Task<> sendCall(std::shared_ptr<PortalInvoicesApi> api, QString id) {
    co_await api->send(id);
}

}  // namespace

DeskCpInvoicePage::DeskCpInvoicePage(Container& container, QString id, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new DeskCpDocFrame;
    layout->addWidget(m_frame);
    // Comes after the frame, because rebuild writes into m_frame.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first build is asked for only once m_watcher is assigned, since rebuild reads that
    // member.
    m_watcher->rebuild();
}

// Watching, rather than reading, the provider for m_id is what makes an invalidated invoice come
// back here. The last callback invalidates that same provider, so the frame can ask for a fresh
// load.
void DeskCpInvoicePage::rebuild() {
    m_frame->showValue<InvoiceDetail>(m_watcher->watch(portalInvoiceProvider(m_id)), m_shown,
                                      [this](const InvoiceDetail& detail) { build(detail); },
                                      [this] { m_container.invalidate(*portalInvoiceProvider(m_id)); });
}

// The page's parts are kept by what they show: a reload after a status or payment change hands the kept
// pills and cards their values, so the focus stays on the pill just used and the view where it was read.
void DeskCpInvoicePage::build(const InvoiceDetail& detail) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const PortalInvoice& invoice = detail.invoice;
    // The callbacks below can outlive this call and the page itself. A QPointer turns null when
    // the page is destroyed, so they test it before touching anything.
    const QPointer<DeskCpInvoicePage> self(this);
    // Takes an optional so that a path helper with no location to give leads nowhere instead of to
    // an empty address.
    const auto go = [self](const std::optional<QString>& location) {
        if (self && location) self->m_container.read(deskRouterProvider)->go(*location);
    };

    // The header's make-up: the actions the invoice's state offers.
    const bool unpaid = invoice.payment == PaymentStatus::unpaid;
    // Open covers unpaid and partly paid. An unpaid invoice therefore offers delete, record and
    // edit, a partly paid one record and edit, and a paid one none of the three. Send depends on
    // the draft status alone.
    const bool open = invoice.payment != PaymentStatus::paid;
    const bool draft = invoice.status == InvoiceStatus::draft;
    // The key must name each value the header's builder uses, or a change to it would leave the
    // old header standing. A partly paid, sent invoice INV-7 for project Site in English gives
    // "header|INV-7|Site|en|0|1|0", and paying the rest turns the second flag to 0, which drops
    // the record and edit buttons.
    const QString headerKey = QStringLiteral("header|%1|%2|%3|%4|%5|%6")
                                  .arg(invoice.number, invoice.projectName.value_or(QString()), l10n.localeName())
                                  .arg(int(unpaid))
                                  .arg(int(open))
                                  .arg(int(draft));
    // Copies the flags, number and project instead of holding on to `invoice`, which is a
    // reference into build's argument and may be gone when the builder runs.
    const TlKeyedPart header{headerKey, [this, go, unpaid, open, draft, number = invoice.number, project = invoice.projectName] {
        const AppLocalizations& l10n = tlCatalogue(this);
        QList<QWidget*> actions = deskCpDocButtons(l10n, {.backLabel = l10n.deskCpiBack(),
                                                          .back = [go] { go(QStringLiteral("/client-portal/invoices")); },
                                                          .preview = [this] { preview(); },
                                                          .download = [this] { download(); },
                                                          .duplicate = [this] { duplicate(); }});
        if (unpaid) actions.append(deskCpDocButton(l10n.delete_(), TlButtonVariant::danger, [this] { remove(); }));
        if (open) {
            actions.append(deskCpDocButton(l10n.deskCpiRecordTitle(), TlButtonVariant::outline, [this] { recordPayment(); }));
            actions.append(deskCpDocButton(l10n.deskCpiEdit(), TlButtonVariant::outline,
                                           [this, go] { go(PortalPaths::invoiceEdit(m_id)); }));
        }
        if (draft) actions.append(deskCpDocButton(l10n.deskCpiSend(), TlButtonVariant::primary, [this] { send(); }));
        return new DeskFinHeader(number, project, actions);
    }};

    QList<TlKeyedPart> right;
    right.append(tlShownPart(QStringLiteral("totals"), [detail, invoice, &l10n] {
        auto* totalsBlock = new QWidget;
        auto* totalsColumn = new QVBoxLayout(totalsBlock);
        totalsColumn->setContentsMargins(0, 0, 0, 0);
        totalsColumn->setSpacing(8);
        totalsColumn->addWidget(new DeskCpTotalsBox(storedTotals(detail, invoice.amount), invoice.currency, detail.taxRate));
        // With 200 paid of 500 the line names both amounts. With nothing paid it is left out and
        // the totals box stands alone.
        if (invoice.paidAmount > 0) {
            auto* paidOf = new TlLabel(l10n.deskCpiPaidOf(formatMoney(invoice.paidAmount, invoice.currency),
                                                          formatMoney(invoice.amount, invoice.currency)));
            paidOf->setObjectName(QStringLiteral("paidOf"));
            paidOf->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::greenText);
            paidOf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totalsColumn->addWidget(paidOf);
        }
        return totalsBlock;
    }));

    QList<std::pair<InvoiceStatus, QString>> statuses;
    // The choices are listed by hand, here and for the payments below, so a value added to either
    // enum is not offered until it is added to its list.
    for (InvoiceStatus s : {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::pending, InvoiceStatus::overdue})
        statuses.append({s, invoiceStatusName(l10n, s)});
    QList<std::pair<PaymentStatus, QString>> payments;
    for (PaymentStatus p : {PaymentStatus::unpaid, PaymentStatus::partiallyPaid, PaymentStatus::paid})
        payments.append({p, paymentName(l10n, p)});
    // A field with a pill has two functions: the first makes the pill with no text, the second
    // gives it its current value and choices. Only the second needs to run again for a pill that
    // is kept, which is how it holds the focus over a reload.
    QList<DeskCpField> fields{
        {QStringLiteral("status"), l10n.status(), [label = l10n.status() + u' ' + invoice.number] { return new DeskCpPillMenu(QString(), label, TlTone::gray); },
         [self, &l10n, statuses, invoice](QWidget* w) {
             // The cast is unchecked and relies on the maker just above returning a
             // DeskCpPillMenu, so the two must change together.
             auto* pill = static_cast<DeskCpPillMenu*>(w);
             pill->setPill(invoiceStatusName(l10n, invoice.status), invoiceStatusTone(invoice.status));
             pill->setChoices(statuses, invoice.status, std::function<void(const InvoiceStatus&)>([self](const InvoiceStatus& s) {
                                  if (self) self->setStatus(s);
                              }));
         }},
        {QStringLiteral("payment"), l10n.deskCpiColPayment(), [label = l10n.deskCpiColPayment() + u' ' + invoice.number] { return new DeskCpPillMenu(QString(), label, TlTone::gray); },
         [self, &l10n, payments, invoice](QWidget* w) {
             auto* pill = static_cast<DeskCpPillMenu*>(w);
             pill->setPill(paymentName(l10n, invoice.payment), paymentTone(invoice.payment));
             pill->setChoices(payments, invoice.payment, std::function<void(const PaymentStatus&)>([self](const PaymentStatus& p) {
                                  if (self) self->setPayment(p);
                              }));
         }},
        deskCpTextField(QStringLiteral("date"), l10n.deskCpiInvoiceDate(), formatTableDay(invoice.createdAt, locale)),
        deskCpTextField(QStringLiteral("due"), l10n.fieldDueDate(), formatTableDay(invoice.dueDate, locale),
                        invoice.isOverdue ? &TlColors::redText : nullptr)};
    // The sent and paid dates and the creator appear only when they are set, so the number of rows
    // varies between invoices.
    if (detail.sentAt) fields.append(deskCpTextField(QStringLiteral("sent"), l10n.deskCpiSentAt(), formatTableDay(detail.sentAt, locale)));
    if (detail.paidAt) fields.append(deskCpTextField(QStringLiteral("paid"), l10n.deskCpiPaidAt(), formatTableDay(detail.paidAt, locale)));
    fields.append(deskCpTextField(QStringLiteral("currency"), l10n.lptCurrency(), invoice.currency.toUpper()));
    if (detail.createdBy) fields.append(deskCpTextField(QStringLiteral("by"), l10n.deskCpaCreatedBy(), *detail.createdBy));
    // The language is in the key because the labels are made once, with the card. The values are
    // not in it: they reach a kept card through its fields.
    right.append(deskCpFieldsPart(QStringLiteral("details|") + l10n.localeName(), l10n.deskCpiDetails(), fields));
    right.append(deskCpClientPart(detail.client));

    // A missing address and an empty one both count as no proof.
    const bool proven = detail.paymentProofUrl && !detail.paymentProofUrl->isEmpty();
    // Only the presence of a proof is in the key, not its address. The button calls openProof,
    // which reads the address from m_shown at the click, so a replaced proof needs no new card.
    right.append({QStringLiteral("proof:%1").arg(int(proven)), [this, proven] {
                      const AppLocalizations& l10n = tlCatalogue(this);
                      auto* proof = new QWidget;
                      auto* proofLine = new QHBoxLayout(proof);
                      proofLine->setContentsMargins(0, 0, 0, 0);
                      if (proven) {
                          proofLine->addWidget(deskCpDocButton(l10n.deskCpiViewProof(), TlButtonVariant::ghost, [this] { openProof(); }, cp_icon::attach));
                          proofLine->addStretch(1);
                      } else {
                          auto* none = new TlLabel(l10n.deskCpiNoProof());
                          none->setStyleRole(&TlTextTheme::body, &TlColors::text3);
                          proofLine->addWidget(none, 1);
                      }
                      return new DeskFinCard(l10n.deskCpiProofTitle(), proof);
                  }});
    if (detail.changeRequest) {
        // Copies the request's id out of the detail, so the link does not depend on how long the
        // detail lives.
        right.append(deskCpLinkedRequestPart(*detail.changeRequest, [go, requestId = detail.changeRequest->id] {
            go(PortalPaths::changeRequest(requestId));
        }));
    }
    m_frame->showBody(header, {deskCpLinesPart(detail, invoice.currency, locale)}, right, 340);
}

// The refresh captures the container and a copy of the id, not the page, so the figures are still
// renewed if the user leaves while the request runs. The container has to outlive the work. The
// task can only be moved, hence std::move.
void DeskCpInvoicePage::runAction(QCoro::Task<> work, const QString& success) {
    Container* container = &m_container;
    const QString id = m_id;
    deskCpRun(this, std::move(work),
              [container, id] {
                  invalidateInvoiceFigures(*container, id);
              },
              success);
}

// Choosing the status already shown sends nothing, and neither does a call before the invoice has
// loaded.
void DeskCpInvoicePage::setStatus(InvoiceStatus status) {
    if (!m_shown || status == m_shown->invoice.status) return;
    runAction(deskCpInvoiceStatusCall(m_container.read(portalInvoicesApiProvider), m_id, status), tlCatalogue(this).deskCptStatusUpdated());
}

// Unpaid needs no amount and is sent at once. Paid and partly paid open the payment form with the
// chosen status: for 200 paid of 500, choosing paid opens it with total 500, paid 200 and status
// paid. Nothing is sent from here in that case, and the form's answer is not used.
void DeskCpInvoicePage::setPayment(PaymentStatus payment) {
    if (!m_shown || payment == m_shown->invoice.payment) return;
    if (payment == PaymentStatus::unpaid) {
        runAction(unpaidCall(m_container.read(portalInvoicesApiProvider), m_id), QString());
        return;
    }
    const PortalInvoice& invoice = m_shown->invoice;
    runFor(this, showRecordPaymentDialog(this, m_container, {.id = m_id, .number = invoice.number, .currency = invoice.currency,
                                                             .total = invoice.amount, .paid = invoice.paidAmount, .status = payment}),
           [](bool) {});
}

// Opens the same form as setPayment, but starts it from the invoice's present payment status
// instead of a newly chosen one.
void DeskCpInvoicePage::recordPayment() {
    if (!m_shown) return;
    const PortalInvoice& invoice = m_shown->invoice;
    runFor(this, showRecordPaymentDialog(this, m_container, {.id = m_id, .number = invoice.number, .currency = invoice.currency,
                                                             .total = invoice.amount, .paid = invoice.paidAmount,
                                                             .status = invoice.payment}),
           [](bool) {});
}

// Needs only the id, so it does not wait for m_shown.
void DeskCpInvoicePage::send() {
    runAction(sendCall(m_container.read(portalInvoicesApiProvider), m_id), tlCatalogue(this).deskCpiSentOk());
}

// Copies what the paper shows into a PaperDoc that the preview takes by value, so a reload that
// replaces m_shown does not disturb an open preview. The totals are the stored ones, as on the
// page, and the notes lose their rich formatting.
void DeskCpInvoicePage::preview() {
    if (!m_shown) return;
    const InvoiceDetail& detail = *m_shown;
    const AppLocalizations& l10n = tlCatalogue(this);
    PaperDoc doc{.isInvoice = true,
                 .number = detail.invoice.number,
                 .statusLabel = invoiceStatusName(l10n, detail.invoice.status),
                 .issuer = issuerName(m_container),
                 .clientName = detail.client.name,
                 .currency = detail.invoice.currency,
                 .clientDetails = clientDetails(detail.client),
                 .lines = paperLines(detail.lines),
                 .totals = storedTotals(detail, detail.invoice.amount),
                 .taxRate = detail.taxRate,
                 .issuedAt = detail.invoice.createdAt,
                 .dueAt = detail.invoice.dueDate,
                 .projectName = detail.invoice.projectName,
                 .notes = richToPlain(detail.notes),
                 .paid = detail.invoice.paidAmount};
    runFor(this, showPaperPreview(this, doc), [] {});
}

// Waits for the loaded invoice because the file's name is made from its number.
void DeskCpInvoicePage::download() {
    if (m_shown) runFor(this, downloadInvoicePdf(this, m_container, m_id, m_shown->invoice.number), [] {});
}

// Passes no id to the refresh, unlike runAction: the copy is a new invoice and this one stays as
// it was.
void DeskCpInvoicePage::duplicate() {
    Container* container = &m_container;
    deskCpDuplicate(this, m_container.read(portalInvoicesApiProvider)->duplicate(m_id),
                    [container] { invalidateInvoiceFigures(*container); });
}

void DeskCpInvoicePage::remove() {
    if (!m_shown) return;
    Container* container = &m_container;
    const auto api = m_container.read(portalInvoicesApiProvider);
    const QString id = m_id;
    // The removal is handed over as a function because a QCoro task starts running as soon as it
    // is made, which would delete before the user has answered. It holds its own api and id. The
    // last callback leaves for the list, as this page's invoice no longer exists.
    deskCpConfirmDelete(this, tlCatalogue(this).deskCpiDeleteTitle(), m_shown->invoice.number, [api, id] { return deskCpInvoiceRemoveCall(api, id); },
                        [container] { invalidateInvoiceFigures(*container); }, tlCatalogue(this).deskCpiDeleted(),
                        [this] { m_container.read(deskRouterProvider)->go(QStringLiteral("/client-portal/invoices")); });
}

void DeskCpInvoicePage::openProof() {
    if (!m_shown || !m_shown->paymentProofUrl) return;
    try {
        // Only a web page goes to the system: any other address is refused with the link error.
        const QUrl url = requireWebAddress(*m_shown->paymentProofUrl);
        const BrowserOpener open = m_container.read(browserOpenerProvider);
        // Having no opener and an opener that reports failure end in the same error, which the
        // catch below shows as a message.
        if (!open || !open(url)) throw RequestException(std::nullopt, QStringLiteral("INVALID_LINK"));
    } catch (const AppException& error) {
        TlMessenger::of(this).error(error);
    }
}

}  // namespace tallowen

#include "moc_invoice_page.cpp"
