#include "desktop/shell/desk_shell.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_redirect.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_commands.h"
#include "desktop/shell/desk_native_alerts.h"
#include "desktop/shell/desk_offline_banner.h"
#include "desktop/shell/desk_rail.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/shell/desk_sidebar.h"
#include "desktop/shell/desk_toolbar.h"
#include "desktop/shell/inbox_events.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/desk_survey_prompt.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

bool DeskSidebarVisibility::toggle() {
    setState(!state());
    return state();
}

const NotifierProvider<DeskSidebarVisibility> deskSidebarProvider(ProviderOptions{false, "deskSidebarProvider"});

std::optional<QString> deskOpenProjectId(const QString& path) {
    QStringList segments = QUrl(path).path().split(QLatin1Char('/'));
    segments.removeAll(QString());
    if (segments.size() < 2 || segments.at(0) != deskProjects().id) return std::nullopt;
    const QString second = segments.at(1);
    for (const DeskPage& page : deskProjects().pages())
        if (page.id == second) return std::nullopt;
    return second;
}

namespace {

// The page surface under the whole row.
class Surface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().surface);
    }
};

}  // namespace

DeskShell::DeskShell(Container& container, QWidget* parent) : DeskShellFrame(parent), m_container(container) {
    // The frame takes the focus when first shown, so the commands' keys reach the window without a click.
    setFocusPolicy(Qt::StrongFocus);
    auto* surface = new Surface;
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_rail = new DeskRail(container);
    row->addWidget(m_rail);

    // The sidebar slot: its width follows the animation; the sidebar keeps its own width, aligned to the
    // slot's right edge, and fades with it.
    m_sidebarSlot = new QWidget;
    m_sidebarSlot->setFixedWidth(kSidebarWidth);
    m_sidebarSlot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(m_sidebarSlot);
    m_sidebarSlot->installEventFilter(this);
    m_sidebarWidth = new TlTween(1, this);
    connect(m_sidebarWidth, &TlTween::changed, this, [this] { placeSidebar(); });
    connect(m_sidebarWidth, &TlTween::finished, this, [this] {
        if (!m_sidebarShown && m_sidebar) {
            m_sidebar->hide();
            m_sidebar->deleteLater();
            m_sidebar = nullptr;
        }
    });

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new DeskToolbar(container);
    m_toolbar->setActions([this] { jumpTo(); }, [this] { newTask(); });
    column->addWidget(m_toolbar);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("body"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The account-setup survey's prompt wraps the page and hears of every new location.
    auto* pageHolder = new QWidget;
    m_pageHolder = new QVBoxLayout(pageHolder);
    m_pageHolder->setContentsMargins(0, 0, 0, 0);
    m_surveyPrompt = new DeskSurveyPrompt(container, QString(), pageHolder);
    body->addWidget(m_surveyPrompt, 1);
    // The place of the offline banner, at the body's bottom edge.
    m_bannerSlot = new QWidget;
    auto* banner = new QVBoxLayout(m_bannerSlot);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->addWidget(new DeskOfflineBanner(container, *container.read(clockProvider)));
    body->addWidget(m_bannerSlot);
    column->addWidget(m_body, 1);
    row->addLayout(column, 1);

    // Incoming notifications show a banner over the whole content, except while the inbox page is open.
    auto* events = new InboxEvents(container, surface, [this] { return m_inboxShown; });
    m_menus = new DeskMenus(events);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_menus);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
    // The link to the host's native surfaces lives as long as the frame.
    m_nativeAlerts = new DeskNativeAlerts(container, this);

    // F6 and Shift+F6 move between the parts of the window.
    for (const bool next : {true, false}) {
        auto* part = new QAction(this);
        part->setShortcut(next ? QKeySequence(Qt::Key_F6) : QKeySequence(Qt::ShiftModifier | Qt::Key_F6));
        part->setShortcutContext(Qt::WindowShortcut);
        connect(part, &QAction::triggered, this, [this, next] { focusNextPart(next); });
        addAction(part);
    }
}

DeskShell::~DeskShell() = default;

void DeskShell::showPage(const QString& path, QWidget* page) {
    // The history keeps the whole location (the tab and open task in its query), so Back returns to the
    // page as it was.
    const QString location = m_container.read(deskRouterProvider)->location();
    m_container.read(deskHistoryProvider)->visit(location.isEmpty() ? path : location);
    placePage(path, page);
}

void DeskShell::placePage(const QString& path, QWidget* page) {
    if (path != m_path) {
        m_path = path;
        m_place = deskPlaceOf(path);
        // A location of no area of the person's (an error, a refusal) shows their own first area, not one
        // they may not see.
        const auto auth = m_container.read(authControllerProvider);
        if (auth.hasValue() && auth.value() && !m_place.area->isVisibleTo(*auth.value()))
            m_place = {&deskFirstVisibleArea(*auth.value()), nullptr};
        m_projectId = deskOpenProjectId(path);
        const DeskPage* inbox = deskHome().page(QStringLiteral("inbox"));
        m_inboxShown = inbox && path == deskHome().location(*inbox);
        m_watcher->rebuild();
        m_surveyPrompt->setRouteLocation(path);
    }
    if (page == m_page) return;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (page) {
        m_pageHolder->addWidget(page);
        // Taken before the page shows: a page that puts the focus somewhere while it shows (a task panel
        // opened with it) keeps it there.
        m_focusLeftAt = QApplication::focusWidget();
        page->show();
        m_focusTries = 0;
        QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(page)] {
            if (shown && shown == m_page) focusNewPage();
        });
    }
}

