/*
 * Frames an analytics report page: a header with its actions, a row of filters, and below them the
 * report body or a prompt to select something. Filter values travel in a circle: a pick is only
 * announced through `changed`, the owner's state takes it, and the widgets show it once
 * `setFilters` hands it back. The row redraws its options through a watcher when a watched list or
 * the user changes. Exports copy what they need at the moment of the click and then build their
 * bytes asynchronously. `analyticsPlacePage` ties a shell, its filter state and a watcher
 * together, and their order there matters.
 */
#include "desktop/pages/reporting/analytics/parts/report_frame.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_list_state.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_sources.h"
#include "features/reporting/data/analytics_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kFilterIcon{0xe152};
constexpr TlIcon kBookmarkAdd{0xe598};

// Read once and not watched, so the result holds for the moment of the call. An empty team id
// counts as no team, which spares callers a filter on an id that names nothing.
std::optional<QString> activeTeamOf(Container& container) {
    const AuthUser user = container.read(currentUserProvider);
    if (user->teamId && !user->teamId->isEmpty()) return user->teamId;
    return std::nullopt;
}

// A list that arrives together with an error is dropped too, so to the filter row a failed read
// looks the same as one not yet loaded: a filter without options.
template <class T>
QList<T> loadedOrEmpty(const AsyncValue<QList<T>>& value) {
    if (const QList<T>* list = value.valueOrNull(); list && !value.hasError()) return *list;
    return {};
}

}  // namespace

// Mind the argument order: options come before the selection here, while the base class takes the
// selection first.
AnalyticsPickFilter::AnalyticsPickFilter(const QString& label, const QList<DeskFilterOption>& options,
                                         const QStringList& selected, QWidget* parent)
    : DeskListFilter(label, selected, options, parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setOrder(DeskListOrder::option);
    setBulkLabels(l10n.anFilterSelectAll(), l10n.clear());
    setEmptyLabel(l10n.anFilterNoProjects());
    setMenuLabelWidth(280);
}

