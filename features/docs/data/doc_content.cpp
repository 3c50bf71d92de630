/*
 * Converts between the content JSON and the flat list of DocLine blocks. Reading walks the nested
 * blocks depth first in readSections, appending a line for a block or list item and turning
 * nesting into a depth. Writing first evens out the depths with tidyDepths; then ContentWriter
 * moves one cursor along the list and rebuilds the tree by recursion, noting the ids written so
 * far and whether something calls for version 2. Content of unknown types travels along as raw
 * JSON and goes back out only while re-reading it still gives the line's text.
 */
#include "features/docs/data/doc_content.h"

#include <QSet>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/json/json_reader.h"
#include "features/docs/data/doc_content_json.h"

namespace tallowen {

namespace {

// Stands in the text for one mention, whose target is held in the style of the same unit. Reading
// strips it from ordinary text and code, so one found in a line just read belongs to a mention.
constexpr QChar kObjectChar(0xFFFC);

// A static, because styleAt hands out a reference that must outlive the call.
const DocCharStyle& plainStyle() {
    static const DocCharStyle style;
    return style;
}

// The style of unit `i`; the plain style past the end of a list a producer left short.
const DocCharStyle& styleAt(const DocRichText& text, qsizetype i) {
    return i < text.styles().size() ? text.styles()[i] : plainStyle();
}

struct MarkName {
    DocMark mark;
    const char* name;
};
// Serves both directions: readNodes looks names up here, and richTextNodes writes the marks in
// this order, whatever order they were read in. A link is handled apart because it needs an "href"
// besides its name.
constexpr MarkName kMarkNames[] = {{DocMark::bold, "bold"},
                                   {DocMark::italic, "italic"},
                                   {DocMark::underline, "underline"},
                                   {DocMark::strike, "strike"},
                                   {DocMark::code, "code"}};

// Nothing is converted: the number 7 gives none, not the text "7".
std::optional<QString> stringOf(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// A number with an integral value that fits an int; none for a fraction or a number out of range, which
// is refused before it is converted (a heading level of 74 digits is no level).
std::optional<int> intOf(const JsonValue& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.toDouble();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The cast below would be undefined for a value out of range.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) return std::nullopt;
    if (number != std::trunc(number)) return std::nullopt;
    return static_cast<int>(number);
}

// The text of inline nodes; `unknown` is set when a node or a mark of a type this client does not know was
// left out.
DocRichText readNodes(const JsonValue& nodes, bool& unknown) {
    // Each branch adds as many styles as UTF-16 units, which keeps the two lists equal in length.
    // `unknown` is only raised here, never lowered, so callers start it at false. An entry without
    // a text "type" is passed over and does not raise it.
    if (!nodes.isArray()) return {};
    QString text;
    QList<DocCharStyle> styles;
    for (const JsonValue node : nodes.items()) {
        if (!node.isObject()) continue;
        const JsonValue typeValue = node["type"];
        if (!typeValue.isString()) continue;
        const std::string_view type = typeValue.toStringView();
        if (type == "text") {
            const JsonValue textValue = node["text"];
            if (!textValue.isString() || textValue.toStringView().empty()) continue;
            DocCharStyle style;
            const JsonValue marks = node["marks"];
            if (marks.isArray()) {
                for (const JsonValue mark : marks.items()) {
                    if (!mark.isObject()) continue;
                    const JsonValue markType = mark["type"];
                    if (!markType.isString()) continue;
                    const std::string_view name = markType.toStringView();
                    if (name == "link") {
                        const JsonValue attrs = mark["attrs"];
                        if (attrs.isObject()) {
                            // A link whose "href" is missing or not text leaves the run unlinked,
                            // and still counts as a known mark.
                            if (std::optional<QString> href = stringOf(attrs["href"])) style.href = std::move(href);
                        }
                        continue;
                    }
                    bool known = false;
                    for (const MarkName& entry : kMarkNames) {
                        if (name == entry.name) {
                            style.marks |= markBit(entry.mark);
                            known = true;
                        }
                    }
                    if (!known) unknown = true;
                }
            }
            // The placeholder is removed before the styles are counted off from `run`; removed
            // later, the styles would outnumber the units.
            QString run = textValue.toString();
            run.remove(kObjectChar);
            text += run;
            // A line break is written back as a hard break, which carries no marks: one inside a text of
            // marks reads in the plain style, as it will read once written.
            for (const QChar c : std::as_const(run)) styles.append(c == u'\n' ? DocCharStyle() : style);
        } else if (type == "hardBreak") {
            text += u'\n';
            styles.append(DocCharStyle());
        } else if (type == "memberMention" || type == "taskMention") {
            const JsonValue attrs = node["attrs"];
            if (!attrs.isObject()) continue;
            std::optional<QString> id = stringOf(attrs["id"]);
            if (!id) continue;
            DocCharStyle style;
            style.mentionId = std::move(id);
            style.mentionKind = type == "memberMention" ? DocMentionKind::member : DocMentionKind::task;
            // A mention takes one unit, and its id and kind live in the style alone. "a", a
            // mention and "b" give three units, with the id on unit 1.
            text += kObjectChar;
            styles.append(style);
        } else {
            unknown = true;
        }
    }
    return DocRichText(std::move(text), std::move(styles));
}

// An id that is missing or not text is replaced by a fresh one, so reading the same JSON twice can
// then give lines that differ in their ids.
QString idOf(const JsonValue& object) {
    std::optional<QString> id = stringOf(object["id"]);
    return id ? *id : newDocId();
}

// A line's text from a block's "content", keeping the content when it held something unknown.
void readContent(const JsonValue& content, DocLineFields& fields) {
    bool unknown = false;
    fields.text = readNodes(content, unknown);
    // The raw JSON is taken only when something unknown was left out; ContentWriter::content later
    // reads it again to see whether the line's text still matches.
    if (unknown) fields.keptContent = QString::fromUtf8(content.rawJson());
}

// Appends the blocks in reading order, a parent before its children, which go one level deeper: a
// bullet item A holding a paragraph B gives A at depth 0 and B at depth 1. An entry that is no
// object or has no text "type" is skipped with whatever is nested in it.
void readSections(const JsonValue& sections, int depth, QList<DocLine>& out) {
    if (!sections.isArray()) return;
    for (const JsonValue block : sections.items()) {
        if (!block.isObject()) continue;
        const JsonValue typeValue = block["type"];
        if (!typeValue.isString()) continue;
        const std::string_view type = typeValue.toStringView();
        if (type == "divider") {
            out.append(DocLine({.id = idOf(block), .kind = DocBlockKind::divider, .depth = depth}));
        } else if (type == "code") {
            QString text = stringOf(block["text"]).value_or(QString());
            text.remove(kObjectChar);
            out.append(DocLine({.id = idOf(block),
                                .kind = DocBlockKind::code,
                                .depth = depth,
                                .text = DocRichText(std::move(text)),
                                .language = stringOf(block["language"])}));
        } else if (type == "bulletList" || type == "numberedList" || type == "checklist") {
            const DocBlockKind kind = type == "bulletList"     ? DocBlockKind::bullet
                                      : type == "numberedList" ? DocBlockKind::numbered
                                                               : DocBlockKind::check;
            // A list has no line of its own. Its id is copied to its items and its start goes to
            // the first one, from which ContentWriter::list rebuilds the block; a list without
            // items therefore leaves no line.
            const std::optional<QString> listId = stringOf(block["id"]);
            const std::optional<int> start = intOf(block["start"]);
            const JsonValue items = block["items"];
            if (!items.isArray()) continue;
            bool first = true;
            for (const JsonValue item : items.items()) {
                if (!item.isObject()) continue;
                DocLineFields fields{.id = idOf(item), .kind = kind, .depth = depth};
                readContent(item["content"], fields);
                const JsonValue checked = item["checked"];
                fields.checked = checked.isBool() && checked.toBool();
                fields.listId = listId;
                if (first) fields.start = start;
                first = false;
                out.append(DocLine(std::move(fields)));
                readSections(item["children"], depth + 1, out);
            }
        } else if (type == "paragraph" || type == "heading" || type == "quote" || type == "callout") {
            DocLineFields fields{.id = idOf(block), .depth = depth};
            if (type == "heading") {
                const std::optional<int> level = intOf(block["level"]);
                // A level other than 2 or 3, a missing one included, falls back to heading1: a
                // level 5 heading is written back as level 1.
                fields.kind = level == 2   ? DocBlockKind::heading2
                              : level == 3 ? DocBlockKind::heading3
                                           : DocBlockKind::heading1;
            } else if (type == "quote") {
                fields.kind = DocBlockKind::quote;
            } else if (type == "callout") {
                fields.kind = DocBlockKind::callout;
            }
            readContent(block["content"], fields);
            out.append(DocLine(std::move(fields)));
            // Children of a paragraph or heading are read one level deeper as well, although
            // canNest refuses those kinds; tidyDepths brings them to the parent's depth when the
            // lines are written.
            readSections(block["children"], depth + 1, out);
        } else {
            // A block a newer client wrote: shown as a paragraph of its text, stored back unchanged.
            DocLineFields fields{.id = idOf(block), .depth = depth};
            bool unknown = false;
            fields.text = readNodes(block["content"], unknown);
            // The raw JSON includes any "children", so they get no lines of their own; reading
            // them as well would write them twice.
            fields.keptBlock = QString::fromUtf8(block.rawJson());
            out.append(DocLine(std::move(fields)));
        }
    }
}

// Also used for the hard break, which is likewise an object with nothing but a "type".
OrderedJson markJson(const char* type) {
    OrderedJson mark = OrderedJson::object();
    mark["type"] = type;
    return mark;
}

// Refers to the list it is given, so that list must outlive the writer. One instance writes one
// document: the cursor only moves forward, while the claimed ids and the version flag build up
// across the recursion.
class ContentWriter {
public:
    explicit ContentWriter(const QList<DocLine>& lines) : lines_(lines) {}

