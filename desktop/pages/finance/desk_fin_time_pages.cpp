// The two period pages: billable time and team utilization.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/money_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/home/application/role_label.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/finance/application/finance_overview.h"
#include "features/finance/data/finance_api.h"
#include "features/finance/presentation/desk_fin_range_menu.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kClock{0xe8b5};
constexpr TlIcon kGauge{0xe9e4};

// An avatar and a name.
class MemberCell : public QWidget {
public:
    // The avatar's side and the weight of the name are settled here for the cell's lifetime.
    // memberCell changes only the name, the image and the colour of a cell it reuses.
    MemberCell(qreal side, bool bold) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_avatar = new TlAvatar(QString(), side);
        m_name = new TlLabel;
        m_name->setFixedStyle((bold ? tlTextRoles().bodyStrong : tlTextRoles().body), &TlColors::text);
        // With the Ignored policy the name's own text width is left out of the layout, so a long
        // name cannot push the cell wider; the label takes what the avatar leaves.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_avatar, 0, Qt::AlignVCenter);
        row->addWidget(m_name, 1);
    }
    // Both are children of the cell through its layout and go with it. They are open to
    // memberCell, which refills them for another row.
    TlAvatar* m_avatar;
    TlLabel* m_name;
};

// Refills the given cell when it is a MemberCell and makes one otherwise. A reused cell keeps its
// first side and weight, so one column has to pass the same two values for all its rows, as the
// columns here do.
QWidget* memberCell(QWidget* reuse, qreal side, bool bold, const QString& name, const std::optional<QString>& avatar,
                    const std::optional<QString>& color) {
    // The cast gives null both for no widget and for a widget of another type, so one test covers
    // the two cases.
    auto* cell = dynamic_cast<MemberCell*>(reuse);
    if (!cell) cell = new MemberCell(side, bold);
    cell->m_avatar->setName(name);
    // A missing image or colour is written too, not skipped; otherwise a reused cell would go on
    // showing those of the member it held before.
    cell->m_avatar->setImageUrl(avatar.value_or(QString()));
    cell->m_avatar->setColor(color ? std::optional<QColor>(colorFromHex(*color)) : std::nullopt);
    cell->m_name->setText(name);
    return cell;
}

}  // namespace

// Builds the header with the range menu for both period pages. It does not call start(): the
// derived constructors do so in their own bodies, when their overrides of buildContent and rebuild
// are in place.
DeskFinPeriodPage::DeskFinPeriodPage(Container& container, FinanceRange range, DeskPageText title, DeskPageText subtitle,
                                     QWidget* parent)
    : DeskPageFrame(container, false, 8, parent), m_rangeValue(range) {
    // m_rangeValue is set in the initialiser list, so the menu already opens on the page's
    // starting range.
    m_range = new DeskFinRangeMenu(m_rangeValue);
    connect(m_range, &DeskFinRangeMenu::changed, this, [this](FinanceRange picked) { setRange(picked); });
    setHeader(deskPageHeader(this, title, subtitle, {m_range}));
}

// The range and the page number are stored before the rebuild is asked for, because rebuild reads
// both. Going back to page 1 matters since another period can have fewer entries: someone on page
// 4 of a month who picks a week starts at the first page of that week.
void DeskFinPeriodPage::setRange(FinanceRange range) {
    m_rangeValue = range;
    m_range->setValue(range);
    m_paging.page = 1;
    watcher()->rebuild();
}

// Starts on the current choice of a week, while the utilization page starts on a month; after that
// both follow the menu through setRange.
DeskFinBillablePage::DeskFinBillablePage(Container& container, QWidget* parent)
    : DeskFinPeriodPage(container, FinanceRange::week, &AppLocalizations::deskBillableTime,
                        &AppLocalizations::deskFbtSubtitle, parent) {
    start();
}

