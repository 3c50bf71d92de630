/*
 * Edits a line's text together with a parallel list of styles. The line field reports whole new
 * values through setValue, which compares old and new text and restyles only the stretch that
 * changed; replaceRich and setRich swap in text that brings its own styles. insertStyle decides
 * how typed text looks, and isActive and toggleMark ask it too when there is only a caret. An edit
 * must leave styles_ as long as value_.text, since the loops index both with the same number.
 */
#include "features/docs/application/doc_text_controller.h"

#include <algorithm>

namespace tallowen {

namespace {

constexpr QChar kObjectChar(0xFFFC);

}  // namespace

DocTextController::DocTextController(const DocRichText& text, bool allowMarks, QObject* parent)
    : QObject(parent), styles_(text.styles()), allowMarks_(allowMarks) {
    value_.text = text.text();
    // A producer that left the styles short or long still gives one style per unit here.
    styles_.resize(value_.text.size());
}

bool DocTextController::store(const DocEditingValue& value) {
    if (value == value_) return false;
    value_ = value;
    return true;
}

void DocTextController::setValue(const DocEditingValue& next) {
    const QString& old = value_.text;
    const QString& typed = next.text;
    if (typed == old) {
        // Moving the caret without typing drops the pending marks; a change of the composing range
        // alone keeps them.
        if (!next.sameSelection(value_)) pendingMarks_.reset();
        if (store(next)) emit changed();
        return;
    }
    const int lo = int(old.size());
    const int ln = int(typed.size());
    int p = 0;
    const int shorter = std::min(lo, ln);
    while (p < shorter && old[p] == typed[p]) ++p;
    if (next.hasSelection() && next.isCollapsed()) {
        // An insertion goes before the caret where the prefix alone cannot tell (a letter typed between two
        // equal letters takes the style of the place it was typed at).
        p = std::min(p, std::max(0, next.selectionBase - std::max(0, ln - lo)));
    }
    // The suffix may not overlap the prefix. Old units p to lo - s are then the ones replaced, and
    // new units p to ln - s the ones put in.
    int s = 0;
    while (s < lo - p && s < ln - p && old[lo - 1 - s] == typed[ln - 1 - s]) ++s;

    DocEditingValue stored = next;
    QString inserted = typed.mid(p, ln - s - p);
    if (inserted.contains(kObjectChar)) {
        // Object characters typed or pasted never enter the text: mentions come only from the editor.
        const int removed = int(inserted.count(kObjectChar));
        inserted.remove(kObjectChar);
        stored.text = typed.left(p) + inserted + typed.mid(ln - s);
        // With p = 2 and one object character removed, a caret at 5 moves to 4; the max keeps a
        // caret from landing before the insertion.
        const auto shift = [p, removed](int x) { return x <= p ? x : std::max(p, x - removed); };
        stored.selectionBase = shift(stored.selectionBase);
        stored.selectionExtent = shift(stored.selectionExtent);
        stored.composingStart = stored.composingEnd = -1;
    }
    // Must come before styles_ and value_ change: insertStyle reads the old text and the units on
    // both sides of the replaced range.
    const DocCharStyle style = insertStyle(p, lo - s);
    QList<DocCharStyle> styles;
    styles.reserve(stored.text.size());
    styles.append(styles_.mid(0, p));
    styles.insert(styles.size(), inserted.size(), style);
    styles.append(styles_.mid(lo - s));
    styles_ = std::move(styles);
    ++revision_;
    value_ = stored;
    emit changed();
}

// The marks come from the unit before the insertion, or from the one after the replaced range when
// the first is missing, a mention or a line break. Between a bold "a" and a plain "b" a typed
// letter is bold. Pending marks override the neighbour's marks but do not touch the link.
DocCharStyle DocTextController::insertStyle(int index, std::optional<int> endIndex) const {
    if (!allowMarks_) return {};
    const int length = int(value_.text.size());
    index = std::clamp(index, 0, length);
    const int end = std::clamp(endIndex.value_or(index), index, length);
    const DocCharStyle* prev = index > 0 ? &styles_[index - 1] : nullptr;
    const DocCharStyle* next = end < length ? &styles_[end] : nullptr;
    const DocCharStyle* base =
        prev && !prev->mentionId && value_.text[index - 1] != u'\n' ? prev : next;
    DocCharStyle style;
    if (pendingMarks_) {
        style.marks = *pendingMarks_;
    } else if (base && !base->mentionId) {
        style.marks = base->marks;
    }
    // Typing inside a link extends it; typing at either end does not.
    if (prev && prev->href && next && next->href == prev->href) style.href = prev->href;
    return style;
}

// With a caret this answers for the next typed character. Over a range each unit must have the
// mark, apart from mentions and line breaks; a range of nothing else gives false.
bool DocTextController::isActive(DocMark mark) const {
    if (!value_.hasSelection()) return false;
    if (value_.isCollapsed()) return (insertStyle(value_.selectionBase).marks & markBit(mark)) != 0;
    const int start = std::clamp(value_.selectionStart(), 0, int(value_.text.size()));
    const int end = std::clamp(value_.selectionEnd(), start, int(value_.text.size()));
    bool any = false;
    for (int i = start; i < end; ++i) {
        if (styles_[i].mentionId || value_.text[i] == u'\n') continue;
        any = true;
        if (!styles_[i].has(mark)) return false;
    }
    return any;
}

void DocTextController::toggleMark(DocMark mark) {
    if (!allowMarks_ || !value_.hasSelection()) return;
    // A range that is only partly bold counts as not active, so the first toggle makes the rest
    // bold and the second clears it.
    const bool on = !isActive(mark);
    const auto apply = [on, mark](int marks) { return on ? marks | markBit(mark) : marks & ~markBit(mark); };
    if (value_.isCollapsed()) {
        pendingMarks_ = apply(insertStyle(value_.selectionBase).marks);
    } else {
        const int start = std::clamp(value_.selectionStart(), 0, int(value_.text.size()));
        const int end = std::clamp(value_.selectionEnd(), start, int(value_.text.size()));
        for (int i = start; i < end; ++i) {
            if (styles_[i].mentionId) continue;
            DocCharStyle style = styles_[i];
            style.marks = apply(style.marks);
            styles_[i] = style;
        }
        ++revision_;
    }
    emit changed();
}

void DocTextController::clearFormatting() {
    if (!allowMarks_ || !value_.hasSelection()) return;
    if (value_.isCollapsed()) {
        // Zero is a choice of no marks, while an empty pendingMarks_ leaves the choice to the
        // neighbouring unit.
        pendingMarks_ = 0;
    } else {
        const int start = std::clamp(value_.selectionStart(), 0, int(value_.text.size()));
        const int end = std::clamp(value_.selectionEnd(), start, int(value_.text.size()));
        for (int i = start; i < end; ++i) {
            if (!styles_[i].mentionId) styles_[i] = DocCharStyle();
        }
        ++revision_;
    }
    emit changed();
}

std::optional<DocLinkRange> DocTextController::linkAt() const {
    const int length = int(value_.text.size());
    if (!value_.hasSelection() || length == 0) return std::nullopt;
    int i = value_.selectionStart();
    // The unit after the caret is tried first, then the one before it, so a caret right behind a
    // link still finds it. With a link on units 2 to 4 and the caret at 5, unit 4 is used and the
    // range is 2 to 5, end excluded.
    if (i >= length || (i >= 0 && !styles_[i].href)) i -= 1;
    if (i < 0 || i >= length || !styles_[i].href) return std::nullopt;
    const QString href = *styles_[i].href;
    int start = i;
    while (start > 0 && styles_[start - 1].href == href) --start;
    int end = i + 1;
    while (end < length && styles_[end].href == href) ++end;
    return DocLinkRange{start, end, href};
}

void DocTextController::setLink(int start, int end, const std::optional<QString>& href) {
    start = std::clamp(start, 0, int(value_.text.size()));
    end = std::clamp(end, start, int(value_.text.size()));
    for (int i = start; i < end; ++i) {
        if (styles_[i].mentionId) continue;
        DocCharStyle style = styles_[i];
        style.href = href;
        styles_[i] = style;
    }
    ++revision_;
    emit changed();
}

void DocTextController::replaceRich(int start, int end, const DocRichText& rich) {
    start = std::clamp(start, 0, int(value_.text.size()));
    end = std::clamp(end, start, int(value_.text.size()));
    QList<DocCharStyle> styles = rich.styles();
    // Without the matching length, the styles of the units behind the replacement would shift
    // against their text.
    styles.resize(rich.text().size());
    styles_ = styles_.mid(0, start) + styles + styles_.mid(end);
    ++revision_;
    const int caret = start + int(rich.text().size());
    value_ = DocEditingValue::caretAt(value_.text.left(start) + rich.text() + value_.text.mid(end), caret);
    emit changed();
}

void DocTextController::setRich(const DocRichText& rich, std::optional<int> caret) {
    styles_ = rich.styles();
    styles_.resize(rich.text().size());
    ++revision_;
    const int at = std::clamp(caret.value_or(int(rich.text().size())), 0, int(rich.text().size()));
    value_ = DocEditingValue::caretAt(rich.text(), at);
    emit changed();
}

QList<DocTextSpan> DocTextController::spans(bool withComposing) const {
    QList<DocTextSpan> out;
    const QString& text = value_.text;
    const int length = int(text.size());
    const bool hasComposing = withComposing && value_.composingStart >= 0 && value_.composingEnd >= value_.composingStart;
    const auto composing = [&](int i) {
        return hasComposing && value_.composingStart <= i && i < value_.composingEnd;
    };
    int i = 0;
    while (i < length) {
        const DocCharStyle& style = styles_[i];
        if (style.mentionId && text[i] == kObjectChar) {
            out.append({.start = i, .length = 1, .style = style, .mention = true});
            ++i;
            continue;
        }
        // The composing range splits a run of one style: five plain units with 1 to 3 composing
        // give the spans 0 to 1, 1 to 3 and 3 to 5.
        int j = i + 1;
        while (j < length && styles_[j] == style && text[j] != kObjectChar && composing(j) == composing(i)) ++j;
        out.append({.start = i, .length = j - i, .style = style, .composing = composing(i)});
        i = j;
    }
    return out;
}

}  // namespace tallowen
