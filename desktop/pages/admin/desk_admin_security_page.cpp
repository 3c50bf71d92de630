/*
 * Shows an organisation's audit log as four figure cards, a row of filter chips with a search, and
 * a paged table. m_query holds the search, categories, days, page and size, and m_range remembers
 * which choice set the days. The setters change these fields and then ask the watcher for a
 * rebuild, which reads the providers for that query and refills the widgets. Changes to a filter
 * go through changed(), which returns to the first page. Retention, export and download run as
 * coroutines started with runFor, and those that finish after the page is gone must not touch it.
 */
#include "desktop/pages/admin/desk_admin_security_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/table_day.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_list_paging.h"
#include "core/widgets/desk_when_cell.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/social_sign_in.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/projects/data/service_address.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kShield{0xe9e0}, kHistory{0xe889};

// One category offered in the filter: the key as events and queries carry it, and a pointer to the
// catalogue method that names it. The name is looked up through the pointer at each use, so this
// constant table holds no translated text.
struct Category {
    const char* key;
    QString (AppLocalizations::*name)() const;
    TlTone tone;
};

// The order here is the order of the filter's options. The same table feeds the pills and the
// width of the category column, so a new entry reaches all three.
const Category kCategories[] = {{"access", &AppLocalizations::deskAxCatAccess, TlTone::blue},
                                {"user", &AppLocalizations::deskAxCatUser, TlTone::green},
                                {"permission", &AppLocalizations::deskAxCatPermission, TlTone::amber},
                                {"lifecycle", &AppLocalizations::deskAxCatLifecycle, TlTone::red}};

// Gives the pill's text and tone for an event's category. The comparison is exact, letter case
// included.
std::pair<QString, TlTone> categoryLook(const AppLocalizations& l10n, const QString& key) {
    for (const Category& category : kCategories)
        if (key == QLatin1String(category.key)) return {(l10n.*category.name)(), category.tone};
    // Not offered as a filter, but the service writes it: named like the others rather than shown as its code.
    if (key == u"billing") return {l10n.deskAxCatBilling(), TlTone::gray};
    // A category unknown here still gets a pill, grey and with its raw key as text, so the event
    // is never left without one.
    return {key, TlTone::gray};
}

// A table cell holding one pill. The table hands cells back for other rows, so the content comes
// through set() and not through the constructor.
class PillCell : public QWidget {
public:
    PillCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_pill = new TlPill(QString(), TlTone::gray);
        row->addWidget(m_pill);
        // The stretch takes the spare width, which keeps the pill at its own size at the start of
        // the cell instead of spread over the column.
        row->addStretch(1);
    }
    // Label and tone are both written every time, because a reused cell still carries those of its
    // former row.
    void set(const QString& label, TlTone tone) {
        m_pill->setLabel(label);
        m_pill->setTone(tone);
    }

private:
    TlPill* m_pill;
};

// The shared pointer is taken by value, so the coroutine's frame keeps the API alive until the
// write has ended, whatever happens to the page.
QCoro::Task<> setRetentionCall(std::shared_ptr<OrgAuditApi> api, int months) {
    co_await api->setRetention(months);
}

// The export's file for the save panel; a job (or nothing) tells the person it is being prepared.
QCoro::Task<QByteArray> exportBytes(std::shared_ptr<OrgAuditApi> api, OrgAuditQuery query, QPointer<QWidget> page) {
    const OrgAuditExportResult result = co_await api->exportEvents(query);
    // Bytes in the answer are the finished file. Otherwise the message below is shown and an empty
    // array returned.
    if (result.bytes) co_return *result.bytes;
    // The page may have been closed during the wait above; the QPointer is then null and the
    // message is skipped.
    if (page) TlMessenger::of(page).show(tlCatalogue(page).deskAxExportQueued());
    co_return QByteArray();
}

// How asking for the newest export ended. These are ordinary results; a refused or unopened link
// is thrown as an error instead.
enum class LatestExport { none, notReady, opened, noAddress };

// Asks in steps, each needing the one before: the newest job, whether it can be downloaded, then
// its address. The address is requested only for a job that is ready.
QCoro::Task<LatestExport> openLatestExport(std::shared_ptr<OrgAuditApi> api, BrowserOpener open) {
    const std::optional<OrgAuditExportJob> job = co_await api->latestExport();
    if (!job) co_return LatestExport::none;
    if (!job->canDownload) co_return LatestExport::notReady;
    const std::optional<QString> address = co_await api->exportDownloadUrl(job->id);
    if (!address) co_return LatestExport::noAddress;
    // Only a web address goes to the browser: anything else is refused with the service's link error.
    const QUrl url = requireWebAddress(*address);
    // A missing opener and an opener that reports failure end the same way, as an INVALID_LINK
    // error for the caller's error handler.
    if (!open || !open(url)) throw RequestException(std::nullopt, QStringLiteral("INVALID_LINK"));
    co_return LatestExport::opened;
}

}  // namespace

