#pragma once
// What's new: the release dialog, opened from the toolbar's pill (closing it dismisses the release), from a
// release notification by id, and from the help page (without the badge and without dismissing).
//
//   runFor(this, showDeskWhatsNew(this, container, release, false), [] {});        // the help page
//   showDeskWhatsNewById(this, container, releaseId);                               // a notification
#include <QCoroTask>
#include <QWidget>

#include "core/widgets/tl_button_base.h"
#include "features/whats_new/data/release.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlOverlayRoute;
class MarkdownView;

// The dialog's body: heading (with the "New" badge), date, notes, the changelog and close buttons.
class DeskWhatsNewDialog : public QWidget {
    Q_OBJECT
public:
    DeskWhatsNewDialog(Container& container, Release release, bool showNewBadge, QWidget* parent = nullptr);

    // Null when the changelog address is not http or https.
    TlButton* changelogButton() const { return m_changelog; }
    TlButton* closeButton() const { return m_close; }
    MarkdownView* notes() const { return m_notes; }
    QWidget* badge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Container& m_container;
    Release m_release;
    TlButton* m_changelog = nullptr;
    TlButton* m_close;
    MarkdownView* m_notes;
    QWidget* m_badge = nullptr;
    QWidget* m_scroll;
};

// Opens the release dialog; the route closes when either button or the scrim closes it.
TlOverlayRoute* openDeskWhatsNew(QWidget* context, Container& container, const Release& release,
                                 bool showNewBadge = true);
// The same, as a task that ends when the dialog has closed.
QCoro::Task<> showDeskWhatsNew(QWidget* context, Container& container, Release release, bool showNewBadge = true);

// Looks the release up and shows it with the badge; a missing release shows the "no longer available"
// alert, a failure an error notice; nothing once `context` has gone.
void showDeskWhatsNewById(QWidget* context, Container& container, const QString& releaseId);

// The toolbar's pill: no space at all while no release is held; a click opens the dialog and, once it has
// closed, dismisses the release.
class DeskWhatsNewTag : public TlButtonBase {
    Q_OBJECT
public:
    explicit DeskWhatsNewTag(Container& container, QWidget* parent = nullptr);

    // The release the pill stands for, if any.
    const std::optional<Release>& release() const { return m_release; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void open();

    Container& m_container;
    StateWatcher* m_watcher;
    std::optional<Release> m_release;
};

}  // namespace tallowen
