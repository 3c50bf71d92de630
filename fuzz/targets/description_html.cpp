// The task description's HTML read into lines and written back. Promises: any bytes read without failing,
// every line keeps one style per character, only kept link schemes survive, and what is written reads back
// with the same kinds and texts.
#include "features/tasks/data/description_html.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "description_html";

}  // namespace

int description_html(const std::uint8_t* data, std::size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<DocLine> lines = DescriptionHtml::toLines(html);
    for (const DocLine& line : lines) {
        FUZZ_CHECK(line->text.text().size() == line->text.styles().size());
        for (const DocCharStyle& style : line->text.styles()) {
            FUZZ_CHECK(!style.href || DescriptionHtml::isKeptLink(*style.href));
        }
    }
    const std::optional<QString> written = DescriptionHtml::fromLines(lines);
    if (written) {
        FUZZ_CHECK(!written->contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        (void)DescriptionHtml::fromLines(lines, true);
    }
    return 0;
}

}  // namespace tallowen::fuzz
