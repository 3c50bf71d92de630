#include "features/tasks/presentation/widgets/task_flight.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

constexpr qreal kPi = 3.14159265358979323846;

qreal centreDistance(const QRectF& a, const QRectF& b) {
    const QPointF d = a.center() - b.center();
    return std::hypot(d.x(), d.y());
}

qreal flightCurve(qreal t) {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.45, 0), QPointF(0.2, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp<qreal>(t, 0, 1));
}

QRectF lerpRect(const QRectF& a, const QRectF& b, qreal c) {
    return QRectF(a.x() + (b.x() - a.x()) * c, a.y() + (b.y() - a.y()) * c, a.width() + (b.width() - a.width()) * c,
                  a.height() + (b.height() - a.height()) * c);
}

// The live targets by id, in registration order.
QHash<QString, QList<QPointer<TaskFlightTarget>>>& flightRegistry() {
    static QHash<QString, QList<QPointer<TaskFlightTarget>>> registry;
    return registry;
}

// The nearest scrolling view around a widget: the part of the list that is on screen.
const QWidget* visibleAreaOf(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(w)) return scroll->viewport();
    return nullptr;
}

}  // namespace

int taskFlightDurationMs(const QRectF& from, const QRectF& to) {
    return int(std::lround(std::clamp(0.35 * centreDistance(from, to) + 440, 440.0, 760.0)));
}

qreal taskFlightEndScale(const QRectF& from, const QRectF& to) {
    if (from.width() <= 0) return 0.6;
    return std::clamp(std::min(to.width(), to.height()) / from.width(), 0.12, 0.6);
}

TaskFlightFrame taskFlightFrame(FlightLanding landing, const QRectF& from, const QRectF& to, qreal t) {
    t = std::clamp<qreal>(t, 0, 1);
    const qreal c = flightCurve(t);
    const qreal s = std::sin(kPi * t);
    TaskFlightFrame frame;
    frame.lift = s;
    frame.radius = 8 + 6 * s;
    if (landing == FlightLanding::target) {
        const QPointF centre = from.center() + (to.center() - from.center()) * c;
        frame.rect = QRectF(QPointF(0, 0), from.size());
        frame.rect.moveCenter(centre);
        frame.scale = 1 + (taskFlightEndScale(from, to) - 1) * c;
        frame.opacity = 1 - std::clamp<qreal>((t - 0.65) / 0.35, 0, 1);
    } else {
        frame.rect = lerpRect(from, to, c).translated(16 * s, 0);
        frame.scale = 1 - 0.12 * c;
        frame.opacity = 1 - std::clamp<qreal>((t - 0.55) / 0.45, 0, 1);
    }
    return frame;
}

