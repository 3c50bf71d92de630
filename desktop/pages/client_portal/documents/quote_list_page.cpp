/*
 * Shows the quotes as a paged table with three figure cards, a search and a status filter, and
 * carries out the actions on a row. The list frame holds search, sort and page; query() adds the
 * status, and the result is the key under which rebuild() watches the quotes provider. When the
 * frame reports a change, the chip is updated and the watcher runs rebuild() with the new key.
 * Changes to a quote go through the quotes API and then invalidate the providers, which is how the
 * table gets its new rows. The menus and cells reach the page through a QPointer, because their
 * callbacks can outlive it.
 */
#include "desktop/pages/client_portal/documents/quote_list_page.h"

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
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kRequestQuote{0xf1b6};

// A function with value parameters, not a coroutine lambda: parameters live in the coroutine's
// frame for the whole download, while a lambda's captures would go with the lambda object.
QCoro::Task<QByteArray> quotePdf(std::shared_ptr<PortalQuotesApi> api, QString id) {
    co_return co_await api->download(id);
}

}  // namespace

QCoro::Task<> downloadQuotePdf(QWidget* context, Container& container, QString id, QString number) {
    // The container is read before the first suspension, so the reference to it isn't needed once
    // the download is running.
    const auto api = container.read(portalQuotesApiProvider);
    DeskExportFlags flags;
    flags.pdf = true;
    // The download is passed as a function, so the request is made when deskExport() calls it and
    // not before.
    co_await deskExport(context, [api, id] { return quotePdf(api, id); }, number, flags);
}

QStringList quoteFigureTexts(const QuotePage* page, const QString& several) {
    const QString none = QStringLiteral("—");
    // Without a page the figures are the same dashes the cards are created with.
    if (!page) return {none, none, none};
    // Accepted and pending are parts of quoted; declined and expired quotes count in quoted alone.
    // With 100 accepted, 50 draft and 30 declined, quoted collects 100, 50 and 30, accepted gets
    // 100 and pending 50.
    QList<DocumentFigureRow> quoted, accepted, pending;
    for (const PortalQuote& row : page->items) {
        quoted.append({row.currency, row.amount});
        if (row.status == QuoteStatus::accepted) accepted.append({row.currency, row.amount});
        if (row.status == QuoteStatus::draft || row.status == QuoteStatus::sent) pending.append({row.currency, row.amount});
    }
    // Tells whether the rows at hand are the whole result: 12 items of 12 are, 20 of 57 aren't,
    // and then the rows alone don't cover every quote.
    const bool complete = page->items.size() >= page->total;
    const auto totals = page->totals;
    // With no row of its own a figure still takes the page's currency, so an empty "Accepted" matches the rest.
    const QString first = page->items.isEmpty() ? QStringLiteral("usd") : page->items.first().currency;
    // The rows are taken by value, so the zero row is added to a copy. On an empty page that row
    // is in "usd", for all three figures.
    const auto figure = [&](QList<DocumentFigureRow> rows, std::optional<double> total) {
        if (rows.isEmpty()) rows.append({first, 0});
        return documentFigureText(rows, total, complete, several);
    };
    // The order must stay that of m_cards in the constructor: quoted, accepted, pending. Without
    // totals from the page, each figure has only its rows to go by.
    return {figure(quoted, totals ? std::optional(totals->quoted) : std::nullopt),
            figure(accepted, totals ? std::optional(totals->accepted) : std::nullopt),
            figure(pending, totals ? std::optional(totals->pending) : std::nullopt)};
}

