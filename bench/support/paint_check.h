#pragma once
// What a benchmark of a painted frame checks: that the frame reached the widgets it times (their paint events
// counted), and that a picture of them holds more than the colour it was cleared to.
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tallowen::bench {

// Counts the paint events that reach `root` or a widget inside it while it lives.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    int paints() const { return m_paints; }
    void reset() { m_paints = 0; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_root) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget)) ++m_paints;
        }
        return false;
    }

private:
    QPointer<QWidget> m_root;
    int m_paints = 0;
};

// The number of pixels of `image` that differ from `cleared`.
inline long pixelsOtherThan(const QImage& image, QColor cleared) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb background = qPremultiply(cleared.rgba());
    long count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) count += line[x] != background;
    }
    return count;
}

}  // namespace tallowen::bench