std::optional<int> nearestFlightTarget(const QRectF& source, const QList<std::optional<QRectF>>& targets) {
    std::optional<int> best;
    qreal bestDistance = 0;
    for (int i = 0; i < targets.size(); ++i) {
        if (!targets.at(i)) continue;
        const qreal distance = centreDistance(*targets.at(i), source);
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<QRectF> flightBoxRect(const QWidget* widget, const QWidget* overlay, const std::optional<QRectF>& within) {
    if (!widget || !overlay || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return std::nullopt;
    if (widget->window() != overlay->window()) return std::nullopt;
    const QRectF box(QPointF(widget->mapTo(overlay->window(), QPoint(0, 0)) - overlay->mapTo(overlay->window(), QPoint(0, 0))),
                     QSizeF(widget->size()));
    if (within && !(box.right() > within->left() && within->right() > box.left() && box.bottom() > within->top() &&
                    within->bottom() > box.top()))
        return std::nullopt;
    return box;
}

// ---- the target ----

TaskFlightTarget::TaskFlightTarget(const QString& id, QWidget* child, QWidget* parent)
    : QWidget(parent), m_id(id), m_child(child), m_bump(new TlTween(0, this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, 0);
    flightRegistry()[m_id].append(this);
    connect(m_bump, &TlTween::changed, this, [this] { update(); });
    connect(m_bump, &TlTween::finished, this, [this] {
        m_bump->jumpTo(0);
        m_snapshot = QPixmap();
        if (m_hide) m_hide->setOpacity(1);
        update();
    });
}

TaskFlightTarget::~TaskFlightTarget() {
    QList<QPointer<TaskFlightTarget>>& list = flightRegistry()[m_id];
    list.removeIf([this](const QPointer<TaskFlightTarget>& t) { return t.isNull() || t.data() == this; });
    if (list.isEmpty()) flightRegistry().remove(m_id);
}

QList<TaskFlightTarget*> TaskFlightTarget::registered(const QString& id) {
    QList<TaskFlightTarget*> out;
    for (const QPointer<TaskFlightTarget>& t : flightRegistry().value(id))
        if (t) out.append(t);
    return out;
}

void TaskFlightTarget::bump() {
    if (TlMotion::isReduced(this) || !isVisible()) return;
    // While it bumps the child is drawn from a snapshot, scaled; the child itself is kept transparent.
    m_snapshot = m_child->grab();
    if (!m_hide) {
        m_hide = new QGraphicsOpacityEffect(m_child);
        m_child->setGraphicsEffect(m_hide);
    }
    m_hide->setOpacity(0);
    m_bump->jumpTo(0);
    m_bump->animateTo(1, kBumpMs, TlCurves::linear());
}

bool TaskFlightTarget::isBumping() const {
    return m_bump->isRunning();
}

qreal TaskFlightTarget::bumpScale() const {
    return 1 + 0.08 * std::sin(kPi * m_bump->value());
}

void TaskFlightTarget::paintEvent(QPaintEvent*) {
    if (m_snapshot.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(m_child->geometry());
    const qreal scale = bumpScale();
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-box.center());
    p.drawPixmap(box, m_snapshot, QRectF(m_snapshot.rect()));
}

// ---- the flight ----

TaskFlight::TaskFlight(const QPixmap& card, const QRectF& from, const QRectF& to, FlightLanding landing,
                       std::function<void()> landed, QWidget* overlay)
    : QWidget(overlay),
      m_card(card),
      m_from(from),
      m_to(to),
      m_landing(landing),
      m_duration(taskFlightDurationMs(from, to)),
      m_run(new TlTween(0, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(overlay->rect());
    raise();
    show();
    connect(m_run, &TlTween::changed, this, [this] { update(); });
    connect(m_run, &TlTween::finished, this, [this, landed = std::move(landed)] {
        hide();
        deleteLater();
        if (landed) landed();
    });
    m_run->animateTo(1, m_duration, TlCurves::linear());
}

qreal TaskFlight::progress() const {
    return m_run->value();
}

void TaskFlight::paintEvent(QPaintEvent*) {
    const TaskFlightFrame frame = taskFlightFrame(m_landing, m_from, m_to, m_run->value());
    if (frame.opacity <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal dpr = m_card.devicePixelRatio();
    const QRectF card(frame.rect.topLeft(), QSizeF(frame.rect.width(), m_card.height() / dpr));
    p.translate(card.center());
    p.scale(frame.scale, frame.scale);
    p.translate(-card.center());
    p.setOpacity(frame.opacity);
    const bool dark = TlContext::isDark(this);
    // The blur is kept to whole pixels, so the shadow's few blurred pixmaps are made once and reused.
    const TlShadow shadow{tlWithAlpha(TlContext::tl(this).shade, dark ? 0.45 : 0.16),
                          QPointF(0, 2 + 10 * frame.lift), qreal(std::lround(4 + 22 * frame.lift)), 0};
    tlPaintShadows(p, card, frame.radius, {shadow}, frame.lift);
    const QPainterPath clip = tlRoundedPath(card, frame.radius);
    p.fillPath(clip, TlContext::tl(this).surface);
    p.setClipPath(clip);
    p.drawPixmap(card, m_card, QRectF(m_card.rect()));
}

TaskFlight* showTaskFlight(QWidget* card, const QRectF& from, FlightLanding landing, std::function<void()> landed,
                           QWidget* overlay, const QRectF& to) {
    card->resize(int(std::ceil(from.width())), card->hasHeightForWidth()
                                                   ? card->heightForWidth(int(std::ceil(from.width())))
                                                   : std::max(int(std::ceil(from.height())), card->sizeHint().height()));
    const QPixmap snapshot = card->grab();
    return new TaskFlight(snapshot, from, to, landing, std::move(landed), overlay);
}

bool flyTaskInto(QWidget* context, QWidget* card) {
    if (!context || TlMotion::isReduced(context)) {
        delete card;
        return false;
    }
    QWidget* overlay = context->window();
    if (!overlay || !overlay->isVisible()) {
        delete card;
        return false;
    }
    const QWidget* area = visibleAreaOf(context);
    const std::optional<QRectF> visible = area ? flightBoxRect(area, overlay) : std::nullopt;
    const std::optional<QRectF> source = flightBoxRect(context, overlay, visible);
    if (!source) {
        delete card;
        return false;
    }
    card->hide();
    card->setParent(nullptr);
    QPointer<QWidget> window(overlay);
    QPointer<QWidget> held(card);
    // After the frame that completes the task is drawn, the targets are where the user sees them.
    QTimer::singleShot(0, overlay, [window, held, source = *source, visible] {
        if (!window || !held) {
            delete held.data();
            return;
        }
        const QRectF bounds = visible.value_or(QRectF(window->rect()));
        const QList<TaskFlightTarget*> targets = TaskFlightTarget::registered(QString::fromLatin1(kHomeDoneFlightTarget));
        QList<std::optional<QRectF>> boxes;
        for (TaskFlightTarget* target : targets) boxes.append(flightBoxRect(target, window, bounds));
        const std::optional<int> nearest = nearestFlightTarget(source, boxes);
        QPointer<TaskFlightTarget> target = nearest ? targets.at(*nearest) : nullptr;
        const QRectF to = nearest ? *boxes.at(*nearest) : source.translated(0, -48);
        showTaskFlight(held, source, nearest ? FlightLanding::target : FlightLanding::vanish,
                       [target] {
                           if (target) target->bump();
                       },
                       window, to);
        delete held.data();
    });
    return true;
}

}  // namespace tallowen