DeskCpQuotesPage::DeskCpQuotesPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* create = new TlButton(l10n.deskCptCreate(), TlButtonVariant::primary);
    create->setLeadingIcon(TlIcons::add);
    create->setCompact(true);
    connect(create, &TlButton::clicked, this, [this] { deskCpGo(m_container, QStringLiteral("/client-portal/quotes/create")); });
    m_cards = {new DeskKpiCard(l10n.deskCptStatQuoted(), QStringLiteral("—"), &TlColors::text),
               new DeskKpiCard(l10n.deskCptStatAccepted(), QStringLiteral("—"), &TlColors::greenText),
               new DeskKpiCard(l10n.deskFiStPending(), QStringLiteral("—"), &TlColors::amberText)};
    // A figure of several currencies (one sum of each) wraps between them rather than being cut short.
    for (DeskKpiCard* card : m_cards) {
        card->valueLabel()->setWrapping(true, 3);
        // Ignored keeps a long figure from widening its card through the label's size hint. Height
        // for width then lets the layout give the label the height its wrapped lines need.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        card->valueLabel()->setSizePolicy(policy);
    }
    // Created without choices; updateChip() fills them in below and again after each change the
    // frame reports.
    m_statusChip = new DeskMenuChip(l10n.deskCptAllStatuses(), TlIcon{}, false, {});

    m_table = new TlDataTable<PortalQuote>;
    m_table->setRowKey([](const PortalQuote& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskQuotes());
    m_table->onOpen([this](const PortalQuote& row) { deskCpGo(m_container, PortalPaths::quote(row.id)); });
    m_frame = new DeskCpListFrame({.header = new DeskFinHeader(l10n.deskQuotes(), l10n.deskCptSubtitle(), {create}),
                                   .counters = m_cards,
                                   .filters = {m_statusChip},
                                   .searchHint = l10n.deskCptSearch(),
                                   .searchWidth = 340,
                                   .table = m_table,
                                   .emptyTitle = l10n.deskCptEmpty(),
                                   .emptyIcon = kRequestQuote},
                                  {.sort = TlSort{QStringLiteral("issued"), false}}, [this] {
                                      // This callback uses m_watcher, which is created only at the
                                      // end of the constructor. A change of search, sort, page or
                                      // filter must therefore not be made from the constructor
                                      // before that point.
                                      updateChip();
                                      m_watcher->rebuild();
                                  });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    setColumns();
    updateChip();

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run is started by hand, once the columns, the frame and the chip are in place,
    // because rebuild() uses the frame and sets the table's rows.
    m_watcher->rebuild();
}

// The result is also the provider's key, so whatever narrows the list has to be part of it; a
// filter left out here would change the chip but not the rows. No status means quotes of every
// status.
QuoteQuery DeskCpQuotesPage::query() const {
    auto q = m_frame->pagedQuery<QuoteQuery>();
    q.status = m_status ? std::optional(wireText(*m_status)) : std::nullopt;
    return q;
}

DeskPager* DeskCpQuotesPage::pager() const {
    return m_frame->pager();
}

void DeskCpQuotesPage::setSearch(const QString& text) {
    m_frame->setSearch(text);
}

void DeskCpQuotesPage::setStatusFilter(std::optional<QuoteStatus> status) {
    // Neither the chip nor the rows are updated here; that is left to the callback the frame was
    // given in the constructor.
    m_frame->refilter([this, status] { m_status = status; });
}

void DeskCpQuotesPage::setSort(const TlSort& sort) {
    m_frame->setSort(sort);
}

void DeskCpQuotesPage::setPage(int page) {
    m_frame->setPage(page);
}

void DeskCpQuotesPage::setPageSize(int size) {
    m_frame->setPageSize(size);
}

void DeskCpQuotesPage::updateChip() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskCpQuotesPage> self(this);
    // The choices are built anew on each call because their selected flags are plain values, taken
    // from m_status at this moment. The taps are handled later, hence the QPointer.
    QList<DeskChoice> statuses{{.label = l10n.deskCptAllStatuses(), .selected = !m_status, .onTap = [self] {
                                    if (self) self->setStatusFilter(std::nullopt);
                                }}};
    for (QuoteStatus s : {QuoteStatus::draft, QuoteStatus::sent, QuoteStatus::accepted, QuoteStatus::declined, QuoteStatus::expired})
        statuses.append({.label = quoteStatusName(l10n, s), .selected = m_status == s, .onTap = [self, s] {
                             if (self) self->setStatusFilter(s);
                         }});
    m_statusChip->setChildren(statuses);
    m_statusChip->setLabel(m_status ? quoteStatusName(l10n, *m_status) : l10n.deskCptAllStatuses());
    m_statusChip->setActive(m_status.has_value());
}

