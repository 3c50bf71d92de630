#pragma once
#include <QString>
#include <optional>

namespace tallowen {

// Converts a description typed in Markdown (GitHub flavour: fenced code, tables, task lists,
// strikethrough, autolinks) to HTML for the service. Raw HTML in the text is not passed through and
// unsafe link targets (javascript:, data:, ...) are dropped, so a typed description cannot smuggle
// markup or script into other members' views.
struct DescriptionCodec {
    // None for a blank text; otherwise the trimmed HTML.
    static std::optional<QString> toHtml(const QString& markdown);
};

}  // namespace tallowen
