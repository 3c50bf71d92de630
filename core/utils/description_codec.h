#pragma once
#include <QString>
#include <optional>

namespace tallowen {

// Converts a description typed in Markdown (GitHub flavour: fenced code, tables, task lists,
// strikethrough, autolinks) to HTML for the service. Raw HTML in the text is not passed through, and the
// target of a link or image whose scheme is javascript:, vbscript:, file: or data: (images included, read
// as a browser reads them: case, leading blanks and embedded tabs or line breaks do not matter) becomes
// empty; every other target is kept, percent-encoded. So a typed description cannot smuggle markup,
// script or embedded content into other members' views.
struct DescriptionCodec {
    // None for a blank text; otherwise the trimmed HTML.
    // The conversion opens cmark-gfm when first needed; without it the text goes as typed (escaped, in
    // paragraphs and line breaks) and the reason is logged once.
    static std::optional<QString> toHtml(const QString& markdown);
    // The library file the next conversion opens (tests: one that does not exist).
    static void setLibraryFileName(const QString& fileName);
};

}  // namespace tallowen
