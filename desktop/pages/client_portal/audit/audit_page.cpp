/*
 * Shows the portal's audit log as a filtered, paged table with column choice and CSV export.
 * Filter state lives in the page's own fields: a setter writes its field, goes back to page one
 * and asks the watcher to rebuild. The rebuild refreshes the chips and columns from those fields,
 * packs them into a query, watches the provider for that query and switches the stacked area
 * between skeleton, error and table. Choosing columns takes a shorter path that changes the table
 * without a new query. The cell widgets at the top are refilled for other rows when the table
 * offers them for reuse.
 */
#include "desktop/pages/client_portal/audit/audit_page.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/state_watcher.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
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
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/portal/presentation/portal_status_pills.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Names the stored set of hidden columns; under another key, choices saved so far would no longer
// be found.
const QString kHiddenColumnsKey = QStringLiteral("tallowen.portal.auditLog.hiddenColumns");

// The order here is the order of the entries in the period menu.
constexpr DeskCpAuditPeriod kPeriods[] = {DeskCpAuditPeriod::any,      DeskCpAuditPeriod::thisWeek,
                                          DeskCpAuditPeriod::lastWeek, DeskCpAuditPeriod::thisMonth,
                                          DeskCpAuditPeriod::lastMonth, DeskCpAuditPeriod::thisYear,
                                          DeskCpAuditPeriod::custom};

// The header is a pointer to a catalogue method rather than a text, so one constant table serves
// each language: the caller applies it to the current catalogue.
struct ColumnDef {
    const char* key;
    QString (AppLocalizations::*header)() const;
    double width;
};

// The order is that of the table from its first column on. updateColumns() picks the cell by key
// and treats a key it has no branch for as the client column, so a new entry here needs a branch
// there too.
const ColumnDef kColumns[] = {{"when", &AppLocalizations::deskCplColWhen, 190},
                              {"actor", &AppLocalizations::deskCplColActor, 220},
                              {"event", &AppLocalizations::deskCplColEvent, 240},
                              {"target", &AppLocalizations::deskCplColTarget, 420},
                              {"client", &AppLocalizations::deskColClient, 180}};

QString partLabel(const AppLocalizations& l10n, AuditPart part) {
    switch (part) {
    case AuditPart::ref: return l10n.deskCplPartRef();
    case AuditPart::approval: return l10n.deskCpaColApproval();
    case AuditPart::status: return l10n.deskColStatus();
    case AuditPart::request: return l10n.deskCprColRequest();
    case AuditPart::file: return l10n.deskCpaTypeFile();
    case AuditPart::version: return l10n.deskSmVersion();
    case AuditPart::milestone: return l10n.deskCplPartMilestone();
    case AuditPart::task: return l10n.deskColTask();
    case AuditPart::project: return l10n.project();
    case AuditPart::client: return l10n.deskColClient();
    case AuditPart::name: return l10n.deskInsColName();
    case AuditPart::email: return l10n.deskColEmail();
    case AuditPart::role: return l10n.deskPmColRole();
    case AuditPart::target: return l10n.deskCplColTarget();
    }
    // Reached for a value outside the enumerators; the empty label would leave the target cell
    // with ": " and the value.
    return {};
}

// The actor's name and a grey pill that says which side acted.
class ActorCell : public QWidget {
public:
    ActorCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_name = new TlLabel;
        m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Lets the layout squeeze a long name so that the pill keeps its place. Zero would not do:
        // Qt takes it as unset and falls back to the label's own minimum size hint.
        m_name->setMinimumWidth(1);
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        row->addWidget(m_name, 0);
        m_side = new TlPill(QString(), TlTone::gray);
        row->addWidget(m_side);
        row->addStretch(1);
    }
    // Writes both the name and the side on each call, as a reused cell still holds those of
    // another entry. The tooltip gives the full name where the column is too narrow for it.
    void set(const AuditEntry& entry, const QString& client, const QString& internal) {
        m_name->setText(entry.actor);
        m_name->setToolTip(entry.actor);
        m_side->setLabel(entry.isClient ? client : internal);
    }

