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
// Ctrl+U, Ctrl+Shift+S (strike), Ctrl+E (code, documents only), Ctrl+K (the link dialog, ahead of the
// window's own Ctrl+K), Ctrl+\ (clear formatting). Tab and Shift+Tab move a line with its nested lines a
// level in or out (in code Tab types two spaces); the focus never leaves the text by Tab. A word selected
// by a double click, or text selected by a drag, gets the format bubble (DocFormatBubble) above it, with
// the mark and link actions of those shortcuts.
//
// Typing: "- ", "## ", "1. " and the other prefixes at the start of a paragraph turn it into that block (the
// document mode knows more of them); Enter on an empty list item moves it out a level, then ends the list;
// Shift+Enter breaks the line inside its block; Enter in code adds a line break, and on an empty last line
// leaves the block; Backspace at a line's start turns it into a paragraph, outdents it or joins it to the
// line above. "/" at the start of a top-level paragraph opens the block menu, "@" (after a space or at the
// start) the member menu and, in the document mode, "#" the task menu; arrows move, Return or Tab picks,
// Escape closes, and the caret never leaves the text. Mentions show as chips (DocMentionChips); a task chip
// opens its task on a click, or on Return with the caret right before it.
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QTextObjectInterface>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/docs/data/doc_line.h"
#include "features/docs/data/docs_api.h"
#include "features/docs/presentation/doc_editor_base.h"
#include "features/docs/presentation/doc_editor_host.h"
#include "features/docs/presentation/doc_mention_chips.h"
#include "features/docs/presentation/doc_suggestion_menu.h"

class QTextDocument;
class QTextBlock;
class QKeyEvent;

namespace tallowen {

class DeskMenuChip;
class DocFormatBubble;
class DocSuggestionMenu;
class TlIconButton;

class AppLocalizations;
class DocEditorGutter;

QString docKindLabel(const AppLocalizations& l10n, DocBlockKind kind);
struct DocEditorOptions {
    QString projectId;
    // The document mode (the docs page): every kind, "#" for tasks and mentions of members and tasks. Off, the
    // description mode: the kinds a task description holds, and "@" only with `members` or `loadPeople`
    // given.
    bool documentMode = false;
    // The names behind the mentions shown (kept up to date with setMentions).
    DocMentions mentions;
    // The member candidates of "@" in the description mode; with neither these nor `loadPeople` there is
    // no member menu.
    std::optional<QList<DocMenuItem>> members;
    // The project's people for "@", loaded once (a failure is tried again next time).
    std::function<QCoro::Task<QList<DocMenuItem>>()> loadPeople;
    // The project's tasks matching a text, for "#".
    std::function<QCoro::Task<QList<DocMenuItem>>(QString)> searchTasks;
    // The member or task just picked from a menu (document mode), to be merged into the directory.
    std::function<void(const DocMentions&)> onMentionsLearned;
    // The member just mentioned (description mode).
    std::function<void(const QString&)> onMemberMentioned;
    // A task chip clicked, or Return with the caret right before it.
    std::function<void(const QString&)> onOpenTask;
    // Given: the description mode, starting with these lines (one empty paragraph when the list is empty).
    std::optional<QList<DocLine>> initialLines;
    // The full list of lines after every edit.
    std::function<void(const QList<DocLine>&)> onChanged;
    // A press anywhere else in the editor's window (not in a popup or dialog above it).
    std::function<void()> onTapOutside;
    // Off: the first show places the caret at the end without taking the focus (an editor among a page's
    // other fields, where the page's first control gets the focus).
    bool focusOnShow = true;
};

class DocTextEdit;

class DocEditor : public QWidget, public DocEditorHost {
    Q_OBJECT
public:
    explicit DocEditor(DocEditorOptions options, QWidget* parent = nullptr);
    ~DocEditor() override;

    QList<DocLine> lines() const;
    QTextEdit* textEdit() const;
    // The whole text read only, or editable again (lines a newer client wrote stay read only either way).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const override;
    // The widget whose area counts as inside for the tap-outside report (the editor itself by default): a
    // section may include its own buttons.
    void setTapRegion(QWidget* region);