// Builds the chips in the order they are shown, with empty option lists; the first `rebuild()` at
// the end fills them. `container` is held by reference in the clear button's handler, so it must
// outlive the row.
AnalyticsFilterRow::AnalyticsFilterRow(Container& container, AnalyticsReport report, bool showHealth,
                                       const QList<QWidget*>& extraFilters, QWidget* parent)
    : QWidget(parent), m_report(report) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* wrap = new TlWrapLayout(this, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    // For a report without dates `m_period` stays null, and `rebuild()` tests for that.
    if (analyticsHasDates(report)) {
        m_period = new DeskMenuChip(periodLabel(l10n, m_filters.period), TlIcons::calendarToday, false, {});
        wrap->addWidget(m_period);
    }
    m_teams = new AnalyticsPickFilter(l10n.anFilterTeams(), {}, {});
    connect(m_teams, &DeskListFilter::changed, this, [this](const QStringList& ids) {
        // The projects on offer depend on the chosen teams, so a new team choice also drops the
        // picked projects; otherwise a project of a team no longer chosen could go on filtering
        // unseen. With teams {t1} and projects {p1}, adding t2 announces teams {t1, t2} and no
        // projects. Members and healths are kept.
        emitChange(m_filters.copyWith({.teamIds = ids, .projectIds = QList<QString>{}}));
    });
    wrap->addWidget(m_teams);
    m_projects = new AnalyticsPickFilter(l10n.anFilterProjects(), {}, {});
    connect(m_projects, &DeskListFilter::changed, this,
            [this](const QStringList& ids) { emitChange(m_filters.copyWith({.projectIds = ids})); });
    wrap->addWidget(m_projects);
    m_members = new AnalyticsPickFilter(l10n.anFilterMembers(), {}, {});
    connect(m_members, &DeskListFilter::changed, this,
            [this](const QStringList& ids) { emitChange(m_filters.copyWith({.memberIds = ids})); });
    wrap->addWidget(m_members);
    if (showHealth) {
        m_health = new AnalyticsPickFilter(l10n.anFilterHealth(), {}, {});
        connect(m_health, &DeskListFilter::changed, this,
                [this](const QStringList& ids) { emitChange(m_filters.copyWith({.healthIds = ids})); });
        wrap->addWidget(m_health);
    }
    for (QWidget* extra : extraFilters) wrap->addWidget(extra);
    m_clear = new TlButton(l10n.clear(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    // The active team is looked up on the click, not when the row is built, so a switch of team in
    // between is respected.
    connect(m_clear, &TlButton::clicked, this, [this, &container] { emitChange(cleared(activeTeamOf(container))); });
    wrap->addWidget(m_clear);
    // Must come after the chips and the clear button exist, since `rebuild()` uses them without a
    // null check, apart from the period and health chips.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Starts from default filters instead of the current ones, so the period is reset along with the
// picked ids.
AnalyticsFilters AnalyticsFilterRow::cleared(const std::optional<QString>& activeTeam) {
    AnalyticsFilters fresh;
    if (activeTeam) fresh.teamIds = {*activeTeam};
    return fresh;
}

// Decides whether the clear button has anything to do. The team list must be exactly the active
// team: with t1 active, {t1} is the start, but {t1, t2} and an empty list are not. `activeTeam` is
// tested before it is dereferenced, so keep that order.
bool AnalyticsFilterRow::isAtStart(const AnalyticsFilters& filters, const std::optional<QString>& activeTeam) {
    return filters.projectIds.isEmpty() && filters.memberIds.isEmpty() && filters.healthIds.isEmpty() &&
           filters.period == AnalyticsPeriod::last30 && activeTeam && filters.teamIds == QList<QString>{*activeTeam};
}

// Emits nothing, so filters coming back from the owner can't set off another round of `changed`.
// Equal filters return early and spare a redraw.
void AnalyticsFilterRow::setFilters(const AnalyticsFilters& filters) {
    if (filters == m_filters) return;
    m_filters = filters;
    m_watcher->rebuild();
}

// Leaves `m_filters` alone on purpose: the row holds what the owner has accepted, and a pick
// counts only after it returns through `setFilters`.
void AnalyticsFilterRow::emitChange(const AnalyticsFilters& filters) {
    emit changed(filters);
}

// Runs at construction, on new filters and when something watched changes. Lists are watched, not
// read, so options that load late still appear. Each chip gets its options before its selection.
void AnalyticsFilterRow::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_period) {
        QList<DeskChoice> choices;
        for (AnalyticsPeriod period : analyticsPeriods(m_report)) {
            // The action copies `m_filters` when the period is picked, not when the menu is built,
            // so other filters set in the meantime are kept.
            choices.append(DeskChoice{periodLabel(l10n, period), period == m_filters.period,
                                      [this, period] { emitChange(m_filters.copyWith({.period = period})); }});
        }
        m_period->setLabel(periodLabel(l10n, m_filters.period));
        // The chip is marked only when the period differs from the 30 day one, the same starting
        // value `isAtStart` tests.
        m_period->setActive(m_filters.period != AnalyticsPeriod::last30);
        m_period->setChildren(choices);
    }
    QList<DeskFilterOption> teams;
    for (const ReportTeam& team : loadedOrEmpty(m_watcher->watch(analyticsTeamsProvider)))
        teams.append({std::nullopt, team->id, team->name});
    m_teams->setOptions(teams);
    m_teams->setSelected(m_filters.teamIds);

    QList<DeskFilterOption> projects;
    // The project list is looked up by one string made of the team ids: t1 and t2 give "t1,t2".
    // The order counts, so the same teams picked the other way round make a different key,
    // "t2,t1".
    const QString key = m_filters.teamIds.join(QLatin1Char(','));
    for (const ReportTeamProject& project : loadedOrEmpty(m_watcher->watch(analyticsProjectsProvider(key))))
        projects.append({colorFromHex(project.color.value_or(QString())), project.id, project.name});
    m_projects->setOptions(projects);
    m_projects->setSelected(m_filters.projectIds);

    QList<DeskFilterOption> members;
    for (const TeamMemberRow& member : loadedOrEmpty(m_watcher->watch(analyticsMembersProvider)))
        members.append({std::nullopt, member->id, member->name.isEmpty() ? member->email : member->name});
    m_members->setOptions(members);
    m_members->setSelected(m_filters.memberIds);

    if (m_health) {
        QList<DeskFilterOption> healths;
        for (const ProjectHealthOption& health : loadedOrEmpty(m_watcher->watch(projectHealthsProvider)))
            healths.append({colorFromHex(health->colorCode.value_or(QString())), health->id, health->name});
        m_health->setOptions(healths);
        m_health->setSelected(m_filters.healthIds);
    }
    // Watched here, unlike in the clear handler, because a change of active team can turn the same
    // filters into the start or away from it, and the button must follow.
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const std::optional<QString> team =
        user->teamId && !user->teamId->isEmpty() ? user->teamId : std::optional<QString>();
    m_clear->setVisible(!isAtStart(m_filters, team));
}

// Creates the widgets first and refreshes them last, as the refresh methods use the header, stack
// and export chip directly. `title()` already works in here because the options are set in the
// initializer list.
DeskAnalyticsShell::DeskAnalyticsShell(Container& container, AnalyticsReport report, const QString& title,
                                       std::shared_ptr<DeskBoundaryKey> captureKey, QWidget* body, Options options,
                                       QWidget* parent)
    : QWidget(parent), m_container(container), m_report(report), m_title(title), m_key(std::move(captureKey)),
      m_options(std::move(options)), m_body(body) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<QWidget*> actions;
    // A report opened from a template offers no saving as a new one; `m_save` then stays null,
    // which `setFilters` checks.
    if (!m_options.openedTemplate) {
        m_save = new TlButton(l10n.anSaveAsTemplate(), TlButtonVariant::outline);
        m_save->setCompact(true);
        m_save->setLeadingIcon(kBookmarkAdd);
        connect(m_save, &TlButton::clicked, this, [this] { openSaveDialog(); });
        actions.append(m_save);
    }
    m_export = new DeskMenuChip(l10n.anFrameExport(), TlIcons::download, false, {});
    actions.append(m_export);
    m_header = new DeskFinHeader(this->title(), l10n.anLastUpdatedUnknown(), actions);
    column->addWidget(m_header);

    m_row = new AnalyticsFilterRow(container, report, m_options.showHealth, m_options.extraFilters);
    // Signal to signal: the shell passes the pick on and does not apply it to itself.
    connect(m_row, &AnalyticsFilterRow::changed, this, &DeskAnalyticsShell::changed);
    auto* rowBox = new QWidget;
    auto* rowLayout = new QVBoxLayout(rowBox);
    rowLayout->setContentsMargins(24, 0, 24, 12);
    rowLayout->addWidget(m_row);
    column->addWidget(rowBox);

    auto* area = new QWidget;
    m_stack = new QStackedLayout(area);
    // The body stays in the stack for good; only the selection prompt is added and removed beside
    // it, so the body keeps its state while the prompt covers it.
    m_stack->addWidget(m_body);
    column->addWidget(area, 1);
    refreshHeader();
    refreshBody();
    refreshExports();
}

