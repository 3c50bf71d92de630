/*
 * Holds the part of the custom reports that needs no widget and keeps no state: the texts of
 * choices, rows and values, the CSV export, the right to delete, the rules of each source and the
 * geometry of the line chart. customReportRules is the one place that says which metrics, groups
 * and filters a source allows, and customReportWithSource uses it to bring a definition back
 * within them. The screen and the export take their names from the same functions, so a metric or
 * group reads alike in both. For the line chart, customLineGeometry turns values into points and
 * customLineTrace thins a dense list of points.
 */
#include "desktop/pages/project/reports/desk_custom_reports.h"

#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/utils/csv_writer.h"
#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- labels ----

QString crSourceName(const AppLocalizations& l10n, CustomReportSource source) {
    // The last case breaks to the return below, as in the other label switches here, so every path
    // returns a text. There is no default, which lets the compiler warn about an enumerator that
    // was added but not handled.
    switch (source) {
    case CustomReportSource::items: return l10n.deskCrSrcItems();
    case CustomReportSource::sprints: return l10n.deskCrSrcSprints();
    case CustomReportSource::releases: return l10n.deskCrSrcReleases();
    case CustomReportSource::time: break;
    }
    return l10n.deskTgTitle();
}

QString crMetricName(const AppLocalizations& l10n, CustomReportMetric metric, CustomReportSource source) {
    // Points of sprints and releases are named as completed points, but a count is named as
    // completed only for sprints; a count of releases keeps the plain name.
    const bool delivery = source == CustomReportSource::sprints || source == CustomReportSource::releases;
    if (metric == CustomReportMetric::points && delivery) return l10n.deskCrMCompletedPoints();
    if (metric == CustomReportMetric::count && source == CustomReportSource::sprints) return l10n.deskCrMCompletedCount();
    switch (metric) {
    case CustomReportMetric::count: return l10n.deskCrMCount();
    case CustomReportMetric::points: return l10n.deskCrMPoints();
    case CustomReportMetric::cycle: return l10n.deskSrCycle();
    case CustomReportMetric::blocked: return l10n.deskCrMBlocked();
    case CustomReportMetric::time: return l10n.timeLogged();
    case CustomReportMetric::committed: break;
    }
    return l10n.deskCrMCommitted();
}

QString crGroupName(const AppLocalizations& l10n, CustomReportGroup group) {
    switch (group) {
    case CustomReportGroup::assignee: return l10n.deskCrGAssignee();
    case CustomReportGroup::status: return l10n.deskColStatus();
    case CustomReportGroup::epic: return l10n.deskCrGEpic();
    case CustomReportGroup::priority: return l10n.priority();
    case CustomReportGroup::type: return l10n.deskCrGType();
    case CustomReportGroup::sprint: return l10n.deskSrSprint();
    case CustomReportGroup::release: break;
    }
    return l10n.deskCrGRelease();
}

QString crFilterName(const AppLocalizations& l10n, CustomReportFilter filter) {
    switch (filter) {
    case CustomReportFilter::all: return l10n.deskCrFAll();
    case CustomReportFilter::active: return l10n.deskCrFActive();
    case CustomReportFilter::bugs: return l10n.deskCrFBugs();
    case CustomReportFilter::blocked: break;
    }
    return l10n.deskCrFBlocked();
}

QString crVisualName(const AppLocalizations& l10n, CustomReportVisual visual) {
    switch (visual) {
    case CustomReportVisual::bar: return l10n.deskCrVBar();
    case CustomReportVisual::line: return l10n.deskCrVLine();
    case CustomReportVisual::donut: return l10n.deskCrVDonut();
    case CustomReportVisual::table: return l10n.deskCrVTable();
    case CustomReportVisual::kpi: break;
    }
    return l10n.deskCrVKpi();
}

QString crVisibilityName(const AppLocalizations& l10n, CustomReportVisibility visibility) {
    return visibility == CustomReportVisibility::project ? l10n.project() : l10n.deskCrPrivate();
}