private:
    TlLabel* m_name;
    TlPill* m_side;
};

// The target's parts on one line: each label and its colon muted, then the value, " · " between parts;
// cut with an ellipsis where the column ends. The tooltip and the spoken name hold the parts as text.
class TargetCell : public QWidget {
public:
    // The ignored width leaves the column to decide how wide the cell is, whatever the length of
    // the parts; paintEvent() then cuts to that width.
    TargetCell() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); }
    // Measures with the same font as paintEvent(); change the two together, or the row height no
    // longer fits the text.
    QSize sizeHint() const override { return {200, QFontMetrics(tlFont(12.5, 400)).height() + 4}; }
    void set(QList<std::pair<QString, QString>> parts) {
        // Equal parts need no new tooltip, spoken name or repaint, which spares work when a
        // rebuild fills a cell with what it already shows.
        if (parts == m_parts) return;
        m_parts = std::move(parts);
        QStringList plain;
        for (const auto& [label, value] : m_parts) plain.append(label + QStringLiteral(": ") + value);
        const QString text = plain.join(kCpDot);
        setToolTip(text);
        setAccessibleName(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_parts.isEmpty()) return;
        const TlColors& c = TlContext::tl(this);
        QPainter painter(this);
        painter.setFont(tlFont(12.5, 400));
        const QFontMetrics metrics(painter.font());
        // Centres the line by its ascent and descent. With a height of 20, an ascent of 12 and a
        // descent of 4 the baseline is 14, so the text spans from 2 to 18.
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        const int room = width();
        int x = 0;
        // Draws one piece at x and moves x on; false tells the loop to stop. With 100 pixels of
        // room, x at 80 and a piece 30 wide, the piece is elided to the last 20, x becomes 100 and
        // nothing more is drawn.
        const auto draw = [&](const QString& text, const QColor& color) {
            if (x >= room) return false;
            const int advance = metrics.horizontalAdvance(text);
            painter.setPen(color);
            if (x + advance <= room) {
                painter.drawText(x, baseline, text);
                x += advance;
                return true;
            }
            painter.drawText(x, baseline, metrics.elidedText(text, Qt::ElideRight, room - x));
            x = room;
            return false;
        };
        for (qsizetype i = 0; i < m_parts.size(); ++i) {
            if (i > 0 && !draw(kCpDot, c.text3)) return;
            if (!draw(m_parts.at(i).first + QStringLiteral(": "), c.text3)) return;
            if (!draw(m_parts.at(i).second, c.text)) return;
        }
    }

private:
    QList<std::pair<QString, QString>> m_parts;
};

// Gives back the offered widget if it is of the wanted type. A null pointer or another type fails
// the cast and yields a new cell without a parent, which the column's function returns to the
// table.
template <class Cell>
Cell* reused(QWidget* reuse) {
    auto* cell = dynamic_cast<Cell*>(reuse);
    return cell ? cell : new Cell;
}

}  // namespace

