#pragma once
// The rules of the updates thread that do not depend on widgets: day lines, compact messages, the day
// label, the spans of a message's text, the name of a task made from a message, and which addresses the
// thread hands to the browser.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/project_updates/data/project_update.h"

namespace tallowen {

class AppLocalizations;

// One message as the list shows it: the update and what its older neighbour decides.
struct ThreadRow {
    ProjectUpdate update;
    bool dayLine = false;
    bool compact = false;
    bool mine = false;
    QString dayLabel;
    QString time;
    QString text;  // the display text

    bool operator==(const ThreadRow&) const = default;
};

// A day line goes above `message` when it has a creation time and its older neighbour has none, is on
// another local calendar day, or is missing.
bool threadNeedsDayLine(const ProjectUpdate* older, const ProjectUpdate& message);
// Same author as the older neighbour, which is not deleted, less than 5 whole minutes later, no day line.
bool threadIsCompact(const ProjectUpdate* older, const ProjectUpdate& message, bool dayLine);
// "Today", "Yesterday" (the calendar day before today's, whatever the length of that day) or the full date;
// both times are read in local time.
QString threadDayLabel(const AppLocalizations& l10n, const QDateTime& at, const QDateTime& now, const QLocale& locale);

struct ThreadSpan {
    enum class Kind { text, mention, link };
    Kind kind = Kind::text;
    qsizetype start = 0;
    qsizetype length = 0;
};
// The display text cut into plain text, "@name" of the update's mentions (names not empty) and
// "http(s)://" links, which end at white space or "<".
QList<ThreadSpan> threadSpans(const QString& text, const QList<UpdateMention>& mentions);

// The name of a task made from a message: the display text trimmed, at most 500 UTF-16 units (a longer
// one is cut to 499 and "…"). Empty when the message has no text.
QString threadTaskName(const QString& displayText);

// Only http and https addresses with a host leave the client (links, attachments, thumbnails).
bool threadWebUrl(const QString& address);
// The links of a display text that may leave the client, in order, each once: what the message's menu
// offers to open, so that the keyboard reaches what a click on the text opens.
QStringList threadLinks(const QString& text, const QList<UpdateMention>& mentions);

}  // namespace tallowen
