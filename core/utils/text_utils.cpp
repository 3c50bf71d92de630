#include "core/utils/text_utils.h"

#include <QRegularExpression>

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
const RE& runBreak() { static const RE r(QStringLiteral(R"(<\s*/?\s*br\s*/?\s*>)"), kNoCase); return r; }
const RE& boldElement() {
    static const RE r(QStringLiteral(R"(<\s*(b|strong)\s*>(.*?)<\s*/\s*\1\s*>)"),
                      kNoCase | RE::DotMatchesEverythingOption);
    return r;
}

}  // namespace

QString decodeHtmlEntities(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

QString richToPlain(const QString& html) {
    QString out = html;
    out.replace(lineBreak(), QStringLiteral("\n"));
    out.replace(listItem(), QStringLiteral("\n• "));
    out.replace(blockEnd(), QStringLiteral("\n"));
    out.replace(anyTag(), QString());
    out = decodeHtmlEntities(out);
    out.replace(manyNewlines(), QStringLiteral("\n\n"));
    return out.trimmed();
}

namespace {

QString cleanRun(QString text) {
    text.replace(runBreak(), QStringLiteral(" "));
    text.replace(anyTag(), QString());
    return decodeHtmlEntities(text);
}

void addRun(QList<BoldRun>& runs, bool bold, const QString& raw) {
    QString text = cleanRun(raw);
    if (!text.isEmpty()) runs.append(BoldRun{bold, std::move(text)});
}

}  // namespace

QList<BoldRun> boldRuns(const QString& html) {
    const RE& bold = boldElement();
    QList<BoldRun> runs;
    qsizetype last = 0;
    auto it = bold.globalMatch(html);
    while (it.hasNext()) {
        const auto match = it.next();
        addRun(runs, false, html.mid(last, match.capturedStart() - last));
        addRun(runs, true, match.captured(2));
        last = match.capturedEnd();
    }
    addRun(runs, false, html.mid(last));
    return runs;
}

}  // namespace tallowen
