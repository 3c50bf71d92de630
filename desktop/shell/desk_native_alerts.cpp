/*
 * Joins the container's state to the host window channel, in both directions. Outward, provider
 * listeners post arriving notifications, set the badge and keep a running timer's clock in the
 * menu bar; inward, taps, links and menu actions become navigation or a timer stop. A
 * notification's target makes a round trip: payloadOf() writes it as JSON, and tapped() reads it
 * back and hands it to openNotification(). The first running timer is kept in m_main, which
 * syncMenuBar() sets and pushClock() and menuBarAction() read. Handlers that need a widget do
 * nothing once m_context is gone.
 */
#include "desktop/shell/desk_native_alerts.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QWidget>
#include <chrono>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/utils/routes.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/open_tallowen_link.h"
#include "desktop/shell/desk_notification_open.h"
#include "features/inbox/application/notification_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/links/application/pending_link.h"
#include "features/links/data/tallowen_link.h"
#include "features/time/application/time_math.h"
#include "features/time/presentation/timer_views.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// An absent text becomes JSON null, so its key stays in the object.
QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}  // namespace

DeskNativeAlerts::DeskNativeAlerts(Container& container, QWidget* context)
    : QObject(context),
      m_container(container),
      m_context(context),
      m_clock(*container.read(clockProvider)),
      m_windowActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }) {
    // The notifications of the current socket; a new socket brings a new stream.
    m_incoming = container.listen(
        incomingNotificationsProvider,
        [this](const auto*, const std::shared_ptr<IncomingNotificationStream>& stream) { follow(stream); }, true);
    // A link asked for while signed out opens now.
    m_pending = container.listen(
        pendingLinkProvider,
        [this](const auto*, const std::optional<QString>& link) {
            // An empty value is no request. The location comes from take(), not from the value
            // passed in, so nothing opens when take() comes back empty.
            if (!link) return;
            const std::optional<QString> location = m_container.notifier(pendingLinkProvider).take();
            if (location) m_container.read(deskRouterProvider)->go(*location);
        },
        true);
    m_taps = DeskWindow::taps().listen(this, [this](const QString& payload) { tapped(payload); });
    m_links = DeskWindow::links().listen(this, [this](const QString& address) { openLink(address); });
    DeskWindow::takePendingLink(this, [this](const std::optional<QString>& address) {
        if (address) openLink(*address);
    });
    m_badge = container.listen(
        deskUnreadBadgeProvider, [](const int*, const int& count) { DeskWindow::setBadge(count); }, true);
    m_menu = DeskWindow::menuBarActions().listen(this, [this](const QString& action) { menuBarAction(action); });
    m_timers = container.listen(
        deskRunningTimersProvider,
        [this](const auto*, const QList<DeskRunningTimer>& timers) { syncMenuBar(timers); }, true);
}

// The ticker's callbacks capture this, so it is cancelled before the object goes. The menu bar and
// the badge live in the host and have to be cleared by hand.
DeskNativeAlerts::~DeskNativeAlerts() {
    m_ticker.cancel();
    DeskWindow::setMenuBarTimer(std::nullopt);
    DeskWindow::setBadge(0);
}

// The old handle is replaced by an empty one first, so a null stream leaves nothing listened to.
void DeskNativeAlerts::follow(const std::shared_ptr<IncomingNotificationStream>& stream) {
    m_arrivals = IncomingNotificationStream::Listening();
    if (!stream) return;
    m_arrivals = IncomingNotificationStream::listen(stream, [this](const IncomingNotification& n) { notify(n); });
}

QString DeskNativeAlerts::bodyOf(const QString& localized) {
    // Tags go before entities are decoded. The other way round, an escaped "&lt;b&gt;" that
    // belongs to the text would turn into a tag and be removed with the rest.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString body = localized;
    body.remove(tag);
    // The host shows plain text (and escapes what it shows): entities are decoded here.
    return decodeHtmlEntities(body).trimmed();
}