DeskAnalyticsShell::~DeskAnalyticsShell() = default;

// The opened template's name takes the place of the report's title, in the header and in the
// exported pictures alike.
QString DeskAnalyticsShell::title() const {
    return m_options.openedTemplate ? m_options.openedTemplate->name : m_title;
}

// `m_filters` is stored before `refreshBody()`, which decides from it what to show. The exports
// and the save dialog read the same field later.
void DeskAnalyticsShell::setFilters(const AnalyticsFilters& filters) {
    m_filters = filters;
    m_row->setFilters(filters);
    if (m_save) m_save->setEnabled(filters.hasSelection());
    refreshBody();
}

void DeskAnalyticsShell::setLastUpdated(const std::optional<QDateTime>& lastUpdated) {
    if (lastUpdated == m_lastUpdated) return;
    m_lastUpdated = lastUpdated;
    refreshHeader();
}

// The menu entries carry their action or an empty one from when they were built, so a change means
// building them again.
void DeskAnalyticsShell::setCanExport(bool canExport) {
    if (canExport == m_canExport) return;
    m_canExport = canExport;
    refreshExports();
}

// Needs no refresh of the menu: the builder is fetched when the CSV export is clicked, and whether
// the entry is listed depends on the report alone.
void DeskAnalyticsShell::setCsv(CsvBuilder csv) {
    m_csv = std::move(csv);
}

