/*
 * Builds its widgets once in the constructor and refreshes the same ones in rebuild(), which is
 * handed to a StateWatcher. A filter control writes its choice into memberTimeFiltersProvider, and
 * rebuild() sets the controls from that store, so the stored filters decide what is ticked. The id
 * lists filled by rebuild() are what the filter handlers compare a new choice against. The report
 * then takes two paths: the figure cards read the current value only, while the chart goes through
 * timeReportResult() with m_answer and can keep earlier bars.
 */
#include "desktop/pages/reporting/time/members_time_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/time/chart_area.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "features/teams/application/my_team.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// No stored choice means everything, so the filter shows every offered id as ticked; a stored set,
// even an empty one, is used as it is. With ids a and b, nullopt gives both and an empty set gives
// none. Stored ids that are no longer offered pass through unchanged.
QSet<QString> setOf(const std::optional<TextSet>& chosen, const QList<QString>& all) {
    if (!chosen) return QSet<QString>(all.begin(), all.end());
    return QSet<QString>(chosen->begin(), chosen->end());
}

MemberTimeFiltersNotifier& extra(Container& container) {
    return container.notifier(memberTimeFiltersProvider);
}

}  // namespace

QString memberStateName(const AppLocalizations& l10n, const QString& state) {
    if (state == kUtilUnder) return l10n.deskTrUnder();
    if (state == kUtilOptimal) return l10n.deskTrOptimal();
    if (state == kUtilOver) return l10n.deskTrOver();
    return l10n.deskRgNotSet();
}

// Branches on the same states as memberStateName(), so a bar's colour and its wording agree; a new
// state has to be added to both. Any other value gets the muted text colour instead of one of the
// three signal colours.
QColor memberStateColor(const QWidget* context, const QString& state) {
    const TlColors& c = TlTheme::of(context).colors();
    if (state == kUtilUnder) return c.amber;
    if (state == kUtilOptimal) return c.green;
    if (state == kUtilOver) return c.redText;
    return c.text3;
}

// The sign picks the sentence and the hours are passed without a minus: 2.5 gives the "over" text
// and -2.5 the "under" text, both with the time for 2.5 hours. A variance of exactly zero takes
// the "over" text.
QString memberTimeTip(const AppLocalizations& l10n, const MemberTimeRow& row) {
    const QString variance = row.overUnderHours >= 0 ? l10n.deskTrVarianceOver(timeHoursShort(row.overUnderHours))
                                                     : l10n.deskTrVarianceUnder(timeHoursShort(-row.overUnderHours));
    // The percentage is printed as it comes, with one decimal in the catalogue's locale; nothing
    // here multiplies by 100, so the row has to carry 87.5 and not 0.875.
    return memberStateName(l10n, row.state) + u'\n' +
           l10n.deskTrMemberTip(patternNumber(row.percent, QStringLiteral("#,##0.0"), QLocale(l10n.localeName())), variance);
}

