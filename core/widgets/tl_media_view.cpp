/*
 * Plays one local media file through libmpv and paints its picture with QPainter, above a row of
 * Qt controls. The constructor sets up the player, and its wake-ups reach the interface thread
 * through the relay, which queues a call that either drains player events or renders a frame.
 * Draining updates the cached position, duration, pause, end and volume values, refreshes the
 * controls from them, then emits the signals. Buttons, sliders and keys send asynchronous requests
 * to the player, and its property changes bring the results back. Shutting down cuts the relay
 * before the render context and the player are destroyed.
 */
#include "core/widgets/tl_media_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <mutex>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_mpv_library.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPlay{0xe037};
constexpr TlIcon kPause{0xe034};
constexpr TlIcon kReplay{0xe042};

// Ids given to mpv with each observed property. They return as reply_userdata in the change
// events, which is how drainEvents() tells the properties apart.
enum : uint64_t { kTimePos = 1, kDuration, kPauseProp, kEof, kVolumeProp };

// One name shared by all views of the process. The constructor reads it, so a change affects only
// views made afterwards; while it is empty, mpv chooses the output itself.
QString& audioOutput() {
    static QString name;
    return name;
}

// Drops fractions of a second and shows hours only when there are some: 65.9 gives "1:05" and 3725
// gives "1:02:05". Negative, infinite and NaN values give "0:00".
QString clockText(double seconds) {
    const int total = std::isfinite(seconds) && seconds > 0 ? int(seconds) : 0;
    const int h = total / 3600, m = (total / 60) % 60, s = total % 60;
    return h > 0 ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

}  // namespace

// mpv calls back from its own threads; the relay hands the call to the interface thread and is cut
// when the view goes, so a late wake-up finds nobody.
struct TlMediaView::Relay {
    // Guards the view pointer and both queued flags, which mpv's threads and the interface thread
    // share.
    std::mutex lock;
    TlMediaView* view = nullptr;
    bool eventsQueued = false;
    bool frameQueued = false;

    // Weak, because a shared pointer to itself would keep the relay alive for good. The
    // constructor sets it before any callback is installed, and post() only reads it.
    std::weak_ptr<Relay> self;

    // May run on any thread. At most one call of each kind waits in the event loop, so a burst of
    // wake-ups costs one drain or one render.
    static void post(Relay* relay, bool frame) {
        {
            std::lock_guard guard(relay->lock);
            if (!relay->view) return;
            bool& queued = frame ? relay->frameQueued : relay->eventsQueued;
            if (queued) return;
            queued = true;
        }
        std::weak_ptr<Relay> weak = relay->self;
        // Queued on the application object rather than the view, since the view may be destroyed
        // before the call runs; the lambda looks it up again through the relay.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, frame] {
                const std::shared_ptr<Relay> alive = weak.lock();
                if (!alive) return;
                TlMediaView* view = nullptr;
                {
                    // The flag is cleared before the work starts, so a wake-up that arrives during
                    // the work queues another call instead of being lost. The lock is released
                    // first too, because the work can run signal handlers or destroy the view.
                    std::lock_guard guard(alive->lock);
                    (frame ? alive->frameQueued : alive->eventsQueued) = false;
                    view = alive->view;
                }
                if (!view) return;
                if (frame) view->renderFrame();
                else view->drainEvents();
            },
            Qt::QueuedConnection);
    }
};

// The picture: the last frame, fitted and centred on black.
class TlMediaView::Screen : public QWidget {
public:
    explicit Screen(QWidget* parent) : QWidget(parent) {
        // paintEvent() fills the whole rectangle, so Qt need not clear the background before each
        // frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QImage frame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().shade);
        if (frame.isNull()) return;
        QSize size = frame.size() / frame.devicePixelRatio();
        // A frame rendered for an earlier widget size is scaled to fit until a new one replaces
        // it. For example, a 400x200 frame in an 860x480 widget is drawn at 860x430, 25 pixels
        // from the top.
        size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, frame);
    }
};

void TlMediaView::setAudioOutput(const QString& name) { audioOutput() = name; }

