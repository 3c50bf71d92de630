#pragma once
// The content JSON as a JSON value, for writers that put it inside a larger body. Brings in the JSON
// writer: include it from .cpp files only.
#include "core/json/json_writer.h"
#include "features/docs/data/doc_line.h"

namespace tallowen {

OrderedJson contentJsonFromLines(const QList<DocLine>& lines, int version = 1);
OrderedJson richTextNodes(const DocRichText& text);

}  // namespace tallowen