// Titles, labels and options start empty and get their content in rebuild(). The chart area is
// created first because the heading needs its key, although it goes into the column last.
DeskTimeMembersPage::DeskTimeMembersPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    QVBoxLayout* column = reportPageColumn(this);
    m_area = new DeskTimeChartArea;
    const TimeReportHeading heading = timeReportHeading(column, m_area->key(), QStringLiteral("members-time"));
    m_title = heading.title;
    m_export = heading.exportMenu;

    m_cards = new QWidget;
    auto* cardLine = new QHBoxLayout(m_cards);
    cardLine->setContentsMargins(0, 0, 0, 0);
    cardLine->setSpacing(12);
    // rebuild() addresses the cards by index (0 logged, 1 estimated, 2 utilization), so their
    // number and order here are tied to it.
    for (int i = 0; i < 3; ++i) {
        auto* card = new TimeFigureCard;
        m_figures.append(card);
        cardLine->addWidget(card, 1);
    }
    column->addWidget(m_cards);

    m_members = new DeskMultiFilter(QString(), {}, {});
    m_departments = new DeskMultiFilter(QString(), {}, {});
    m_practices = new DeskMultiFilter(QString(), {}, {});
    m_states = new DeskMultiFilter(QString(), {}, {});
    m_onlyLogged = new TlChip(QString());
    m_hideUtil = new TlChip(QString());
    // These two stay out of sight until named() in rebuild() finds entries for them.
    m_departments->hide();
    m_practices->hide();
    m_bar = new DeskTimeReportBar(container, {m_members, m_departments, m_practices, m_states, m_onlyLogged, m_hideUtil});
    column->addWidget(m_bar);

    // A choice that holds every offered id (by membership, so kept ids of another team cannot stand in
    // for current ones) means all.
    connect(m_members, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        // m_memberIds is read when the signal arrives, not copied at connect time, so the choice
        // is compared with the ids of the latest rebuild.
        const std::optional<TextSet> stored = DeskTimeReportBar::storedSelection(selected, m_memberIds);
        extra(m_container).update([&](const MemberTimeFilters& f) { return f.copyWith({.memberIds = stored}); });
    });
    connect(m_departments, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        const std::optional<TextSet> stored = DeskTimeReportBar::storedSelection(selected, m_departmentIds);
        extra(m_container).update([&](const MemberTimeFilters& f) { return f.copyWith({.departmentIds = stored}); });
    });
    connect(m_practices, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        const std::optional<TextSet> stored = DeskTimeReportBar::storedSelection(selected, m_practiceIds);
        extra(m_container).update([&](const MemberTimeFilters& f) { return f.copyWith({.practiceIds = stored}); });
    });
    connect(m_states, &DeskMultiFilter::changed, this, [this](const QSet<QString>& selected) {
        // Unlike the id filters, this choice is stored as picked: ticking all three states stores
        // all three, and there is no separate form for "all". Walking the known states drops any
        // other value from the selection.
        TextSet states;
        for (const QString& state : {QStringView(kUtilUnder).toString(), QStringView(kUtilOptimal).toString(), QStringView(kUtilOver).toString()})
            if (selected.contains(state)) states.insert(state);
        extra(m_container).update([&](const MemberTimeFilters& f) { return f.copyWith({.states = states}); });
    });
    connect(m_onlyLogged, &TlChip::clicked, this, [this] {
        // The flip works on the stored flag and not on the chip; rebuild() then sets the chip from
        // the store.
        extra(m_container).update([](const MemberTimeFilters& f) { return f.copyWith({.onlyWithLogs = !f.onlyWithLogs}); });
    });
    connect(m_hideUtil, &TlChip::clicked, this, [this] {
        extra(m_container).update(
            [](const MemberTimeFilters& f) { return f.copyWith({.hideUtilization = !f.hideUtilization}); });
    });

    column->addWidget(m_area, 1);

    // The watcher has to exist before the texts are bound, because the callback below uses
    // m_watcher and would meet a null pointer if it ran first.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The bars carry translated text as well, in their tooltips and accessible names, so a new
        // catalogue concerns the chart area and not only the titles and filters.
        m_area->redraw();
        m_watcher->rebuild();
    });
}

DeskTimeMembersPage::~DeskTimeMembersPage() = default;

DeskChartCard* DeskTimeMembersPage::chart() const {
    return m_area->chart();
}

QWidget* DeskTimeMembersPage::stateView() const {
    return m_area->stateView();
}

const QList<TimeBarRow*>& DeskTimeMembersPage::rows() const {
    return m_area->rows();
}

