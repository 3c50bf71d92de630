/*
 * Supplies the finance pages with shared formatting, table layout and project navigation. The base
 * currency is optional throughout: deskFinKnownBase yields it once its provider holds a value, and
 * the money helpers print plain numbers until then. No state is kept here, so every result follows
 * from the arguments and the providers read.
 */
#include "desktop/pages/finance/desk_fin_parts.h"

#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/utils/date_texts.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_project_tab.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/finance/data/finance_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/settings/data/org_config_api.h"

namespace tallowen {

std::optional<QString> deskFinKnownBase(StateWatcher* watcher) {
    const AsyncValue<QString> base = watcher->watch(financeBaseCurrencyProvider);
    if (const QString* code = base.valueOrNull()) return *code;
    return std::nullopt;
}

// Rates need some currency to be asked for, so an unknown base becomes USD here, while the amount
// texts show no currency in that case.
QString deskFinRatesBase(const std::optional<QString>& known) {
    return known.value_or(QStringLiteral("USD"));
}

QString deskFinBaseMoney(const std::optional<QString>& base, const QString& localeTag, double amount) {
    if (base) return deskMoney(*base, localeTag, amount);
    return patternNumber(amount, QStringLiteral("#,##0"), QLocale(localeTag));
}

QString deskFinBaseMoneyCompact(const std::optional<QString>& base, const QString& localeTag, double amount) {
    if (base) return deskMoneyCompact(*base, localeTag, amount);
    return compactNumber(amount, QLocale(localeTag));
}

// Labels are parsed in the C locale because they carry English month names. "Mar 2025" is enough
// alone; a bare "Mar" needs a key such as "2025-03".
QString deskFinMonthLabel(const QString& label, const QLocale& locale, const QString& key) {
    const QDate month = QLocale::c().toDate(label.trimmed(), QStringLiteral("MMM yyyy"));
    if (month.isValid()) return formatDateSkeleton(month, "yMMM", locale);
    const QDate keyed = QDate::fromString(key.trimmed(), QStringLiteral("yyyy-MM"));
    // An unparsable label gives month 0, which matches no valid key, so it falls through and is
    // returned unchanged.
    if (keyed.isValid() && QLocale::c().toDate(label.trimmed(), QStringLiteral("MMM")).month() == keyed.month())
        return formatDateSkeleton(keyed, "MMM", locale);
    return label;
}

// 42.0 gives "42" and 42.5 gives "42.5"; the percent sign is not included.
QString deskFinPercentText(double percent, const QString& localeTag) {
    const QLocale locale(localeTag);
    if (percent == std::floor(percent)) return patternNumber(percent, QStringLiteral("0"), locale);
    return patternNumber(percent, QStringLiteral("0.0"), locale);
}

// Both limits are exclusive: 65 is still green, 85 still amber, 86 red.
QColor deskFinBarColor(const TlColors& colors, int percent) {
    if (percent > 85) return colors.red;
    if (percent > 65) return colors.amber;
    return colors.green;
}

// The returned widget has no parent, so the caller must place it in one. The stretch gives the
// card the spare height.
QWidget* deskFinTableContent(const QList<DeskKpiCard*>& figures, QWidget* table, DeskPager* pager) {
    auto* content = new QWidget;
    QVBoxLayout* column = deskPageColumn(content);
    if (!figures.isEmpty()) column->addWidget(deskKpiRow(figures));
    column->addWidget(new DeskCpCard(table, pager), 1);
    return content;
}

QString deskFinProjectLocation(const QString& projectId) {
    return deskProjectLocation(projectId, DeskProjectTab::finance);
}

void deskFinOpenProject(Container& container, const QString& projectId) {
    // An id that fails the check leaves the current page open, without a message.
    if (!Routes::isSafeId(projectId)) return;
    container.read(deskRouterProvider)->go(deskFinProjectLocation(projectId));
}

}  // namespace tallowen
