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
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    int m_diameter;
    qreal m_angle = 0;
    QVariantAnimation* m_turn = nullptr;
};

}  // namespace tallowen
