#pragma once
// The rules of the inbox page and of a client chat that do not depend on widgets: the rows of a segment,
// the search, the unread totals, what the right side shows, the time and day labels, a chat's lines and
// the plain text of a message.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>
#include <variant>

#include "features/portal/data/client_chats_api.h"
#include "features/project_updates/data/project_update.h"

namespace tallowen {

class AppLocalizations;

enum class InboxTab { all, projects, clients };

// A project as the right side shows it.
struct InboxProjectRef {
    std::optional<QString> color;
    QString id;
    QString name;
    friend bool operator==(const InboxProjectRef&, const InboxProjectRef&) = default;
};

// One row of the conversation list.
struct InboxRow {
    bool isClient = false;
    QString id;  // the project's or the chat's
    QString title;
    QString subtitle;
    QString preview;  // what the search looks at besides the title
    std::optional<QDateTime> lastAt;
    int unread = 0;
    std::optional<QString> colorCode;  // a project's
    int source = 0;  // the index in the conversations or in the sorted chats
    friend bool operator==(const InboxRow&, const InboxRow&) = default;
};

struct InboxTotals {
    int projects = 0;
    int clients = 0;
    int all = 0;
};

// Latest first; a missing time comes last; equal times keep their order.
QList<ClientChat> inboxSortedChats(const QList<ClientChat>& chats);
// The rows of a segment before the search: project rows in the service's order, then client rows of the
// sorted chats; on the "all" segment the two together, latest first.
QList<InboxRow> inboxRows(InboxTab tab, const QList<InboxConversation>& conversations,
                          const QList<ClientChat>& sortedChats);
// The rows whose title or preview holds the search text, both lower-cased (the text is not trimmed).
QList<InboxRow> inboxSearch(const QList<InboxRow>& rows, const QString& search);
InboxTotals inboxTotals(const QList<InboxConversation>& conversations, const QList<ClientChat>& chats);
// A count as badges show it: "99+" above 99.
QString inboxCountText(int count);

// What the right side shows: the chosen chat, else the chosen project, else the first row of the segment
// (before the search), else nothing.
using InboxShown = std::variant<std::monostate, ClientChat, InboxProjectRef>;
InboxShown inboxShown(const std::optional<ClientChat>& chosenChat, const std::optional<InboxProjectRef>& chosenProject,
                      const QList<InboxRow>& segmentRows, const QList<InboxConversation>& conversations,
                      const QList<ClientChat>& sortedChats);

// The time of a row: hour and minute today, "Yesterday" on the calendar day before, else month and day;
// in local time.
QString inboxRowTime(const AppLocalizations& l10n, const std::optional<QDateTime>& at, const QDateTime& now,
                     const QLocale& locale);

// The plain text of a message: trimmed, at most 500 UTF-16 units (a longer one is cut to 499 and "…").
QString chatPlainText(const QString& text);
// The composer's text after a reply to `message`: the quote goes before what was typed.
QString chatReplyText(const QString& message, const QString& draft);
// The composer's text once `sent` (the composer's text when the send began) has gone: only that text is
// taken out, so what was typed meanwhile stays.
QString chatAfterSend(const QString& current, const QString& sent);

// The checks of the start-chat form, on the trimmed texts.
enum class ChatFieldProblem { none, required, tooShort, tooLong };
// 3 to 100 characters.
ChatFieldProblem chatSubjectProblem(const QString& subject);
// 1 to 1,000 characters.
ChatFieldProblem chatMessageProblem(const QString& message);

// One line of a chat: a day line or a message.
struct ChatLine {
    bool dayLine = false;
    QString label;  // the day, on a day line
    int message = -1;  // the index of the message, on a message line
    QString sender;  // a client's message: the sender's name, or the chat's client name
    QString time;
    bool mine = false;
};
// Days and times are read in local time.
QList<ChatLine> chatLines(const AppLocalizations& l10n, const QList<ClientChatMessage>& messages,
                          const QString& clientName, const QDateTime& now, const QLocale& locale);

}  // namespace tallowen