bool TlMediaView::isPlayerInstalled() { return TlMpvLibrary::get() != nullptr; }

// When the library, the player or its initialization is not available, the widget is still built,
// m_failed is set and m_mpv stays null. The methods that talk to the player then return without
// doing so. No signal is emitted from here.
TlMediaView::TlMediaView(const QString& localFile, bool isAudio, QWidget* parent)
    : QWidget(parent), m_isAudio(isAudio), m_relay(std::make_shared<Relay>()), m_screen(new Screen(this)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(isAudio ? 140 : 480);
    setAccessibleName(l10n.dfpPlayer());

    m_playButton = new TlIconButton(kPause, l10n.dfpPause(), 36);
    m_seek = new QSlider(Qt::Horizontal);
    // The slider counts tenths of a second, so 12.5 seconds is 125. The range stays empty until
    // the duration is known.
    m_seek->setRange(0, 0);
    m_seek->setAccessibleName(l10n.dfpPosition());
    m_time = new QLabel(QStringLiteral("0:00 / 0:00"));
    m_volumeSlider = new QSlider(Qt::Horizontal);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setValue(m_volume);
    m_volumeSlider->setFixedWidth(96);
    m_volumeSlider->setAccessibleName(l10n.dfpVolume());

    auto* controls = new QWidget(this);
    controls->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(m_playButton);
    row->addWidget(m_seek, 1);
    row->addWidget(m_time);
    row->addWidget(m_volumeSlider);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_screen, 1);
    column->addWidget(controls);

    connect(m_playButton, &QAbstractButton::clicked, this, &TlMediaView::togglePause);
    connect(m_seek, &QSlider::sliderPressed, this, [this] { m_seeking = true; });
    connect(m_seek, &QSlider::sliderReleased, this, [this] {
        m_seeking = false;
        seek(m_seek->value() / 10.0);
    });
    // actionTriggered comes before the slider's value changes, so the seek is queued to read the
    // new value. Drags are left out because they seek once, on release.
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && !m_seeking) {
            // Keys and page clicks: seek to where the slider goes.
            QMetaObject::invokeMethod(this, [this] { seek(m_seek->value() / 10.0); }, Qt::QueuedConnection);
        }
    });
    connect(m_volumeSlider, &QSlider::valueChanged, this, &TlMediaView::setVolume);

    // Both fields must be set before the callbacks below are installed, as post() drops calls
    // without a view and needs the weak pointer to queue them.
    m_relay->view = this;
    m_relay->self = m_relay;
    m_lib = TlMpvLibrary::get();
    if (!m_lib) {
        m_failed = true;
        return;
    }
    m_mpv = m_lib->create();
    if (!m_mpv) {
        m_failed = true;
        return;
    }
    // No configuration, scripts, key bindings or terminal output of the user's mpv; no network.
    m_lib->set_option_string(m_mpv, "config", "no");
    m_lib->set_option_string(m_mpv, "load-scripts", "no");
    m_lib->set_option_string(m_mpv, "ytdl", "no");
    m_lib->set_option_string(m_mpv, "osc", "no");
    m_lib->set_option_string(m_mpv, "input-default-bindings", "no");
    m_lib->set_option_string(m_mpv, "input-vo-keyboard", "no");
    m_lib->set_option_string(m_mpv, "terminal", "no");
    m_lib->set_option_string(m_mpv, "load-unsafe-playlists", "no");
    m_lib->set_option_string(m_mpv, "demuxer-lavf-o", "protocol_whitelist=file");
    // Video goes to the render context created below, so mpv opens no window of its own.
    m_lib->set_option_string(m_mpv, "vo", "libmpv");
    m_lib->set_option_string(m_mpv, "hwdec", "no");
    // At the end the file stays loaded and paused on its last frame, so play() can seek back to
    // the start without loading it again. The end is then noticed through the eof-reached
    // property.
    m_lib->set_option_string(m_mpv, "keep-open", "yes");
    m_lib->set_option_string(m_mpv, "idle", "yes");
    if (isAudio) m_lib->set_option_string(m_mpv, "audio-display", "no");
    // Like the other options here, this has to be set before initialize() to take effect at
    // start-up.
    if (!audioOutput().isEmpty()) m_lib->set_option_string(m_mpv, "ao", audioOutput().toUtf8().constData());
    if (m_lib->initialize(m_mpv) < 0) {
        m_lib->terminate_destroy(m_mpv);
        m_mpv = nullptr;
        m_failed = true;
        return;
    }
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // Without a render context no frame is ever drawn, but the player still loads the file.
    if (m_lib->render_context_create(&m_render, m_mpv, params) < 0) m_render = nullptr;
    if (m_render) {
        m_lib->render_context_set_update_callback(
            m_render, [](void* data) { Relay::post(static_cast<Relay*>(data), true); },
            m_relay.get());
    }
    m_lib->observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_lib->observe_property(m_mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
    m_lib->observe_property(m_mpv, kPauseProp, "pause", MPV_FORMAT_FLAG);
    m_lib->observe_property(m_mpv, kEof, "eof-reached", MPV_FORMAT_FLAG);
    m_lib->observe_property(m_mpv, kVolumeProp, "volume", MPV_FORMAT_DOUBLE);
    // The callback gets a raw relay pointer. It stays valid because m_relay outlives shutdown(),
    // which removes the callback.
    m_lib->set_wakeup_callback(
        m_mpv, [](void* data) { Relay::post(static_cast<Relay*>(data), false); }, m_relay.get());
    const QByteArray path = localFile.toUtf8();
    command({"loadfile", path.constData()});
}

