#pragma once
// The pieces of the timeline's rows: the name cells of projects, tasks and notes, the faces of the
// project and task bars, and the strip of a project without dates.
#include <QCoroTask>
#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_icon.h"
#include "features/planner/data/planner_records.h"

namespace tallowen {

class TlButton;

inline constexpr TlIcon kTimelineDateRange{0xe916};

// Up and Down move the focus to the neighbouring row (`move(-1)`, `move(+1)`).
using TimelineMoveFocus = std::function<void(int)>;

// A project's name cell: the expand button, the colour dot, the name and the status pill. The row takes
// the focus; Space or Return expands or collapses it, Right expands and Left collapses.
class TimelineProjectName : public QWidget {
    Q_OBJECT
public:
    TimelineProjectName(const TimelineProject& project, bool expanded, std::function<void()> toggle,
                        TimelineMoveFocus move, QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The name's left edge and its style.
    static constexpr qreal kNameX = 4 + 32 + 4 + 9 + 8;
    TimelineProject m_project;
    bool m_expanded;
    std::function<void()> m_toggle;
    TimelineMoveFocus m_move;
    QWidget* m_pill = nullptr;
};

// A task's name cell; Return opens the task.
class TimelineTaskName : public QWidget {
    Q_OBJECT
public:
    TimelineTaskName(QString name, TimelineMoveFocus move, std::function<void()> open, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_name;
    TimelineMoveFocus m_move;
    std::function<void()> m_open;
};

// A note under an expanded project: a spinner while its tasks load, or a text.
class TimelineNote : public QWidget {
    Q_OBJECT
public:
    TimelineNote(bool spinner, QString text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A project bar's body: done, doing and to-do side by side, or the project colour when it has no tasks.
class TimelineProjectFace : public QWidget {
    Q_OBJECT
public:
    explicit TimelineProjectFace(const TimelineProject& project, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelineProject m_project;
};

// A task bar's body in its project's colour, fainter when the task is done.
class TimelineTaskFace : public QWidget {
    Q_OBJECT
public:
    TimelineTaskFace(std::optional<QString> color, bool done, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_color;
    bool m_done;
};

// The row of a project without both dates: hovering previews two months from the day under the pointer,
// a click saves them; the "No dates · Set dates…" button at today's x opens the range picker.
class TimelineUndated : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<void>(QDate start, QDate end)>;
    TimelineUndated(QDate origin, qreal dayWidth, qreal todayX, std::function<void()> pick, Save save,
                    QWidget* parent = nullptr);

    std::optional<QDate> hoverDay() const { return m_hover; }
    TlButton* button() const { return m_button; }
    // The pointer at x (row coordinates), as a move over the row does; none leaves the row.
    void hoverAt(std::optional<qreal> x);
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QDate m_origin;
    qreal m_dayWidth;
    std::function<void()> m_pick;
    Save m_save;
    std::optional<QDate> m_hover;
    TlButton* m_button;
};

// The 1 px line under the page's header.
class TimelineDivider : public QWidget {
    Q_OBJECT
public:
    explicit TimelineDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tallowen
