/*
 * Builds the row of filter controls for the time reports and keeps it in step with the shared
 * filters. The constructor creates the controls empty and connects them; rebuild() then fills in
 * their texts, options and selections from the watched providers. A choice in a control travels
 * the other way, through filters() or change() into the notifier. The id lists that rebuild()
 * fills are what the connected handlers hand to storedSelection(), so they must match the options
 * on display.
 */
#include "features/reporting/presentation/desk_time_report_bar.h"

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

const QString DeskTimeReportBar::kNoCategoryId = QStringLiteral("__none__");

namespace {

// The data of a loaded list; a list still loading or failed counts as empty.
template <class T>
QList<T> listOf(const AsyncValue<QList<T>>& value) {
    return value.hasData() ? value.value() : QList<T>();
}

// Duplicates collapse and the order is lost here, which is why storedSelection() takes its order
// from the offered list.
QSet<QString> setOf(const QList<QString>& ids) {
    return QSet<QString>(ids.begin(), ids.end());
}

QSet<QString> setOf(const TextSet& ids) {
    return setOf(ids.toList());
}

}  // namespace

// With a, b and c offered, {c, a} is stored as a, c, while {a, b, c, x} is stored as none and x is
// dropped. An empty selection against a non-empty offer stays an empty set, which is not the same
// as none. With nothing offered the loop finds no gap, so the result is none.
std::optional<TextSet> DeskTimeReportBar::storedSelection(const QSet<QString>& selected, const QList<QString>& offered) {
    // Every offered id chosen means all. Membership decides, not the count: a selection that still holds
    // ids no longer offered may have as many members as the offer and yet leave some out.
    bool all = true;
    for (const QString& id : offered) {
        if (!selected.contains(id)) {
            all = false;
            break;
        }
    }
    if (all) return std::nullopt;
    TextSet set;
    for (const QString& id : offered)
        if (selected.contains(id)) set.insert(id);
    // A QSet iterates in no fixed order, so the ids are sorted to make the stored order
    // repeatable. The list also holds the offered ids inserted above; inserting those again adds
    // nothing.
    QStringList others(selected.begin(), selected.end());
    others.sort();
    for (const QString& id : others) set.insert(id);
    return set;
}

DeskTimeReportBar::DeskTimeReportBar(Container& container, const QList<QWidget*>& trailing, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* layout = new TlWrapLayout(this, 8, 8);
    // The controls are made without a parent; adding them to the layout makes them children of the
    // bar, which then owns them. The same goes for the trailing widgets passed in.
    m_teams = new DeskMultiFilter(QString(), {}, {});
    m_categories = new DeskMultiFilter(QString(), {}, {});
    m_projects = new DeskMultiFilter(QString(), {}, {});
    m_billable = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_period = new DeskReportDuration(ReportDuration::lastWeek);
    m_settings = new DeskMenuChip(QString(), TlIcons::settings, false, {});
    for (QWidget* w : QList<QWidget*>{m_teams, m_categories, m_projects, m_billable, m_period, m_settings})
        layout->addWidget(w);
    for (QWidget* w : trailing) layout->addWidget(w);
    // Wrapping makes the height depend on the width, and the size policy declares this to the
    // layout around the bar.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // m_teamIds is read when the signal arrives, not when it is connected, so the handler sees the
    // ids of the latest rebuild.
    connect(m_teams, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        filters().setTeams(storedSelection(selected, m_teamIds));
    });
    connect(m_categories, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        // The "no category" entry is taken out first because it travels as a flag of its own. With
        // a and b offered, {__none__, a, b} becomes none plus true, and {a, b} becomes none plus
        // false.
        QSet<QString> categories = selected;
        const bool noCategory = categories.remove(kNoCategoryId);
        filters().setCategories(storedSelection(categories, m_categoryIds), noCategory);
    });
    connect(m_projects, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        const std::optional<TextSet> projects = storedSelection(selected, m_projectIds);
        change([&](TimeReportFiltersFields& x) { x.projectIds = projects; });
    });
    connect(m_period, &DeskReportDuration::changed, this,
            [this](ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to) {
                // The duration and both days change in one edit, so no reader sees a new duration
                // beside the days of the old one.
                change([&](TimeReportFiltersFields& x) {
                    x.duration = duration;
                    x.from = from;
                    x.to = to;
                });
            });

    // Created after the controls because rebuild() writes to each of them and reads its data
    // through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Texts follow the window's language (this also makes the first build).
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

