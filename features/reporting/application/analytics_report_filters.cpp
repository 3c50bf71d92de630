#include "features/reporting/application/analytics_report_filters.h"

#include "core/utils/async.h"
#include "core/utils/log.h"
#include "features/auth/data/auth_user.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

AnalyticsReportFilters::AnalyticsReportFilters(AnalyticsReport report, const AuthUser& user,
                                               std::optional<AnalyticsTemplate> opened, QObject* parent)
    : QObject(parent), m_report(report), m_template(std::move(opened)), m_filters(start(user)) {
    if (m_template) m_filters = m_filters.withTemplate(m_template->filters);
}

AnalyticsFilters AnalyticsReportFilters::start(const AuthUser& user) {
    AnalyticsFilters filters;
    if (user->teamId && !user->teamId->isEmpty()) filters.teamIds = {*user->teamId};
    return filters;
}

void AnalyticsReportFilters::setFilters(const AnalyticsFilters& filters) {
    m_touched = true;
    if (filters == m_filters) return;
    m_filters = filters;
    emit changed();
}

void AnalyticsReportFilters::applyDefaultTemplate(QCoro::Task<QList<AnalyticsTemplate>> lookup) {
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
    if (it == templates.cend() || m_touched) return;
    const AnalyticsFilters next = m_filters.withTemplate(it->filters);
    if (next == m_filters) return;
    m_filters = next;
    emit changed();
}

std::optional<QString> latestNote(const AppLocalizations& l10n, qsizetype total, qsizetype shown) {
    if (shown >= total) return std::nullopt;
    return l10n.anPhBarChartLatestNote(QString::number(shown));
}

}  // namespace tallowen