// Both days belong to the period. The sums may leave the month, so they need calendarDate() to
// carry days and months over. For Wednesday 15 May, three days after Sunday, this week is 12 to 18
// May and last week 5 to 11 May.
std::optional<std::pair<QDate, QDate>> deskCpAuditPeriodDays(DeskCpAuditPeriod period, const QDate& today) {
    const int y = today.year(), m = today.month(), d = today.day();
    // Sunday is day 7 in the calendar's numbering and starts the week.
    const int sinceSunday = today.dayOfWeek() % 7;
    switch (period) {
    case DeskCpAuditPeriod::thisWeek:
        return std::pair{calendarDate(y, m, d - sinceSunday), calendarDate(y, m, d - sinceSunday + 6)};
    case DeskCpAuditPeriod::lastWeek:
        return std::pair{calendarDate(y, m, d - sinceSunday - 7), calendarDate(y, m, d - sinceSunday - 1)};
    // Day 0 of the next month stands for the last day of this one, which avoids a table of month
    // lengths: for May it is day 0 of June, 31 May. December asks for month 13.
    case DeskCpAuditPeriod::thisMonth: return std::pair{calendarDate(y, m, 1), calendarDate(y, m + 1, 0)};
    // In January this asks for month 0, meaning December of the year before, and day 0 of January,
    // its 31st.
    case DeskCpAuditPeriod::lastMonth: return std::pair{calendarDate(y, m - 1, 1), calendarDate(y, m, 0)};
    case DeskCpAuditPeriod::thisYear: return std::pair{calendarDate(y, 1, 1), calendarDate(y, 12, 31)};
    // Neither has days that follow from today: one has no bounds, and the other gets its bounds
    // from the range picker.
    case DeskCpAuditPeriod::any:
    case DeskCpAuditPeriod::custom: return std::nullopt;
    }
    return std::nullopt;
}

// Chips start without titles or choices, since updateChips() fills them on each rebuild. The
// watcher and the text binding come last because their callbacks reach the widgets created before
// them.
DeskCpAuditPage::DeskCpAuditPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskColumnSet::Column> offered;
    for (const ColumnDef& c : kColumns) offered.append({QString::fromLatin1(c.key), (l10n.*c.header)()});
    m_columns = DeskColumnSet(offered);
    // Set before the stored choice is attached, so the rule that one column stays visible is
    // already in place by then.
    m_columns.keepOneShown(true);
    try {
        m_columns.storeIn(container.read(sharedPreferencesProvider), kHiddenColumnsKey);
    } catch (...) {
        // An unreadable store shows every column.
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(deskPageHeader(this, &AppLocalizations::deskAuditLog, &AppLocalizations::deskCplSubtitle));
    auto* body = new QWidget;
    QVBoxLayout* column = deskPageColumn(body);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_types = new DeskCpMultiChip(QString(), {}, {});
    connect(m_types, &DeskListFilter::changed, this, [this](const QStringList& keys) { setTypes(keys); });
    m_sides = new DeskCpMultiChip(QString(), {}, {});
    connect(m_sides, &DeskListFilter::changed, this, [this](const QStringList& keys) { setSides(keys); });
    m_clients = new DeskCpMultiChip(QString(), {}, {});
    connect(m_clients, &DeskListFilter::changed, this, [this](const QStringList& ids) { setClients(ids); });
    m_periodChip = new DeskMenuChip(QString(), TlIcons::calendarToday, false, {});
    m_exportChip = new DeskMenuChip(QString(), TlIcons::download, false, {});
    m_columnChip = new DeskColumnChooser(QString(), m_columns);
    // Hiding a column changes nothing in the query, so this refreshes the columns directly instead
    // of going through the watcher.
    connect(m_columnChip, &DeskColumnChooser::changed, this, [this](const QSet<QString>& hidden) {
        m_columns.setHidden(hidden);
        m_columnChip->setColumnSet(m_columns);
        m_columnChip->setActive(m_columns.hiddenCount() > 0);
        updateColumns();
    });
    auto* chips = new QWidget;
    auto* wrap = new TlWrapLayout(chips, 8, 8);
    for (QWidget* chip : std::initializer_list<QWidget*>{m_types, m_sides, m_clients, m_periodChip, m_exportChip,
                                                         m_columnChip})
        wrap->addWidget(chip);
    filters->addWidget(chips, 1);
    m_search = new DeskSearchField(l10n.deskCplSearch(), QString(), 320);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    filters->addWidget(m_search, 0, Qt::AlignTop);
    column->addLayout(filters);

    // The order of the pages added here is a contract: 0 is the skeleton, 1 the error, 2 the
    // table. form() and rebuild() use these numbers.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(8));
    m_errorHolder = new QWidget;
    // Built with the holder as its parent, the layout installs itself on it and is owned by it, so
    // the pointer need not be kept.
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_table = new TlDataTable<AuditEntry>;
    m_table->setRowHeight(52);
    // Identifies a row by its entry's id rather than its position, which stands for another entry
    // after a page change.
    m_table->setRowKey([](const AuditEntry& entry) { return entry.id; });
    m_table->setOpenEnabled(false);
    m_pager = deskListPager(m_page, m_size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    m_area->addWidget(new DeskCpCard(m_table, m_pager));
    column->addWidget(m_area, 1);
    m_footnote = new TlLabel;
    m_footnote->setFixedStyle(tlTextRoles().micro.withHeight(1.4), &TlColors::text3);
    m_footnote->setWrapping(true);
    column->addWidget(m_footnote);
    layout->addWidget(body, 1);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // A fresh signature contains at least the "|", so it differs from the emptied one and
        // updateColumns() makes the headers and cells again with the new texts.
        m_shownColumns.clear();
        m_watcher->rebuild();
    });
}