TlMediaView::~TlMediaView() { shutdown(); }

// Safe to call twice, as each handle is nulled once released. The order matters: the view is cut
// off first so that late wake-ups do nothing, and mpv requires the render context to be freed
// before the player is destroyed.
void TlMediaView::shutdown() {
    {
        std::lock_guard guard(m_relay->lock);
        m_relay->view = nullptr;
    }
    if (m_render) {
        m_lib->render_context_set_update_callback(m_render, nullptr, nullptr);
        m_lib->render_context_free(m_render);
        m_render = nullptr;
    }
    if (m_mpv) {
        m_lib->set_wakeup_callback(m_mpv, nullptr, nullptr);
        m_lib->terminate_destroy(m_mpv);
        m_mpv = nullptr;
    }
}

QSize TlMediaView::sizeHint() const { return {m_isAudio ? 480 : 860, m_isAudio ? 140 : 480}; }

// mpv expects the argument list to end with a null pointer. It copies the arguments, so they need
// to live only until this call returns.
void TlMediaView::command(std::initializer_list<const char*> args) {
    if (!m_mpv) return;
    std::vector<const char*> list(args);
    list.push_back(nullptr);
    m_lib->command_async(m_mpv, 0, list.data());
}

void TlMediaView::play() {
    if (!m_mpv) return;
    // After the end there is nothing left to play, so playback goes back to the start before the
    // pause is lifted.
    if (m_ended) seek(0);
    int flag = 0;
    m_lib->set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void TlMediaView::pause() {
    if (!m_mpv) return;
    int flag = 1;
    m_lib->set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void TlMediaView::togglePause() {
    if (m_paused || m_ended) play();
    else pause();
}

void TlMediaView::seek(double seconds) {
    if (!m_mpv) return;
    // Clamped at the start: pressing Left at 3 seconds asks for -2 and sends "0.000".
    // QByteArray::number always writes a decimal point, whatever the locale.
    const QByteArray target = QByteArray::number(std::max(0.0, seconds), 'f', 3);
    command({"seek", target.constData(), "absolute"});
}

void TlMediaView::setVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    // Moving the slider calls this method again through valueChanged; by then the values match, so
    // the recursion stops there.
    if (m_volumeSlider->value() != m_volume) m_volumeSlider->setValue(m_volume);
    if (!m_mpv) return;
    double value = m_volume;
    m_lib->set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void TlMediaView::drainEvents() {
    if (!m_mpv) return;
    bool changed = false;
    bool endedNow = false;
    bool failedNow = false;
    while (true) {
        // A timeout of 0 returns at once, so the interface never waits. The event and its data are
        // valid only until the next wait_event call, which is why values are copied out here.
        mpv_event* event = m_lib->wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto* property = static_cast<mpv_event_property*>(event->data);
            // mpv sends no data while a property is unavailable, such as the duration before the
            // file is loaded. The last known value is kept.
            if (!property->data) continue;
            changed = true;
            switch (event->reply_userdata) {
            case kTimePos: m_position = *static_cast<double*>(property->data); break;
            case kDuration: m_duration = *static_cast<double*>(property->data); break;
            case kPauseProp: m_paused = *static_cast<int*>(property->data) != 0; break;
            case kEof: {
                const bool eof = *static_cast<int*>(property->data) != 0;
                // Only the change from playing to ended counts, so ended() is emitted once per run
                // to the end; seeking back resets m_ended and allows it again.
                if (eof && !m_ended) endedNow = true;
                m_ended = eof;
                break;
            }
            case kVolumeProp: m_volume = int(std::lround(*static_cast<double*>(property->data))); break;
            default: break;
            }
        } else if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                failedNow = !m_failed;
                m_failed = true;
                changed = true;
            } else if (end->reason == MPV_END_FILE_REASON_EOF && !m_ended) {
                m_ended = endedNow = changed = true;
            }
        }
    }
    if (!changed) return;
    syncControls();
    // A slot connected to one of these signals may delete the view, so each later signal first
    // checks that it still exists.
    QPointer<TlMediaView> self(this);
    emit stateChanged();
    if (self && endedNow) emit ended();
    if (self && failedNow) emit failed();
}