QString crRowLabel(const AppLocalizations& l10n, const CustomReportRow& row, CustomReportGroup group) {
    // The known type keys are translated here, so the row's own label is ignored for them. An
    // unknown key shows the label, or the key itself when there is none.
    if (group == CustomReportGroup::type && row.key) {
        const QString& key = *row.key;
        if (key == QLatin1String("story")) return l10n.deskCrTypeStory();
        if (key == QLatin1String("bug")) return l10n.deskCrTypeBug();
        if (key == QLatin1String("subtask")) return l10n.deskCrTypeSubtask();
        if (key == QLatin1String("epic")) return l10n.deskCrGEpic();
        if (key == QLatin1String("task")) return l10n.deskCpaTypeTask();
        return row.label ? *row.label : key;
    }
    // An empty label counts as missing, and the group then decides the wording, such as the one
    // for no assignee. A type row without key and label reads as a task.
    if (row.label && !row.label->isEmpty()) return *row.label;
    switch (group) {
    case CustomReportGroup::assignee: return l10n.deskCrNoneAssignee();
    case CustomReportGroup::status: return l10n.deskCrNoneStatus();
    case CustomReportGroup::epic: return l10n.deskCrNoneEpic();
    case CustomReportGroup::priority: return l10n.deskCrNonePriority();
    case CustomReportGroup::type: return l10n.deskCpaTypeTask();
    case CustomReportGroup::sprint: return l10n.deskCrNoneSprint();
    case CustomReportGroup::release: break;
    }
    return l10n.deskCrNoneRelease();
}

QString crValue(const AppLocalizations& l10n, std::optional<double> value, CustomReportUnit unit) {
    // A missing value is a dash, so it cannot be mistaken for a measured zero.
    if (!value) return QStringLiteral("–");
    // The locale comes from the catalogue, so the decimal mark fits the language of the words
    // around the number.
    const QLocale locale(l10n.localeName());
    switch (unit) {
    case CustomReportUnit::count: return oneDecimalNumber(*value, locale);
    case CustomReportUnit::points: return l10n.deskCrPoints(oneDecimalNumber(*value, locale));
    case CustomReportUnit::days: return daySpanText(l10n, value);
    case CustomReportUnit::hours: break;
    }
    return l10n.deskSrHours(oneDecimalNumber(*value, locale));
}

// Keeps ASCII letters and digits and turns each run of other characters into one hyphen. "Q3: Bugs
// & Fixes!" becomes "q3-bugs-fixes", and "Größe" becomes "gr-e". A name with nothing to keep gives
// "report".
QString crSlug(const QString& name) {
    const QString lower = name.toLower();
    QString slug;
    bool gap = false;
    for (const QChar ch : lower) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) {
            // The hyphen is written only when a kept character follows and the slug has begun, so
            // none stands at the start or the end.
            if (gap && !slug.isEmpty()) slug += u'-';
            gap = false;
            slug += ch;
        } else {
            gap = true;
        }
    }
    return slug.isEmpty() ? QStringLiteral("report") : slug;
}

QByteArray customReportCsv(const AppLocalizations& l10n, const CustomReport& report, const CustomReportData& data) {
    const CustomReportDefinition& d = report.definition;
    // The byte order mark lets spreadsheet programs recognise the encoding, so accented names
    // survive. A report without rows still gives the heading line.
    CsvWriter csv(
        {.quoting = CsvOptions::Quoting::always, .lineEnd = CsvOptions::LineEnd::crlf, .byteOrderMark = true});
    csv.addRow({crGroupName(l10n, d.group), crMetricName(l10n, d.metric, d.source)});
    // The value is written as a number cell and, unlike in crValue, without the reader's locale or
    // a unit, so that it stays a figure to calculate with.
    for (const CustomReportRow& row : data.rows)
        csv.addRow({crRowLabel(l10n, row, d.group), CsvCell::number(oneDecimalNumber(row.value))});
    return csv.bytes();
}

bool mayDeleteCustomReport(const AuthUser& user, const CustomReport& report) {
    // A report with no recorded creator can be deleted only by an owner or an admin. The user must
    // be present, as it is read directly.
    return user->owner || user->isAdmin || (report.createdBy && *report.createdBy == user->id);
}

// The order of the lists matters: their first entries are the defaults that customReportWithSource
// falls back to, so no list may be empty. The last value says whether the source can be filtered.
CustomReportSourceRules customReportRules(CustomReportSource source) {
    using M = CustomReportMetric;
    using G = CustomReportGroup;
    const QList<G> allGroups{G::assignee, G::status, G::epic, G::priority, G::type, G::sprint, G::release};
    switch (source) {
    case CustomReportSource::items: return {{M::count, M::points, M::cycle, M::blocked}, allGroups, true};
    case CustomReportSource::sprints: return {{M::points, M::committed, M::count}, {G::sprint}, false};
    case CustomReportSource::releases: return {{M::count, M::points}, {G::release}, false};
    case CustomReportSource::time: break;
    }
    return {{M::time}, allGroups, true};
}