// Serves as the key of the watched provider as well as the selection for a filtered export. A new
// filter has to be added here, or changing it would ask for the same answer again.
AuditQuery DeskCpAuditPage::query() const {
    return AuditQuery{.clients = m_clientIds, .from = m_from, .limit = m_size, .page = m_page, .search = m_searchText,
                      .sides = m_sideKeys, .to = m_to, .types = m_typeKeys};
}

// Reads the state from the stacked area itself, so it names what is on screen rather than what was
// last asked for.
QString DeskCpAuditPage::form() const {
    switch (m_area->currentIndex()) {
    case 0: return QStringLiteral("loading");
    case 1: return QStringLiteral("error");
    default: return QStringLiteral("content");
    }
}

// Decides between the two empty texts. Page and page size do not count, as they narrow nothing.
bool DeskCpAuditPage::isFiltered() const {
    return !m_searchText.isEmpty() || !m_typeKeys.isEmpty() || !m_sideKeys.isEmpty() || !m_clientIds.isEmpty() ||
           m_period != DeskCpAuditPeriod::any;
}

// A narrower selection may have fewer pages than the one shown: on page 5, a filter that leaves 30
// entries at 25 a page has just 2. Setters of filters therefore end here.
void DeskCpAuditPage::changed() {
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpAuditPage::setSearch(const QString& text) {
    m_searchText = text;
    changed();
}

void DeskCpAuditPage::setTypes(const QStringList& types) {
    m_typeKeys = types;
    changed();
}

void DeskCpAuditPage::setSides(const QStringList& sides) {
    m_sideKeys = sides;
    changed();
}

void DeskCpAuditPage::setClients(const QStringList& clients) {
    m_clientIds = clients;
    changed();
}

// Goes to the watcher directly, because changed() would put the page back to 1.
void DeskCpAuditPage::setPage(int page) {
    m_page = page;
    m_watcher->rebuild();
}

// The same page number means other entries at another size: page 3 starts at entry 51 with 25 a
// page but at entry 101 with 50. Hence the return to page one.
void DeskCpAuditPage::setPageSize(int size) {
    m_size = size;
    changed();
}

// A fixed period is turned into dates at the moment it is chosen, and rebuilds reuse those dates.
// The custom choice changes no field yet; that waits until the picker hands a range to
// setCustomRange().
void DeskCpAuditPage::choosePeriod(DeskCpAuditPeriod period) {
    if (period != DeskCpAuditPeriod::custom) {
        const QDate today = localToday(tlClock(this));
        const std::optional<std::pair<QDate, QDate>> days = deskCpAuditPeriodDays(period, today);
        m_period = period;
        m_from = days ? std::optional(days->first) : std::nullopt;
        m_to = days ? std::optional(days->second) : std::nullopt;
        changed();
        return;
    }
    // The picker opens on the current bounds, including those of a fixed period such as this
    // month, but gets none unless both exist.
    const bool both = m_from && m_to;
    tlPickDayRange(this, periodName(DeskCpAuditPeriod::custom), both ? m_from : std::nullopt, both ? m_to : std::nullopt,
                   [this](const QDate& from, const QDate& to) { setCustomRange(from, to); });
}

void DeskCpAuditPage::setCustomRange(const QDate& from, const QDate& to) {
    m_period = DeskCpAuditPeriod::custom;
    m_from = from;
    m_to = to;
    changed();
}

void DeskCpAuditPage::toggleColumn(const QString& key) {
    // Leaves the columns and the chip untouched when the set refuses the key.
    if (!m_columns.canToggle(key)) return;
    m_columns.setHidden(m_columns.toggled(key));
    m_columnChip->setColumnSet(m_columns);
    m_columnChip->setActive(m_columns.hiddenCount() > 0);
    updateColumns();
}

// An absent selection stands for the whole log. The API handle and the query are captured by
// value, so the task does not read the page's fields and a filter changed meanwhile does not alter
// a running export.
void DeskCpAuditPage::exportCsv(bool filtered) {
    const auto api = m_container.read(portalAuditApiProvider);
    const std::optional<AuditQuery> selection = filtered ? std::optional(query()) : std::nullopt;
    DeskExportFlags flags;
    flags.csv = true;
    runFor(this, deskExport(this, [api, selection] { return api->exportCsv(selection); },
                            QStringLiteral("client-portal-audit-log"), flags),
           [] {});
}

QString DeskCpAuditPage::periodName(DeskCpAuditPeriod period) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    switch (period) {
    case DeskCpAuditPeriod::any: return l10n.deskCplAnyDate();
    case DeskCpAuditPeriod::thisWeek: return l10n.deskFrWeek();
    case DeskCpAuditPeriod::lastWeek: return l10n.deskCplLastWeek();
    case DeskCpAuditPeriod::thisMonth: return l10n.deskCplThisMonth();
    case DeskCpAuditPeriod::lastMonth: return l10n.deskCplLastMonth();
    case DeskCpAuditPeriod::thisYear: return l10n.deskTodoYear();
    case DeskCpAuditPeriod::custom: return l10n.deskCplCustom();
    }
    return l10n.deskCplAnyDate();
}

