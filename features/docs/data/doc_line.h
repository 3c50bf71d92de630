#pragma once
// The records of rich text: a document (or a task description) is an ordered, flat list of DocLine blocks,
// nesting expressed by a depth; each block's text carries one DocCharStyle per UTF-16 unit.
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/docs/data/doc_id.h"

namespace tallowen {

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

    bool operator==(const DocLineFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("kind", kind), visit("depth", depth), visit("text", text);
        visit("checked", checked), visit("listId", listId), visit("start", start), visit("language", language);
    }
};

// One block of rich content: DocLine({.kind = DocBlockKind::bullet, .text = DocRichText("Milk")}).
class DocLine : public Record<DocLine, DocLineFields> {
public:
    static constexpr const char* kTypeName = "DocLine";
    using Record::Record;
};

}  // namespace tallowen
