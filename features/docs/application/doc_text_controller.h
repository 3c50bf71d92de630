#pragma once
// The text of one line of the block editor with one DocCharStyle per UTF-16 unit, kept in step with every
// edit the line field makes: typing, pasting, deleting, and the editor's own replacements. On top of that:
// marks and links on ranges, a pending style for the next typed characters, the active marks for the
// toolbars, the link under the caret, and the runs the line field paints.
#include <QList>
#include <algorithm>
#include <QObject>
#include <QString>
#include <optional>

#include "features/docs/data/doc_line.h"

namespace tallowen {

// What the line field shows and edits: the text, the selection (base and extent, -1 when there is none) and
// the range an input method is composing (-1 when there is none).
struct DocEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;
    int composingStart = -1;
    int composingEnd = -1;

    bool operator==(const DocEditingValue&) const = default;
    bool hasSelection() const { return selectionBase >= 0 && selectionExtent >= 0; }
    bool isCollapsed() const { return selectionBase == selectionExtent; }
    int selectionStart() const { return std::min(selectionBase, selectionExtent); }
    int selectionEnd() const { return std::max(selectionBase, selectionExtent); }
    bool sameSelection(const DocEditingValue& other) const {
        return selectionBase == other.selectionBase && selectionExtent == other.selectionExtent;
    }
    static DocEditingValue caretAt(QString text, int caret) {
        return {.text = std::move(text), .selectionBase = caret, .selectionExtent = caret};
    }
};

// The link around the caret: its units start..end and its target.
struct DocLinkRange {
    int start = 0;
    int end = 0;
    QString href;
    bool operator==(const DocLinkRange&) const = default;
};

// One piece of the painted line: a mention chip (one unit) or a run of units of one style and one
// composing state.
struct DocTextSpan {
    int start = 0;
    int length = 0;
    DocCharStyle style;
    bool mention = false;
    bool composing = false;
    bool operator==(const DocTextSpan&) const = default;
};

class DocTextController : public QObject {
    Q_OBJECT

public:
    // `allowMarks` is false on code and divider lines: no marks there, and typed text is plain.
    explicit DocTextController(const DocRichText& text = {}, bool allowMarks = true, QObject* parent = nullptr);

    const DocEditingValue& value() const { return value_; }
    // Every change the line field makes passes through here; the styles follow the text.
    void setValue(const DocEditingValue& value);
    const QString& text() const { return value_.text; }
    const QList<DocCharStyle>& styles() const { return styles_; }
    DocRichText richText() const { return DocRichText(value_.text, styles_); }

    bool allowMarks() const { return allowMarks_; }
    void setAllowMarks(bool allow) { allowMarks_ = allow; }
    // Raised by every change of the text or of a style, not by a change of the selection alone.
    int revision() const { return revision_; }
    std::optional<int> pendingMarks() const { return pendingMarks_; }

    bool isActive(DocMark mark) const;
    void toggleMark(DocMark mark);
    void clearFormatting();
    std::optional<DocLinkRange> linkAt() const;
    // Sets (or, with none, removes) the link of a range; mentions keep theirs.
    void setLink(int start, int end, const std::optional<QString>& href);
    // Replaces units start..end by `rich` and puts the caret after it.
    void replaceRich(int start, int end, const DocRichText& rich);
    // Replaces the whole text; the caret goes to `caret` (the end when none), capped at the length.
    void setRich(const DocRichText& rich, std::optional<int> caret = std::nullopt);

    // The pieces to paint, in order; the composing range counts only with `withComposing`.
    QList<DocTextSpan> spans(bool withComposing = true) const;

    // The style characters typed at `index` (replacing units index..end) take.
    DocCharStyle insertStyle(int index, std::optional<int> end = std::nullopt) const;

signals:
    void changed();

private:
    // Stores a value; true when it differs from the one before.
    bool store(const DocEditingValue& value);

    DocEditingValue value_;
    QList<DocCharStyle> styles_;
    bool allowMarks_ = true;
    int revision_ = 0;
    std::optional<int> pendingMarks_;
};

}  // namespace tallowen