// The order of the cards is fixed by rebuild, which fills them by index: logged, billable and
// non-billable hours, then the value.
QWidget* DeskFinBillablePage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_figures = {new DeskKpiCard(l10n.deskFbtKpiLogged(), QStringLiteral("—"), &TlColors::text),
                 new DeskKpiCard(l10n.billable(), QStringLiteral("—"), &TlColors::greenText),
                 new DeskKpiCard(l10n.nonBillable(), QStringLiteral("—"), &TlColors::amberText),
                 new DeskKpiCard(l10n.deskFbtKpiValue(), QStringLiteral("—"), &TlColors::primaryText)};
    m_table = new TlDataTable<FinanceBillableEntry>;
    m_table->setRowHeight(48);
    m_table->setRowKey([](const FinanceBillableEntry& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskBillableTime());
    m_table->onOpen([this](const FinanceBillableEntry& row) {
        // Both ids become parts of the route, so both are checked first. If either fails the
        // check, opening the row does nothing.
        if (Routes::isSafeId(row->projectId) && Routes::isSafeId(row->taskId))
            this->container().read(deskRouterProvider)->go(Routes::task(row->projectId, row->taskId));
    });
    m_table->setEmptyView(new TlEmptyState(l10n.deskFbtEmpty(), {.icon = kClock, .compact = true}));
    m_pager = makePager(m_paging);
    return deskFinTableContent(m_figures, m_table, m_pager);
}

// Range, page number and page size together form the key of the watched value, so a turn of the
// page or a new range watches another value. The rows therefore arrive as one page, and no slicing
// happens here.
void DeskFinBillablePage::rebuild() {
    const std::optional<QString> base = deskFinKnownBase(watcher());
    const FinanceRangePageKey key{m_rangeValue, m_paging.page, m_paging.pageSize};
    const AsyncValue<FinanceBillableTime> value = watcher()->watch(financeBillableTimeProvider(key));
    // The retry function holds its own copy of the key, so it renews the request it was made for
    // even if the range or page has changed by then.
    const FinanceBillableTime* data =
        showValue(key, value, [this, key] { container().invalidate(*financeBillableTimeProvider(key)); },
                  tlAskedPage(tlCatalogue(this), key.page));
    // Without data the method ends here, with the figures handed to blankFigures; table and pager
    // are not touched. Everything below may dereference data.
    if (!data) {
        blankFigures(m_figures);
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const QLocale locale(tag);
    const TlColors& c = TlTheme::of(this).colors();
    m_figures[0]->setValue(deskHours(tag, data->loggedHours));
    m_figures[1]->setValue(deskHours(tag, data->billableHours));
    m_figures[2]->setValue(deskHours(tag, data->nonBillableHours));
    // The total is in the team's base currency, whereas the rate and value columns use the
    // currency of each entry. The figures in the rows may thus carry another code than the card.
    m_figures[3]->setValue(deskFinBaseMoney(base, tag, data->billableValue));
    // One tone per card, in the order of m_figures. They are the colours the cards were created
    // with, taken again from the theme on each run with data and set directly on the value labels.
    const QColor tones[] = {c.text, c.greenText, c.amberText, c.primaryText};
    for (int i = 0; i < 4; ++i) m_figures[i]->valueLabel()->setColorOverride(tones[i]);

    // The cell functions below outlive this call, so they capture the tag, locale, colours and
    // texts by value; a reference to one of these locals would dangle.
    QList<TlColumn<FinanceBillableEntry>> columns;
    columns.append({.key = "member", .label = l10n.deskColMember(),
                    .cell = [](const FinanceBillableEntry& r, QWidget* reuse) {
                        return memberCell(reuse, 24, false, r->memberName, r->avatarUrl, r->memberColor);
                    },
                    .width = 190, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const FinanceBillableEntry& r, QWidget* reuse) {
                        return deskNameCell(reuse, r->projectColor, r->projectName, 8, false);
                    },
                    .width = 190, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "task", .label = l10n.deskColTask(),
                    .cell = [](const FinanceBillableEntry& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r->taskName, tlTextRoles().bodyEmphasis, &TlColors::primaryText);
                    },
                    .width = 220, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "date", .label = l10n.deskFinDate(),
                    .cell = [locale](const FinanceBillableEntry& r, QWidget* reuse) -> QWidget* {
                        // An entry without a logging time shows a dash, so the optional is never
                        // read when it is empty.
                        const QString day = r->loggedAt ? formatDateSkeleton(r->loggedAt->date(), "yMMMd", locale)
                                                        : QStringLiteral("—");
                        return deskTextCell(reuse, day, tlTextRoles().caption, &TlColors::text3);
                    },
                    .width = 110, .resizable = true});
    columns.append({.key = "time", .label = l10n.deskFbtColTime(),
                    .cell = [tag, c](const FinanceBillableEntry& r, QWidget* reuse) {
                        return deskPillCell(reuse, deskHours(tag, r->hours), c.primaryText, c.primarySoft);
                    },
                    .width = 80, .resizable = true});
    columns.append({.key = "billable", .label = l10n.billable(),
                    .cell = [c, yes = l10n.billable(), no = l10n.deskFbtInternal()](const FinanceBillableEntry& r, QWidget* reuse) {
                        // The two pills differ in text and colours alone and go through the same
                        // deskPillCell, so a cell can pass from one state to the other when it is
                        // reused.
                        return r->billable ? deskPillCell(reuse, yes, c.greenText, c.greenSoft)
                                           : deskPillCell(reuse, no, c.text3, c.muted);
                    },
                    // As wide as the longer pill in this language ("Abrechenbar"), so that it is never cut.
                    .width = tlColumnWidthWithCell(110, qMax(DeskAlertPill(l10n.billable(), {}, {}).sizeHint().width(),
                                                             DeskAlertPill(l10n.deskFbtInternal(), {}, {}).sizeHint().width())),
                    .resizable = true});
    columns.append({.key = "rate", .label = l10n.deskFbtColRate(),
                    .cell = [tag, perHour = l10n.deskFbtPerHour(QStringLiteral("%1"))](const FinanceBillableEntry& r,
                                                                                       QWidget* reuse) -> QWidget* {
                        // The translated pattern was fetched with a literal %1 in place of the
                        // amount, so the cell needs no catalogue: a pattern like "%1/h" and the
                        // amount "EUR 80" give "EUR 80/h". replace() changes the string it is
                        // called on, hence the copy of the captured pattern.
                        return deskTextCell(reuse, QString(perHour).replace(QStringLiteral("%1"), deskMoney(r->currency, tag, r->rate)), tlTextRoles().caption, &TlColors::text, true);
                    },
                    // Narrow enough that the value, the figure of the row, stays in view at 1280 px.
                    .width = 110, .numeric = true, .resizable = true});
    columns.append({.key = "value", .label = l10n.deskFbtColValue(),
                    .cell = [tag](const FinanceBillableEntry& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, deskMoney(r->currency, tag, r->value), tlTextRoles().bodyStrong, &TlColors::greenText, true);
                    },
                    .width = 130, .numeric = true, .resizable = true});
    m_table->setColumns(columns);
    m_table->setRows(data->rows);
    // The total counts the entries of the whole range, while rows holds one page of them; the
    // pager needs the former to know how many pages there are.
    m_pager->setValues(m_paging.page, m_paging.pageSize, data->total);
}

