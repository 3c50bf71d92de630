/*
 * Lists portal quotes one server page at a time, with three figure cards, a status chip, search,
 * sorting and row actions. m_query and m_status hold what is asked for. The setters change them
 * and run the watcher, whose rebuild watches the provider of that query and hands its answer to
 * the cards, the table and the pager. Row actions that change quotes go through the API and then
 * invalidate the provider family, so the list is asked for again rather than patched in place.
 */
#include "desktop/pages/client_portal/desk_cp_quotes_page.h"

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
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/desk_cp_doc_page.h"
#include "desktop/pages/client_portal/desk_cp_doc_parts.h"
#include "desktop/pages/finance/desk_fin_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kRequestQuote{0xf1b6}, kCopy{0xe14d}, kEye{0xe8f4};

// The arguments come by value because a coroutine copies them into its frame: the shared API and
// the id stay alive while the download is suspended.
QCoro::Task<QByteArray> quotePdf(std::shared_ptr<PortalQuotesApi> api, QString id) {
    co_return co_await api->download(id);
}

// An empty location leads nowhere, and the router is then not read at all.
void go(Container& container, const std::optional<QString>& location) {
    if (location) container.read(deskRouterProvider)->go(*location);
}

// Gives the call the plain Task<> form that deskCpRun is handed, with its arguments kept in the
// coroutine's own frame.
QCoro::Task<> statusCall(std::shared_ptr<PortalQuotesApi> api, QString id, QuoteStatus status) {
    co_await api->setStatus(id, status);
}

QCoro::Task<> removeCall(std::shared_ptr<PortalQuotesApi> api, QString id) {
    co_await api->remove(id);
}

}  // namespace

// The container is used only before the co_await, so the reference need not last through the
// export. The lambda is no coroutine itself: it owns the API and the id, and quotePdf copies both
// again for its own run.
QCoro::Task<> downloadQuotePdf(QWidget* context, Container& container, QString id, QString number) {
    const auto api = container.read(portalQuotesApiProvider);
    DeskExportFlags flags;
    flags.pdf = true;
    co_await deskExport(context, [api, id] { return quotePdf(api, id); }, number, flags);
}

// Gives exactly three texts in the order quoted, accepted, pending. rebuild pairs them with
// m_cards by index, so both orders must change together. Without a page all three are dashes.
QStringList quoteFigureTexts(const QuotePage* page) {
    const QString none = QStringLiteral("—");
    if (!page) return {none, none, none};
    // The first row decides the currency; a page without rows falls back to "usd", which gives
    // zero amounts a unit to be written in.
    const QString currency = page->items.isEmpty() ? QStringLiteral("usd") : page->items.first().currency;
    // Totals that come with the page go before sums over its rows, because those sums cover this
    // one page only.
    if (page->totals)
        return {formatMoney(page->totals->quoted, currency), formatMoney(page->totals->accepted, currency),
                formatMoney(page->totals->pending, currency)};
    // Amounts in different currencies cannot be added, so one differing row turns all three
    // figures into dashes. Case does not count: "USD" and "usd" are the same currency.
    for (const PortalQuote& row : page->items)
        if (row.currency.compare(currency, Qt::CaseInsensitive) != 0) return {none, none, none};
    double quoted = 0, accepted = 0, pending = 0;
    // Declined and expired quotes count as quoted only. A draft of 100, an accepted quote of 250
    // and a declined one of 40 give 390 quoted, 250 accepted and 100 pending.
    for (const PortalQuote& row : page->items) {
        quoted += row.amount;
        if (row.status == QuoteStatus::accepted) accepted += row.amount;
        if (row.status == QuoteStatus::draft || row.status == QuoteStatus::sent) pending += row.amount;
    }
    return {formatMoney(quoted, currency), formatMoney(accepted, currency), formatMoney(pending, currency)};
}

