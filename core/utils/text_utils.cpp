/*
 * Turns HTML fragments and typed text into plain strings, bold runs and mention queries, using
 * pattern replacement and index scans instead of an HTML parser. Both HTML paths remove tags
 * before they decode entities, so an escaped "&lt;b&gt;" survives as visible text instead of being
 * dropped as a tag. The patterns are function-local statics, built on first use and shared by
 * later calls.
 */
#include "core/utils/text_utils.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace tallowen {

namespace {

using RE = QRegularExpression;
constexpr auto kNoCase = RE::CaseInsensitiveOption;

const RE& lineBreak() { static const RE r(QStringLiteral(R"(<\s*br\s*/?\s*>)"), kNoCase); return r; }
const RE& listItem() { static const RE r(QStringLiteral(R"(<\s*li[^>]*>)"), kNoCase); return r; }
const RE& blockEnd() {
    static const RE r(QStringLiteral(R"(<\s*/\s*(p|div|ul|ol|h[1-6])\s*>)"), kNoCase);
    return r;
}
const RE& anyTag() { static const RE r(QStringLiteral(R"(<[^>]+>)")); return r; }
const RE& manyNewlines() { static const RE r(QStringLiteral(R"(\n{3,})")); return r; }
// Also accepts "</br>", which lineBreak does not match.
const RE& runBreak() { static const RE r(QStringLiteral(R"(<\s*/?\s*br\s*/?\s*>)"), kNoCase); return r; }
// Group 1 holds the tag name; boldRuns tells the two kinds apart by its length.
const RE& boldOpen() { static const RE r(QStringLiteral(R"(<\s*(b|strong)\s*>)"), kNoCase); return r; }
const RE& boldClose(bool strong) {
    static const RE b(QStringLiteral(R"(<\s*/\s*b\s*>)"), kNoCase);
    static const RE s(QStringLiteral(R"(<\s*/\s*strong\s*>)"), kNoCase);
    return strong ? s : b;
}

}  // namespace

QString decodeHtmlEntities(const QString& text) {
    if (!text.contains(u'&')) return text;  // most names: nothing to decode, nothing to copy
    // One pass over the text: a decoded character is never read again as the start of an entity.
    static constexpr std::pair<QStringView, QChar> entities[] = {
        {u"&nbsp;", u' '}, {u"&lt;", u'<'},   {u"&gt;", u'>'},    {u"&quot;", u'"'},
        {u"&#39;", u'\''},  {u"&#x27;", u'\''}, {u"&amp;", u'&'},
    };
    QString out;
    out.reserve(text.size());
    const QStringView rest(text);
    for (qsizetype i = 0; i < rest.size();) {
        const qsizetype amp = rest.indexOf(u'&', i);
        if (amp < 0) {
            out += rest.mid(i);
            break;
        }
        out += rest.mid(i, amp - i);
        // Unless an entity matches below, the ampersand is kept and scanning resumes right behind
        // it, so "a&b" comes out unchanged.
        i = amp + 1;
        QChar decoded = u'&';
        for (const auto& [name, character] : entities) {
            if (rest.mid(amp).startsWith(name)) {
                decoded = character;
                i = amp + name.size();
                break;
            }
        }
        out += decoded;
    }
    return out;
}

QString oneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Set from a line break until the next character that is no break, space or tab. The joining
    // space is added only then, so breaks at either end of the text leave none: "a \n\n b" becomes
    // "a b", and "a \n" becomes "a".
    bool breaking = false;
    for (const QChar c : text) {
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (lineBreak) {
            // The spaces before the break go with it.
            while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'\t')) out.chop(1);
            breaking = true;
            continue;
        }
        if (breaking) {
            if (c == u' ' || c == u'\t') continue;
            if (!out.isEmpty()) out += u' ';
            breaking = false;
        }
        out += c;
    }
    return out;
}

