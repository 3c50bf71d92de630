#pragma once
#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace tallowen {

class TlTween;

// The one shared entrance of charts: after the owner is first painted, a 1 s controller runs and t
// follows an ease-out quartic curve from 0 to 1 (1 at once with reduced motion). The owner repaints
// on every step and paints with t(). It plays once per object.
class TlChartIn : public QObject {
    Q_OBJECT
public:
    explicit TlChartIn(QWidget* owner, int ms = 1000);

    qreal t() const;
    QVariantAnimation* controller() const { return m_controller; }

signals:
    void progressed(qreal t);

private:
    QPointer<QWidget> m_owner;
    QVariantAnimation* m_controller;
};

// Reveals a widget with the chart entrance: upward from its bottom edge (`vertical`) or rightward
// from its left edge, through a clip of its layer, which is removed once the reveal ends.
class TlChartGrow : public QObject {
    Q_OBJECT
public:
    TlChartGrow(QWidget* target, bool vertical, int ms = 1000);
    TlChartIn* entrance() const { return m_in; }

private:
    void apply(qreal t);

    QPointer<QWidget> m_target;
    bool m_vertical;
    TlChartIn* m_in;
};

// A single animated number of a chart or bar: on first show it grows from 0 to the value with the
// chart entrance; a later change slides from the shown number to the new one over 1 s on the
// ease-out quartic curve (at once with reduced motion).
class TlChartValue : public QObject {
    Q_OBJECT
public:
    TlChartValue(QWidget* owner, double value, int ms = 1000);

    double value() const { return m_target; }
    void setValue(double value);
    // The number to show now.
    double current() const;
    TlChartIn* entrance() const { return m_in; }
    TlTween* tween() const { return m_tween; }

signals:
    void changed(double current);

private:
    QPointer<QWidget> m_owner;
    double m_target;
    int m_ms;
    TlChartIn* m_in;
    TlTween* m_tween;
};

}  // namespace tallowen