    bool usesVersion2() const { return version2_; }

    // Writes lines from the cursor on and stops at the first one shallower than `depth`, leaving
    // it to the caller. For a bullet at depth 0, a paragraph at 1 and a paragraph at 0, the inner
    // call takes the second line as the item's child and returns, and the outer call writes the
    // third.
    OrderedJson blocks(int depth) {
        OrderedJson out = OrderedJson::array();
        while (cursor_ < lines_.size() && lines_[cursor_]->depth >= depth) {
            const DocLine& line = lines_[cursor_];
            // When keptBlock gives none, the cursor has not moved and the line goes on to the
            // paragraph case, which writes its current text. A line turned into another kind
            // passes the kept JSON by.
            if (line->keptBlock && line->kind == DocBlockKind::paragraph) {
                if (std::optional<OrderedJson> kept = keptBlock(line)) {
                    ++cursor_;
                    out.push_back(std::move(*kept));
                    continue;
                }
            }
            switch (line->kind) {
                case DocBlockKind::bullet:
                case DocBlockKind::numbered:
                case DocBlockKind::check: out.push_back(list(depth)); break;
                case DocBlockKind::quote:
                case DocBlockKind::callout: {
                    ++cursor_;
                    // The line is stepped over first because this call starts at the cursor and
                    // moves it past the children. `line` stays valid, as the list does not change.
                    // The children claim their ids before the parent does.
                    OrderedJson children = blocks(depth + 1);
                    if (line->kind == DocBlockKind::callout || !children.empty()) version2_ = true;
                    JsonObjectWriter block;
                    block.set("id", claim(line->id))
                        .set("type", line->kind == DocBlockKind::quote ? "quote" : "callout")
                        .set("content", content(line));
                    if (!children.empty()) block.set("children", std::move(children));
                    out.push_back(std::move(block).take());
                    break;
                }
                case DocBlockKind::divider: {
                    ++cursor_;
                    out.push_back(std::move(JsonObjectWriter().set("id", claim(line->id)).set("type", "divider")).take());
                    break;
                }
                case DocBlockKind::code: {
                    ++cursor_;
                    if (line->language) version2_ = true;
                    JsonObjectWriter block;
                    block.set("id", claim(line->id)).set("type", "code").set("text", line->text.text());
                    block.setOptional("language", line->language, NoneAs::Omitted);
                    out.push_back(std::move(block).take());
                    break;
                }
                case DocBlockKind::heading1:
                case DocBlockKind::heading2:
                case DocBlockKind::heading3: {
                    ++cursor_;
                    // Casting the kind gives the stored level, heading3 being index 3, so moving
                    // the enumerators would change what is written.
                    out.push_back(std::move(JsonObjectWriter()
                                      .set("id", claim(line->id))
                                      .set("type", "heading")
                                      .set("level", static_cast<int>(line->kind))
                                      .set("content", content(line))
                                      ).take());
                    break;
                }
                case DocBlockKind::paragraph: {
                    ++cursor_;
                    out.push_back(std::move(JsonObjectWriter()
                                      .set("id", claim(line->id))
                                      .set("type", "paragraph")
                                      .set("content", content(line))
                                      ).take());
                    break;
                }
            }
        }
        return out;
    }

private:
    // Gathers neighbouring lines of one depth and kind into a list block. With bullets A at depth
    // 0, C at 1 and B at 0, C is taken by the recursion for A and the loop then meets B: one list
    // of two items. Were B numbered, the loop would end and blocks() would start a new list with
    // it.
    OrderedJson list(int depth) {
        const DocLine& first = lines_[cursor_];
        const DocBlockKind kind = first->kind;
        // Without a list id a fresh one is asked for outright, and the fallback text passed along
        // is not used. The list claims its id ahead of its items.
        const QString id = claim(first->listId.value_or(QString()), !first->listId);
        const std::optional<int> start = first->start;
        OrderedJson items = OrderedJson::array();
        const qsizetype firstIndex = cursor_;
        // The first item always belongs to the list, so that the cursor moves on whatever the depths.
        while (cursor_ < lines_.size() &&
               (cursor_ == firstIndex || (lines_[cursor_]->depth == depth && lines_[cursor_]->kind == kind))) {
            const DocLine& line = lines_[cursor_];
            ++cursor_;
            OrderedJson children = blocks(depth + 1);
            if (!children.empty()) version2_ = true;
            JsonObjectWriter item;
            item.set("id", claim(line->id)).set("content", content(line));
            if (kind == DocBlockKind::check) item.set("checked", line->checked);
            if (!children.empty()) item.set("children", std::move(children));
            items.push_back(std::move(item).take());
        }
        JsonObjectWriter block;
        block.set("id", id)
            .set("type", kind == DocBlockKind::bullet     ? "bulletList"
                         : kind == DocBlockKind::numbered ? "numberedList"
                                                          : "checklist")
            .set("items", std::move(items));
        // A start of 1 or lower is left out, so an ordinary numbered list does not raise the
        // version.
        if (kind == DocBlockKind::numbered && start && *start > 1) {
            block.set("start", *start);
            version2_ = true;
        }
        return std::move(block).take();
    }

