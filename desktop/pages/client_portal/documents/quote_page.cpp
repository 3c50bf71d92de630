/*
 * Shows one quote and runs the actions on it. The watcher calls rebuild(), which watches the
 * quote's provider and hands the value, together with m_shown, to the frame; build() then turns a
 * QuoteDetail into keyed parts for the frame to show. The actions that need the quote's data read
 * it from m_shown and return early while that is empty. After a change they invalidate providers
 * instead of editing widgets, so a new status comes back through the same rebuild() path.
 */
#include "desktop/pages/client_portal/documents/quote_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/table_day.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/documents/document_page.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/documents/paper_preview.h"
#include "desktop/pages/client_portal/documents/quote_list_page.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskCpQuotePage::DeskCpQuotePage(Container& container, QString id, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new DeskCpDocFrame;
    layout->addWidget(m_frame);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first pass runs only now because rebuild() dereferences both m_frame and m_watcher, so
    // both must be assigned before it.
    m_watcher->rebuild();
}

void DeskCpQuotePage::rebuild() {
    // The last callback invalidates this quote's provider, which makes the watched value load
    // again.
    m_frame->showValue<QuoteDetail>(m_watcher->watch(portalQuoteProvider(m_id)), m_shown,
                                    [this](const QuoteDetail& detail) { build(detail); },
                                    [this] { m_container.invalidate(*portalQuoteProvider(m_id)); });
}

// The page's parts are kept by what they show: a reload after a status change hands the kept pill and cards
// their values, so the focus stays on the pill just used and the view where it was read.
void DeskCpQuotePage::build(const QuoteDetail& detail) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The locale is taken from the catalogue, so dates are written in the same language as the
    // labels beside them.
    const QLocale locale(l10n.localeName());
    const PortalQuote& quote = detail.quote;
    // Becomes null once the page is destroyed; the callbacks given to the parts check it before
    // they call into the page.
    const QPointer<DeskCpQuotePage> self(this);
    // The key holds just what the header shows: number, project and language. A status change
    // leaves it the same, while a renamed project or another language gives a new key.
    const TlKeyedPart header{QStringLiteral("header|%1|%2|%3").arg(quote.number, quote.projectName.value_or(QString()), l10n.localeName()),
                             [this, number = quote.number, project = quote.projectName] {
                                 const AppLocalizations& l10n = tlCatalogue(this);
                                 QList<QWidget*> actions = deskCpDocButtons(
                                     l10n, {.backLabel = l10n.deskCptBack(),
                                            .back = [this] { m_container.read(deskRouterProvider)->go(QStringLiteral("/client-portal/quotes")); },
                                            .preview = [this] { preview(); },
                                            .download = [this] { download(); },
                                            .duplicate = [this] { duplicate(); }});
                                 actions.append(deskCpDocButton(l10n.delete_(), TlButtonVariant::danger, [this] { remove(); }));
                                 return new DeskFinHeader(number, project, actions);
                             }};

    QList<TlKeyedPart> right;
    // The lambda copies detail and quote, so it does not depend on the references that live only
    // as long as this call.
    right.append(tlShownPart(QStringLiteral("totals"), [detail, quote] {
        return new DeskCpTotalsBox(storedTotals(detail, quote.amount), quote.currency, detail.taxRate);
    }));
    // The menu offers the current status too; picking it does nothing, because setStatus() returns
    // when the status is unchanged.
    QList<std::pair<QuoteStatus, QString>> choices;
    for (QuoteStatus s : {QuoteStatus::draft, QuoteStatus::sent, QuoteStatus::accepted, QuoteStatus::declined, QuoteStatus::expired})
        choices.append({s, quoteStatusName(l10n, s)});
    QList<DeskCpField> fields{
        {QStringLiteral("status"), l10n.status(), [label = l10n.status() + u' ' + quote.number] { return new DeskCpPillMenu(QString(), label, TlTone::gray); },
         [self, &l10n, choices, quote](QWidget* w) {
             // The cast holds because the field's first lambda creates a DeskCpPillMenu. That
             // lambda sets only the spoken label; text, tone and choices are filled in here, so a
             // kept pill can take new values.
             auto* pill = static_cast<DeskCpPillMenu*>(w);
             pill->setPill(quoteStatusName(l10n, quote.status), quoteStatusTone(quote.status));
             pill->setChoices(choices, quote.status, std::function<void(const QuoteStatus&)>([self](const QuoteStatus& s) {
                                  if (self) self->setStatus(s);
                              }));
         }},
        deskCpTextField(QStringLiteral("date"), l10n.deskCptQuoteDate(), formatTableDay(quote.createdAt, locale)),
        deskCpTextField(QStringLiteral("valid"), l10n.deskCptColValidUntil(), formatTableDay(quote.validUntil, locale),
                        quote.status == QuoteStatus::expired ? &TlColors::redText : nullptr),
        deskCpTextField(QStringLiteral("currency"), l10n.lptCurrency(), quote.currency.toUpper())};
    if (detail.createdBy) fields.append(deskCpTextField(QStringLiteral("by"), l10n.deskCpaCreatedBy(), *detail.createdBy));
    // The key carries the language but none of the values, so a changed status or date does not
    // change it, while translated labels do.
    right.append(deskCpFieldsPart(QStringLiteral("details|") + l10n.localeName(), l10n.deskCptDetails(), fields));
    right.append(deskCpClientPart(detail.client));
    if (detail.changeRequest) {
        right.append(deskCpLinkedRequestPart(*detail.changeRequest, [self, requestId = detail.changeRequest->id] {
            if (!self) return;
            // An id that gives no location leaves the click without effect.
            if (const auto location = PortalPaths::changeRequest(requestId)) self->m_container.read(deskRouterProvider)->go(*location);
        }));
    }
    m_frame->showBody(header, {deskCpLinesPart(detail, quote.currency, locale)}, right, 340);
}

