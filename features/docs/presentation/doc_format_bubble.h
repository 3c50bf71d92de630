#pragma once
// The small bar of formatting buttons that floats over a text selection of the block editor: bold, italic,
// underline, strikethrough, inline code and link. It never takes focus, so the selection and the caret stay
// in the text; a mark button acts on the selection at once, the link button opens the link dialog. The same
// actions are on the keyboard as Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+Shift+S, Ctrl+E and Ctrl+K.
#include <QFrame>
#include <QList>
#include <QMargins>
#include <functional>

#include "core/theme/tl_icon.h"
#include "features/docs/data/doc_line.h"

namespace tallowen {

class AppLocalizations;
class TlIconButton;

// The marks the bubble and the editor's toolbar offer, in their order, with their icons and names.
inline constexpr DocMark kDocBubbleMarks[] = {DocMark::bold, DocMark::italic, DocMark::underline, DocMark::strike,
                                              DocMark::code};
inline constexpr TlIcon kDocLinkIcon{0xe157};
TlIcon docMarkIcon(DocMark mark);
QString docMarkLabel(const AppLocalizations& l10n, DocMark mark);

// Where the editor's floating cards (the format bubble, the suggestion menu) sit: the outermost ancestor of
// `from` that still shares its theme, so that they take the theme's colours.
QWidget* docPopupHost(QWidget* from);

class DocFormatBubble : public QFrame {
    Q_OBJECT
public:
    explicit DocFormatBubble(QWidget* parent);

    // Which marks (markBit values) are on the whole selection, and whether a link is found there: those
    // buttons are drawn in the primary colour and announced as on.
    void setState(int marks, bool link);
    int activeMarks() const { return m_marks; }
    bool linkActive() const { return m_link; }
    // Above `selection` (in the parent's coordinates), or below it when there is no room above; kept inside
    // the parent.
    void place(const QRect& selection);
    // The buttons in their order: the five marks, then the link.
    const QList<TlIconButton*>& buttons() const { return m_buttons; }

    std::function<void(DocMark)> onMark;
    std::function<void()> onLink;

    // The card inside the widget (the rest is the shadow's room).
    QRect card() const { return rect().marginsRemoved(m_shadow); }

    static constexpr int kGap = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TlIconButton*> m_buttons;
    QMargins m_shadow;
    int m_marks = 0;
    bool m_link = false;
};

}  // namespace tallowen
