#pragma once
// The frame of the signed-out pages (log-in, sign-up, password reset, invitation): from 900 px wide a brand
// pane (logo, headline, tagline, version) beside the form pane; narrower the form pane alone. The form pane
// centres a 420 px card (logo above the content) in a scrolling area.
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;

class DeskAuthFrame : public QWidget {
    Q_OBJECT
public:
    // Below this width the brand pane is left out.
    static constexpr int kTwoPaneWidth = 900;
    static constexpr int kCardWidth = 420;

    // `content` (owned) is what the card shows under the logo.
    DeskAuthFrame(Container& container, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QWidget* brandPane() const { return m_brand; }
    QWidget* card() const { return m_card; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The version line of the brand pane; hidden until the version is known.
    TlLabel* versionLabel() const { return m_version; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void showVersion();

    StateWatcher* m_watcher = nullptr;
    std::optional<QString> m_knownVersion;
    QWidget* m_content;
    QWidget* m_brand;
    QWidget* m_card;
    QScrollArea* m_scroll;
    TlLabel* m_version;
};

}  // namespace tallowen