void DeskAnalyticsShell::refreshHeader() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_header->titleLabel()->setText(title());
    QString subtitle = l10n.anLastUpdatedUnknown();
    if (m_lastUpdated) {
        // The age is measured against the app's clock at this call, and the text stands until the
        // header is refreshed again.
        const QDateTime now = m_container.read(clockProvider)->now();
        subtitle = l10n.anLastUpdatedRelative(relativeTime(l10n, *m_lastUpdated, now, tlLocale(this)));
    }
    if (m_header->subtitleLabel()) m_header->subtitleLabel()->setText(subtitle);
}

void DeskAnalyticsShell::refreshBody() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // 0: the body; 1: "Select a project first"; 2: "Select projects or teams".
    int kind = 0;
    // The project rule is tested first: when projects are required, teams picked without a project
    // still give 1.
    if (m_options.requireProjects && m_filters.projectIds.isEmpty()) kind = 1;
    else if (!m_filters.hasSelection()) kind = 2;
    // Most filter changes leave the kind as it was; returning here keeps the prompt already shown
    // instead of building it anew.
    if (kind == m_selectionKind) return;
    m_selectionKind = kind;
    if (m_selection) {
        // Taken out of the stack at once but deleted later, when control is back in the event
        // loop, so code still running in the prompt does not lose its object.
        m_stack->removeWidget(m_selection);
        m_selection->deleteLater();
        m_selection = nullptr;
    }
    if (kind == 0) {
        m_stack->setCurrentWidget(m_body);
        return;
    }
    TlEmptyState::Options options;
    options.icon = kFilterIcon;
    options.message = kind == 1 ? l10n.anVelocityNoSelectionDescription() : l10n.anEmptyDescription();
    m_selection = new TlEmptyState(kind == 1 ? l10n.anVelocityNoSelectionTitle() : l10n.anPhNoSelectionTitle(), options);
    m_stack->addWidget(m_selection);
    m_stack->setCurrentWidget(m_selection);
}

void DeskAnalyticsShell::refreshExports() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // While exporting is not possible the entry stays in the menu with an empty action, so the
    // menu keeps its length.
    const auto entry = [this](const QString& label, std::function<void()> run) {
        return DeskChoice{label, false, m_canExport ? std::move(run) : std::function<void()>()};
    };
    QList<DeskChoice> entries;
    if (analyticsExcelPath(m_report)) entries.append(entry(l10n.anExportExcel(), [this] { exportExcel(); }));
    // The velocity report is listed even without a CSV path, since its page can supply the rows
    // itself through `setCsv`.
    if (analyticsCsvPath(m_report) || m_report == AnalyticsReport::velocity)
        entries.append(entry(l10n.anFrameCsv(), [this] { exportCsv(); }));
    entries.append(entry(l10n.anExportPng(), [this] { exportPicture({.png = true}); }));
    entries.append(entry(l10n.anExportPdf(), [this] { exportPicture({.pdf = true}); }));
    entries.append(entry(l10n.anExportSvg(), [this] { exportPicture({.svg = true}); }));
    m_export->setChildren(entries);
}