// Does nothing before a quote is shown or when the status is already the one asked for, so no
// needless request is sent. The success callback holds the container and a copy of the id, not the
// page, so it reads no page members; it does need the container to be alive.
void DeskCpQuotePage::setStatus(QuoteStatus status) {
    if (!m_shown || status == m_shown->quote.status) return;
    Container* container = &m_container;
    const QString id = m_id;
    deskCpRun(this, deskCpQuoteStatusCall(m_container.read(portalQuotesApiProvider), id, status),
              [container, id] {
                  // The single quote and the family of quote lists are separate providers, and
                  // both show the status, so both are invalidated.
                  container->invalidate(*portalQuoteProvider(id));
                  container->invalidateFamily(&portalQuotesProvider);
              },
              tlCatalogue(this).deskCptStatusUpdated());
}

void DeskCpQuotePage::preview() {
    if (!m_shown) return;
    const QuoteDetail& detail = *m_shown;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The paper takes its totals from the same storedTotals() call as the totals box, so the two
    // agree. For a quote, dueAt carries the valid-until date, and the notes lose their rich
    // formatting.
    PaperDoc doc{.isInvoice = false,
                 .number = detail.quote.number,
                 .statusLabel = quoteStatusName(l10n, detail.quote.status),
                 .issuer = issuerName(m_container),
                 .clientName = detail.client.name,
                 .currency = detail.quote.currency,
                 .clientDetails = clientDetails(detail.client),
                 .lines = paperLines(detail.lines),
                 .totals = storedTotals(detail, detail.quote.amount),
                 .taxRate = detail.taxRate,
                 .issuedAt = detail.quote.createdAt,
                 .dueAt = detail.quote.validUntil,
                 .projectName = detail.quote.projectName,
                 .notes = richToPlain(detail.notes)};
    runFor(this, showPaperPreview(this, doc), [] {});
}

void DeskCpQuotePage::download() {
    // The number goes into the file name. The completion callback is empty because
    // downloadQuotePdf() reports its own result.
    if (m_shown) runFor(this, downloadQuotePdf(this, m_container, m_id, m_shown->quote.number), [] {});
}

// Needs only m_id, so unlike the other actions it does not wait for m_shown. The copy adds a row
// to the lists, which are invalidated; this quote itself is unchanged and keeps its value.
void DeskCpQuotePage::duplicate() {
    Container* container = &m_container;
    deskCpDuplicate(this, m_container.read(portalQuotesApiProvider)->duplicate(m_id),
                    [container] { container->invalidateFamily(&portalQuotesProvider); });
}

void DeskCpQuotePage::remove() {
    if (!m_shown) return;
    Container* container = &m_container;
    const auto api = m_container.read(portalQuotesApiProvider);
    const QString id = m_id;
    // The request sits in a lambda, so nothing is sent until deskCpConfirmDelete() calls it. The
    // page then leaves for the list, since its own quote is gone, and only the lists are
    // invalidated.
    deskCpConfirmDelete(this, tlCatalogue(this).deskCptDeleteTitle(), m_shown->quote.number, [api, id] { return deskCpQuoteRemoveCall(api, id); },
                        [container] { container->invalidateFamily(&portalQuotesProvider); }, tlCatalogue(this).deskCptDeleted(),
                        [this] { m_container.read(deskRouterProvider)->go(QStringLiteral("/client-portal/quotes")); });
}

}  // namespace tallowen

#include "moc_quote_page.cpp"