DeskCpQuotesPage::DeskCpQuotesPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    // The first query asks for ten rows by "issued", descending. That key is also the key of the
    // issued column, so the table can mark it as sorted.
    m_query.limit = 10;
    m_query.sort = QStringLiteral("issued");
    m_query.descending = true;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* create = new TlButton(l10n.deskCptCreate(), TlButtonVariant::primary);
    create->setLeadingIcon(TlIcons::add);
    create->setCompact(true);
    connect(create, &TlButton::clicked, this, [this] { go(m_container, QStringLiteral("/client-portal/quotes/create")); });
    layout->addWidget(new DeskFinHeader(l10n.deskQuotes(), l10n.deskCptSubtitle(), {create}));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(12);
    // The cards stand in the order of quoteFigureTexts. Their colours are given as members of
    // TlColors, not as fixed values.
    m_cards = {new DeskKpiCard(l10n.deskCptStatQuoted(), QStringLiteral("—"), &TlColors::text),
               new DeskKpiCard(l10n.deskCptStatAccepted(), QStringLiteral("—"), &TlColors::greenText),
               new DeskKpiCard(l10n.deskFiStPending(), QStringLiteral("—"), &TlColors::amberText)};
    column->addWidget(deskFinKpiRow(m_cards));

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_statusChip = new DeskMenuChip(l10n.deskCptAllStatuses(), TlIcon{}, false, {});
    filters->addWidget(m_statusChip);
    filters->addStretch(1);
    m_search = new DeskSearchField(l10n.deskCptSearch(), QString(), 340);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    filters->addWidget(m_search);
    column->addLayout(filters);

    m_table = new TlDataTable<PortalQuote>;
    m_table->setRowHeight(56);
    m_table->setRowKey([](const PortalQuote& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskQuotes());
    m_table->setSortEnabled(true);
    // TlSort counts ascending and the query counts descending, hence the negation here and in
    // setSort.
    m_table->setSort(TlSort{m_query.sort, !m_query.descending});
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) { setSort(sort); });
    m_table->onOpen([this](const PortalQuote& row) { go(m_container, PortalPaths::quote(row.id)); });
    m_pager = new DeskPager(m_query.page, m_query.limit, 0, {10, 20, 50, 100});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) { setPageSize(size); });
    m_area = new DeskCpListArea(new DeskCpCard(m_table, m_pager));
    column->addWidget(m_area, 1);
    layout->addLayout(column, 1);
    // Columns and chip are set up before the watcher exists, so the first rebuild already finds a
    // table that can show rows.
    setColumns();
    updateChip();

    // This comes last because rebuild writes to the cards, the area, the table and the pager,
    // which must all exist by then.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Common end of each change to filter, search, sort or page size. The page goes back to 1, since
// the old one may not exist any more: 12 matching quotes at 10 a page have two pages, so page 4
// would show nothing. The wire text of the status is written into the query here and nowhere else,
// so a status change has to pass through this method.
void DeskCpQuotesPage::changed() {
    m_query.page = 1;
    m_query.status = m_status ? std::optional(wireText(*m_status)) : std::nullopt;
    updateChip();
    m_watcher->rebuild();
}

void DeskCpQuotesPage::setSearch(const QString& text) {
    m_query.search = text;
    changed();
}

void DeskCpQuotesPage::setStatusFilter(std::optional<QuoteStatus> status) {
    m_status = status;
    changed();
}

// The query and the table both take the sort, so the column mark and the rows asked for agree.
void DeskCpQuotesPage::setSort(const TlSort& sort) {
    m_query.sort = sort.key;
    m_query.descending = !sort.ascending;
    m_table->setSort(sort);
    changed();
}

// Does not go through changed(), which would set the page back to 1.
void DeskCpQuotesPage::setPage(int page) {
    m_query.page = page;
    m_watcher->rebuild();
}

// A page number means other rows at another size: page 3 starts at row 21 with 10 a page, but at
// row 101 with 50. The list therefore starts over at page 1.
void DeskCpQuotesPage::setPageSize(int size) {
    m_query.limit = size;
    changed();
}

// The choices carry their selected mark from the moment they are built, so the whole list is made
// anew after each change. Their callbacks hold a QPointer and do nothing once the page is gone.
void DeskCpQuotesPage::updateChip() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskCpQuotesPage> self(this);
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

// Picking the status the row already has sends nothing. What runs after the call holds the
// container and the id instead of the page, so it does not depend on the page still being open.
void DeskCpQuotesPage::setStatus(const PortalQuote& row, QuoteStatus status) {
    if (status == row.status) return;
    Container* container = &m_container;
    const QString id = row.id;
    deskCpRun(this, statusCall(m_container.read(portalQuotesApiProvider), id, status),
              [container, id] {
                  // The whole family is invalidated, not just the query shown, since a new status
                  // can move the quote into or out of other filtered lists. The quote's own
                  // provider is separate and needs its own call.
                  container->invalidateFamily(&portalQuotesProvider);
                  container->invalidate(*portalQuoteProvider(id));
              },
              tlCatalogue(this).deskCptStatusUpdated());
}

// The source quote stays as it is and the copy is a new one, so only the lists are invalidated.
void DeskCpQuotesPage::duplicate(const PortalQuote& row) {
    Container* container = &m_container;
    deskCpDuplicate(this, m_container.read(portalQuotesApiProvider)->duplicate(row.id),
                    [container] { container->invalidateFamily(&portalQuotesProvider); });
}

void DeskCpQuotesPage::remove(const PortalQuote& row) {
    Container* container = &m_container;
    const auto api = m_container.read(portalQuotesApiProvider);
    const QString id = row.id;
    // The request is passed as a function, unlike the status and duplicate calls, which are made
    // on the spot. Nothing is deleted just by getting to this line.
    deskCpConfirmDelete(this, tlCatalogue(this).deskCptDeleteTitle(), row.number, [api, id] { return removeCall(api, id); },
                        [container] { container->invalidateFamily(&portalQuotesProvider); }, tlCatalogue(this).deskCptDeleted());
}

