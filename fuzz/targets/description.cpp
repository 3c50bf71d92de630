// The description codec both ways: Markdown typed by a user to the HTML sent to the service, and the service's
// HTML to plain text and bold runs (of descriptions and of comments), and file names from reply headers. Promises: no raw HTML survives the conversion to HTML (no script, frame,
// object or style element, no event handler attribute), no link or image target runs or embeds content, and a
// file name from outside is reduced to a base name without separators, control characters or leading dots.
#include <QRegularExpression>

#include "core/utils/description_codec.h"
#include "core/utils/files.h"
#include "core/utils/text_utils.h"
#include "features/tasks/data/task_comment.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "description";

void checkHtml(const QString& html) {
    static const QRegularExpression rawTag(QStringLiteral("<\\s*/?\\s*(script|iframe|object|embed|style|svg|math)"),
                                           QRegularExpression::CaseInsensitiveOption);
    FUZZ_CHECK(!rawTag.match(html).hasMatch(), html.toUtf8().left(300).constData());
    // Inside a tag, an attribute that is not one cmark-gfm writes.
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z][^>]*>"));
    static const QRegularExpression handler(QStringLiteral("\\son[a-z]+\\s*="), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(QStringLiteral("\\s(?:href|src)=\"([^\"]*)\""));
    for (auto tags = tag.globalMatch(html); tags.hasNext();) {
        const QString element = tags.next().captured(0);
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        const QString bare = QString(element).remove(quoted);
        FUZZ_CHECK(!handler.match(bare).hasMatch(), element.toUtf8().constData());
        for (auto targets = target.globalMatch(element); targets.hasNext();) {
            // cmark-gfm percent-encodes blanks and control characters, so the scheme stands at the start.
            const QString url = targets.next().captured(1).toLower();
            for (const char* unsafe : {"javascript:", "vbscript:", "file:", "data:"}) {
                FUZZ_CHECK(!url.startsWith(QLatin1String(unsafe)), element.toUtf8().constData());
            }
        }
    }
}

}  // namespace

int description(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> html = DescriptionCodec::toHtml(text);
    FUZZ_CHECK(html.has_value() == !text.trimmed().isEmpty());
    if (html) {
        checkHtml(*html);
        (void)richToPlain(*html);
    }
    // The service's HTML, read for display.
    (void)richToPlain(text);
    (void)decodeHtmlEntities(text);
    for (const BoldRun& run : boldRuns(text)) FUZZ_CHECK(!run.text.isEmpty());
    const QString plain = commentPlainText(text);
    FUZZ_CHECK(plain == plain.trimmed());
    // A reply header's file name, as an export is saved under it.
    const QByteArray header(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& name : {Files::safeFileName(Files::dispositionFileName(header), QStringLiteral("x.csv")),
                                Files::safeFileName(text, QStringLiteral("x.csv"))}) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.'),
                   name.toUtf8().constData());
        for (const QChar c : name) FUZZ_CHECK(c.category() != QChar::Other_Control, name.toUtf8().constData());
    }
    return 0;
}

}  // namespace tallowen::fuzz