// Both ends count, so the number of days to go back is one less than the range's name says. For
// last7 on 15 March, back is 6 and the range runs from 9 to 15 March, seven days.
std::optional<std::pair<QDate, QDate>> adminAuditRangeDays(AdminAuditRange range, const QDate& today) {
    int back = 0;
    switch (range) {
    case AdminAuditRange::last7: back = 6; break;
    case AdminAuditRange::last30: back = 29; break;
    case AdminAuditRange::last90: back = 89; break;
    case AdminAuditRange::any:
    case AdminAuditRange::custom: return std::nullopt;
    }
    // Early in a month the day passed here is zero or negative: on the 3rd, last7 gives 3 - 6 =
    // -3. The range relies on calendarDate to carry that into the month before.
    return std::pair{calendarDate(today.year(), today.month(), today.day() - back), today};
}

// Turns an event's code into readable text: "role_changed" becomes "Role changed". Only the first
// character changes case, the rest stays as written.
QString adminHumanize(const QString& text) {
    QString result = text;
    result.replace(u'_', u' ');
    result = result.trimmed();
    // Text made only of underscores and spaces is empty by now. The original is returned, which
    // also keeps at(0) below from reading an empty string.
    if (result.isEmpty()) return text;
    result[0] = result.at(0).toUpper();
    return result;
}

DeskAdminSecurityPage::DeskAdminSecurityPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DeskFinHeader(l10n.deskSecurity(), l10n.deskAxSubtitle(), {}));
    auto* body = new QWidget;
    QVBoxLayout* column = deskPageColumn(body);
    // rebuild() fills these cards by index, so their order here must match: total, failed logins,
    // permission changes, retention. The dash stands until a figure arrives.
    m_cards = {new DeskKpiCard(l10n.deskAxStatEvents(), QStringLiteral("—"), &TlColors::text),
               new DeskKpiCard(l10n.deskAxStatFailed(), QStringLiteral("—"), &TlColors::redText),
               new DeskKpiCard(l10n.deskAxStatPermission(), QStringLiteral("—"), &TlColors::amberText),
               new DeskKpiCard(l10n.deskAxStatRetention(), QStringLiteral("—"), &TlColors::primaryText)};
    column->addWidget(deskKpiRow(m_cards));

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    QList<std::pair<QString, QString>> options;
    // The options carry the service's keys and show the translated names; the chip reports the
    // keys back, and they go into the query unchanged.
    for (const Category& category : kCategories) options.append({QString::fromLatin1(category.key), (l10n.*category.name)()});
    m_categories = new DeskCpMultiChip(l10n.deskColCategory(), options, {});
    connect(m_categories, &DeskListFilter::changed, this, [this](const QStringList& keys) { setCategories(keys); });
    filters->addWidget(m_categories);
    m_rangeChip = new DeskMenuChip(rangeName(AdminAuditRange::any), TlIcons::calendarToday, false, {});
    filters->addWidget(m_rangeChip);
    // Starts hidden and without choices. updateChips() shows it once the retention is known and
    // may be edited.
    m_retentionChip = new DeskMenuChip(QString(), kHistory, false, {});
    m_retentionChip->hide();
    filters->addWidget(m_retentionChip);
    // The menu actions hold this guarded pointer instead of the bare page, so a choice that fires
    // after the page is destroyed does nothing.
    const QPointer<DeskAdminSecurityPage> self(this);
    m_exportChip = new DeskMenuChip(l10n.deskAxExport(), TlIcons::download, false,
                                    {{.label = l10n.deskAxExport(), .onTap = [self] { if (self) self->exportEvents(); }},
                                     {.label = l10n.deskAxDownloadLast(), .onTap = [self] { if (self) self->downloadLast(); }}});
    filters->addWidget(m_exportChip);
    filters->addStretch(1);
    m_search = new DeskSearchField(l10n.deskAxSearch(), QString(), 300);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    filters->addWidget(m_search);
    column->addLayout(filters);

    // The order of adding sets the indexes rebuild() switches between: 0 the skeleton, 1 the
    // error, 2 the table with its pager. Inserting a page means changing those numbers too.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(8));
    m_errorHolder = new QWidget;
    m_errorState = new TlStatePart;
    (new QVBoxLayout(m_errorHolder))->addWidget(m_errorState);
    m_area->addWidget(m_errorHolder);
    m_table = new TlDataTable<OrgAuditEvent>;
    m_table->setRowHeight(56);
    m_table->setRowKey([](const OrgAuditEvent& event) { return event.id; });
    m_table->setAccessibleName(l10n.deskSecurity());
    m_table->setOpenEnabled(false);
    m_pager = deskListPager(m_query.page, m_query.size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    m_area->addWidget(new DeskCpCard(m_table, m_pager));
    column->addWidget(m_area, 1);
    layout->addWidget(body, 1);

    // Comes last because the first rebuild writes to the cards, chips, table and pager, which must
    // all exist by then.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QDate DeskAdminSecurityPage::today() const {
    return localToday(tlClock(this));
}