    // The id written for `id`: a fresh one when it was written already (or when there is none).
    QString claim(const QString& id, bool fresh = false) {
        // Of two lines with the id "a", the first one written keeps it and the second gets a new
        // id. The new id is recorded too, so a later line cannot repeat it.
        QString written = fresh || claimed_.contains(id) ? newDocId() : id;
        claimed_.insert(written);
        return written;
    }

    // Reads the kept nodes again and compares both characters and styles with the line. On a match
    // the original JSON is returned, unknown nodes included; after an edit, or when it does not
    // parse, the nodes are built from the line's text.
    OrderedJson content(const DocLine& line) {
        if (line->keptContent) {
            // The nodes as read, while the text is still the one read from them.
            try {
                const JsonDocument document = JsonDocument::parse(line->keptContent->toUtf8());
                bool unknown = false;
                if (readNodes(document.root(), unknown) == line->text) {
                    // Parsed a second time as ordered JSON so that the keys go back in the order
                    // they came. The last argument turns a parse failure into a discarded value
                    // instead of an exception, and that value fails is_array().
                    OrderedJson kept = OrderedJson::parse(line->keptContent->toStdString(), nullptr, false);
                    if (kept.is_array()) return kept;
                }
            } catch (const JsonError&) {
            }
        }
        return richTextNodes(line->text);
    }

