#pragma once
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace tallowen {

class TlIconButton;

// A row of controls that may be wider than its place (tabs in a narrow window or a long language). It
// scrolls sideways without a scroll bar: a chevron button at each end that has more scrolls by most of a
// width, the wheel scrolls it, a control that takes the focus is scrolled into view, and `reveal` keeps a
// chosen control (the current tab) in view. The row's own layout goes on `content()`.
class TlScrollRow : public QWidget {
    Q_OBJECT
public:
    explicit TlScrollRow(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Scrolls `child` (a widget inside the content) into view once the row is laid out.
    void reveal(QWidget* child);

    TlIconButton* backButton() const { return m_back; }
    TlIconButton* forwardButton() const { return m_forward; }
    // The horizontal offset of the content (0 at the start).
    int offset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(int direction);
    void revealNow(QWidget* child);
    void syncButtons();

    QScrollArea* m_scroll;
    QWidget* m_content;
    TlIconButton* m_back;
    TlIconButton* m_forward;
    QPointer<QWidget> m_pending;
};

}  // namespace tallowen