QString richToPlain(const QString& html) {
    QString out = html;
    // Tags that carry layout must become newlines before anyTag deletes whatever tags are left.
    out.replace(lineBreak(), QStringLiteral("\n"));
    out.replace(listItem(), QStringLiteral("\n• "));
    out.replace(blockEnd(), QStringLiteral("\n"));
    out.replace(anyTag(), QString());
    out = decodeHtmlEntities(out);
    // Runs after the tags are gone, since a tag between two newlines would hide a longer run:
    // "a</p><br><br><p>b" becomes "a\n\n\nb" and then "a\n\nb".
    out.replace(manyNewlines(), QStringLiteral("\n\n"));
    return out.trimmed();
}

namespace {

QString cleanRun(QString text) {
    text.replace(runBreak(), QStringLiteral(" "));
    text.replace(anyTag(), QString());
    return decodeHtmlEntities(text);
}

// Emptiness is judged after cleaning, so an element that holds only tags adds no run.
void addRun(QList<BoldRun>& runs, bool bold, const QString& raw) {
    QString text = cleanRun(raw);
    if (!text.isEmpty()) runs.append(BoldRun{bold, std::move(text)});
}

}  // namespace

QList<BoldRun> boldRuns(const QString& html) {
    // Each bold element runs from its opening tag to the first closing tag of its name after it. The tags
    // are found in one pass each and paired in order, so text with many opening tags that nothing closes
    // costs linear time (a lazy pattern searched to the end of the text from every one of them).
    struct Tag {
        qsizetype start;
        qsizetype end;
        bool strong;
    };
    const auto find = [&html](const RE& pattern) {
        std::vector<Tag> tags;
        auto it = pattern.globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // Only boldOpen has a group 1: "strong" is longer than one character and sets the
            // flag, "b" does not. For closing tags the flag stays false and is not read, as their
            // list already gives the kind.
            tags.push_back({match.capturedStart(), match.capturedEnd(), match.lastCapturedIndex() >= 1 &&
                                                                            match.capturedLength(1) > 1});
        }
        return tags;
    };
    const std::vector<Tag> opens = find(boldOpen());
    const std::vector<Tag> closes[2] = {find(boldClose(false)), find(boldClose(true))};
    // One cursor per kind, moving only forward. Opening tags come in text order, so a closing tag
    // that lies before one of them lies before the later ones too.
    std::size_t next[2] = {0, 0};
    QList<BoldRun> runs;
    qsizetype last = 0;
    for (const Tag& open : opens) {
        // In "<b>a<strong>b</b>c</strong>" the strong tag starts inside the first element and is
        // skipped, which gives bold "ab" and plain "c".
        if (open.start < last) continue;  // inside the element before
        const int kind = open.strong ? 1 : 0;
        const std::vector<Tag>& candidates = closes[kind];
        std::size_t& i = next[kind];
        while (i < candidates.size() && candidates[i].start < open.end) ++i;
        // An unclosed tag leaves last where it is, so its text joins the next plain run and
        // cleanRun drops the tag.
        if (i == candidates.size()) continue;
        const Tag& close = candidates[i];
        addRun(runs, false, html.mid(last, open.start - last));
        addRun(runs, true, html.mid(open.end, close.start - open.end));
        last = close.end;
    }
    addRun(runs, false, html.mid(last));
    return runs;
}

std::optional<QString> mentionQueryAt(const QString& text, qsizetype caret) {
    constexpr qsizetype kMostQuery = 40;
    if (caret <= 0 || caret > text.size()) return std::nullopt;
    const QStringView before = QStringView(text).left(caret);
    const qsizetype at = before.lastIndexOf(u'@');
    if (at < 0) return std::nullopt;
    // In "a@b" the "@" follows a letter, so there is no mention; an earlier "@" is not tried.
    if (at > 0 && !before.at(at - 1).isSpace()) return std::nullopt;
    // For "hi @An" with the caret at 6, at is 3 and the query is "An". A caret right behind the
    // "@" gives an empty query, which is not the same as none.
    const QStringView query = before.mid(at + 1);
    if (query.contains(u'\n') || query.size() > kMostQuery) return std::nullopt;
    return query.toString();
}

}  // namespace tallowen
