#pragma once
// The bar of one date range on a horizontal day grid (timeline and roadmap rows). Dragging its body
// moves the range, dragging an edge changes the start or the end; changes snap to whole days. On
// release the bar reports the new range once, shows it dimmed until the host has stored it (or four
// seconds passed), and falls back to the host's range when storing fails. A tap opens the host's menu.
//
//   auto* bar = new DeskDragBar(face, row);
//   bar->setConfig({.startDay = start, .endDay = end, .origin = firstDay, .dayWidth = zoom.dayWidth,
//                   .top = 6, .height = 24, .tooltip = name,
//                   .onChanged = [api, id](QDateTime s, QDateTime e) { return api->setDates(id, s, e); },
//                   .menu = {DeskChoice{l10n.open(), false, [this, id] { open(id); }}}});
#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "core/utils/clock.h"
#include "core/widgets/tl_menu_chip.h"

namespace tallowen {

// The ways of dragging, in this order.
enum class DeskDragMode { move, start, end };

// The calendar day `days` after `date` (before, when negative), at midnight: calendar arithmetic on
// the day of the month, never 24-hour steps, so a change of daylight-saving time cannot shift it.
// UTC stays UTC; anything else gives local time.
QDateTime deskAddDays(const QDateTime& date, int days);
// The range a drag of `days` whole days produces: `move` shifts both ends; `start` and `end` move one
// end, which stops at the other (a resize never gives less than one day).
std::pair<QDateTime, QDateTime> deskDraggedDates(DeskDragMode mode, const QDateTime& start, const QDateTime& end,
                                                 int days);
// Whole days of a drag: dx / dayWidth rounded to the nearest whole number, halves away from zero.
int deskDragDays(qreal dragDx, qreal dayWidth);
// Complete 24-hour periods from `from` to `to`, truncated toward zero.
qint64 deskWholeDays(const QDateTime& from, const QDateTime& to);

class DeskDragBar : public QWidget {
    Q_OBJECT
public:
    // Stores a new range; its failure returns the bar to the host's dates (the host reports the error).
    using ChangeHandler = std::function<QCoro::Task<void>(QDateTime start, QDateTime end)>;

    struct Config {
        QDateTime startDay;  // first day, inclusive
        QDateTime endDay;    // last day, inclusive
        QDateTime origin;    // the day at x = 0 of the host's grid
        qreal dayWidth = 1;
        qreal top = 0;
        qreal height = 20;
        QString tooltip;
        ChangeHandler onChanged;       // none: the bar cannot be dragged
        std::function<void()> onTap;  // replaces the menu as the action of a tap
        QList<DeskChoice> menu;       // the bar's menu, opened by a tap; may be empty
    };

    // `face` (the host's look of the bar: colour, progress, label) fills the bar; the bar takes it.
    DeskDragBar(QWidget* face, QWidget* parent = nullptr);
    ~DeskDragBar() override;

    // What the host passes on every rebuild. New start or end days drop a stored range at once.
    void setConfig(const Config& config);
    const Config& config() const { return m_config; }

    // The range shown now: the dragged one, the pending one, or the host's.
    std::pair<QDateTime, QDateTime> shownRange() const;
    std::optional<std::pair<QDateTime, QDateTime>> pending() const { return m_pending; }
    std::optional<DeskDragMode> mode() const { return m_mode; }
    qreal dragDx() const { return m_dragDx; }
    // The bar's rectangle in the parent's coordinates (the widget reaches 2 px further on each side
    // for the edge handles).
    QRectF barRect() const;
    bool hasHandles() const;
    QWidget* face() const { return m_face; }
    // The date chip while a drag is under way, else null.
    QWidget* dateChip() const;
    QString chipText() const;
    bool isSettling() const { return m_settle.isActive(); }
    // The open menu, or null.
    TlMenu* menu() const { return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr; }
    void openMenu();
    void closeMenu();

    // Gestures, as the pointer drives them (also used by tests). `x` is a global x.
    void beginDrag(DeskDragMode mode, qreal globalX);
    void updateDrag(qreal globalX);
    void cancelDrag();
    void endDrag();
    void tap();

    static constexpr qreal kHandleReach = 2;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class DateChip;
    class FocusMark;
    // Which gesture a press at `x` (widget coordinates) starts; none outside the bar.
    std::optional<DeskDragMode> zoneAt(qreal x) const;
    void layoutBar();
    void updateCursor(qreal x);
    void updateChip();
    void finish(DeskDragMode mode, int days);
    // Shows `result` (dimmed while it differs from the host's range) and, with `store`, reports it.
    void commit(const std::pair<QDateTime, QDateTime>& result, bool store);
    void clearPending();

    QPointer<QWidget> m_face;
    Config m_config;
    std::optional<DeskDragMode> m_mode;
    qreal m_dragDx = 0;
    qreal m_startX = 0;
    std::optional<std::pair<QDateTime, QDateTime>> m_pending;
    TimerHandle m_settle;
    // A press that may become a drag or a tap.
    std::optional<DeskDragMode> m_pressZone;
    QPointF m_pressGlobal;
    QPointer<DateChip> m_chip;
    QPointer<TlMenu> m_menu;
    FocusMark* m_mark = nullptr;
};

}  // namespace tallowen