TimeReportFiltersNotifier& DeskTimeReportBar::filters() const {
    return m_container.notifier(timeReportFiltersProvider);
}

void DeskTimeReportBar::change(const std::function<void(TimeReportFiltersFields&)>& edit) {
    // The edit is passed by reference down to here, as are the locals that the handlers capture
    // for it, so it has to run before change() returns.
    filters().update([&](const TimeReportFilters& f) { return f.copyWith(edit); });
}

void DeskTimeReportBar::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TimeReportFilters filters = m_watcher->watch(timeReportFiltersProvider);
    const QList<ReportTeam> teams = listOf(m_watcher->watch(reportTeamsProvider));
    const QList<TimeReportOption> categories = listOf(m_watcher->watch(timeReportCategoriesProvider));
    const QList<TimeReportOption> projects = listOf(m_watcher->watch(timeReportProjectsProvider));

    m_teamIds.clear();
    QList<DeskFilterOption> teamOptions;
    for (const ReportTeam& team : teams) {
        m_teamIds.append(team->id);
        teamOptions.append(DeskFilterOption{std::nullopt, team->id, team->name});
    }
    m_teams->setTitle(l10n.deskTeams());
    m_teams->setOptions(teamOptions);
    // The inverse of storedSelection(): none ticks every offered team, so a team that appears
    // later is ticked as well.
    m_teams->setSelected(filters->teamIds ? setOf(*filters->teamIds) : setOf(m_teamIds));

    m_categoryIds.clear();
    // The "no category" entry comes first and is there even when no categories are loaded. Its id
    // is not added to m_categoryIds, so it plays no part in deciding whether all categories are
    // chosen.
    QList<DeskFilterOption> categoryOptions = {DeskFilterOption{std::nullopt, kNoCategoryId, l10n.deskNoCategory()}};
    for (const TimeReportOption& category : categories) {
        m_categoryIds.append(category->id);
        std::optional<QColor> color;
        if (category->color) color = colorFromHex(*category->color);
        categoryOptions.append(DeskFilterOption{color, category->id, category->name});
    }
    // The two parts are independent: no stored ids with noCategory off ticks every category but
    // leaves the first entry unticked.
    QSet<QString> chosenCategories = filters->categoryIds ? setOf(*filters->categoryIds) : setOf(m_categoryIds);
    if (filters->noCategory) chosenCategories.insert(kNoCategoryId);
    m_categories->setTitle(l10n.deskCategories());
    m_categories->setOptions(categoryOptions);
    m_categories->setSelected(chosenCategories);

    m_projectIds.clear();
    QList<DeskFilterOption> projectOptions;
    for (const TimeReportOption& project : projects) {
        m_projectIds.append(project->id);
        projectOptions.append(DeskFilterOption{std::nullopt, project->id, project->name});
    }
    m_projects->setTitle(l10n.deskProjects());
    m_projects->setOptions(projectOptions);
    m_projects->setSelected(filters->projectIds ? setOf(*filters->projectIds) : setOf(m_projectIds));

    // Copied into locals because the menu handlers below outlive this call. Each handler writes
    // the opposite of the value its entry was built with, so the entries must be rebuilt after a
    // change.
    const bool billable = filters->billable;
    const bool nonBillable = filters->nonBillable;
    m_billable->setLabel(l10n.billable());
    // Both kinds on means no restriction. Any other pair, both off included, marks the chip as
    // active.
    m_billable->setActive(!(billable && nonBillable));
    m_billable->setChildren(
        {DeskChoice{l10n.billable(), billable,
                    [this, billable] { change([&](TimeReportFiltersFields& x) { x.billable = !billable; }); },
                    true},
         DeskChoice{l10n.nonBillable(), nonBillable,
                    [this, nonBillable] { change([&](TimeReportFiltersFields& x) { x.nonBillable = !nonBillable; }); },
                    true}});

    m_period->setValue(filters->duration, filters->from, filters->to);

    const bool archived = filters->archived;
    m_settings->setLabel(l10n.deskSettings());
    // The chip stays unmarked even when archived projects are included; only the entry in its menu
    // shows that.
    m_settings->setActive(false);
    m_settings->setChildren({DeskChoice{l10n.deskRoIncludeArchived(), archived,
                                        [this, archived] {
                                            change([&](TimeReportFiltersFields& x) { x.archived = !archived; });
                                        },
                                        true}});
    // New labels can change the widths and so the number of lines, so the surrounding layout is
    // told to ask for the size again.
    updateGeometry();
}

}  // namespace tallowen
