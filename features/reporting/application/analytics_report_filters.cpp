/*
 * Holds the filters of one report page and decides who may replace them. They begin with the
 * user's team, then an opened template is laid over them, or else a default template found later
 * by a lookup. A change by the user sets m_touched, which shuts out a default that arrives
 * afterwards. The file also makes the chart note and sorts table rows by mixed keys.
 */
#include "features/reporting/application/analytics_report_filters.h"

#include <QCoroTask>

#include "core/utils/async.h"
#include "core/utils/log.h"
#include "features/auth/data/auth_user.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

AnalyticsReportFilters::AnalyticsReportFilters(AnalyticsReport report, const AuthUser& user,
                                               std::optional<AnalyticsTemplate> opened, QObject* parent)
    : QObject(parent), m_report(report), m_template(std::move(opened)), m_filters(start(user)) {
    // Reads m_template because `opened` has already been moved from. No signal is sent, as nothing
    // can be connected during construction.
    if (m_template) m_filters = m_filters.withTemplate(m_template->filters);
}

AnalyticsFilters AnalyticsReportFilters::start(const AuthUser& user) {
    AnalyticsFilters filters;
    if (user->teamId && !user->teamId->isEmpty()) filters.teamIds = {*user->teamId};
    return filters;
}

void AnalyticsReportFilters::setFilters(const AnalyticsFilters& filters) {
    // Set before the comparison, so choosing the same filters again also counts as the user's
    // choice and blocks a later default.
    m_touched = true;
    if (filters == m_filters) return;
    m_filters = filters;
    emit changed();
}

void AnalyticsReportFilters::applyDefaultTemplate(QCoro::Task<QList<AnalyticsTemplate>> lookup) {
    // Only the opened template is checked here; m_touched is checked when the reply arrives,
    // because the user may change the filters while the lookup runs.
    if (m_template) return;
    runFor(
        this, std::move(lookup), [this](const QList<AnalyticsTemplate>& templates) { offerDefaults(templates); },
        [](const AppException& error) {
            logLine("analytics", QStringLiteral("default template lookup failed: ") + error.text());
        });
}

void AnalyticsReportFilters::offerDefaults(const QList<AnalyticsTemplate>& templates) {
    const auto it = std::find_if(templates.cbegin(), templates.cend(),
                                 [](const AnalyticsTemplate& t) { return t.isDefault; });
    // With several defaults the first in the list wins.
    if (it == templates.cend() || m_touched) return;
    const AnalyticsFilters next = m_filters.withTemplate(it->filters);
    // A template that changes nothing sends no signal, which spares listeners a needless update.
    if (next == m_filters) return;
    m_filters = next;
    emit changed();
}

std::optional<QString> latestNote(const AppLocalizations& l10n, qsizetype total, qsizetype shown) {
    // For 12 rows with 10 shown the note names 10; with all 12 shown there is none.
    if (shown >= total) return std::nullopt;
    return l10n.anPhBarChartLatestNote(QString::number(shown));
}

namespace analytics_sort {

// Sorts row indexes, not the keys, so each entry of `order` must be a valid index into `keys`. For
// keys 3, "b", 1, "a" and order 0 1 2 3, ascending gives 2 0 3 1 and descending gives 1 3 0 2.
void orderBy(QList<qsizetype>& order, const QList<std::variant<double, QString>>& keys, bool ascending) {
    const qsizetype n = keys.size();
    QList<double> numbers(n, 0);
    QList<QString> texts(n);
    QList<char> isText(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        if (const double* number = std::get_if<double>(&keys.at(i))) {
            numbers[i] = *number;
        } else {
            texts[i] = std::get<QString>(keys.at(i));
            isText[i] = 1;
        }
    }
    // Taken after the lists are filled; the lists must stay unchanged while the sort reads through
    // these pointers.
    const double* number = numbers.constData();
    const QString* text = texts.constData();
    const char* textual = isText.constData();
    const auto less = [number, text, textual](qsizetype a, qsizetype b) {
        // Numbers come before texts; descending order swaps the arguments, so texts come first
        // there.
        if (textual[a] != textual[b]) return textual[b] != 0;
        return textual[a] ? text[a] < text[b] : number[a] < number[b];
    };
    // A stable sort with swapped arguments keeps equal rows in their earlier order in both
    // directions; reversing an ascending result would not.
    std::stable_sort(order.begin(), order.end(),
                     [&less, ascending](qsizetype a, qsizetype b) { return ascending ? less(a, b) : less(b, a); });
}

}  // namespace analytics_sort

}  // namespace tallowen