// start() has to stay in this constructor, after the base class has made the range menu and the
// header.
DeskFinUtilPage::DeskFinUtilPage(Container& container, QWidget* parent)
    : DeskFinPeriodPage(container, FinanceRange::month, &AppLocalizations::deskFinUtilization,
                        &AppLocalizations::deskFuSubtitle, parent) {
    start();
}

// The cards stand in the order rebuild fills them: team utilization, billable hours, non-billable
// hours, overallocated members. No open handler is set on this table, so its rows lead nowhere.
QWidget* DeskFinUtilPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_figures = {new DeskKpiCard(l10n.deskFuKpiTeam(), QStringLiteral("—"), &TlColors::primaryText),
                 new DeskKpiCard(l10n.deskFuKpiBillable(), QStringLiteral("—"), &TlColors::greenText),
                 new DeskKpiCard(l10n.nonBillable(), QStringLiteral("—"), &TlColors::amberText),
                 new DeskKpiCard(l10n.deskFuKpiOver(), QStringLiteral("—"), &TlColors::redText)};
    m_table = new TlDataTable<FinanceMemberUtilization>;
    // Rows are taller than the 48 of the billable table, as the avatars here are 28 wide instead
    // of 24.
    m_table->setRowHeight(52);
    m_table->setRowKey([](const FinanceMemberUtilization& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskFinUtilization());
    m_table->setEmptyView(new TlEmptyState(l10n.deskFuEmpty(), {.icon = kGauge, .compact = true}));
    m_pager = makePager(m_paging);
    return deskFinTableContent(m_figures, m_table, m_pager);
}