void DeskAnalyticsShell::exportExcel() {
    const auto api = m_container.read(analyticsApiProvider);
    std::shared_ptr<DeskBoundaryKey> key = m_key;
    const AnalyticsFilters filters = m_filters;
    // Captures copies and not `this`: the steps after a `co_await` run later, when the filters may
    // have changed or the shell may be gone. The shared pointer keeps the key alive meanwhile.
    DeskBuildAction build = [api, key, filters]() -> QCoro::Task<QByteArray> {
        const QByteArray png = co_await deskCapturePngAsync(key);
        // Without a picture the server is not asked, and the result is empty.
        if (png.isEmpty()) co_return QByteArray();
        co_return co_await api->exportVelocityExcel(filters, png);
    };
    runFor(this, deskExport(this, std::move(build), analyticsKind(m_report)), [] {});
}

void DeskAnalyticsShell::exportCsv() {
    const auto api = m_container.read(analyticsApiProvider);
    const AnalyticsFilters filters = m_filters;
    const AnalyticsReport report = m_report;
    CsvBuilder csv = m_csv;
    DeskBuildAction build = [api, filters, report, csv]() -> QCoro::Task<QByteArray> {
        // Rows built by the page come first; with no builder, or when it gives nothing, the
        // server's CSV is fetched for the filters copied at the click.
        QByteArray local = csv ? csv() : QByteArray();
        if (!local.isEmpty()) co_return local;
        co_return co_await api->exportCsv(report, filters);
    };
    runFor(this, deskExport(this, std::move(build), analyticsKind(m_report), DeskExportFlags{.csv = true}), [] {});
}

// Title, locale and time are fixed at the click, so a slow capture doesn't change what the
// document says.
void DeskAnalyticsShell::exportPicture(DeskExportFlags flags) {
    std::shared_ptr<DeskBoundaryKey> key = m_key;
    const QString title = this->title();
    const QLocale locale = tlLocale(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    DeskBuildAction build = [key, flags, title, locale, now]() -> QCoro::Task<QByteArray> {
        const QByteArray png = co_await deskCapturePngAsync(key);
        // The formats all start from the same PNG. An empty capture is returned as it is, before
        // any conversion; after that PNG is tested first, then SVG, and what is left is the PDF,
        // the only one to carry the date and time line.
        if (png.isEmpty() || flags.png) co_return png;
        if (flags.svg) co_return deskChartSvg(png, title);
        const QString subtitle = formatSkeleton(now, "yMMMd", locale) + QLatin1Char(' ') + formatSkeleton(now, "jm", locale);
        co_return deskChartPdf(png, subtitle, title);
    };
    runFor(this, deskExport(this, std::move(build), analyticsKind(m_report), flags), [] {});
}

void DeskAnalyticsShell::openSaveDialog() {
    // Guards the dialog itself, whatever state the button is in: a template without a selection is
    // not offered for saving.
    if (!m_filters.hasSelection()) return;
    showAnalyticsSaveTemplateDialog(this, m_container, m_report, m_filters);
}

// `page` must not have a layout yet, as one is installed here. `watcher` is an output: it is
// assigned before the first rebuild, so the page's callback can already use it.
void analyticsPlacePage(QWidget* page, Container& container, DeskAnalyticsShell* shell,
                        AnalyticsReportFilters* state, StateWatcher*& watcher, std::function<void()> rebuild) {
    QObject::connect(shell, &DeskAnalyticsShell::changed, state, &AnalyticsReportFilters::setFilters);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(shell);
    watcher = new StateWatcher(container, page, std::move(rebuild));
    // Connected before the default template is applied, so that filters it brings in lead to a
    // rebuild of the page.
    QObject::connect(state, &AnalyticsReportFilters::changed, watcher, &StateWatcher::rebuild);
    watcher->rebuild();
    // A template the user opened wins; the default one is requested only without it, and after the
    // page has been built once.
    if (!state->openedTemplate())
        state->applyDefaultTemplate(container.read(analyticsApiProvider)->templates(analyticsKind(state->report())));
}

}  // namespace tallowen

#include "moc_report_frame.cpp"
