#pragma once
// The flight of a completed task: a copy of the task's row lifts off its list and flies into the widget
// that counts finished work, which then gives a short bump. Without a target on screen the copy drifts up
// and fades out. Nothing flies when motion is reduced.
//
//   auto* target = new TaskFlightTarget(QStringLiteral("home.done"), doneCard);   // the receiving widget
//   if (flyTaskInto(row, rowCopy)) row->hide();                                  // at completion
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;

namespace tallowen {

class TlTween;

enum class FlightLanding { target, vanish };

// The id every receiving widget of the home page registers under.
inline constexpr const char* kHomeDoneFlightTarget = "home.done";

// ---- the arithmetic of a flight ----

// 440 ms for a card that does not move, 0.35 ms more per pixel between the centres, at most 760 ms.
int taskFlightDurationMs(const QRectF& from, const QRectF& to);
// The scale a card ends at in a target: the target's shorter side over the card's width, within 0.12 .. 0.6.
qreal taskFlightEndScale(const QRectF& from, const QRectF& to);

// The card at one moment of its flight (t the linear progress 0 .. 1).
struct TaskFlightFrame {
    QRectF rect;          // where the card is laid out before scaling (its width; its height is the card's own)
    qreal scale = 1;      // about the rectangle's centre
    qreal opacity = 1;
    qreal radius = 8;     // of the clipped card
    qreal lift = 0;       // sin(pi t): drives the shadow
};
TaskFlightFrame taskFlightFrame(FlightLanding landing, const QRectF& from, const QRectF& to, qreal t);

// The index of the target whose centre is nearest to the source's centre (the first at equal distance);
// targets that are none (not on screen) are skipped. None when no target is left.
std::optional<int> nearestFlightTarget(const QRectF& source, const QList<std::optional<QRectF>>& targets);

// The rectangle of `widget` in the coordinates of `overlay`: none when it is gone, hidden or has no size,
// and, with `within`, none unless it overlaps `within` on both axes.
std::optional<QRectF> flightBoxRect(const QWidget* widget, const QWidget* overlay,
                                    const std::optional<QRectF>& within = std::nullopt);

// ---- the pieces ----

// Marks a widget that can receive flights: it registers under its id while it lives, and bumps (grows by up
// to 8 % and back over 360 ms) when a flight lands in it.
class TaskFlightTarget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBumpMs = 360;

    TaskFlightTarget(const QString& id, QWidget* child, QWidget* parent = nullptr);
    ~TaskFlightTarget() override;

    // The live targets registered under an id, in registration order.
    static QList<TaskFlightTarget*> registered(const QString& id);

    QWidget* child() const { return m_child; }
    const QString& id() const { return m_id; }
    // Runs the bump, unless motion is reduced.
    void bump();
    bool isBumping() const;
    // The child's scale now: 1 + 0.08 sin(pi v).
    qreal bumpScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QWidget* m_child;
    TlTween* m_bump;
    QPixmap m_snapshot;
    QGraphicsOpacityEffect* m_hide = nullptr;
};

// One flying card over the whole window: a snapshot of the card painted on the surface colour with a
// rounded clip and a blurred shadow; it takes no input and removes itself when it lands.
class TaskFlight : public QWidget {
    Q_OBJECT
public:
    TaskFlight(const QPixmap& card, const QRectF& from, const QRectF& to, FlightLanding landing,
               std::function<void()> landed, QWidget* overlay);

    int durationMs() const { return m_duration; }
    FlightLanding landing() const { return m_landing; }
    const QRectF& from() const { return m_from; }
    const QRectF& to() const { return m_to; }
    qreal progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_card;
    QRectF m_from;
    QRectF m_to;
    FlightLanding m_landing;
    int m_duration;
    TlTween* m_run;
};

// Places a flight over the overlay (the window); `landed` runs once it has landed and been removed.
TaskFlight* showTaskFlight(QWidget* card, const QRectF& from, FlightLanding landing, std::function<void()> landed,
                           QWidget* overlay, const QRectF& to);

// Starts the flight of `card` (a widget drawing the row as it should look in flight) from the row
// `context`: true when a flight was scheduled (the caller may hide its row), false when none will happen
// (reduced motion, no window, or the row is not laid out or scrolled out of view). The card is taken over.
bool flyTaskInto(QWidget* context, QWidget* card);

}  // namespace tallowen
