#pragma once
// The pieces of the roadmap's rows: the name cells of group headers, tasks and sub-tasks (drop targets,
// and for tasks drag sources), the bar face, the link handle at a bar's end and the target on an arrow
// that removes its dependency.
#include <QColor>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_menu_chip.h"

namespace tallowen {

class DeskRoadmap;

inline constexpr const char* kRoadmapRowMime = "application/x-tallowen-roadmap-row";

// What a name cell does; each may be empty.
struct RoadmapRowCalls {
    std::function<void(int)> moveFocus;            // Up and Down: the neighbouring row
    std::function<void(int)> moveTask;             // Alt+Up and Alt+Down
    std::function<void()> open;                    // Return, a click on the name
    std::function<void()> toggle;                  // Space, Right and Left, the expand button
    std::function<QList<DeskChoice>()> menu;       // the menu button, Shift+F10 and the menu key
    // A drop of a dragged row (its task id and group) on this row.
    std::function<void(const QString& taskId, int group)> drop;
};

// The name cell of one row. `dragId` (tasks only) makes it a drag source; `ownId` is refused as a drop.
class RoadmapNameRow : public QWidget {
    Q_OBJECT
public:
    enum Kind { header, task, subtask };
    struct Look {
        Kind kind = task;
        QString name;
        QColor color;            // the header's square
        QString count;           // the header's task count
        bool done = false;       // struck through
        bool expandable = false;
        bool expanded = false;
        QList<std::pair<QString, QString>> people;  // name, picture address
    };
    RoadmapNameRow(const Look& look, RoadmapRowCalls calls, bool droppable, std::optional<QString> dragId, int group,
                   QWidget* parent = nullptr);

    bool dropHover() const { return m_dropHover; }
    QWidget* menuButton() const { return m_menuButton; }
    void openMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool accepts(const QMimeData* mime) const;
    QRectF nameRect() const;
    Look m_look;
    RoadmapRowCalls m_calls;
    std::optional<QString> m_dragId;
    int m_group;
    bool m_dropHover = false;
    bool m_dragging = false;
    std::optional<QPoint> m_pressAt;
    QWidget* m_menuButton = nullptr;
    QWidget* m_people = nullptr;
};

// A bar's body: the colour (faded or full) with its label when the bar is wide enough.
class RoadmapBarFace : public QWidget {
    Q_OBJECT
public:
    RoadmapBarFace(QColor color, bool faded, QString label, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_faded;
    QString m_label;
};

// The handle at the end of a task's bar: a press starts a link, moves draw it, the release ends it.
class RoadmapLinkHandle : public QWidget {
    Q_OBJECT
public:
    RoadmapLinkHandle(std::function<void()> begin, std::function<void(QPointF)> move, std::function<void()> end,
                      std::function<void()> cancel, QWidget* parent = nullptr);
    ~RoadmapLinkHandle() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cancel();
    std::function<void()> m_begin;
    std::function<void(QPointF)> m_move;
    std::function<void()> m_end;
    std::function<void()> m_cancel;
    std::optional<QPointF> m_last;
};

// The target on an arrow: invisible until hovered, then a small ring with a cross; a click removes.
class RoadmapArrowCut : public QWidget {
    Q_OBJECT
public:
    RoadmapArrowCut(const QString& tooltip, std::function<void()> tap, QWidget* parent = nullptr);
    bool isHovered() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tap;
    bool m_hover = false;
};

}  // namespace tallowen