void DeskShell::focusNewPage() {
    QWidget* focus = QApplication::focusWidget();
    // The person (or the page itself, opening a task) has put the focus somewhere meanwhile, or a dialog of
    // its own window has it.
    const bool leftAlone = !focus || focus == this || focus == m_focusLeftAt;
    if (!leftAlone || (focus && focus->window() != window())) return;
    if (QWidget* first = firstPanelControl() ? firstPanelControl() : firstPageControl()) {
        first->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A page still loading has no control yet: look again for a moment.
    constexpr int kTries = 20;
    if (++m_focusTries >= kTries) return;
    QTimer::singleShot(50, this, [this, shown = m_page] {
        if (shown && shown == m_page) focusNewPage();
    });
}

void DeskShell::rebuild() {
    const AuthUser user = m_watcher->watch(currentUserProvider);
    m_projectName.reset();
    if (m_projectId) {
        if (const auto project = m_watcher->watch(deskOpenProjectProvider(*m_projectId))) m_projectName = project->name;
    }
    setSidebarShown(m_watcher->watch(deskSidebarProvider));
    placeParts();

    const AppLocalizations& l10n = tlCatalogue(this);
    DeskCommandActions actions;
    actions.go = [this](const std::optional<QString>& location) { go(location); };
    actions.newTask = [this] { newTask(); };
    actions.jumpTo = [this] { jumpTo(); };
    Container* container = &m_container;
    actions.toggleSidebar = [container] { container->notifier(deskSidebarProvider).toggle(); };
    actions.showShortcuts = [this](const QList<DeskCommand>& commands) { showDeskShortcuts(this, commands); };
    actions.history = [container] { return container->read(deskHistoryProvider).get(); };
    actions.leave = [container](std::function<void()> run) { container->read(deskRouterProvider)->leave(std::move(run)); };
    m_commands = deskCommands(l10n, user, std::move(actions));
    m_menus->setCommands(m_commands, l10n);
}

void DeskShell::placeParts() {
    m_rail->setArea(m_place.area);
    if (m_sidebar) m_sidebar->setPlace(m_place.area, m_place.page, m_path);
    m_toolbar->setPlace(m_place.area, m_place.page, m_projectId, m_projectName);
}

void DeskShell::setSidebarShown(bool shown) {
    if (shown == m_sidebarShown && (shown == bool(m_sidebar))) return;
    const bool first = !m_sidebar && shown && !isVisible();
    m_sidebarShown = shown;
    if (shown && !m_sidebar) {
        m_sidebar = new DeskSidebar(m_container, m_sidebarSlot);
        m_sidebar->setPlace(m_place.area, m_place.page, m_path);
        m_sidebar->show();
    }
    const int ms = first ? 0 : TlMotion::of(this, kSidebarMs);
    m_sidebarWidth->animateTo(shown ? 1 : 0, ms, TlCurves::standard());
    placeSidebar();
}

void DeskShell::placeSidebar() {
    const qreal t = m_sidebarWidth->value();
    const int width = qRound(kSidebarWidth * t);
    m_sidebarSlot->setFixedWidth(width);
    if (!m_sidebar) return;
    m_sidebar->setGeometry(width - kSidebarWidth, 0, kSidebarWidth, m_sidebarSlot->height());
    TlLayer::of(m_sidebar)->setOpacity(t);
}

bool DeskShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sidebarSlot && event->type() == QEvent::Resize) placeSidebar();
    return DeskShellFrame::eventFilter(watched, event);
}

void DeskShell::showEvent(QShowEvent* event) {
    DeskShellFrame::showEvent(event);
    placeSidebar();
    if (!m_focused) {
        m_focused = true;
        setFocus(Qt::OtherFocusReason);
    }
}

namespace {

bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

QList<QWidget*> focusablesOf(QWidget* part, bool byX) {
    QList<QWidget*> list;
    if (!part) return list;
    for (QWidget* w : part->findChildren<QWidget*>())
        if (takesTab(w)) list.append(w);
    std::stable_sort(list.begin(), list.end(), [part, byX](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(part, QPoint());
        const QPoint pb = b->mapTo(part, QPoint());
        return byX ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return list;
}

}  // namespace

QList<QWidget*> DeskShell::frameFocusOrder() const {
    return focusablesOf(m_rail, false) + focusablesOf(m_sidebar, false) + focusablesOf(m_toolbar, true);
}

namespace {

// The side panel `w` is in, below `region`.
DeskSidePanel* sidePanelOf(QWidget* w, const QWidget* region) {
    for (QWidget* up = w; up && up != region; up = up->parentWidget())
        if (auto* panel = qobject_cast<DeskSidePanel*>(up)) return panel;
    return nullptr;
}

// The first control of `region` in its Tab order: inside the side panel `panel`, or outside every side
// panel when `panel` is null.
QWidget* firstControlIn(QWidget* region, const DeskSidePanel* panel) {
    if (!region) return nullptr;
    QWidget* start = panel ? static_cast<QWidget*>(const_cast<DeskSidePanel*>(panel)) : region;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!start->isAncestorOf(w) || !takesTab(w)) continue;
        if (sidePanelOf(w, region) == panel) return w;
    }
    return nullptr;
}

}  // namespace

