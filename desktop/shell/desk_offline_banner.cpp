#include "desktop/shell/desk_offline_banner.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/realtime/socket_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/state.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "desktop/utils/desk_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/projects/application/project_list_state.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/time/application/running_timers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

constexpr TlIcon kWifiOff{0xe648};

// The rounded amber strip with the wifi-off glyph at its leading edge.
class OfflineStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& colors = TlTheme::of(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.amberSoft);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
        kWifiOff.paint(painter, QRectF(14, 0, 18, height()), 18, colors.amberText);
    }
};

// The probe: the reply is not used, the client's interceptors set or clear the offline flag. Failures are
// swallowed; a cancellation (the banner closed) passes.
QCoro::Task<> probeService(std::shared_ptr<HttpClient> client) {
    RequestOptions options;
    options.skipCsrf = true;
    try {
        co_await client->get(QStringLiteral("/csrf-token"), {}, options);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
    }
}

}  // namespace

DeskOfflineBanner::DeskOfflineBanner(Container& container, Clock& clock, QWidget* parent)
    : QWidget(parent), m_container(container), m_clock(clock), m_strip(new OfflineStrip) {
    setObjectName(QStringLiteral("offlineBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 0, 14, 8);
    outer->addWidget(m_strip);
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(14 + 18 + 10, 6, 6, 6);
    row->setSpacing(10);
    m_text = new TlLabel;
    m_text->setFixedStyle(tlTextRoles().heading.withHeight(0.0), &TlColors::amberText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_retry = new TlButton({}, TlButtonVariant::ghost);
    m_retry->setObjectName(QStringLiteral("offlineRetry"));
    m_retry->setCompact(true);
    m_retry->setMinimumButtonHeight(36);
    row->addWidget(m_retry);
    connect(m_retry, &TlButton::clicked, this, &DeskOfflineBanner::probe);
    recolour();
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_text->setText(l10n.offlineBanner());
        m_retry->setText(l10n.tryAgain());
        m_strip->setAccessibleName(l10n.offlineBanner());
    });
    // The strip's room is kept while it is hidden: it opens without moving the page above it, so what the
    // person is using there (a composer at the page's foot) stays where they aim.
    QSizePolicy kept = m_strip->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_strip->setSizePolicy(kept);
    m_strip->hide();
    m_slide = new TlTween(0, this);
    connect(m_slide, &TlTween::changed, this, &DeskOfflineBanner::applySlide);

    // Coming back to the foreground probes at once while offline.
    m_resumed = m_container.listen(appResumedProvider, [this](const int*, const int&) { resumed(); });
    m_offline = m_container.listen(
        isOfflineProvider, [this](const bool* previous, const bool& offline) { offlineChanged(previous, offline); },
        true);
    // The realtime channel knows at once when the service goes or comes back: each change of its connection
    // probes the service now, so the strip opens (and closes) within moments on the screen that is open,
    // not only when a screen fetches something.
    m_socket = m_container.listen(
        socketProvider,
        [this](const AsyncValue<SocketPtr>*, const AsyncValue<SocketPtr>& now) {
            const SocketPtr* socket = now.valueOrNull();
            followSocket(socket ? socket->get() : nullptr);
        },
        true);
}

void DeskOfflineBanner::followSocket(SocketIoClient* socket) {
    disconnect(m_socketChanges);
    if (!socket) return;
    m_socketChanges = connect(socket, &SocketIoClient::connectedChanged, this, [this](bool connected) {
        // Connected again while offline, or the connection lost while online: ask the service.
        if (connected == m_container.read(isOfflineProvider)) probe();
    });
}

DeskOfflineBanner::~DeskOfflineBanner() = default;

void DeskOfflineBanner::offlineChanged(const bool* previous, bool offline) {
    m_timer.cancel();
    if (offline) m_timer = m_clock.repeating(kProbeMs, [this] { probe(); });
    if (offline != m_open) {
        m_open = offline;
        if (offline) {
            applySlide(m_slide->value());  // from where it stands: below its room when it was shut
            m_strip->show();
        }
        // The strip slides open and shut (at once with reduced motion, or while the banner is not shown).
        const int ms = TlMotion::of(this, kSlideMs);
        m_slide->animateTo(offline ? 1 : 0, ms, TlCurves::standard());
        if (offline) {
            QAccessibleEvent event(m_strip, QAccessible::Alert);
            tlNotifyAccessible(&event);
        }
    }
    if (!offline && previous && *previous) reloadMainData();
}

int DeskOfflineBanner::lastSlideMs() const {
    return m_slide->lastDuration();
}

void DeskOfflineBanner::reloadMainData() {
    // The service is back: screens that show these values load them again. The values of areas still to
    // be built (home tasks and progress, to-dos) join this list when they land.
    m_container.invalidate(projectsProvider);
    m_container.invalidateFamily(&taskListProvider);
    m_container.invalidateFamily(&taskDetailProvider);
    m_container.invalidate(runningTimersProvider);
    m_container.invalidateFamily(&notificationsProvider);
    m_container.invalidate(unreadCountProvider);
}

void DeskOfflineBanner::applySlide(qreal t) {
    // The strip slides up into its room from the bottom edge, which clips it.
    TlLayer::of(m_strip)->setTranslation(QPointF(0, t >= 1 ? 0.0 : (1 - t) * (height() - m_strip->y())));
    if (t <= 0 && !m_open) m_strip->hide();
}

void DeskOfflineBanner::recolour() {
    const TlColors& colors = TlTheme::of(this).colors();
    m_retry->setForeground(colors.amberText);
    m_retry->setBackground(colors.surface);
}

void DeskOfflineBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) recolour();
    QWidget::changeEvent(event);
}

void DeskOfflineBanner::showEvent(QShowEvent* event) {
    recolour();
    QWidget::showEvent(event);
}

void DeskOfflineBanner::resumed() {
    if (m_container.read(isOfflineProvider)) probe();
}

void DeskOfflineBanner::probe() {
    if (m_checking) return;
    setChecking(true);
    runFor(
        this, probeService(m_container.read(dioProvider)->ownedBy(this)), [this] { setChecking(false); },
        [this](const AppException&) { setChecking(false); });
}

void DeskOfflineBanner::setChecking(bool checking) {
    m_checking = checking;
    m_retry->setLoading(checking);
}

}  // namespace tallowen

#include "moc_desk_offline_banner.cpp"
