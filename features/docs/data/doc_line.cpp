/*
 * Gives the rich text records their value operations: names, slicing, joining, plain text and
 * hashing. Characters and styles are two parallel lists, so slices and joins treat both alike, and
 * the hashes draw on the fields that equality compares.
 */
#include "features/docs/data/doc_line.h"

#include <algorithm>

namespace tallowen {

QString fieldText(DocBlockKind kind) {
    // Indexed by the enum value, so the names must stay in the order of DocBlockKind.
    static const char* const kNames[] = {"paragraph", "heading1", "heading2", "heading3", "bullet", "numbered",
                                         "check",     "quote",    "callout",  "code",     "divider"};
    return QLatin1String(kNames[static_cast<int>(kind)]);
}

bool canNest(DocBlockKind kind) {
    switch (kind) {
        case DocBlockKind::bullet:
        case DocBlockKind::numbered:
        case DocBlockKind::check:
        case DocBlockKind::quote:
        case DocBlockKind::callout: return true;
        default: return false;
    }
}

QString fieldText(DocMentionKind kind) {
    return kind == DocMentionKind::member ? QStringLiteral("member") : QStringLiteral("task");
}

QString DocCharStyle::toString() const {
    QString text = QStringLiteral("DocCharStyle(marks: %1").arg(marks);
    if (href) text += QStringLiteral(", href: ") + *href;
    if (mentionId) text += QStringLiteral(", mention: ") + *mentionId;
    return text + u')';
}

size_t qHash(const DocCharStyle& style, size_t seed) {
    // The has_value() flag tells a missing link from an empty one. The kind is shifted by one so
    // that none gives 0, member 1 and task 2.
    return qHashMulti(seed, style.marks, style.href.value_or(QString()), style.href.has_value(),
                      style.mentionId.value_or(QString()),
                      style.mentionKind ? static_cast<int>(*style.mentionKind) + 1 : 0);
}

// `text_` is declared before `styles_` and so is set first; its size is read after the move.
DocRichText::DocRichText(QString text) : text_(std::move(text)), styles_(text_.size(), DocCharStyle()) {}

DocRichText::DocRichText(QString text, QList<DocCharStyle> styles)
    : text_(std::move(text)), styles_(std::move(styles)) {}

const DocRichText& DocRichText::empty() {
    static const DocRichText instance;
    return instance;
}

DocRichText DocRichText::slice(qsizetype start, std::optional<qsizetype> end) const {
    // Out-of-range bounds are clamped, and an end before the start gives an empty text: on five
    // units, (-2, 9) takes all and (3, 1) none.
    const qsizetype from = std::clamp<qsizetype>(start, 0, text_.size());
    const qsizetype to = std::clamp<qsizetype>(end.value_or(text_.size()), from, text_.size());
    return DocRichText(text_.mid(from, to - from), styles_.mid(from, to - from));
}

DocRichText DocRichText::operator+(const DocRichText& other) const {
    return DocRichText(text_ + other.text_, styles_ + other.styles_);
}

QString DocRichText::plain(const std::function<QString(const DocCharStyle&)>& mentionName) const {
    QString out;
    out.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        const DocCharStyle& style = i < styles_.size() ? styles_[i] : DocCharStyle();
        // A mention is told by its style, not by its character. Without a `mentionName` function
        // it is dropped from the result.
        if (style.mentionId) {
            if (mentionName) out += mentionName(style);
        } else {
            out += text_[i];
        }
    }
    return out;
}

size_t qHash(const DocRichText& text, size_t seed) {
    size_t h = qHash(text.text(), seed);
    // The running hash seeds the next one, so the order of the styles counts.
    for (const DocCharStyle& style : text.styles()) h = qHash(style, h);
    return h;
}

}  // namespace tallowen
