#pragma once
// The pieces the team finance pages share beside the page frame (desktop/widgets/desk_page_frame.h): the money
// texts in the team's currency, the bar colours, a table page's content and the way to a project's Finance tab.
#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "core/theme/tl_colors.h"

class QLocale;

namespace tallowen {

class Container;
class DeskKpiCard;
class DeskPager;
class StateWatcher;

// The team's base currency once it is known: none while it loads or when its read failed, so totals are
// never labelled with a code that is not the team's.
std::optional<QString> deskFinKnownBase(StateWatcher* watcher);
// The base currency the rates are read against: the known one, else "USD".
QString deskFinRatesBase(const std::optional<QString>& known);
// Money in the base currency: its code, a space and the amount ("#,##0"); without a known code the amount
// alone.
QString deskFinBaseMoney(const std::optional<QString>& base, const QString& localeTag, double amount);
QString deskFinBaseMoneyCompact(const std::optional<QString>& base, const QString& localeTag, double amount);

// A percent as a whole number when it is one, else rounded to one decimal ("12", "12.3", "-4.5").
QString deskFinPercentText(double percent, const QString& localeTag);
// A month the service names in English ("Nov 2025") in the interface language ("Nov. 2025"). A label of
// the month alone ("Oct") is named from the month's key ("2025-10") and stays without its year ("Okt");
// another text stays as written.
QString deskFinMonthLabel(const QString& label, const QLocale& locale, const QString& key = {});
// Green up to 65, amber from 66 to 85, red above.
QColor deskFinBarColor(const TlColors& colors, int percent);

// A table page's content in the page column (deskPageColumn): its figure cards (when it has any) over the table's card with the
// pager at its foot, which takes the height left.
QWidget* deskFinTableContent(const QList<DeskKpiCard*>& figures, QWidget* table, DeskPager* pager);

// The location of a project's Finance tab.
QString deskFinProjectLocation(const QString& projectId);
// Goes there through the router, for ids that are safe in a path.
void deskFinOpenProject(Container& container, const QString& projectId);

}  // namespace tallowen
