// The content JSON of documents and descriptions read into lines and written back. Promises: any bytes read
// to lines (never an error); every line keeps one style per unit and a depth a tree can hold after tidying;
// what is written reads back to lines of the same kinds, depths and texts, keeps the version it was given or
// raises it to 2, and once written is written again byte for byte.
#include <QByteArray>

#include "features/docs/data/doc_content.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "doc_content";

}  // namespace

int doc_content(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto [lines, version] = linesFromContent(text);
    FUZZ_CHECK(version == 1 || version == 2);
    for (const DocLine& line : lines) FUZZ_CHECK(line->text.text().size() == line->text.styles().size());

    const QByteArray written = contentFromLines(lines, version);
    const auto [again, versionAgain] = linesFromContent(written);
    FUZZ_CHECK(versionAgain >= version);
    const QList<DocLine> tidy = tidyDepths(lines);
    FUZZ_CHECK(again.size() == tidy.size(), written.constData());
    for (qsizetype i = 0; i < tidy.size(); ++i) {
        FUZZ_CHECK(again[i]->kind == tidy[i]->kind, written.constData());
        FUZZ_CHECK(again[i]->depth == tidy[i]->depth, written.constData());
        FUZZ_CHECK(again[i]->text == tidy[i]->text, written.constData());
        FUZZ_CHECK(again[i]->isKept() == tidy[i]->isKept(), written.constData());
    }
    const QByteArray second = contentFromLines(again, versionAgain);
    FUZZ_CHECK(contentFromLines(linesFromContent(second).first, versionAgain) == second, second.constData());
    return 0;
}

}  // namespace tallowen::fuzz