// Keeps each choice that the new source also allows. Points by epic with the bugs filter, moved
// from items to releases, becomes points by release with the filter "all"; moving back to items
// keeps the release group, as it is allowed there.
CustomReportDefinition customReportWithSource(CustomReportDefinition definition, CustomReportSource source) {
    const CustomReportSourceRules rules = customReportRules(source);
    definition.source = source;
    if (!rules.metrics.contains(definition.metric)) definition.metric = rules.metrics.first();
    if (!rules.groups.contains(definition.group)) definition.group = rules.groups.first();
    if (!rules.filterable) definition.filter = CustomReportFilter::all;
    return definition;
}

QColor customReportColor(const QList<QColor>& palette, const CustomReportRow& row, qsizetype index) {
    // Rows without their own colour go round the palette: with 6 colours, index 7 takes entry 1.
    // The palette must not be empty for such rows.
    return row.color ? colorFromHex(*row.color) : palette.at(index % palette.size());
}

int customReportTenths(double value) { return saturatedRoundInt(value * 10); }

CustomLineGeometry customLineGeometry(const QList<double>& values, double maximum, const QSizeF& size, qreal t) {
    CustomLineGeometry g;
    const qreal w = size.width();
    const qreal h = size.height();
    // The right edge of the clip moves with t, from 56 at 0 to the full width at 1: with a width
    // of 456, t = 0.5 gives 256. The margin of 4 on the other sides leaves room for strokes and
    // dots that reach past the edge.
    g.clip = QRectF(QPointF(-4, -4), QPointF(56 + t * (w - 56), h + 4));
    // The largest value sits at 92% of the height, so the axis ends a little above it: a maximum
    // of 46 gives an axis top of 50.
    g.axisTop = maximum / 0.92;
    for (int i = 0; i <= 4; ++i) g.gridY.append(h * i / 4.0);
    const qreal plot = w - 56;
    // Returns with clip, axis and grid already set, and before the division by the number of
    // values.
    if (values.isEmpty()) return g;
    const qreal step = plot / values.size();
    for (qsizetype i = 0; i < values.size(); ++i) {
        // y grows downwards, so larger values get a smaller y. With a height of 200 and a maximum
        // of 50, the value 25 lies at 108 and 50 at 16. A maximum of zero puts all points on the
        // bottom line instead of dividing by it.
        const qreal y = maximum > 0 ? h * (1 - 0.92 * values.at(i) / maximum) : h;
        // Each point stands in the middle of its step: 4 values over 400 give x = 50, 150, 250 and
        // 350.
        g.points.append(QPointF(step * (i + 0.5), y));
    }
    return g;
}

QList<QPointF> customLineTrace(const QList<QPointF>& points) {
    if (points.size() < 3) return points;
    // The points must be in ascending x, both for this span and for the column runs below.
    const qreal span = points.last().x() - points.first().x();
    if (span >= points.size() - 1) return points;  // a pixel or more apart on average
    QList<QPointF> trace;
    // The span touches at most its whole pixels plus 2 columns, with up to 4 points each. For 1000
    // points over 300.4 pixels that is 1208, so the number of points is the smaller bound.
    trace.reserve(std::min<qsizetype>(points.size(), 4 * (qsizetype(span) + 2)));
    qsizetype i = 0;
    while (i < points.size()) {
        // One column of pixels: the points whose x falls in it.
        const qreal column = std::floor(points.at(i).x());
        qsizetype last = i;
        qsizetype low = i;
        qsizetype high = i;
        while (last + 1 < points.size() && std::floor(points.at(last + 1).x()) == column) {
            ++last;
            if (points.at(last).y() > points.at(low).y()) low = last;  // y grows downwards
            if (points.at(last).y() < points.at(high).y()) high = last;
        }
        // The column's first, extremes in their order, and last, each once.
        qsizetype marks[4] = {i, std::min(low, high), std::max(low, high), last};
        // The four indices never decrease, so equal ones are neighbours and comparing with the
        // previous one removes every repeat: 10, 10, 13, 14 adds three points. Keeping the
        // extremes preserves narrow peaks, and keeping first and last joins the line properly to
        // the next column.
        for (qsizetype k = 0; k < 4; ++k)
            if (k == 0 || marks[k] != marks[k - 1]) trace.append(points.at(marks[k]));
        // last is at least i, so each round moves on by one point or more and the loop ends.
        i = last + 1;
    }
    return trace;
}

}  // namespace tallowen