    // The block as read, while the line still shows what was read from it; none once it was edited.
    std::optional<OrderedJson> keptBlock(const DocLine& line) {
        OrderedJson kept = OrderedJson::parse(line->keptBlock->toStdString(), nullptr, false);
        if (!kept.is_object()) return std::nullopt;
        try {
            const JsonDocument document = JsonDocument::parse(line->keptBlock->toUtf8());
            bool unknown = false;
            if (readNodes(document.root()["content"], unknown) != line->text) return std::nullopt;
        } catch (const JsonError&) {
            return std::nullopt;
        }
        OrderedJson block = OrderedJson::object();
        // Claimed only after the checks above: an id claimed for a block that is then refused
        // would count as used, and the paragraph case would write the line under a fresh one.
        block["id"] = jsonOf(claim(line->id));
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            // The block's own "id" is skipped so that it cannot overwrite the claimed one.
            if (it.key() != "id") block[it.key()] = std::move(it.value());
        }
        return block;
    }

    const QList<DocLine>& lines_;
    // Index of the next line to write, shared by blocks() and list() at whatever depth they run.
    qsizetype cursor_ = 0;
    // Ids written so far, those of list blocks included.
    QSet<QString> claimed_;
    bool version2_ = false;
};

}  // namespace

OrderedJson richTextNodes(const DocRichText& rich) {
    OrderedJson nodes = OrderedJson::array();
    const QString& text = rich.text();
    qsizetype i = 0;
    // Cuts the text into mentions, line breaks and the longest runs of one style. "Hi\nyou" in the
    // plain style gives a text node, a hard break and a text node; with only the "H" bold, "Hi"
    // becomes two nodes.
    while (i < text.size()) {
        const DocCharStyle& style = styleAt(rich, i);
        if (text[i] == kObjectChar && style.mentionId) {
            OrderedJson attrs = OrderedJson::object();
            attrs["id"] = jsonOf(*style.mentionId);
            OrderedJson node = OrderedJson::object();
            node["type"] = style.mentionKind == DocMentionKind::member ? "memberMention" : "taskMention";
            node["attrs"] = std::move(attrs);
            nodes.push_back(std::move(node));
            ++i;
            continue;
        }
        if (text[i] == u'\n') {
            nodes.push_back(markJson("hardBreak"));
            ++i;
            continue;
        }
        // Starting one past `i` makes the outer loop advance whatever the unit is. The run also
        // ends before a placeholder, so that a mention gets a node of its own.
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != u'\n' && text[end] != kObjectChar && styleAt(rich, end) == style) {
            ++end;
        }
        OrderedJson node = OrderedJson::object();
        node["type"] = "text";
        node["text"] = jsonOf(QStringView(text).mid(i, end - i));
        // A plain run gets no "marks" key at all, rather than an empty array.
        if (style.marks != 0 || style.href) {
            OrderedJson marks = OrderedJson::array();
            for (const MarkName& entry : kMarkNames) {
                if (style.has(entry.mark)) marks.push_back(markJson(entry.name));
            }
            if (style.href) {
                OrderedJson link = markJson("link");
                OrderedJson attrs = OrderedJson::object();
                attrs["href"] = jsonOf(*style.href);
                link["attrs"] = std::move(attrs);
                marks.push_back(std::move(link));
            }
            node["marks"] = std::move(marks);
        }
        nodes.push_back(std::move(node));
        i = end;
    }
    return nodes;
}