// A picked range shows its days, since the name of the custom entry would not tell which they are;
// the other periods show their name.
QString DeskCpAuditPage::periodLabel() const {
    if (m_period == DeskCpAuditPeriod::custom && m_from && m_to) return tlDayRangeText(*m_from, *m_to, tlLocale(this));
    return periodName(m_period);
}

// Takes the client from the address once. The flag is set before the attempt, so a failure is not
// retried, and a client filter the user has cleared does not come back with the next rebuild.
void DeskCpAuditPage::readRoute() {
    if (m_routeRead) return;
    m_routeRead = true;
    try {
        const std::shared_ptr<DeskRouter> router = m_container.read(deskRouterProvider);
        if (!router) return;
        const std::optional<QString> id = router->match().queryParam(QStringLiteral("organization_id"));
        // Writes the field directly: setClients() would start another rebuild from within the one
        // that is running.
        if (id && !id->isEmpty()) m_clientIds = {*id};
    } catch (...) {
        // Without a readable route the page starts unfiltered.
    }
}

// Watches the organizations from within a rebuild, so their arrival can bring the page round
// again. Without a value, while loading or after a failure, the list of choices is empty.
QList<std::pair<QString, QString>> DeskCpAuditPage::organizationChoices() {
    QList<std::pair<QString, QString>> choices;
    const AsyncValue<ClientOrganizationPage> organizations =
        m_watcher->watch(portalOrganizationsProvider(ClientListQuery::picker()));
    if (const ClientOrganizationPage* page = organizations.valueOrNull()) {
        for (const ClientOrganization& organization : page->items) choices.append({organization.id, organization.name});
    }
    return choices;
}

