#pragma once
#include <QWidget>

class QVariantAnimation;

namespace tallowen {

// The kit's circular progress indicator: an arc in `primary` turning once a second while shown (a
// still arc with reduced motion). Announced as "Loading...".
class TlSpinner : public QWidget {
    Q_OBJECT
public:
    explicit TlSpinner(int diameter = 28, QWidget* parent = nullptr);
    bool isTurning() const { return m_turn != nullptr; }
    // The arc's width; by default a tenth of the diameter, at least 2.5.
    void setStrokeWidth(qreal width);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    int m_diameter;
    qreal m_angle = 0;
    qreal m_stroke = 0;  // 0: from the diameter
    QVariantAnimation* m_turn = nullptr;
};

}  // namespace tallowen