    // The commands of the toolbar and the shortcuts, on the caret's line or the selection.
    void setBlockKind(DocBlockKind kind);
    void toggleMark(DocMark mark) override;
    // None removes the link; an address that is not http, https or mailto is refused (false).
    bool setLink(const std::optional<QString>& href);
    void clearFormatting();
    DocBlockKind currentKind() const;

    // The directory behind the mention chips.
    void setMentions(const DocMentions& mentions);
    DocMentionChips* mentionChips() const { return m_chips; }
    // Ctrl+K and the toolbar's link button: the link dialog for the caret's link, selection or word.
    void editLink() override;
    // The headings of the text in their order, for a page's outline: the line's id, its text and its level (1-3).
    struct OutlineEntry {
        QString id;
        QString label;
        int level = 1;
    };
    QList<OutlineEntry> outline() const;
    // Scrolls to the line `id` and puts the caret at its start (false when no line has that id).
    bool reveal(const QString& id);
    // The format bubble over the selection (none while hidden).
    DocFormatBubble* formatBubble() const;
    // Block actions on the line at `index` (a block number) together with the lines nested under it: the
    // document mode's gutter, its menus and Alt+Shift+Up/Down. Each change reports the lines once.
    int caretLine() const override;
    // One past the last line nested under the line at `index`.
    int blockEnd(int index) const override;
    bool canMoveBlock(int index, bool up) const override;
    bool moveBlock(int index, bool up) override;
    // Puts the block before the line `target`, or after it and its nested lines; false when nothing moved.
    bool dropBlock(int index, int target, bool after) override;
    void duplicateBlock(int index) override;
    void insertBlockBelow(int index, DocBlockKind kind) override;
    void turnBlockInto(int index, DocBlockKind kind) override;
    // Asks first; removes the block only when confirmed and the line still exists.
    void deleteBlock(int index) override;
    void removeBlock(int index) override;
    DocEditorGutter* gutter() const { return m_gutter; }
    DocTextLook textLook() const;
    // The open suggestion menu (none while closed).
    DocSuggestionMenu* suggestionMenu() const;
    bool isMenuOpen() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void edited();
    void forgetReadLines(int position, int length);
    void syncToolbar();

    // The suggestion menus.
    struct Trigger {
        int kind = 0;  // 0 slash, 1 member, 2 task
        QString query;
        int start = 0;  // in the line
    };
    std::optional<Trigger> trigger() const;
    void updateMenu() override;
    void closeMenu() override;
    void loadMenu();
    void chooseItem(int index);
    bool menuKey(QKeyEvent* event) override;
    void placeMenu();
    bool applyShortcut() override;
    void turnLine(QTextBlock block, DocBlockKind kind, bool checked = false, std::optional<int> start = std::nullopt);
    // What the text field and the gutter ask of the editor besides.
    void turnLineTo(QTextBlock block, DocBlockKind kind) override { turnLine(block, kind); }
    bool documentMode() const override { return m_options.documentMode; }
    bool openTaskChip(const QString& taskId) override;
    QTextDocument* textDocument() const override;
    QWidget* hostWidget() override { return this; }

    DocEditorOptions m_options;
    DocTextEdit* m_edit;
    DeskMenuChip* m_kindChip;
    DocBlockKind m_shownKind = DocBlockKind::paragraph;  // the kind the chip names
    QList<TlIconButton*> m_markButtons;
    QList<QWidget*> m_toolControls;  // every tool of the bar, off while the caret is on a kept line
    QPointer<QWidget> m_tapRegion;
    DocMentionChips* m_chips = nullptr;
    DocSuggestionMenu* m_menu = nullptr;
    DocEditorGutter* m_gutter = nullptr;
    struct OpenMenu {
        QString lineId;
        int kind = 0;
        int start = 0;
        QString query;
        int generation = 0;
        QList<DocMenuItem> items;
        int index = 0;
        bool loading = false;
    };
    int m_menuGeneration = 0;
    std::optional<OpenMenu> m_open;
    std::optional<std::pair<QString, int>> m_dismissed;
    std::optional<QList<DocMenuItem>> m_people;
    int m_taskSeq = 0;
    bool m_applying = false;  // the editor's own change of the text is under way
    bool m_caretPlaced = false;
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastPressTime = 0;
};

}  // namespace tallowen
