#pragma once
// The filter state every analytics report page carries: the starting set (the user's active team, the
// last 30 days), a template the page was opened with, the user's default template applied once unless the
// user changed the filters first, the rule that a report loads only with a selection, the table order and
// the note under a chart that shows fewer rows than the report holds.
#include <QList>
#include <QObject>
#include <optional>

#include "features/reporting/application/analytics_rows.h"
#include "features/reporting/data/analytics_filters.h"
#include "features/reporting/data/analytics_template.h"

namespace QCoro {
template <typename T>
class Task;
}

namespace tallowen {

class AppLocalizations;
class AuthUser;

class AnalyticsReportFilters : public QObject {
    Q_OBJECT
public:
    // Opened from a custom report, `opened` is its template and its filters apply over the start; no
    // default is looked for.
    AnalyticsReportFilters(AnalyticsReport report, const AuthUser& user, std::optional<AnalyticsTemplate> opened,
                           QObject* parent = nullptr);

    // The user's active team, nothing else chosen, the last 30 days.
    static AnalyticsFilters start(const AuthUser& user);

    AnalyticsReport report() const { return m_report; }
    const AnalyticsFilters& filters() const { return m_filters; }
    const std::optional<AnalyticsTemplate>& openedTemplate() const { return m_template; }
    bool touched() const { return m_touched; }

    // A change by the user: replaces the filters and stops a default template from replacing them.
    void setFilters(const AnalyticsFilters& filters);
    // A report loads only while a team or a project is chosen.
    bool shouldLoad() const { return m_filters.hasSelection(); }

    // Runs `lookup` (the templates of this report's kind) and applies the first default of the reply, unless
    // the user changed the filters meanwhile or the state is gone. A failure leaves the filters as they are
    // and logs a line. Only for a page opened without a template.
    void applyDefaultTemplate(QCoro::Task<QList<AnalyticsTemplate>> lookup);
    // The reply of the lookup (also called by tests).
    void offerDefaults(const QList<AnalyticsTemplate>& templates);

signals:
    void changed();

private:
    AnalyticsReport m_report;
    std::optional<AnalyticsTemplate> m_template;
    AnalyticsFilters m_filters;
    bool m_touched = false;
};

// "Showing the latest updated N projects ..." when the chart shows fewer rows than the report holds.
std::optional<QString> latestNote(const AppLocalizations& l10n, qsizetype total, qsizetype shown);

}  // namespace tallowen
