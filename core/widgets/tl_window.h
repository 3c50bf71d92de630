#pragma once
#include <QPointer>
#include <QWidget>

namespace tallowen {

// The size class of a window, from which screens choose their layout.
enum class TlWindow { compact, medium, expanded };

// 960 logical pixels or more: expanded; 600 or more: medium; anything else (also a width that is
// not a number): compact.
TlWindow tlWindowClassFor(qreal width);

namespace TlWindowContext {
// The size class of the window that holds `widget`.
TlWindow window(const QWidget* widget);
}  // namespace TlWindowContext

// Keeps a single-column page readable on wide windows: in a compact window the child fills the
// width; otherwise it is centred at most `maxWidth` wide on the page background.
class TlReadableWidth : public QWidget {
    Q_OBJECT
public:
    explicit TlReadableWidth(QWidget* child, qreal maxWidth = 680, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect childRect(int width, int height) const;
    void relayout();

    QWidget* m_child;
    qreal m_maxWidth;
    QPointer<QWidget> m_window;
};

}  // namespace tallowen
