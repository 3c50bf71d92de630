#pragma once
#include <QWidget>

namespace tallowen {

class TlIconButton;
class TlLabel;

// The simple top bar of full-screen pages without the desktop toolbar: a back button when the page
// can be closed (emits `backRequested`), then the title and an optional subtitle. 64 high.
class TlBar : public QWidget {
    Q_OBJECT
public:
    explicit TlBar(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setCanGoBack(bool canGoBack);
    TlIconButton* backButton() const { return m_back; }

    QSize sizeHint() const override;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateBackTooltip();

    TlIconButton* m_back;
    TlLabel* m_title;
    TlLabel* m_subtitle;
};

}  // namespace tallowen