void TlMediaView::renderFrame() {
    if (!m_render) return;
    if (!(m_lib->render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME)) return;
    const qreal dpr = devicePixelRatioF();
    // Rendered in device pixels: an 860x440 picture area at a ratio of 1.5 needs 1290x660. The
    // minimum of 2x2 keeps the image valid while the widget has no size.
    const QSize size = (m_screen->size() * dpr).expandedTo(QSize(2, 2));
    QImage image(size, QImage::Format_RGBX8888);
    int sizeParam[2] = {size.width(), size.height()};
    size_t stride = size_t(image.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, sizeParam},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // On failure the previous frame stays on screen.
    if (m_lib->render_context_render(m_render, params) < 0) return;
    // Set only after rendering, so that the screen can work out the frame's logical size.
    image.setDevicePixelRatio(dpr);
    m_screen->frame = std::move(image);
    m_screen->update();
}

void TlMediaView::syncControls() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool showsPlay = m_paused || m_ended;
    m_playButton->setIcon(m_ended ? kReplay : showsPlay ? kPlay : kPause);
    m_playButton->setToolTip(showsPlay ? l10n.dfpPlay() : l10n.dfpPause());
    m_playButton->setAccessibleName(m_playButton->toolTip());
    // While the user drags the handle, position updates must not pull it away.
    if (!m_seeking) {
        const QSignalBlocker block(m_seek);
        m_seek->setRange(0, int(std::max(0.0, m_duration) * 10));
        m_seek->setValue(int(std::max(0.0, m_position) * 10));
    }
    m_time->setText(clockText(m_position) + QStringLiteral(" / ") + clockText(m_duration));
    if (m_volumeSlider->value() != m_volume) {
        // This volume came from the player, so the blocked signal keeps setVolume() from sending
        // it back.
        const QSignalBlocker block(m_volumeSlider);
        m_volumeSlider->setValue(m_volume);
    }
}

void TlMediaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TlTheme::of(this).colors().surface);
}

void TlMediaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_render) Relay::post(m_relay.get(), true);
}

void TlMediaView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_K: togglePause(); break;
    case Qt::Key_Left: seek(m_position - 5); break;
    case Qt::Key_Right: seek(m_position + 5); break;
    case Qt::Key_Up: setVolume(m_volume + 5); break;
    case Qt::Key_Down: setVolume(m_volume - 5); break;
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace tallowen
