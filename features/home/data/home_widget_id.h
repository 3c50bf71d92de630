#pragma once
// The kinds of card the Home page can show, the two columns they stand in and the period of the summary
// and progress cards. The declaration order of HomeWidgetId matters: missing kinds are appended in it and
// the customise sheet offers kinds to add in it.
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

enum class HomeColumn { main, side };
enum class HomePeriod { today, week };

enum class HomeWidgetId { summary, myTasks, myProgress, todo, continueWork, teamMembers, assignedByMe, mentions };

// Every kind, in declaration order.
const QList<HomeWidgetId>& allHomeWidgetIds();

// The kind's name in the preferences document ("stat-cards", "priorities", ...).
QString homeWidgetWire(HomeWidgetId id);
// The kind named by a document's text; none for an unknown text.
std::optional<HomeWidgetId> homeWidgetFromWire(const QString& wire);
// The column a kind goes to when the layout places it by itself.
HomeColumn homeWidgetDefaultColumn(HomeWidgetId id);
// The kind may never stand in the side column.
bool homeWidgetMainOnly(HomeWidgetId id);
// The kind is not part of the default layout; only the user adds it.
bool homeWidgetOptIn(HomeWidgetId id);

// "main" / "side", "today" / "week": the names the document uses.
QString homeColumnName(HomeColumn column);
QString homePeriodName(HomePeriod period);
std::optional<HomePeriod> homePeriodFromName(const QString& name);

}  // namespace tallowen