// The watched value depends on the range alone and brings the full member list. Turning a page
// therefore slices the list already at hand, in contrast to the billable page, where the page
// number is part of the key.
void DeskFinUtilPage::rebuild() {
    const FinanceRange range = m_rangeValue;
    const AsyncValue<FinanceTeamUtilization> value = watcher()->watch(financeUtilizationProvider(range));
    const FinanceTeamUtilization* data =
        showValue(range, value, [this, range] { container().invalidate(*financeUtilizationProvider(range)); });
    if (!data) {
        blankFigures(m_figures);
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tag = l10n.localeName();
    const TlColors& c = TlTheme::of(this).colors();
    m_figures[0]->setValue(QString::number(data->teamUtilization) + u'%');
    m_figures[1]->setValue(deskHours(tag, data->billableHours));
    m_figures[2]->setValue(deskHours(tag, data->nonBillableHours));
    // This figure is a number of members and not of hours, so the catalogue words it.
    m_figures[3]->setValue(l10n.deskFuMembers(data->overallocated));
    const QColor tones[] = {c.primaryText, c.greenText, c.amberText, c.redText};
    for (int i = 0; i < 4; ++i) m_figures[i]->valueLabel()->setColorOverride(tones[i]);

    QList<TlColumn<FinanceMemberUtilization>> columns;
    columns.append({.key = "member", .label = l10n.deskColMember(),
                    .cell = [](const FinanceMemberUtilization& r, QWidget* reuse) {
                        // Larger and bolder than in the billable table, and the same for every row
                        // of this column, which memberCell needs for reuse.
                        return memberCell(reuse, 28, true, r->name, r->avatarUrl, r->color);
                    },
                    .width = 230, .resizable = true, .fit = TlColumnFit::narrow});
    // The role is put into words when a cell is filled, after rebuild has returned, so the
    // function keeps a catalogue handle of its own instead of the local reference.
    columns.append({.key = "role", .label = l10n.deskFuColRole(),
                    .cell = [texts = tlCatalogueHandle(this)](const FinanceMemberUtilization& r,
                                                              QWidget* reuse) -> QWidget* {
                        const QString role = r->role ? teamRoleName(*texts, *r->role) : QStringLiteral("—");
                        return deskTextCell(reuse, role, tlTextRoles().caption, &TlColors::text3);
                    },
                    .width = 160, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "billable", .label = l10n.deskFinBillableHours(),
                    .cell = [tag](const FinanceMemberUtilization& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, deskHours(tag, r->billableHours), tlTextRoles().bodyStrong, &TlColors::greenText, true);
                    },
                    .width = 140, .numeric = true, .resizable = true});
    columns.append({.key = "total", .label = l10n.deskFuColTotal(),
                    .cell = [tag](const FinanceMemberUtilization& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, deskHours(tag, r->totalHours), tlTextRoles().body, &TlColors::text, true);
                    },
                    .width = 130, .numeric = true, .resizable = true});
    columns.append({.key = "util", .label = l10n.deskFinUtilization(),
                    .cell = [c](const FinanceMemberUtilization& r, QWidget* reuse) {
                        // The bar's colour comes from the percent, while the status column beside
                        // it follows the status that came with the member. The two are worked out
                        // separately, so a change to the colour limits does not move the status.
                        return deskBarCell(reuse, r->utilization, deskFinBarColor(c, r->utilization));
                    },
                    .width = 210, .resizable = true});
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [c, high = l10n.deskFuStatusHigh(), watch = l10n.deskFinWatch()](const FinanceMemberUtilization& r,
                                                                                                QWidget* reuse) {
                        // High and watch are tested by name, and any other status falls through to
                        // the green "OK" pill.
                        if (r->status == FinanceAlert::high) return deskPillCell(reuse, high, c.redText, c.redSoft);
                        if (r->status == FinanceAlert::watch) return deskPillCell(reuse, watch, c.amberText, c.amberSoft);
                        return deskPillCell(reuse, QStringLiteral("OK"), c.greenText, c.greenSoft);
                    },
                    .width = 140, .resizable = true});
    m_table->setColumns(columns);
    // The page to show is worked out from the member count, because the list may have become
    // shorter than the page number in m_paging assumes. Slice and pager both take this result, so
    // the rows and the marked page agree.
    const int page = financeShownPage(m_paging.page, m_paging.pageSize, data->members.size());
    m_table->setRows(financeSlice(data->members, page, m_paging.pageSize));
    m_pager->setValues(page, m_paging.pageSize, data->members.size());
}

}  // namespace tallowen