QString DeskAdminSecurityPage::rangeName(AdminAuditRange range) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    switch (range) {
    case AdminAuditRange::any: return l10n.deskCplAnyDate();
    case AdminAuditRange::last7: return l10n.deskRdLast7();
    case AdminAuditRange::last30: return l10n.deskRdLast30();
    case AdminAuditRange::last90: return l10n.deskAxLast90();
    case AdminAuditRange::custom: return l10n.deskCplCustom();
    }
    // Reached only with a value outside the enum. Without a default case, the compiler can warn
    // when a new range is missing from the switch.
    return l10n.deskCplAnyDate();
}

// A custom range shows its days. A fixed one also has days in the query but shows its name, which
// is why m_range is checked first.
QString DeskAdminSecurityPage::rangeLabel() const {
    if (m_range == AdminAuditRange::custom && m_query.from && m_query.to)
        return tlDayRangeText(*m_query.from, *m_query.to, QLocale(tlCatalogue(this).localeName()));
    return rangeName(m_range);
}

// Every change that can alter which events fall on a page passes here. Someone on page 7 who
// narrows the search to ten events would otherwise ask for a page that no longer exists.
void DeskAdminSecurityPage::changed() {
    m_query.page = 1;
    m_watcher->rebuild();
}

void DeskAdminSecurityPage::setSearch(const QString& text) {
    m_query.search = text;
    changed();
}

void DeskAdminSecurityPage::setCategories(const QStringList& categories) {
    m_query.categories = categories;
    changed();
}

// A fixed range is turned into days at the moment it is picked, and those days stay in the query
// until another pick. For any, there are no days and both ends are cleared.
void DeskAdminSecurityPage::pickRange(AdminAuditRange range) {
    if (range != AdminAuditRange::custom) {
        const std::optional<std::pair<QDate, QDate>> days = adminAuditRangeDays(range, today());
        m_range = range;
        m_query.from = days ? std::optional(days->first) : std::nullopt;
        m_query.to = days ? std::optional(days->second) : std::nullopt;
        changed();
        return;
    }
    // The range and the query stay as they are until the picker answers. It opens with the days
    // now in force, so a custom range can start from a fixed one.
    tlPickDayRange(this, tlCatalogue(this).deskCplCustom(), m_query.from, m_query.to,
                   [this](const QDate& from, const QDate& to) { setCustomRange(from, to); });
}

// The range and both days are set together before the refresh, since rangeLabel() needs all three
// to show the days.
void DeskAdminSecurityPage::setCustomRange(const QDate& from, const QDate& to) {
    m_range = AdminAuditRange::custom;
    m_query.from = from;
    m_query.to = to;
    changed();
}

// Does not go through changed(), which would put the page back to 1.
void DeskAdminSecurityPage::setPage(int page) {
    m_query.page = page;
    m_watcher->rebuild();
}

// The page number means other rows under a new size: page 4 holds rows 76 to 100 at 25 a page, but
// 301 to 400 at 100. So the list starts again from the first page.
void DeskAdminSecurityPage::setPageSize(int size) {
    m_query.size = size;
    changed();
}

