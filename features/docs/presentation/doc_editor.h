#pragma once
// The block editor in its description mode: rich-text lines edited in place over a QTextDocument, one text
// block per line. Every line keeps what it was given (id, kind, depth, tick, list id, start number,
// language) and every character its style (marks, link, mention), so editing one word changes one line
// and never flattens the rest.
//
//   auto* editor = new DocEditor({.projectId = ids.projectId, .initialLines = lines,
//                                 .onChanged = [this](const QList<DocLine>& lines) { ... },
//                                 .onTapOutside = [this] { save(); }});
//
// A compact toolbar turns the current line into another kind (a list kind chosen again turns it back into
// a paragraph), toggles marks, sets or removes a link and clears formatting. Shortcuts: Ctrl+Alt+0
// paragraph, Ctrl+Alt+2 and Ctrl+Alt+3 headings, Ctrl+Shift+8 bullets, Ctrl+Shift+7 numbers; Ctrl+B, Ctrl+I,
// Ctrl+U, Ctrl+Shift+X (strike), Ctrl+E (code), Ctrl+K (link), Ctrl+\ (clear formatting).
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/docs/data/doc_line.h"

class QTextDocument;
class QTextBlock;

namespace tallowen {

class DeskMenuChip;
class TlIconButton;

// The look of the editor's text: the theme's colours at the time of the call.
struct DocTextLook {
    QColor link;
    QColor codeFill;
};

// Writes `lines` into the empty document `doc`, one block per line.
void writeDocLines(QTextDocument& doc, const QList<DocLine>& lines, const DocTextLook& look = {});
// The lines of a document written by writeDocLines and edited since. A block that repeats an earlier
// block's id (a split, a paste) gets a fresh one.
QList<DocLine> readDocLines(const QTextDocument& doc);

struct DocEditorOptions {
    QString projectId;
    // Given: the description mode, starting with these lines (one empty paragraph when the list is empty).
    std::optional<QList<DocLine>> initialLines;
    // The full list of lines after every edit.
    std::function<void(const QList<DocLine>&)> onChanged;
    // A press anywhere else in the editor's window (not in a popup or dialog above it).
    std::function<void()> onTapOutside;
};

class DocTextEdit;

class DocEditor : public QWidget {
    Q_OBJECT
public:
    explicit DocEditor(DocEditorOptions options, QWidget* parent = nullptr);
    ~DocEditor() override;

    QList<DocLine> lines() const;
    QTextEdit* textEdit() const;
    // The whole text read only, or editable again (lines a newer client wrote stay read only either way).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // The widget whose area counts as inside for the tap-outside report (the editor itself by default): a
    // section may include its own buttons.
    void setTapRegion(QWidget* region);

    // The commands of the toolbar and the shortcuts, on the caret's line or the selection.
    void setBlockKind(DocBlockKind kind);
    void toggleMark(DocMark mark);
    // None removes the link; an address that is not http, https or mailto is refused (false).
    bool setLink(const std::optional<QString>& href);
    void clearFormatting();
    DocBlockKind currentKind() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void edited();
    void syncToolbar();
    void askForLink();

    DocEditorOptions m_options;
    DocTextEdit* m_edit;
    DeskMenuChip* m_kindChip;
    QList<TlIconButton*> m_markButtons;
    QList<QWidget*> m_toolControls;  // every tool of the bar, off while the caret is on a kept line
    QPointer<QWidget> m_tapRegion;
    bool m_caretPlaced = false;
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastPressTime = 0;
};

}  // namespace tallowen
