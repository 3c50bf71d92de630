#pragma once
// The records of rich text: a document (or a task description) is an ordered, flat list of DocLine blocks,
// nesting expressed by a depth; each block's text carries one DocCharStyle per UTF-16 unit.
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/utils/record.h"
#include "features/docs/data/doc_id.h"

namespace tallowen {

class JsonValue;

// The kind of a block. The order is part of the model: a heading kind's index is its level.
enum class DocBlockKind { paragraph, heading1, heading2, heading3, bullet, numbered, check, quote, callout, code, divider };
QString fieldText(DocBlockKind kind);
// Only list items, quotes and callouts can have children.
bool canNest(DocBlockKind kind);

// The inline marks, each one bit of DocCharStyle::marks.
enum class DocMark : int { bold = 1, italic = 2, underline = 4, strike = 8, code = 16 };
inline constexpr int markBit(DocMark mark) {
    return static_cast<int>(mark);
}

// What a mention points to.
enum class DocMentionKind { member, task };
QString fieldText(DocMentionKind kind);

// The style of one UTF-16 unit. The plain style has no marks, no link and no mention.
struct DocCharStyle {
    std::optional<QString> mentionId;  // only on a mention character (U+FFFC)
    int marks = 0;                     // DocMark bits
    std::optional<QString> href;       // link target
    std::optional<DocMentionKind> mentionKind;

    bool operator==(const DocCharStyle&) const = default;
    bool has(DocMark mark) const { return (marks & markBit(mark)) != 0; }
    QString toString() const;
};
size_t qHash(const DocCharStyle& style, size_t seed = 0);

// A text with one style per UTF-16 unit. Producers keep the two lengths equal; nothing checks it.
class DocRichText {
public:
    DocRichText() = default;
    // Every unit in the plain style.
    explicit DocRichText(QString text);
    DocRichText(QString text, QList<DocCharStyle> styles);

    // The rich text of the empty text.
    static const DocRichText& empty();

    const QString& text() const { return text_; }
    const QList<DocCharStyle>& styles() const { return styles_; }
    bool isEmpty() const { return text_.isEmpty(); }

    // The units from `start` up to `end` (the end of the text when none) with their styles.
    DocRichText slice(qsizetype start, std::optional<qsizetype> end = std::nullopt) const;
    DocRichText operator+(const DocRichText& other) const;

    // The text with every mention character replaced by `mentionName` of its style.
    QString plain(const std::function<QString(const DocCharStyle&)>& mentionName) const;

    // The inline nodes of the content JSON, as compact JSON text of an array.
    QByteArray toNodes() const;
    // The text of inline nodes; anything but an array gives the empty text. Nodes and marks this client
    // does not know are left out (the line keeps the original nodes, see DocLineFields::keptContent).
    static DocRichText fromNodes(const JsonValue& nodes);

    bool operator==(const DocRichText&) const = default;
    QString toString() const { return text_; }

private:
    QString text_;
    QList<DocCharStyle> styles_;
};
size_t qHash(const DocRichText& text, size_t seed = 0);

struct DocLineFields {
    QString id = newDocId();  // stable across saves; a fresh id when none is given
    DocBlockKind kind = DocBlockKind::paragraph;
    int depth = 0;  // nesting level, 0 at the top
    DocRichText text;
    bool checked = false;              // a check item's state
    std::optional<QString> listId;     // the list block the item was read from
    std::optional<int> start;          // first number of a numbered list
    std::optional<QString> language;   // a code block's language
    // What a newer client wrote and this one does not know, kept so that a save does not lose it. Such a
    // line is not edited (the editor keeps it as it came).
    // A block of an unknown type: its whole JSON object (children included). The line reads as a paragraph
    // with the block's "content" as its text, and is written back as it was read (under its claimed id).
    std::optional<QString> keptBlock;
    // The block's "content" JSON array when it held inline nodes or marks of unknown types. It is written
    // back in place of the text's nodes as long as the text is the one read from it.
    std::optional<QString> keptContent;

    bool operator==(const DocLineFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("kind", kind), visit("depth", depth), visit("text", text);
        visit("checked", checked), visit("listId", listId), visit("start", start), visit("language", language);
        visit("keptBlock", keptBlock), visit("keptContent", keptContent);
    }
    // True when the line carries content of a newer client and must not be edited.
    bool isKept() const { return keptBlock.has_value() || keptContent.has_value(); }
};

// One block of rich content: DocLine({.kind = DocBlockKind::bullet, .text = DocRichText("Milk")}).
class DocLine : public Record<DocLine, DocLineFields> {
public:
    static constexpr const char* kTypeName = "DocLine";
    using Record::Record;
};

}  // namespace tallowen