// Pushes the page's fields into the chips on each rebuild; the fields are the source and the chips
// their display, which also brings in a changed language.
void DeskCpAuditPage::updateChips() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_types->setTitle(l10n.deskCplType());
    // The first text of each pair is the untranslated key that goes into the query; the second is
    // what the user reads.
    m_types->setChoices({{QStringLiteral("access"), l10n.deskCplTypeAccess()},
                         {QStringLiteral("visibility"), l10n.deskCplTypeVisibility()},
                         {QStringLiteral("file"), l10n.deskCpsSharedFiles()},
                         {QStringLiteral("comment"), l10n.deskCplTypeComments()},
                         {QStringLiteral("approval"), l10n.deskCplTypeApprovals()},
                         {QStringLiteral("change_request"), l10n.deskCplTypeChanges()}});
    m_types->setSelected(m_typeKeys);
    m_sides->setTitle(l10n.deskCplWho());
    m_sides->setChoices({{QStringLiteral("client"), l10n.deskCplClientActions()},
                         {QStringLiteral("internal"), l10n.deskCplInternalActions()}});
    m_sides->setSelected(m_sideKeys);
    m_clients->setTitle(l10n.deskColClient());
    m_clients->setChoices(organizationChoices());
    m_clients->setSelected(m_clientIds);

    // The menu entries hold this guarded pointer instead of the page itself; if the page is gone
    // when one is tapped, nothing happens.
    const QPointer<DeskCpAuditPage> self(this);
    QList<DeskChoice> periods;
    for (DeskCpAuditPeriod period : kPeriods) {
        periods.append({.label = periodName(period), .selected = period == m_period, .onTap = [self, period] {
                            if (self) self->choosePeriod(period);
                        }});
    }
    m_periodChip->setLabel(periodLabel());
    m_periodChip->setActive(m_period != DeskCpAuditPeriod::any);
    m_periodChip->setChildren(periods);

    m_exportChip->setLabel(l10n.deskExport());
    m_exportChip->setChildren({{.label = l10n.deskCplExportAll(), .onTap = [self] { if (self) self->exportCsv(false); }},
                               {.label = l10n.deskCplExportFiltered(), .onTap = [self] { if (self) self->exportCsv(true); }}});
    m_search->setHint(l10n.deskCplSearch());
    m_footnote->setText(l10n.deskCplFootnote());
}