QByteArray DocRichText::toNodes() const {
    return toJsonBytes(richTextNodes(*this));
}

// Unlike readContent, this drops the `unknown` flag, so the caller does not learn that something
// was left out.
DocRichText DocRichText::fromNodes(const JsonValue& nodes) {
    bool unknown = false;
    return readNodes(nodes, unknown);
}

QList<DocLine> tidyDepths(const QList<DocLine>& lines) {
    QList<DocLine> out;
    out.reserve(lines.size());
    // The deepest level the next line may have. For a bullet at 0 and paragraphs at 2 and 3, it is
    // 1 after the bullet, so the first paragraph becomes 1; a paragraph cannot nest, so the second
    // becomes 1 too.
    int allowed = 0;
    for (const DocLine& line : lines) {
        if (line->depth > allowed) {
            out.append(line.copyWith([allowed](DocLineFields& f) { f.depth = allowed; }));
        } else {
            out.append(line);
        }
        // Taken from the line as lowered, not as given; otherwise the next line could still end up
        // more than one level below it.
        const DocLine& last = out.last();
        allowed = canNest(last->kind) ? last->depth + 1 : last->depth;
    }
    return out;
}

OrderedJson contentJsonFromLines(const QList<DocLine>& lines, int version) {
    const QList<DocLine> tidy = tidyDepths(lines);
    ContentWriter writer(tidy);
    // The sections are written in a statement of their own before the version is asked for, since
    // the flag is raised during writing: a numbered list starting at 3 turns version 1 into 2.
    OrderedJson sections = writer.blocks(0);
    return std::move(JsonObjectWriter()
        .set("version", writer.usesVersion2() || version == 2 ? 2 : 1)
        .set("sections", std::move(sections))
        ).take();
}

QByteArray contentFromLines(const QList<DocLine>& lines, int version) {
    return toJsonBytes(contentJsonFromLines(lines, version));
}

std::pair<QList<DocLine>, int> linesFromContent(const JsonValue& content) {
    QList<DocLine> lines;
    if (!content.isObject()) return {lines, 1};
    // Read from the content with each repeated key once (its last value, as the service reads it), so that a
    // block kept as it came and written back reads as the block that was shown.
    const JsonDocument once = JsonDocument::parse(toJsonBytes(toOrderedJson(content)));
    const JsonValue version = once.root()["version"];
    // Compared as a double, so 2.0 counts as well; the number 3 or the text "2" reads as version
    // 1.
    const int read = version.isNumber() && version.toDouble() == 2 ? 2 : 1;
    readSections(once.root()["sections"], 0, lines);
    return {lines, read};
}

std::pair<QList<DocLine>, int> linesFromContent(const QByteArray& contentJson) {
    try {
        const JsonDocument document = JsonDocument::parse(contentJson);
        return linesFromContent(document.root());
    } catch (const JsonError&) {
        return {{}, 1};
    }
}

}  // namespace tallowen
