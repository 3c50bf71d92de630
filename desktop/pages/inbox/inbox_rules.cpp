#include "desktop/pages/inbox/inbox_rules.h"

#include <algorithm>

#include "core/state/composer_drafts.h"
#include "core/utils/date_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Later first; none is the earliest of all.
bool later(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!a) return false;
    if (!b) return true;
    return *a > *b;
}

}  // namespace

QList<ClientChat> inboxSortedChats(const QList<ClientChat>& chats) {
    QList<ClientChat> sorted = chats;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ClientChat& a, const ClientChat& b) { return later(a.lastAt, b.lastAt); });
    return sorted;
}

QList<InboxRow> inboxRows(InboxTab tab, const QList<InboxConversation>& conversations,
                          const QList<ClientChat>& sortedChats) {
    QList<InboxRow> rows;
    if (tab != InboxTab::clients) {
        for (qsizetype i = 0; i < conversations.size(); ++i) {
            const InboxConversation& c = conversations.at(i);
            InboxRow row;
            row.id = c->id;
            row.title = c->name;
            QStringList parts;
            if (c->authorName) parts << *c->authorName;
            // The service's previews are update text: entities and tags as the thread would show them.
            const QString preview = c->lastPreview ? updateText(*c->lastPreview, {}) : QString();
            if (c->lastPreview) parts << preview;
            row.subtitle = parts.join(QStringLiteral(": "));
            row.preview = preview;
            row.lastAt = c->lastAt;
            row.unread = c->unreadCount;
            row.colorCode = c->colorCode;
            row.source = int(i);
            rows.push_back(std::move(row));
        }
    }
    if (tab != InboxTab::projects) {
        for (qsizetype i = 0; i < sortedChats.size(); ++i) {
            const ClientChat& chat = sortedChats.at(i);
            InboxRow row;
            row.isClient = true;
            row.id = chat.id;
            row.title = chat.clientName;
            row.subtitle = chat.lastMessage.value_or(QString());
            row.preview = row.subtitle;
            row.lastAt = chat.lastAt;
            row.unread = chat.unreadCount;
            row.source = int(i);
            rows.push_back(std::move(row));
        }
    }
    if (tab == InboxTab::all)
        std::stable_sort(rows.begin(), rows.end(), [](const InboxRow& a, const InboxRow& b) { return later(a.lastAt, b.lastAt); });
    return rows;
}

QList<InboxRow> inboxSearch(const QList<InboxRow>& rows, const QString& search) {
    if (search.isEmpty()) return rows;
    const QString needle = search.toLower();
    QList<InboxRow> found;
    for (const InboxRow& row : rows) {
        if (row.title.toLower().contains(needle) || row.preview.toLower().contains(needle)) found.push_back(row);
    }
    return found;
}

InboxTotals inboxTotals(const QList<InboxConversation>& conversations, const QList<ClientChat>& chats) {
    InboxTotals totals;
    for (const InboxConversation& c : conversations) totals.projects += c->unreadCount;
    for (const ClientChat& chat : chats) totals.clients += chat.unreadCount;
    totals.all = totals.projects + totals.clients;
    return totals;
}

QString inboxCountText(int count) { return count > 99 ? QStringLiteral("99+") : QString::number(count); }

InboxShown inboxShown(const std::optional<ClientChat>& chosenChat, const std::optional<InboxProjectRef>& chosenProject,
                      const QList<InboxRow>& segmentRows, const QList<InboxConversation>& conversations,
                      const QList<ClientChat>& sortedChats) {
    if (chosenChat) return *chosenChat;
    if (chosenProject) return *chosenProject;
    if (segmentRows.isEmpty()) return std::monostate();
    const InboxRow& first = segmentRows.first();
    if (first.isClient) {
        if (first.source >= 0 && first.source < sortedChats.size()) return sortedChats.at(first.source);
        return std::monostate();
    }
    if (first.source >= 0 && first.source < conversations.size()) {
        const InboxConversation& c = conversations.at(first.source);
        return InboxProjectRef{c->colorCode, c->id, c->name};
    }
    return std::monostate();
}

QString inboxRowTime(const AppLocalizations& l10n, const std::optional<QDateTime>& at, const QDateTime& now,
                     const QLocale& locale) {
    if (!at) return QString();
    const qint64 days = dayDifference(*at, now);
    if (days == 0) return formatSkeleton(*at, "Hm", locale);
    if (days == 1) return l10n.deskYesterday();
    return formatSkeleton(*at, "MMMd", locale);
}

QString chatPlainText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= 500) return trimmed;
    return trimmed.left(499) + QChar(0x2026);
}

QString chatReplyText(const QString& message, const QString& draft) {
    return QStringLiteral("> ") + chatPlainText(message) + QStringLiteral("\n\n") + draft;
}

QString chatAfterSend(const QString& current, const QString& sent) {
    return composerTextAfterSend(current, sent);
}

ChatFieldProblem chatSubjectProblem(const QString& subject) {
    const qsizetype length = subject.trimmed().size();
    if (length == 0) return ChatFieldProblem::required;
    if (length < 3) return ChatFieldProblem::tooShort;
    if (length > 100) return ChatFieldProblem::tooLong;
    return ChatFieldProblem::none;
}

ChatFieldProblem chatMessageProblem(const QString& message) {
    const qsizetype length = message.trimmed().size();
    if (length == 0) return ChatFieldProblem::required;
    if (length > 1000) return ChatFieldProblem::tooLong;
    return ChatFieldProblem::none;
}

QList<ChatLine> chatLines(const AppLocalizations& l10n, const QList<ClientChatMessage>& messages,
                          const QString& clientName, const QDateTime& now, const QLocale& locale) {
    QList<ChatLine> lines;
    lines.reserve(messages.size() + 8);
    std::optional<QDate> lastDay;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ClientChatMessage& message = messages.at(i);
        ChatLine line;
        line.message = int(i);
        if (message.at) {
            const QDateTime local = message.at->toLocalTime();
            const QDate day = local.date();
            if (!lastDay || *lastDay != day) {
                ChatLine separator;
                separator.dayLine = true;
                const qint64 days = dayDifference(local, now);
                separator.label = days == 0   ? l10n.today()
                                  : days == 1 ? l10n.deskYesterday()
                                              : formatSkeleton(local, "yMMMd", locale);
                lines.push_back(std::move(separator));
            }
            lastDay = day;
            line.time = formatSkeleton(local, "Hm", locale);
        }
        line.mine = !message.isFromClient;
        if (message.isFromClient) line.sender = message.senderName.isEmpty() ? clientName : message.senderName;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tallowen
