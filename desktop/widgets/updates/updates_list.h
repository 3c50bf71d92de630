#pragma once
// The message list of the updates thread: a list view whose delegate lays out and paints each message
// (day line, header, bubble with pin mark, quote, text, attachments; the edited label and reactions) as
// it scrolls into view. Links, attachments, reactions and the edited label answer clicks; the hover
// actions float beside the message under the pointer (or the current one, from the keyboard). The Menu
// key, Shift+F10 and Return open the current message's actions.
//
// A message's text is selectable: dragging over it or a double click (a word) with the mouse; from the
// keyboard, on the current message, Ctrl+A (all of it) and Shift with the arrow keys, Home and End. The
// copy shortcut copies the selected part; Escape clears it.
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "desktop/widgets/updates/updates_thread_rules.h"

namespace tallowen {

class UpdatesModel;
class TlIconButton;
class TlPopover;

// What the list asks of the thread it shows: the actions on one message. The menus open beside `anchor`.
struct UpdatesListActions {
    std::function<void(const ProjectUpdate&)> reply;
    std::function<void(const ProjectUpdate&, const QString& emoji)> react;
    std::function<void(const ProjectUpdate&)> showHistory;
    std::function<TlPopover*(const ProjectUpdate&, QWidget* anchor)> openMenu;
    std::function<TlPopover*(const ProjectUpdate&, QWidget* anchor)> openReactions;
};

class UpdatesList : public QListView {
    Q_OBJECT
public:
    UpdatesList(UpdatesListActions actions, QWidget* parent);
    ~UpdatesList() override;

    void setRows(const QList<ThreadRow>& rows, const QString& userId, const std::optional<QString>& editingId);
    // The inline editor over row `row`, owned by the view while its message is edited: new rows keep it, with
    // its text and focus.
    void setEditor(int row, QWidget* editor);
    bool hasEditor() const;
    bool isAtBottom() const;
    void scrollToBottomLater();

    // What lies under a point of the viewport, for clicks and tests.
    struct Hit {
        enum class Kind { none, link, file, reaction, edited };
        Kind kind = Kind::none;
        int row = -1;
        QString value;  // the address, or the emoji
    };
    Hit hitAt(const QPoint& viewportPos) const;
    // Where the parts of a row are, in viewport coordinates.
    QRect bubbleRect(int row) const;
    QWidget* hoverActions() const { return m_actions; }

    // The selected part of one message's text: positions in the row's display text.
    struct TextSelection {
        QString updateId;
        int anchor = 0;
        int caret = 0;
        bool isEmpty() const { return updateId.isEmpty() || anchor == caret; }
    };
    const TextSelection& textSelection() const { return m_selection; }
    QString selectedText() const;
    void selectText(int row, int anchor, int caret);
    // The position in row `row`'s text nearest to a point of the viewport (the text's start above it and
    // its end below it); -1 when the row has no text.
    int textPositionAt(int row, const QPoint& viewportPos) const;
    std::optional<int> actionsRow() const { return m_actionsRow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class UpdatesDelegate;
    void placeActions(std::optional<int> row);
    void fitEditor();
    bool isOverText(int row, const QPoint& viewportPos) const;
    int rowOfSelection() const;
    bool selectionKey(QKeyEvent* event);
    void refreshActions();

    UpdatesListActions m_threadActions;
    UpdatesModel* m_model;
    class UpdatesDelegate* m_delegate;
    QWidget* m_actions = nullptr;
    TlIconButton* m_react = nullptr;
    TlIconButton* m_reply = nullptr;
    TlIconButton* m_more = nullptr;
    std::optional<int> m_actionsRow;
    std::optional<int> m_hovered;
    QPointer<QWidget> m_editor;
    int m_editorRow = -1;
    TextSelection m_selection;
    bool m_selecting = false;  // a mouse drag over a text is under way
};

}  // namespace tallowen
