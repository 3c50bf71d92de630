/*
 * Works out what the updates thread shows from the values passed in, with no state kept between
 * calls. The day-line result is an input of the compact rule, so a caller needs it first.
 * threadSpans cuts a text into adjoining spans held as positions, and threadLinks takes the link
 * spans from it and keeps those that threadWebUrl accepts.
 */
#include "desktop/widgets/updates/updates_thread_rules.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

bool threadNeedsDayLine(const ProjectUpdate* older, const ProjectUpdate& message) {
    if (!message->createdAt) return false;
    if (!older || !(*older)->createdAt) return true;
    return localDate(*(*older)->createdAt) != localDate(*message->createdAt);
}

bool threadIsCompact(const ProjectUpdate* older, const ProjectUpdate& message, bool dayLine) {
    if (dayLine || !older) return false;
    if ((*older)->userId != message->userId || (*older)->isDeleted) return false;
    if (!(*older)->createdAt || !message->createdAt) return false;
    const qint64 seconds = (*older)->createdAt->secsTo(*message->createdAt);
    // Integer division drops the odd seconds: 299 s gives 4 and is compact, 300 s gives 5 and is
    // not.
    return seconds / 60 < 5;
}

QString threadDayLabel(const AppLocalizations& l10n, const QDateTime& at, const QDateTime& now, const QLocale& locale) {
    const QDate day = localDate(at);
    const QDate today = localDate(now);
    if (day == today) return l10n.today();
    if (day == today.addDays(-1)) return l10n.deskYesterday();
    return formatSkeleton(at, "yMMMMd", locale);
}

QList<ThreadSpan> threadSpans(const QString& text, const QList<UpdateMention>& mentions) {
    QStringList alternatives = {QStringLiteral(R"(https?://[^\s<]+)")};
    for (const UpdateMention& mention : mentions) {
        // An empty name would add a bare "@" that matches every "@" in the text. Escaping keeps a
        // name such as "a.b" from matching "@axb".
        if (!mention->userName.isEmpty()) alternatives << u'@' + QRegularExpression::escape(mention->userName);
    }
    const QRegularExpression pattern(alternatives.join(u'|'));
    QList<ThreadSpan> spans;
    qsizetype from = 0;
    // Matches come left to right without overlap: "Hi @Ann!" with the mention Ann gives text at 0
    // (length 3), mention at 3 (length 4) and text at 7 (length 1).
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > from) spans.push_back({ThreadSpan::Kind::text, from, m.capturedStart() - from});
        // A link match starts with "h", so the first character tells the two kinds apart.
        const bool mention = text.at(m.capturedStart()) == u'@';
        spans.push_back({mention ? ThreadSpan::Kind::mention : ThreadSpan::Kind::link, m.capturedStart(), m.capturedLength()});
        from = m.capturedEnd();
    }
    if (from < text.size()) spans.push_back({ThreadSpan::Kind::text, from, text.size() - from});
    return spans;
}

QString threadTaskName(const QString& displayText) {
    const QString name = displayText.trimmed();
    if (name.size() <= 500) return name;
    return name.left(499) + QChar(0x2026);
}

bool threadWebUrl(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // QUrl lowercases the scheme, so "HTTPS" passes too.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QStringList threadLinks(const QString& text, const QList<UpdateMention>& mentions) {
    QStringList links;
    for (const ThreadSpan& span : threadSpans(text, mentions)) {
        if (span.kind != ThreadSpan::Kind::link) continue;
        const QString link = text.mid(span.start, span.length);
        if (threadWebUrl(link) && !links.contains(link)) links.append(link);
    }
    return links;
}

}  // namespace tallowen