// The cell builders outlive this call: they copy the locale but keep a pointer to the catalogue,
// which must live as long as the table uses them. The key of a sortable column also becomes the
// query's sort key through setSort, so renaming one changes what the server is asked.
void DeskCpQuotesPage::setColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QPointer<DeskCpQuotesPage> self(this);
    const AppLocalizations* texts = &l10n;
    QList<TlColumn<PortalQuote>> columns;
    columns.append({.key = "quote", .label = l10n.deskCptColQuote(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskFinTextCell(reuse, row.number, 13, 700, &TlColors::primaryText);
                    },
                    .width = 130, .sortable = true});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .text = [](const PortalQuote& row) { return row.clientName.isEmpty() ? QStringLiteral("—") : row.clientName; },
                    .width = 170, .sortable = true});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskCpProjectCell(reuse, row.projectName, row.serviceName, row.changeRequestNumber);
                    },
                    .width = 200});
    columns.append({.key = "amount", .label = l10n.deskFiColAmount(),
                    .cell = [](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskFinTextCell(reuse, formatMoney(row.amount, row.currency), 13, 700, &TlColors::text, true);
                    },
                    .width = 130, .numeric = true, .sortable = true});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [self, texts](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        auto* pill = dynamic_cast<DeskCpPillMenu*>(reuse);
                        // A pill is kept only for the row it was built for, because the text with
                        // the quote number is given once, at construction. The "row" property
                        // remembers which row that was.
                        if (!pill || pill->property("row").toString() != row.id) {
                            pill = new DeskCpPillMenu(QString(), texts->status() + u' ' + row.number, TlTone::gray);
                            pill->setProperty("row", row.id);
                        }
                        // Status and choices are set on a kept pill too. Otherwise a reload with a
                        // new status would leave the old one showing, and setStatus would compare
                        // the choice with an outdated copy of the row.
                        pill->setPill(quoteStatusName(*texts, row.status), quoteStatusTone(row.status));
                        QList<std::pair<QuoteStatus, QString>> choices;
                        for (QuoteStatus s : {QuoteStatus::draft, QuoteStatus::sent, QuoteStatus::accepted, QuoteStatus::declined,
                                              QuoteStatus::expired})
                            choices.append({s, quoteStatusName(*texts, s)});
                        pill->setChoices<QuoteStatus>(choices, row.status, [self, row](const QuoteStatus& s) {
                            if (self) self->setStatus(row, s);
                        });
                        return pill;
                    },
                    .width = 140});
    columns.append({.key = "issued", .label = l10n.deskFiColIssued(),
                    .cell = [locale](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        return deskFinTextCell(reuse, formatTableDay(row.createdAt, locale), 13, 400, &TlColors::text3);
                    },
                    .width = 120, .sortable = true});
    columns.append({.key = "validUntil", .label = l10n.deskCptColValidUntil(),
                    .cell = [locale](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        // Red follows the status, not the date: a sent quote whose day has passed
                        // keeps the normal colour until its status is expired.
                        return deskFinTextCell(reuse, formatTableDay(row.validUntil, locale), 13, 400,
                                               row.status == QuoteStatus::expired ? &TlColors::redText : &TlColors::text2);
                    },
                    .width = 130, .sortable = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, texts](const PortalQuote& row, QWidget* reuse) -> QWidget* {
                        // Unlike the status pill, this menu may move to another row, so its label
                        // and entries are replaced on each call; the entries hold a copy of the
                        // row they act on.
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        if (!menu) menu = new DeskCpRowMenu(row.number, {});
                        menu->setRowLabel(row.number);
                        menu->setEntries({{kEye, texts->deskCpvMenuOpen(), [self, row] {
                                               if (self) go(self->m_container, PortalPaths::quote(row.id));
                                           }},
                                          {TlIcons::download, texts->deskCptMenuDownload(), [self, row] {
                                               if (self) runFor(self, downloadQuotePdf(self, self->m_container, row.id, row.number), [] {});
                                           }},
                                          {kCopy, texts->deskCptMenuDuplicate(), [self, row] {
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
    // The copy goes into the retry below, which then invalidates the query that failed even if
    // m_query has moved on.
    const QuoteQuery query = m_query;
    const AsyncValue<QuotePage> value = m_watcher->watch(portalQuotesProvider(query));
    const QuotePage* page = value.valueOrNull();
    const QStringList figures = quoteFigureTexts(page);
    // The cards are set before the check for a page, so they show dashes while there is none
    // instead of the figures of an earlier query.
    for (int i = 0; i < m_cards.size(); ++i) m_cards[i]->setValue(figures.at(i));
    // The error is looked at only when there is no page; a page that is present is shown in any
    // case.
    if (!page) {
        if (value.hasError()) m_area->showError(value.error(), [this, query] { m_container.invalidate(*portalQuotesProvider(query)); });
        else m_area->showLoading();
        return;
    }
    m_area->showCard();
    // Only decides the wording of the empty view. A search of nothing but spaces does not count as
    // a filter.
    const bool filtered = !query.search.trimmed().isEmpty() || m_status;
    m_table->setEmptyView(new TlEmptyState(filtered ? l10n.deskCptEmptyFiltered() : l10n.deskCptEmpty(),
                                           {.icon = kRequestQuote, .compact = true}));
    m_table->setRows(page->items);
    m_pager->setValues(query.page, query.limit, page->total);
}

}  // namespace tallowen
