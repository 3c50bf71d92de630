#pragma once
// The message list of the updates thread: a list view whose delegate lays out and paints each message
// (day line, header, bubble with pin mark, quote, text, attachments; the edited label and reactions) as
// it scrolls into view. Links, attachments, reactions and the edited label answer clicks; the hover
// actions float beside the message under the pointer (or the current one, from the keyboard). The Menu
// key, Shift+F10 and Return open the current message's actions.
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QString>
#include <optional>

#include "desktop/pages/project/desk_updates_thread.h"

namespace tallowen {

class UpdatesModel;
class TlIconButton;

class UpdatesList : public QListView {
    Q_OBJECT
public:
    explicit UpdatesList(DeskUpdatesThread* thread);
    ~UpdatesList() override;

    void setRows(const QList<ThreadRow>& rows, const QString& userId, const std::optional<QString>& editingId);
    // The inline editor over row `row` (owned by the view until the rows change).
    void setEditor(int row, QWidget* editor);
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
    void refreshActions();

    DeskUpdatesThread* m_thread;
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
};

}  // namespace tallowen