void DeskAdminSecurityPage::setRetention(int months) {
    const auto api = m_container.read(orgAuditApiProvider);
    runFor(this, setRetentionCall(api, months),
           [this] {
               // The new value is not written into the chip here. Dropping the stored retention
               // makes the watcher read it again, and the card and chip follow from that answer;
               // after a failure they keep the old value.
               m_container.invalidate(auditRetentionProvider);
               // The whole family is dropped, not just the current query, because a different
               // retention can affect the events held for any filter or page.
               m_container.invalidateFamily(&orgAuditProvider);
               TlMessenger::of(this).success(tlCatalogue(this).deskAxRetentionSaved());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

void DeskAdminSecurityPage::exportEvents() {
    const auto api = m_container.read(orgAuditApiProvider);
    // A copy, so that filters changed while the export runs do not alter what is exported.
    const OrgAuditQuery query = m_query;
    const QPointer<QWidget> page(this);
    DeskExportFlags flags;
    flags.csv = true;
    runFor(this, deskExport(this, [api, query, page] { return exportBytes(api, query, page); }, QStringLiteral("audit-log"), flags),
           [] {});
}

void DeskAdminSecurityPage::downloadLast() {
    const auto api = m_container.read(orgAuditApiProvider);
    const BrowserOpener open = m_container.read(browserOpenerProvider);
    runFor(this, openLatestExport(api, open),
           [this](LatestExport outcome) {
               const AppLocalizations& l10n = tlCatalogue(this);
               if (outcome == LatestExport::none) TlMessenger::of(this).show(l10n.deskAxNoExport());
               else if (outcome == LatestExport::notReady) TlMessenger::of(this).show(l10n.deskAxExportNotReady());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Refreshes the range and retention chips, with null meaning that the retention is not known. The
// choices are built anew each time, so the selected mark always agrees with the current state.
void DeskAdminSecurityPage::updateChips(const OrgAuditRetention* retention) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskAdminSecurityPage> self(this);
    QList<DeskChoice> ranges;
    for (AdminAuditRange range : {AdminAuditRange::any, AdminAuditRange::last7, AdminAuditRange::last30,
                                  AdminAuditRange::last90, AdminAuditRange::custom}) {
        ranges.append({.label = rangeName(range), .selected = range == m_range, .onTap = [self, range] {
                           if (self) self->pickRange(range);
                       }});
    }
    m_rangeChip->setLabel(rangeLabel());
    m_rangeChip->setActive(m_range != AdminAuditRange::any);
    m_rangeChip->setChildren(ranges);
    m_retentionChip->setVisible(retention && retention->canEdit);
    // The same condition as the visibility above. The label and choices are left alone while the
    // chip is hidden and are written again before it is next seen.
    if (retention && retention->canEdit) {
        m_retentionChip->setLabel(l10n.deskAxRetentionLabel() + u' ' + l10n.deskAxMonths(retention->months));
        QList<DeskChoice> months;
        for (int option : retention->options) {
            months.append({.label = l10n.deskAxMonths(option), .selected = option == retention->months, .onTap = [self, option] {
                               if (self) self->setRetention(option);
                           }});
        }
        m_retentionChip->setChildren(months);
    }
}

// Draws the page from m_query and the watched providers. Cards and chips come first, because the
// early return below, taken when there are no events to show, must not leave them out of date.
void DeskAdminSecurityPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const OrgAuditQuery query = m_query;

    const AsyncValue<OrgAuditSummary> summary = m_watcher->watch(orgAuditSummaryProvider(query));
    const AsyncValue<OrgAuditRetention> retention = m_watcher->watch(auditRetentionProvider);
    // While the counts load, the cards show a dash and not the figures of the earlier state, which
    // could belong to other filters. The retention does not depend on the query, so its last value
    // may stay during a reload.
    const OrgAuditSummary* counts = summary.isLoading() ? nullptr : summary.valueOrNull();
    const auto number = [&locale](int value) { return locale.toString(value); };
    m_cards[0]->setValue(counts ? number(counts->total) : QStringLiteral("—"));
    m_cards[1]->setValue(counts ? number(counts->failedLogins) : QStringLiteral("—"));
    m_cards[2]->setValue(counts ? number(counts->permissionChanges) : QStringLiteral("—"));
    const OrgAuditRetention* kept = retention.valueOrNull();
    m_cards[3]->setValue(kept ? l10n.deskAxMonths(kept->months) : QStringLiteral("—"));
    updateChips(kept);

    const AsyncValue<OrgAuditPage> events = m_watcher->watch(orgAuditProvider(query));
    const OrgAuditPage* page = events.valueOrNull();
    // Without events there are two cases. An error takes the whole area; a load shows the
    // skeleton, unless the table is already up, in which case its old rows stay to avoid a flicker
    // at each page or filter change.
    if (!page) {
        if (events.hasError()) {
            // The same failure again keeps its view, and a focused Try again the focus.
            m_errorState->showError(events.error(), [this, query] { m_container.invalidate(*orgAuditProvider(query)); });
            m_area->setCurrentIndex(1);
        } else if (m_area->currentIndex() != 2) {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    m_area->setCurrentIndex(2);
    // Decides between the "nothing matches" and the "nothing yet" text. A search of spaces alone
    // does not count as a filter, nor do the page and its size.
    const bool filtered = !query.search.trimmed().isEmpty() || !query.categories.isEmpty() || m_range != AdminAuditRange::any;
    m_table->setEmptyView(new TlEmptyState(filtered ? l10n.deskCplEmptyFiltered() : l10n.deskAxEmpty(),
                                           {.icon = kShield, .compact = true}));
    QList<TlColumn<OrgAuditEvent>> columns;
    columns.append({.key = "when", .label = l10n.deskCplColWhen(),
                    .cell = [locale](const OrgAuditEvent& e, QWidget* reuse) -> QWidget* {
                        // The cast gives null both for no widget and for one of another type, so a
                        // new cell is made in either case.
                        auto* cell = dynamic_cast<DeskWhenCell*>(reuse);
                        if (!cell) cell = new DeskWhenCell;
                        cell->set(e.at, locale);
                        return cell;
                    },
                    // As wide as the longest day and time of the language ("12:59 e pasdites").
                    .width = qMax(190.0, double(DeskWhenCell::widthFor(locale)))});
    const QString left = l10n.deskAxLeft();
    columns.append({.key = "actor", .label = l10n.deskCplColActor(),
                    .cell = [left](const OrgAuditEvent& e, QWidget* reuse) -> QWidget* {
                        // Someone no longer in the workspace is shown in a paler colour, and the
                        // hover text says so instead of repeating the name. A missing name becomes
                        // a dash.
                        TlLabel* label = deskTextCell(reuse, e.actor.isEmpty() ? QStringLiteral("—") : e.actor, tlTextRoles().bodyStrong, e.actorInWorkspace ? &TlColors::text : &TlColors::text3);
                        label->setToolTip(e.actorInWorkspace ? e.actor : left);
                        return label;
                    },
                    .width = 200, .fit = TlColumnFit::narrow});
    double categoryWidth = 230;
    // Billing is added by hand because kCategories leaves it out, yet its pill can appear in this
    // column.
    QStringList categoryNames{l10n.deskAxCatBilling()};
    for (const Category& category : kCategories) categoryNames.append((l10n.*category.name)());
    // Each name is measured with a temporary pill, destroyed within the same statement, and the
    // width so far is passed on, starting from 230.
    for (const QString& name : categoryNames)
        categoryWidth = tlColumnWidthWithCell(categoryWidth, TlPill(name, TlTone::gray).sizeHint().width());
    columns.append({.key = "category", .label = l10n.deskColCategory(),
                    .cell = [texts = tlCatalogueHandle(this)](const OrgAuditEvent& e, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<PillCell*>(reuse);
                        if (!cell) cell = new PillCell;
                        const auto [name, tone] = categoryLook(*texts, e.category);
                        cell->set(name, tone);
                        return cell;
                    },
                    // As wide as the longest category's pill in this language ("Alterações de permissões e
                    // configurações"), so that no category is cut; the details give way instead.
                    .width = categoryWidth});
    columns.append({.key = "event", .label = l10n.deskCplColEvent(),
                    .text = [](const OrgAuditEvent& e) { return adminHumanize(e.eventType); }, .width = 170,
                    .fit = TlColumnFit::keep});
    // Adds the change to the description when at least one side is known, with a dash for the
    // other. An event with the old value "member" and no new one gets its description, the
    // separator, and the change text for "member" and "—".
    const auto change = [texts = tlCatalogueHandle(this)](const OrgAuditEvent& e) {
        QString text = e.description;
        if (e.oldValue || e.newValue)
            text += QStringLiteral(" · ") + texts->deskAxChange(e.oldValue.value_or(QStringLiteral("—")),
                                                                e.newValue.value_or(QStringLiteral("—")));
        return text;
    };
    columns.append({.key = "details", .label = l10n.details(),
                    .cell = [change](const OrgAuditEvent& e, QWidget* reuse) -> QWidget* {
                        const QString text = change(e);
                        // One line, cut with the whole text on hover: a row has the height of one.
                        TlLabel* label = deskTextCell(reuse, text, tlTextRoles().body, &TlColors::text2);
                        label->setToolTip(text);
                        return label;
                    },
                    .width = 420, .fit = TlColumnFit::narrow});
    m_table->setColumns(columns);
    m_table->setRows(page->items);
    // The page and size come from the query and the total from the answer, so the pager matches
    // the rows just set.
    m_pager->setValues(query.page, query.size, page->total);
}

}  // namespace tallowen

#include "moc_desk_admin_security_page.cpp"