// targetFromData() reads this object again in tapped(), so names and nesting must match what it
// expects. A target with just project p1 and task t1 gives
// {"comment_id":null,"params":{"doc":null},"project_id":"p1","task_id":"t1","team_id":null}.
QString DeskNativeAlerts::payloadOf(const NotificationTarget& target) {
    QJsonObject params;
    params.insert(QStringLiteral("doc"), textOrNull(target.docId));
    QJsonObject payload;
    payload.insert(QStringLiteral("team_id"), textOrNull(target.teamId));
    payload.insert(QStringLiteral("project_id"), textOrNull(target.projectId));
    payload.insert(QStringLiteral("task_id"), textOrNull(target.taskId));
    // Carried so that a click opens the task at its comment.
    payload.insert(QStringLiteral("comment_id"), textOrNull(target.commentId));
    payload.insert(QStringLiteral("params"), params);
    return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

void DeskNativeAlerts::notify(const IncomingNotification& notification) {
    // Window state and settings are asked at each arrival, so a changed setting counts from the
    // next notification.
    if (!m_context || m_windowActive()) return;
    if (!m_container.read(effectiveNotificationSettingsProvider)->popupNotificationsEnabled) return;
    const AppLocalizations& l10n = tlCatalogue(m_context);
    const QString body = bodyOf(
        localizeNotification(notification.message, notification.messageKey, l10n, notification.messageParams));
    // The id is the arrival time in microseconds, taken from a millisecond clock: 1500 ms gives
    // "1500000".
    const qint64 micros = m_clock.now().toMSecsSinceEpoch() * 1000;
    const QString title =
        notification.team && !notification.team->isEmpty() ? *notification.team : QStringLiteral("Tallowen");
    DeskWindow::notify(QString::number(micros), title, body, payloadOf(notification.target));
}

void DeskNativeAlerts::tapped(const QString& payload) {
    if (!m_context) return;
    NotificationTarget target;
    try {
        // A payload that is not a JSON object is dropped without a notice: an array parses but
        // fails isObject(), and malformed text throws JsonError.
        const JsonDocument document = JsonDocument::parse(payload.toUtf8());
        if (!document.root().isObject()) return;
        target = targetFromData(document.root());
    } catch (const JsonError&) {
        return;  // not JSON
    }
    openNotification(m_context, m_container, target);
}

// Serves both the link stream and the address that was waiting at start. An address that does not
// parse is ignored silently.
void DeskNativeAlerts::openLink(const QString& address) {
    if (!m_context) return;
    const std::optional<TallowenLink> link = TallowenLink::parse(address);
    if (!link) return;
    openTallowenLink(m_context, m_container, *link);
}

// Acts on the timer in m_main at the moment of the click. "open" needs a project id as well, since
// the task's location is built from both ids; without one nothing happens.
void DeskNativeAlerts::menuBarAction(const QString& action) {
    if (!m_context || !m_main) return;
    // A copy, because stopping the timer can lead back to syncMenuBar(), which replaces or clears
    // m_main.
    const DeskRunningTimer timer = *m_main;
    if (action == QLatin1String("stop")) {
        m_container.read(deskOpenersProvider).stopTimer(m_context, m_container, timer.taskId);
    } else if (action == QLatin1String("open") && timer.projectId) {
        try {
            m_container.read(deskRouterProvider)->go(Routes::task(*timer.projectId, timer.taskId));
        } catch (const InvalidPathIdError&) {
            // An id that may not stand in a location: nothing to open.
        }
    }
}

void DeskNativeAlerts::syncMenuBar(const QList<DeskRunningTimer>& timers) {
    if (timers.isEmpty() || !m_context) {
        m_main.reset();
        m_ticker.cancel();
        DeskWindow::setMenuBarTimer(std::nullopt);
        return;
    }
    // Set before pushClock(), which returns early without it. Pushing here shows the new timer at
    // once instead of at the next tick.
    m_main = timers.first();
    pushClock();
    // On the second of the window's clocks, in their wake-up.
    m_ticker = tickTimerClock(
        m_clock, [this] { return m_main ? m_main->startTime : QDateTime(); }, [this] { pushClock(); });
}

void DeskNativeAlerts::pushClock() {
    if (!m_context || !m_main) return;
    const AppLocalizations& l10n = tlCatalogue(m_context);
    // A start time ahead of this clock would give a negative span: 2 seconds ahead is -2000 ms and
    // shows as zero.
    const qint64 ms = std::max<qint64>(0, m_main->startTime.msecsTo(m_clock.now()));
    const QString clock = TimeMath::clock(std::chrono::milliseconds(ms));
    DeskWindow::setMenuBarTimer(clock, m_main->taskName, l10n.stopTimer(), l10n.deskOpenTallowen());
}

}  // namespace tallowen
