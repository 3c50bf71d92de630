#pragma once
// The content JSON: the stored form of a document or a rich-text description. An object
// {"version": 1 or 2, "sections": [blocks]} whose blocks nest through "items" and "children"; in memory the
// same content is the flat list of DocLine blocks in reading order, nesting given by depth.
#include <QByteArray>
#include <QList>
#include <utility>

#include "features/docs/data/doc_line.h"

namespace tallowen {

class JsonValue;

// The content JSON of the lines, as compact UTF-8 text with keys in the stored order. `version` is the one
// the document was read with: the result is version 2 when the lines use anything of version 2 (a nested
// list item, a quote with children, a callout, a code language, a numbered list starting above 1), else
// `version`. Ids repeated in the lines are written fresh; the lines themselves are not changed.
QByteArray contentFromLines(const QList<DocLine>& lines, int version = 1);

// The lines of a content JSON value and the version read (2 only for the number 2). Never fails: anything
// that is not an object reads as an empty document, values of the wrong type read as missing, and blocks,
// nodes and marks this client does not know are kept on their line to be written back unchanged.
std::pair<QList<DocLine>, int> linesFromContent(const JsonValue& content);
// The same from JSON text; text that does not parse reads as an empty document of version 1.
std::pair<QList<DocLine>, int> linesFromContent(const QByteArray& contentJson);

// The lines with depths a tree can hold: each line at most one deeper than the line before when that one can
// nest, else at most as deep as it. Depths are only lowered; every other field stays.
QList<DocLine> tidyDepths(const QList<DocLine>& lines);

}  // namespace tallowen
