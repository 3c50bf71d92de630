/*
 * Turns the router's signals into widgets: apply() compares the page key of the new match with
 * that of the page shown, then keeps the page, takes the prepared one or builds another, and puts
 * it into the frame or straight into the layout. While the intro runs, a refresh queues prepare(),
 * whose frame and page apply() later claims or deletes. The view also filters the close event of
 * its window so that closing asks the leave guard.
 */
#include "desktop/navigation/desk_router_view.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "desktop/navigation/desk_route_page.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_shell_frame.h"

namespace tallowen {

DeskRouterView::DeskRouterView(Container& container, std::shared_ptr<DeskRouter> router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(std::move(router)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_router.get(), &DeskRouter::changed, this, &DeskRouterView::apply);
    connect(m_router.get(), &DeskRouter::followedAgain, this, [this] {
        if (auto* aware = m_page ? dynamic_cast<DeskRouteAware*>(m_page->screen()) : nullptr) aware->setRoute(m_router->match());
    });
    connect(m_router.get(), &DeskRouter::refreshed, this, &DeskRouterView::schedulePrepare);
    // The router may have navigated before this view existed, and no changed signal will come for
    // that.
    if (!m_router->location().isEmpty()) apply();
}

DeskRouterView::~DeskRouterView() {
    // The page goes before the frame that holds it.
    delete m_preparedPage.data();
    delete m_preparedFrame.data();
}

void DeskRouterView::schedulePrepare() {
    if (m_prepareQueued || m_frame || m_preparedFrame) return;
    m_prepareQueued = true;
    // On a turn of its own: the splash's frame goes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_prepareQueued = false;
            prepare();
        },
        Qt::QueuedConnection);
}

void DeskRouterView::prepare() {
    if (m_frame || m_preparedFrame) return;
    const std::optional<DeskRouteMatch> next = m_router->afterIntro();
    // Only a matched shell route with a builder is made ahead; an outside screen or an unknown
    // location waits for apply().
    if (!next || !next->inShell || !next->route || !next->route->build) return;
    const DeskRouteTable& table = m_router->table();
    m_preparedFrame = table.frame(m_container);
    m_preparedFrame->hide();
    m_preparedFrame->setParent(this);
    m_preparedPage = new DeskRoutePage(next->route->build(*next, m_container), next->route->kind, next->pageKey());
    m_preparedFrame->placePage(next->path, m_preparedPage);
    // Shown beside the view, outside what it shows: laid out and ready, and painted only when the intro ends.
    m_preparedFrame->setGeometry(QRect(QPoint(width(), 0), size()));
    m_preparedFrame->show();
}

void DeskRouterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The offset is the view's width, so it must follow each resize: in a view 1200 wide the frame
    // starts at x = 1200.
    if (m_preparedFrame) m_preparedFrame->setGeometry(QRect(QPoint(width(), 0), size()));
}

void DeskRouterView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* top = window();
    // Until the view sits inside another widget it is its own window and there is nothing to
    // watch. Moved to another window, it takes its filter along.
    if (top == this || top == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = top;
    top->installEventFilter(this);
}

bool DeskRouterView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Close || !m_router->hasLeaveGuard())
        return QWidget::eventFilter(watched, event);
    // Closing the window is a way out too: a page that holds it asks, and a held close is done again once
    // the person agrees (the guard is gone by then).
    auto letGo = std::make_shared<bool>(false);
    // Both flags are shared because a held action runs after this function has returned. While
    // `deciding` is true the action only records the consent and the present close goes on; later
    // it has to start a new close.
    auto deciding = std::make_shared<bool>(true);
    QPointer<QWidget> window = m_window;
    m_router->leave([letGo, deciding, window] {
        if (*deciding) {
            *letGo = true;
        } else if (window) {
            window->close();
        }
    });
    *deciding = false;
    if (*letGo) return QWidget::eventFilter(watched, event);
    event->ignore();
    return true;
}

QWidget* DeskRouterView::screen() const {
    return m_page ? m_page->screen() : nullptr;
}

void DeskRouterView::setTop(QWidget* top) {
    if (top == m_top) return;
    if (m_top) {
        m_top->hide();
        // Deleted later, since the old widget may still be running the handler that caused the
        // navigation.
        m_top->deleteLater();
    }
    m_top = top;
    layout()->addWidget(top);
    top->setGeometry(rect());
    top->show();
}

void DeskRouterView::apply() {
    const DeskRouteMatch& match = m_router->match();
    const DeskRouteTable& table = m_router->table();
    const QString key = match.pageKey();
    // A page is reused only if the frame's presence also agrees with the match, because a page
    // inside the frame cannot serve a location outside it.
    const bool samePage = m_page && m_page->key() == key && (match.inShell == bool(m_frame));
    if (samePage) {
        if (auto* aware = dynamic_cast<DeskRouteAware*>(m_page->screen())) aware->setRoute(match);
    }
    DeskRoutePage* page = m_page;
    // What the end of the intro was prepared for is taken; anything else made ahead goes.
    const bool prepared = match.inShell && !m_frame && m_preparedFrame && m_preparedPage && m_preparedPage->key() == key;
    if (prepared) {
        // Otherwise an equal key alone does not keep a screen: when only the query changed and the
        // screen is not DeskRouteAware, the branch below builds a new page.
        page = m_preparedPage;
    } else if (!samePage || !dynamic_cast<DeskRouteAware*>(m_page->screen())) {
        const DeskScreenBuilder& build = match.route ? match.route->build : table.notFound;
        QWidget* screen = build ? build(match, m_container) : new QWidget;
        const DeskPageKind kind = match.route ? match.route->kind : DeskPageKind::page;
        page = new DeskRoutePage(screen, kind, key);
    }
    if (match.inShell && !m_frame && m_preparedFrame) {
        // The prepared frame is used even when its page is for another location; that page is then
        // deleted before the right one is shown.
        m_frame = m_preparedFrame;
        setTop(m_frame);
    }
    if (!prepared) delete m_preparedPage.data();
    // A claimed frame equals m_frame by now and survives; one left unclaimed, as on the way to an
    // outside screen, is deleted.
    if (m_preparedFrame != m_frame) delete m_preparedFrame.data();
    m_preparedFrame = nullptr;
    m_preparedPage = nullptr;
    if (match.inShell) {
        if (!m_frame) {
            m_frame = table.frame(m_container);
            setTop(m_frame);
        }
        // Called for a kept page as well, since the path can change under the same key on a
        // pageWithoutKey route.
        m_frame->showPage(match.path, page);
    } else {
        // Only the pointer is dropped here; the frame is still m_top, so setTop() hides it and
        // schedules its deletion.
        m_frame = nullptr;
        setTop(page);
    }
    m_page = page;
}

}  // namespace tallowen

#include "moc_desk_router_view.cpp"
