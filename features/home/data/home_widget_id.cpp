/*
 * Keeps the fixed facts about each kind of Home card in one table and answers questions about a
 * kind from it. Lookups by kind index the table directly, while lookups by document text use a
 * hash filled from the same rows on first use. Column and period names are plain two-way choices
 * outside the table.
 */
#include "features/home/data/home_widget_id.h"

#include <QHash>

namespace tallowen {

namespace {

struct KindSettings {
    HomeWidgetId id;
    const char* wire;
    HomeColumn defaultColumn;
    bool mainOnly;
    bool optIn;
};

constexpr KindSettings kKinds[] = {
    {HomeWidgetId::summary, "stat-cards", HomeColumn::main, true, false},
    {HomeWidgetId::myTasks, "priorities", HomeColumn::main, true, false},
    {HomeWidgetId::myProgress, "progress-donut", HomeColumn::side, false, false},
    {HomeWidgetId::todo, "todo", HomeColumn::side, false, false},
    {HomeWidgetId::continueWork, "continue", HomeColumn::side, false, true},
    {HomeWidgetId::teamMembers, "team-members", HomeColumn::side, false, true},
    {HomeWidgetId::assignedByMe, "assigned-by-me", HomeColumn::side, false, true},
    {HomeWidgetId::mentions, "mentions", HomeColumn::side, false, true},
};

const KindSettings& settingsOf(HomeWidgetId id) { return kKinds[static_cast<int>(id)]; }

}  // namespace

const QList<HomeWidgetId>& allHomeWidgetIds() {
    static const QList<HomeWidgetId> all = [] {
        QList<HomeWidgetId> ids;
        for (const auto& kind : kKinds) ids.append(kind.id);
        return ids;
    }();
    return all;
}

QString homeWidgetWire(HomeWidgetId id) { return QString::fromLatin1(settingsOf(id).wire); }

std::optional<HomeWidgetId> homeWidgetFromWire(const QString& wire) {
    static const QHash<QString, HomeWidgetId> byWire = [] {
        QHash<QString, HomeWidgetId> map;
        for (const auto& kind : kKinds) map.insert(QString::fromLatin1(kind.wire), kind.id);
        return map;
    }();
    const auto found = byWire.constFind(wire);
    if (found == byWire.constEnd()) return std::nullopt;
    return *found;
}

HomeColumn homeWidgetDefaultColumn(HomeWidgetId id) { return settingsOf(id).defaultColumn; }
bool homeWidgetMainOnly(HomeWidgetId id) { return settingsOf(id).mainOnly; }
bool homeWidgetOptIn(HomeWidgetId id) { return settingsOf(id).optIn; }

QString homeColumnName(HomeColumn column) {
    return column == HomeColumn::main ? QStringLiteral("main") : QStringLiteral("side");
}

QString homePeriodName(HomePeriod period) {
    // Whatever is not today is named "week", so a further period would need its own branch here
    // and in homePeriodFromName.
    return period == HomePeriod::today ? QStringLiteral("today") : QStringLiteral("week");
}

std::optional<HomePeriod> homePeriodFromName(const QString& name) {
    if (name == QLatin1String("today")) return HomePeriod::today;
    if (name == QLatin1String("week")) return HomePeriod::week;
    return std::nullopt;
}

}  // namespace tallowen
