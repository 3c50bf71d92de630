#pragma once
// The one dialog in which time off is marked, changed and deleted: the member's own (from the calendar and
// the New menu) or another member's (from the member lists, which pass the member). Beside the form it lists
// the entries in view, each with edit and delete.
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "features/time/data/time_off.h"

class QWidget;

namespace tallowen {

class Container;
class TlOverlayRoute;

// Another member whose time off the dialog edits: the team member id and the name shown.
struct TimeOffMember {
    QString id;
    QString name;
};

// "Vacation", "Sick", "Personal", "Other".
QString timeOffTypeLabel(const QWidget* place, TimeOffType type);
// 4 gives "4", 2.5 gives "2.5" ("2,5" in German: the interface language's marks).
QString timeOffHoursText(double hours, const QLocale& locale);
// The hours a day typed into the form, in the interface language's marks (`parseLocaleNumber`): above 0
// and at most 24, else none.
std::optional<double> timeOffHoursFrom(const QString& text, const QLocale& locale);
// The days after picking a first (`from`) or last day: the start never lies after the end.
std::pair<QDate, QDate> timeOffPick(QDate start, QDate end, QDate picked, bool from);

// Opens the dialog over the context's window; the route closes with the dialog.
TlOverlayRoute* showTimeOffDialog(QWidget* context, Container& container, std::optional<TimeOffEntry> entry = {},
                                  std::optional<TimeOffMember> member = {});

}  // namespace tallowen