QWidget* DeskShell::firstPageControl() const {
    return firstControlIn(m_body, nullptr);
}

QWidget* DeskShell::firstPanelControl() const {
    for (DeskSidePanel* panel : m_body->findChildren<DeskSidePanel*>()) {
        if (!panel->isVisible()) continue;
        if (QWidget* first = firstControlIn(m_body, panel)) return first;
    }
    return nullptr;
}

void DeskShell::focusNextPart(bool next) {
    QWidget* focus = QApplication::focusWidget();
    QList<QWidget*> parts;
    const auto firstOf = [](const QList<QWidget*>& controls) { return controls.isEmpty() ? nullptr : controls.first(); };
    parts << firstOf(focusablesOf(m_rail, false)) << firstOf(focusablesOf(m_sidebar, false))
          << firstOf(focusablesOf(m_toolbar, true)) << firstPageControl() << firstPanelControl();
    // The part holding the focus now: rail 0, sidebar 1, toolbar 2, page 3, panel 4.
    int at = -1;
    if (focus && (focus == m_rail || m_rail->isAncestorOf(focus))) at = 0;
    else if (focus && m_sidebar && m_sidebar->isAncestorOf(focus)) at = 1;
    else if (focus && (focus == m_toolbar || m_toolbar->isAncestorOf(focus))) at = 2;
    else if (focus && m_body->isAncestorOf(focus)) at = sidePanelOf(focus, m_body) ? 4 : 3;
    const int count = int(parts.size());
    for (int step = 1; step <= count; ++step) {
        const int index = ((at < 0 ? (next ? -1 : 0) : at) + (next ? step : -step) + 2 * count) % count;
        if (QWidget* target = parts.at(index)) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool DeskShell::focusNextPrevChild(bool next) {
    const QList<QWidget*> frame = frameFocusOrder();
    QWidget* current = QApplication::focusWidget();
    const qsizetype index = frame.indexOf(current);
    // The body's own chain, in Qt's order.
    QList<QWidget*> body;
    for (QWidget* w = m_body->nextInFocusChain(); w && w != m_body; w = w->nextInFocusChain()) {
        if (body.contains(w)) break;
        if (m_body->isAncestorOf(w) && takesTab(w)) body.append(w);
    }
    QWidget* target = nullptr;
    if (index >= 0) {
        if (next) target = index + 1 < frame.size() ? frame.at(index + 1) : (body.isEmpty() ? frame.first() : body.first());
        else target = index > 0 ? frame.at(index - 1) : (body.isEmpty() ? frame.last() : body.last());
    } else if (current && current != m_body && m_body->isAncestorOf(current) && !body.contains(current) &&
               !body.isEmpty()) {
        // A body widget that takes no Tab of its own holds the focus (a page or a panel given it on
        // opening): Tab goes to its first control (Shift+Tab to its last), or on from its place in the
        // chain when it has none, not back to the rail.
        QList<QWidget*> inside;
        for (QWidget* w : std::as_const(body))
            if (current->isAncestorOf(w)) inside.append(w);
        if (!inside.isEmpty()) {
            target = next ? inside.first() : inside.last();
        } else {
            QWidget* w = next ? current->nextInFocusChain() : current->previousInFocusChain();
            while (w && w != current && !body.contains(w)) w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            target = w && w != current ? w : body.first();
        }
    } else if (const qsizetype inBody = body.indexOf(current); inBody >= 0) {
        if (next) target = inBody + 1 < body.size() ? body.at(inBody + 1) : (frame.isEmpty() ? body.first() : frame.first());
        else target = inBody > 0 ? body.at(inBody - 1) : (frame.isEmpty() ? body.last() : frame.last());
    } else if (!frame.isEmpty()) {
        target = next ? frame.first() : frame.last();
    }
    if (!target) return DeskShellFrame::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DeskShell::go(const std::optional<QString>& location) {
    if (!location) return;
    m_container.read(deskRouterProvider)->go(*location);
}

void DeskShell::jumpTo() {
    QPointer<DeskShell> self(this);
    m_container.read(deskOpenersProvider)
        .jumpPalette(this, m_container, [self](std::optional<QString> location) {
            if (self) self->go(location);
        });
}

void DeskShell::newTask() {
    m_container.read(deskOpenersProvider).quickAddTask(this, m_container);
}

}  // namespace tallowen

#include "moc_desk_shell.cpp"