void DeskCpQuotesPage::setStatus(const PortalQuote& row, QuoteStatus status) {
    // Picking the status the quote already has sends no request.
    if (status == row.status) return;
    // The function run on success captures the container and the id instead of the page, so it
    // doesn't depend on the page still being there.
    Container* container = &m_container;
    const QString id = row.id;
    deskCpRun(this, deskCpQuoteStatusCall(m_container.read(portalQuotesApiProvider), id, status),
              [container, id] {
                  // The whole family is invalidated, not just the query on screen: a new status
                  // can move the quote into or out of other filtered lists and changes the
                  // figures. The single quote has a provider of its own, which needs its own call.
                  container->invalidateFamily(&portalQuotesProvider);
                  container->invalidate(*portalQuoteProvider(id));
              },
              tlCatalogue(this).deskCptStatusUpdated());
}

void DeskCpQuotesPage::duplicate(const PortalQuote& row) {
    Container* container = &m_container;
    // Only the lists are invalidated: a copy adds a row to them, and the quote it was made from
    // keeps its data.
    deskCpDuplicate(this, m_container.read(portalQuotesApiProvider)->duplicate(row.id),
                    [container] { container->invalidateFamily(&portalQuotesProvider); });
}

void DeskCpQuotesPage::remove(const PortalQuote& row) {
    Container* container = &m_container;
    const auto api = m_container.read(portalQuotesApiProvider);
    const QString id = row.id;
    // The removal is passed as a function, so nothing is sent until deskCpConfirmDelete() calls
    // it. In duplicate() the API call is already made as the argument is built.
    deskCpConfirmDelete(this, tlCatalogue(this).deskCptDeleteTitle(), row.number, [api, id] { return deskCpQuoteRemoveCall(api, id); },
                        [container] { container->invalidateFamily(&portalQuotesProvider); }, tlCatalogue(this).deskCptDeleted());
}

