/*
 * Shows the team's members as a paged table, with one query object as the page's single source of
 * truth. The search field, period chip, sort header and pager each hand a changed copy of it to
 * setQuery(), which stores it and has the watcher run rebuild(). rebuild() asks the provider for
 * that query's answer and writes the result back into the title, table and pager. Opening a row
 * puts a side panel over the page that works from the same query, and a period picked there comes
 * back through setQuery().
 */
#include "desktop/pages/reporting/reports/members_report_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace members_report_icon {
constexpr TlIcon groups{0xf233};
}  // namespace members_report_icon

// A member without a name gets an avatar made from the email address. The holder lets mouse events
// through, so a click on the name or picture reaches the table below and opens the row.
QWidget* memberCell(const MembersReportRow& row) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* avatar = new TlAvatar(row->name.isEmpty() ? row->email : row->name, 28);
    if (row->avatarUrl) avatar->setImageUrl(*row->avatarUrl);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(avatar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(reportText(row->name, &TlColors::text, tlTextRoles().bodyStrong));
    lines->addWidget(reportText(row->email, &TlColors::text3, tlTextRoles().micro));
    line->addLayout(lines, 1);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    return holder;
}

// Tabular figures and right alignment keep the digits of one column under each other from row to
// row.
QWidget* countCell(int value, TlColorRole role) {
    auto* label = reportText(QString::number(value), role, tlTextRoles().body.withTabular());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

DeskRepMembersPage::DeskRepMembersPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    // Starting from the current switch value means the first rebuild() finds no difference to
    // correct unless the switch has moved since.
    m_query = MembersReportQuery().copyWith({.archived = container.read(includeArchivedProvider)});
    QVBoxLayout* column = reportPageColumn(this);
    const ReportTitleRow titleRow = reportTitleRow(container, column);
    m_title = titleRow.title;
    m_export = titleRow.exportMenu;
    m_archived = titleRow.archived;

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_search = new DeskSearchField(QString(), QString(), 220);
    filters->addWidget(m_search);
    // The chip starts from the query's own period, so the two agree before anything is picked.
    m_period = new DeskReportDuration(m_query->duration, m_query->from, m_query->to);
    filters->addWidget(m_period);
    filters->addStretch(1);
    // What the parts of the progress bars stand for: a bar full of the primary colour is work in progress,
    // not work done.
    m_legend = new DeskTaskBarLegend;
    filters->addWidget(m_legend, 0, Qt::AlignVCenter);
    column->addLayout(filters);

    m_area = new QWidget;
    auto* box = new ReportTableBox(8);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 8);
    boxColumn->setSpacing(4);
    m_table = new TlDataTable<MembersReportRow>;
    m_table->setRowHeight(52);
    // Rows are told apart by member id, since two members may share a name.
    m_table->setRowKey([](const MembersReportRow& r) { return r->id; });
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const MembersReportRow& r) { openMember(r->id, r->name); });
    boxColumn->addWidget(m_table, 1);
    // These numbers hold only until the first answer arrives, when rebuild() sets the real page,
    // size and total.
    m_pager = new DeskPager(1, 10, 0, {10, 20, 50});
    boxColumn->addWidget(m_pager);
    m_stack = new TlStateLayout(m_area, box);
    column->addWidget(m_area, 1);

    connect(m_search, &DeskSearchField::changed, this,
            [this](const QString& text) { setQuery(m_query.copyWith({.search = text})); });
    connect(m_period, &DeskReportDuration::changed, this,
            [this](ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to) {
                setQuery(m_query.copyWith({.duration = duration, .from = from, .to = to}));
            });
    // The query carries a direction but no sort column here, so a request for another key than the
    // name is ignored.
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        if (sort.key == u"name") setQuery(m_query.copyWith({.isAscending = sort.ascending}));
    });
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setQuery(m_query.copyWith({.page = page})); });
    // A page number means something else once the size changes: page 5 starts at row 41 with 10
    // rows a page, but at row 201 with 50. The list therefore goes back to page 1.
    connect(m_pager, &DeskPager::pageSizeRequested, this,
            [this](int size) { setQuery(m_query.copyWith({.page = 1, .size = size})); });

    // This comes after all the widgets are made, because rebuild() writes to nearly every one of
    // them. The text binding follows, as its callback goes through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskRepMembersPage::~DeskRepMembersPage() = default;

QWidget* DeskRepMembersPage::stateView() const {
    return m_stack->stateView();
}

// An equal query ends here, so a control that reports back the value it was just given causes no
// second round. An open member panel gets each new query too and stays on the same period as the
// table.
void DeskRepMembersPage::setQuery(const MembersReportQuery& query) {
    if (query == m_query) return;
    m_query = query;
    m_watcher->rebuild();
    if (m_memberPanel) m_memberPanel->setQuery(m_query);
}

void DeskRepMembersPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool archived = m_watcher->watch(includeArchivedProvider);
    // The switch can be flipped outside this page. The query is changed directly here, because
    // setQuery() would start another rebuild from inside this one.
    if (archived != m_query->archived) {
        m_query = m_query.copyWith({.archived = archived});
        if (m_memberPanel) m_memberPanel->setQuery(m_query);
    }
    m_archived->setChecked(archived);
    // Texts are set on each run instead of once in the constructor, so a change of language
    // relabels the existing widgets.
    m_search->setHint(l10n.deskRmSearch());
    m_legend->setLabels(l10n.deskRoColDone(), l10n.deskRoColOngoing(), l10n.deskRoColTodo());
    // The period may have been changed from the member panel, so the chip is brought back in line
    // with the query.
    m_period->setValue(m_query->duration, m_query->from, m_query->to);
    m_export->setLabel(l10n.deskExport());
    m_export->setChildren({DeskChoice{l10n.deskExportExcel(), false, [this] { exportMembers(); }}});

    QList<TlColumn<MembersReportRow>> columns;
    columns.append({.key = QStringLiteral("name"), .label = l10n.deskColMember(),
                    .cell = [](const MembersReportRow& r, QWidget*) { return memberCell(r); },
                    .width = 300, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    // Cells can be made after this call has returned, so the builder holds its own catalogue
    // handle instead of the local reference.
    columns.append({.key = QStringLiteral("progress"), .label = l10n.deskColTasksProgress(),
                    .cell = [l10n = tlCatalogueHandle(this)](const MembersReportRow& r, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* line = new QHBoxLayout(holder);
                        line->setContentsMargins(0, 0, 8, 0);
                        auto* bar = new DeskTaskBar(r->done, r->doing, r->todo, DeskTaskBar::Empty::dashes);
                        if (!bar->isEmpty()) bar->setToolTip(l10n->deskRqProgressTip(r->todo, r->doing, r->done));
                        line->addWidget(bar, 1, Qt::AlignVCenter);
                        return holder;
                    },
                    .width = 220, .resizable = true});
    // Appends one numeric column per call, so the order of the calls below is the order on screen.
    const auto count = [&columns](const QString& key, const QString& label, const QString& tip, double width,
                                  std::function<QWidget*(const MembersReportRow&)> cell) {
        columns.append({.key = key, .label = label,
                        .cell = [cell](const MembersReportRow& r, QWidget*) { return cell(r); },
                        .width = width, .numeric = true, .resizable = true, .tooltip = tip});
    };
    count(QStringLiteral("assigned"), l10n.deskRmColAssigned(), l10n.deskRmTipAssigned(), 150,
          [](const MembersReportRow& r) { return countCell(r->tasks, &TlColors::text); });
    // One overdue task is enough to turn the figure red; 0 keeps the normal text colour.
    count(QStringLiteral("overdue"), l10n.deskRoColOverdue(), l10n.deskRmTipOverdue(), 130,
          [](const MembersReportRow& r) { return countCell(r->overdue, r->overdue >= 1 ? &TlColors::redText : &TlColors::text); });
    count(QStringLiteral("completed"), l10n.deskRoColDone(), l10n.deskRmTipCompleted(), 130,
          [](const MembersReportRow& r) { return countCell(r->completed, &TlColors::text); });
    count(QStringLiteral("ongoing"), l10n.deskRoColOngoing(), l10n.deskRmTipOngoing(), 130,
          [](const MembersReportRow& r) { return countCell(r->ongoing, &TlColors::text); });
    m_table->setColumns(columns);
    m_table->setSort(TlSort{QStringLiteral("name"), m_query->isAscending});
    m_table->setAccessibleName(l10n.deskColMember());

    const MembersReportResult* shown = m_answer.take(m_query, m_watcher->watch(membersReportProvider(m_query)));
    m_title->setText(shown ? l10n.deskRmMemberCount((*shown)->total) : l10n.deskColMember());
    m_title->setAccessibleName(m_title->text());
    // Retry keeps a copy of the query as it was in this run, so it invalidates the request that
    // failed even if m_query has moved on.
    tlShowAnswer(m_stack, this, m_answer,
                 {.rows = 8, .asked = reportAsked(l10n, m_query->search, m_query, m_query->page),
                  .retry = [this, failed = m_query] { m_container.invalidate(*membersReportProvider(failed)); }});
    // Without an answer to show, the table keeps its earlier rows and the pager its earlier
    // values.
    if (!shown) return;
    m_table->setEmptyView(new TlEmptyState(l10n.deskRoNothing(), {.icon = members_report_icon::groups, .compact = true}));
    m_table->setRows((*shown)->rows);
    m_pager->setValues(m_query->page, m_query->size, (*shown)->total);
}

// The request works on copies of the query and team name and shares ownership of the api, so later
// filter changes don't alter an export already started.
void DeskRepMembersPage::exportMembers() {
    const std::shared_ptr<ReportingApi> api = m_container.read(reportingApiProvider);
    const MembersReportQuery query = m_query;
    const std::optional<QString> teamName = m_container.read(currentUserProvider)->teamName;
    runFor(this, deskExport(this, [api, query, teamName] { return api->exportMembers(query, teamName); },
                            QStringLiteral("members-report")),
           [] {});
}

void DeskRepMembersPage::openMember(const QString& memberId, const QString& name) {
    m_open = std::pair(memberId, name);
    showPanel();
}

// May be called from the panel's own close callback, so the panel is deleted later and not while
// its code is still running. The pointers are cleared at once, because a QPointer stays set until
// the real deletion and setQuery() would go on feeding the closing panel. A second call does
// nothing.
void DeskRepMembersPage::closeMember() {
    m_open.reset();
    if (m_side) m_side->deleteLater();
    m_side = nullptr;
    m_memberPanel = nullptr;
}

void DeskRepMembersPage::showPanel() {
    if (!m_open) return;
    if (m_side) m_side->deleteLater();
    // The panel's callbacks test this guarded pointer, so one that runs after the page is gone has
    // no effect.
    QPointer<DeskRepMembersPage> self = this;
    auto* panel = new DeskMemberReportPanel(
        m_container, m_open->first, m_open->second, m_query,
        [self](ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to) {
            if (self) self->setQuery(self->m_query.copyWith({.duration = duration, .from = from, .to = to}));
        },
        [self] {
            if (self) self->closeMember();
        });
    m_memberPanel = panel;
    m_side = reportSidePanel(this, panel, [this] { closeMember(); });
}

}  // namespace tallowen

#include "moc_members_report_page.cpp"
