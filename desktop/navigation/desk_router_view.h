#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

#include "desktop/navigation/desk_route_page.h"
#include "desktop/navigation/desk_shell_frame.h"

namespace tallowen {

class Container;
class DeskRouter;

// Shows what the router matched: a screen outside the frame, or the frame (made once on entering the
// shell, kept while the locations stay inside it) with the screen as its page. A screen is built anew when
// its page key changes; with the same key a DeskRouteAware screen is handed the new location.
//
// While the splash intro plays for someone signed in, the frame and the page it will lead to are made ahead
// and shown beside the view, outside what it shows (laid out, never painted there), so that the shell's first
// frame follows the end of the intro at once.
class DeskRouterView : public QWidget {
    Q_OBJECT
public:
    DeskRouterView(Container& container, std::shared_ptr<DeskRouter> router, QWidget* parent = nullptr);
    ~DeskRouterView() override;

    // The frame while a shell location is shown, else null.
    DeskShellFrame* frame() const { return m_frame; }
    // The page of the screen shown (inside the frame or not).
    DeskRoutePage* page() const { return m_page; }
    QWidget* screen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void setTop(QWidget* top);
    // Makes the frame and page the end of the intro will show, once per run of the intro.
    void prepare();
    void schedulePrepare();

    Container& m_container;
    std::shared_ptr<DeskRouter> m_router;
    QWidget* m_top = nullptr;
    QPointer<DeskShellFrame> m_frame;
    QPointer<DeskRoutePage> m_page;
    QPointer<DeskShellFrame> m_preparedFrame;  // made ahead, not shown yet
    QPointer<DeskRoutePage> m_preparedPage;    // placed in the prepared frame
    bool m_prepareQueued = false;
    QPointer<QWidget> m_window;  // the window whose closing the leave guard may hold
};

}  // namespace tallowen