// Can run any number of times: id lists are cleared before they are filled and the widgets are
// reused. Each provider is watched before the first early return, so a run that ends without a
// chart still watches all of them.
void DeskTimeMembersPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskTrMembersTime());
    m_title->setAccessibleName(m_title->text());
    const MemberTimeFilters filters = m_watcher->watch(memberTimeFiltersProvider);

    // The members filter.
    const auto members = m_watcher->watch(timeReportMembersProvider);
    QList<DeskFilterOption> memberOptions;
    // Without a members value both the options and this list stay empty, yet the filter remains
    // visible, unlike departments and practices.
    m_memberIds.clear();
    if (members.hasValue()) {
        for (const NamedItem& member : members.value()) {
            memberOptions.append({std::nullopt, member->id, member->name});
            m_memberIds.append(member->id);
        }
    }
    m_members->setTitle(l10n.deskColMember());
    m_members->setOptions(memberOptions);
    m_members->setSelected(setOf(filters.memberIds, m_memberIds));

    // Departments and practices, each only with a loaded list that is not empty.
    const auto named = [&](DeskMultiFilter* filter, const AsyncValue<QList<NamedItem>>& list, const QString& title,
                           const QString& noneId, const QString& noneLabel, QList<QString>& ids,
                           const std::optional<TextSet>& chosen) {
        // Cleared ahead of the early return, so a hidden filter leaves no ids behind from an
        // earlier list.
        ids.clear();
        if (!list.hasValue() || list.value().isEmpty()) {
            filter->hide();
            return;
        }
        // The first entry stands for "none", and its id joins the others in `ids`, so it counts
        // towards a full choice. Two departments make three ids; ticking just the two departments
        // is therefore a real restriction and not "all".
        QList<DeskFilterOption> options{{std::nullopt, noneId, noneLabel}};
        ids.append(noneId);
        for (const NamedItem& item : list.value()) {
            options.append({std::nullopt, item->id, item->name});
            ids.append(item->id);
        }
        filter->setTitle(title);
        filter->setOptions(options);
        filter->setSelected(setOf(chosen, ids));
        filter->show();
    };
    named(m_departments, m_watcher->watch(departmentsProvider), l10n.deskTrDepartments(), QStringView(kNoDepartment).toString(),
          l10n.deskTrNoDepartment(), m_departmentIds, filters.departmentIds);
    named(m_practices, m_watcher->watch(practicesProvider), l10n.deskTrPractices(), QStringView(kNoPractice).toString(),
          l10n.deskTrNoPractice(), m_practiceIds, filters.practiceIds);

    m_states->setTitle(l10n.deskFpColUtil());
    m_states->setOptions({{std::nullopt, QStringView(kUtilUnder).toString(), l10n.deskTrUnder(), &TlColors::amber},
                          {std::nullopt, QStringView(kUtilOptimal).toString(), l10n.deskTrOptimal(), &TlColors::green},
                          {std::nullopt, QStringView(kUtilOver).toString(), l10n.deskTrOver(), &TlColors::redText}});
    // The stored states are a plain set with no null form, so setOf() is not needed here.
    m_states->setSelected(QSet<QString>(filters.states.begin(), filters.states.end()));
    m_onlyLogged->setText(l10n.deskTrOnlyLogged());
    m_onlyLogged->setSelected(filters.onlyWithLogs);
    m_hideUtil->setText(l10n.deskTrHideUtilization());
    m_hideUtil->setSelected(filters.hideUtilization);

    const auto value = m_watcher->watch(memberTimesProvider);
    // The figure cards: "—" while a report loads, after a failed read and while there is none; never the
    // figures of the filters before (the chart below keeps its bars, marked, while the new report comes).
    m_cards->setVisible(!filters.hideUtilization);
    // The value is itself optional: a finished read that brought no report ends up as nullopt,
    // just like a value without data.
    const std::optional<MemberTimeReport> report = value.hasData() ? value.value() : std::nullopt;
    m_figures[0]->setLabel(l10n.timeLogged());
    m_figures[1]->setLabel(l10n.deskTrEstimatedHours());
    m_figures[2]->setLabel(l10n.deskFpColUtil());
    const QString dash = QStringLiteral("—");
    m_figures[0]->setValue(report ? timeHoursShort(report->loggedHours) : dash);
    m_figures[1]->setValue(report ? timeHoursShort(report->estimatedHours) : dash);
    // Logged over estimated hours, so 30 of 40 gives 75.0%. The test for an estimate above zero
    // also keeps the division from running on zero; the card shows the dash instead.
    if (report && report->estimatedHours > 0) {
        m_figures[2]->setValue(patternNumber(report->loggedHours / report->estimatedHours * 100, QStringLiteral("#,##0.0"),
                                             tlLocale(this)) + u'%',
                               &TlColors::primary);
    } else {
        m_figures[2]->setValue(dash);
    }

    // State views and the "kept" mark reach the chart area through the callbacks, and a retry
    // invalidates the provider so that the report is read again. The result can be an earlier
    // report held in m_answer, so it may differ from `report` above; null means there is nothing
    // to draw.
    const MemberTimeReport* shown = timeReportResult<MemberTimeReport>(
        value, m_answer, l10n, this, [this] { m_container.invalidate(memberTimesProvider); },
        [this](QWidget* view) { m_area->showState(view); }, [this](bool kept) { m_area->setKept(kept); });
    if (!shown) return;
    if (shown->rows.isEmpty()) {
        m_area->showState(timeNoData(l10n));
        return;
    }
    // The builder gets the report as an argument and captures only the page, so it holds no
    // pointer into this run of rebuild().
    m_area->showChart<MemberTimeReport>(*shown, [this](const MemberTimeReport& report, QList<TimeBarRow*>& lines) {
        return memberTimeChart(m_area->key(), report, this, lines);
    });
}

DeskChartCard* memberTimeChart(std::shared_ptr<DeskBoundaryKey> key, const MemberTimeReport& report,
                               const QWidget* context, QList<TimeBarRow*>& rows) {
    const AppLocalizations& l10n = tlCatalogue(context);
    // The longest time sets one scale for all lines: with rows of 3600 and 7200 seconds, the first
    // bar takes half the width. Starting at 1 keeps the scale above zero when no row has any time.
    double max = 1;
    for (const MemberTimeRow& row : report.rows) max = std::max(max, double(row.seconds));
    QList<QWidget*> children;
    children.reserve(report.rows.size());
    for (const MemberTimeRow& row : report.rows) {
        const QString time = timeShort(row.seconds);
        // The accessible text spells out the state, which is otherwise carried only by the bar's
        // colour and the tooltip.
        auto* line = new TimeBarRow(row.name, {{double(row.seconds), memberStateColor(context, row.state)}}, max,
                                    timeText(time, tlTextRoles().bodyStrong, &TlColors::text, true), TimeBarRow::Shape(),
                                    row.name + QStringLiteral(", ") + time + QStringLiteral(", ") +
                                        memberStateName(l10n, row.state));
        line->setToolTip(memberTimeTip(l10n, row));
        // `rows` and `children` hold the same pointers in the same order; the list handed back
        // does not own the lines.
        rows.append(line);
        children.append(line);
    }
    return new DeskChartCard(std::move(key), children, nullptr, 10, QMargins(0, 0, 0, 0));
}

}  // namespace tallowen

#include "moc_members_time_page.cpp"