// Refreshes the chooser each time, but replaces the table's columns when the signature differs.
// Called from rebuilds and from both ways of hiding a column.
void DeskCpAuditPage::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskColumnSet::Column> offered;
    for (const ColumnDef& c : kColumns) offered.append({QString::fromLatin1(c.key), (l10n.*c.header)()});
    m_columns.setColumns(offered);
    m_columnChip->setLabel(l10n.deskColumns());
    m_columnChip->setColumnSet(m_columns);
    m_columnChip->setActive(m_columns.hiddenCount() > 0);

    // Holds what the columns depend on, such as "when,event|en" for two shown columns in English.
    // Without the comparison each filter or page change would replace the columns. Anything else
    // that the cells capture must be added here or clear the stored signature.
    const QString signature = m_columns.shownKeys().join(u',') + u'|' + l10n.localeName();
    if (signature == m_shownColumns) return;
    m_shownColumns = signature;
    const QLocale locale = tlLocale(this);
    QList<TlColumn<AuditEntry>> columns;
    for (const ColumnDef& c : kColumns) {
        const QString key = QString::fromLatin1(c.key);
        if (!m_columns.isShown(key)) continue;
        TlColumn<AuditEntry> column{.key = key, .label = (l10n.*c.header)(), .width = c.width, .resizable = true};
        if (key == u"when") {
            // Wide enough for a long day and time of the language, so neither is cut.
            column.width = std::max(c.width, double(DeskWhenCell::widthFor(locale)));
            // The locale is copied into the function, which the table calls after this method has
            // returned; a new language reaches the cell through new columns.
            column.cell = [locale](const AuditEntry& e, QWidget* reuse) -> QWidget* {
                DeskWhenCell* cell = reused<DeskWhenCell>(reuse);
                cell->set(e.at, locale);
                return cell;
            };
        } else if (key == u"actor") {
            // Both side texts are looked up once for the column and copied, not fetched again for
            // each row.
            column.cell = [client = l10n.deskColClient(), internal = l10n.deskCplSideInternal()](
                              const AuditEntry& e, QWidget* reuse) -> QWidget* {
                ActorCell* cell = reused<ActorCell>(reuse);
                cell->set(e, client, internal);
                return cell;
            };
        } else if (key == u"event") {
            column.cell = [](const AuditEntry& e, QWidget* reuse) -> QWidget* {
                auto* label = dynamic_cast<TlLabel*>(reuse);
                // Style, wrapping and size policy are set once, when the label is made; a reused
                // one needs its text alone. The ignored width makes the text wrap within the
                // column, on at most two lines.
                if (!label) {
                    label = new TlLabel;
                    label->setStyleRole(&TlTextTheme::body, &TlColors::text);
                    label->setWrapping(true, 2);
                    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                }
                label->setText(e.event);
                return label;
            };
        } else if (key == u"target") {
            // Captures a catalogue handle, as the labels are looked up while cells are filled. A
            // status value is turned into readable text; values of other parts appear as they were
            // parsed.
            column.cell = [texts = tlCatalogueHandle(this)](const AuditEntry& e, QWidget* reuse) -> QWidget* {
                TargetCell* cell = reused<TargetCell>(reuse);
                QList<std::pair<QString, QString>> parts;
                for (const AuditChip& chip : parseAuditTarget(e)) {
                    parts.append({partLabel(*texts, chip.part),
                                  chip.part == AuditPart::status ? portalStateChangeText(*texts, chip.value) : chip.value});
                }
                cell->set(parts);
                return cell;
            };
        } else {
            column.cell = [](const AuditEntry& e, QWidget* reuse) -> QWidget* {
                // An entry without an organization shows a dash in the muted colour, so it does
                // not read as a client's name.
                return deskTextCell(reuse, e.organizationName.value_or(kCpDash), tlTextRoles().body, e.organizationName ? &TlColors::text : &TlColors::text3);
            };
        }
        columns.append(column);
    }
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskAuditLog());
    // Column choices arrive here without a rebuild, so the rows of the answer on display are
    // handed to the table again under its new columns.
    if (const AuditPage* shown = m_answer.shown()) m_table->setRows(shown->items);
}

// The route comes first, because it may set the client filter that both the chips and the query
// read. The columns are in place before rows are set.
void DeskCpAuditPage::rebuild() {
    readRoute();
    updateChips();
    updateColumns();

    const AuditQuery key = query();
    const AuditPage* page = m_answer.take(key, m_watcher->watch(portalAuditProvider(key)));
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!page) {
        // The error view is for a failure with no page to show; with no page and no failure the
        // answer is still on its way and the skeleton stands in.
        if (m_answer.hasFailed()) {
            // The retry keeps a copy of the failed query and drops that very provider's result,
            // even if the fields have changed by then.
            deskCpShowError(m_errorHolder, m_answer.error(), [this, key] { m_container.invalidate(*portalAuditProvider(key)); },
                            tlAsked({tlAskedSearch(l10n, key.search), tlAskedPage(l10n, key.page)}));
            m_area->setCurrentIndex(1);
        } else {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    // Made anew with each answer, since its text depends on whether a filter is set at that
    // moment.
    m_table->setEmptyView(new TlEmptyState(isFiltered() ? l10n.deskCplEmptyFiltered() : l10n.deskCplEmpty(),
                                           {.icon = cp_icon::history, .compact = true}));
    m_table->setRows(page->items);
    // Page and size come from the fields and the total from the answer, which keeps the pager in
    // step after a filter has reset the page to one.
    m_pager->setValues(m_page, m_size, page->total);
    m_area->setCurrentIndex(2);
}

}  // namespace tallowen

#include "moc_audit_page.cpp"