void DeskCpQuotesPage::setColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // The cell functions stay with the table after this method returns, so they borrow nothing
    // from it: the page is held by a QPointer, the catalogue by a shared handle and the locale as
    // a copy. The l10n reference serves only the labels made here.
    const QPointer<DeskCpQuotesPage> self(this);
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    QList<TlColumn<PortalQuote>> columns;
    columns.append({.key = "quote", .label = l10n.deskCptColQuote(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, row.number, tlTextRoles().bodyStrong, &TlColors::primaryText);
                    },
                    .width = 130, .sortable = true, .snug = true});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .text = [](const PortalQuote& row) { return row.clientName.isEmpty() ? QStringLiteral("—") : row.clientName; },
                    .width = 170, .sortable = true});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskCpProjectCell(reuse, row.projectName, row.serviceName, row.changeRequestNumber);
                    },
                    .width = 200, .fit = TlColumnFit::narrow});
    columns.append({.key = "amount", .label = l10n.deskFiColAmount(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatMoney(row.amount, row.currency), tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = 130, .numeric = true, .sortable = true, .snug = true});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [self, texts](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        // The cast gives null both for no widget and for one of another kind. A
                        // pill is kept only for the same quote, whose id is stored in its "row"
                        // property, because the text with the quote's number is passed only on
                        // construction.
                        auto* pill = dynamic_cast<DeskCpPillMenu*>(reuse);
                        if (!pill || pill->property("row").toString() != row.id) {
                            pill = new DeskCpPillMenu(QString(), texts->status() + u' ' + row.number, TlTone::gray);
                            pill->setProperty("row", row.id);
                        }
                        pill->setPill(quoteStatusName(*texts, row.status), quoteStatusTone(row.status));
                        QList<std::pair<QuoteStatus, QString>> choices;
                        for (QuoteStatus s : {QuoteStatus::draft, QuoteStatus::sent, QuoteStatus::accepted, QuoteStatus::declined,
                                              QuoteStatus::expired})
                            choices.append({s, quoteStatusName(*texts, s)});
                        // Set on every build, also for a reused pill: the handler holds a copy of
                        // the row, and setStatus() compares the choice with the status in that
                        // copy.
                        pill->setChoices<QuoteStatus>(choices, row.status, [self, row](const QuoteStatus& s) {
                            if (self) self->setStatus(row, s);
                        });
                        return pill;
                    },
                    .width = 140, .snug = true});
    // The days are as wide as the widest day of the language ("14 de jan. de 2026"), never cut.
    columns.append({.key = "issued", .label = l10n.deskFiColIssued(),
                    .cell = [locale](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, formatTableDay(row.createdAt, locale), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = tlDayColumnWidth(120, locale, tlTextRoles().body), .sortable = true, .snug = true});
    columns.append({.key = "validUntil", .label = l10n.deskCptColValidUntil(),
                    .cell = [locale](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        // The red follows the status alone, not the date: a quote still marked as
                        // sent keeps the normal colour even when its day has passed.
                        return deskTextCell(reuse, formatTableDay(row.validUntil, locale), tlTextRoles().body, row.status == QuoteStatus::expired ? &TlColors::redText : &TlColors::text2);
                    },
                    .width = tlDayColumnWidth(130, locale, tlTextRoles().body), .sortable = true, .snug = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, texts](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        // Unlike the status pill, this menu may be reused for another quote, since
                        // the label and the entries below are both replaced on each build. Leaving
                        // out either would let the menu name or act on the previous row.
                        if (!menu) menu = new DeskCpRowMenu(row.number, {});
                        menu->setRowLabel(row.number);
                        menu->setEntries({{cp_icon::eye, texts->deskCpvMenuOpen(), [self, row] {
                                               if (self) deskCpGo(self->m_container, PortalPaths::quote(row.id));
                                           }},
                                          {TlIcons::download, texts->deskCptMenuDownload(), [self, row] {
                                               if (self) runFor(self, downloadQuotePdf(self, self->m_container, row.id, row.number), [] {});
                                           }},
                                          {cp_icon::copy, texts->deskCptMenuDuplicate(), [self, row] {
                                               if (self) self->duplicate(row);
                                           }},
                                          {TlIcons::deleteIcon, texts->delete_(), [self, row] {
                                               if (self) self->remove(row);
                                           },
                                           &TlColors::redText}});
                        return menu;
                    },
                    .width = 56});
    m_table->setColumns(columns);
}

void DeskCpQuotesPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QuoteQuery key = query();
    const AsyncValue<QuotePage> value = m_watcher->watch(portalQuotesProvider(key));
    // The function keeps its own copy of the key, so it invalidates the query this run has shown,
    // even if the filters have changed by the time it's called.
    const QuotePage* page = m_frame->show(key, value, [this, key] { m_container.invalidate(*portalQuotesProvider(key)); });
    // Done before the early return, so the cards go back to dashes while there is no page.
    m_frame->setFigures(quoteFigureTexts(page, tlCatalogue(this).deskCpSeveralCurrencies()));
    // Without a page the rows are left as they are; show() has already been given the value to
    // present.
    if (!page) return;
    // Chooses the text for an empty list. A search of spaces alone doesn't count as a filter, and
    // neither do sort and page.
    const bool filtered = !key.search.trimmed().isEmpty() || m_status;
    m_table->setRows(page->items);
    m_frame->showTotal(page->total, filtered ? l10n.deskCptEmptyFiltered() : l10n.deskCptEmpty());
}

}  // namespace tallowen

#include "moc_quote_list_page.cpp"
