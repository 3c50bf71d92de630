/*
 * Shows short notices over a window's content, one at a time, and gives screens a handle for
 * reporting through them. A messenger passes its text to the host, which builds a card, places it,
 * starts the entrance and sets a timer. The timer or a button leads to dismiss(), which animates
 * the progress back to 0; the tween's finished signal then leads to clear(), which drops the card.
 * A swipe goes to clear() directly. These steps share the current card, the leaving flag, the
 * tween and the timer, and have to keep them consistent.
 */
#include "core/widgets/tl_notice.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

#include "core/network/app_exception_text.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A guarded pointer, so it reads as null once the registered host has been destroyed.
QPointer<TlNoticeHost>& currentHost() {
    static QPointer<TlNoticeHost> host;
    return host;
}

// A text or icon button of the card, which is dark in both themes: 40 high, compact, in the notice bar's
// action colour or dimmed white.
class NoticeButton : public TlButtonBase {
public:
    enum class Tone { dimmed, action };
    NoticeButton(const QString& label, Tone tone, QWidget* parent) : TlButtonBase(1, parent), m_tone(tone) {
        setText(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    NoticeButton(const TlIcon& icon, const QString& name, Tone tone, QWidget* parent)
        : TlButtonBase(1, parent), m_icon(icon), m_tone(tone) {
        setAccessibleName(name);
        setToolTip(name);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        if (!m_icon.isNull()) return QSize(36, 40);
        // The extra 20 is the inset of 10 on each side that paintEvent leaves around the text.
        // Rounding up keeps a fractional width from cutting the last letter: 41.3 becomes 42, and
        // the button 62 wide.
        return QSize(int(std::ceil(tlTextWidth(style(), text()))) + 20, qMax(40, int(std::ceil(style().lineHeight()))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(1, 3, -1, -3), 10);
        tlPaintInk(p, this, shape, inkState());
        const TlTheme& theme = TlTheme::of(this);
        const QColor color = m_tone == Tone::action ? theme.components().noticeBar.action
                                                    : tlWithAlpha(theme.colors().onAccent, 0.7);
        if (!m_icon.isNull())
            m_icon.paint(p, QRectF(rect()), 17, color);
        else
            tlDrawTextLine(p, QRectF(rect()).adjusted(10, 0, -10, 0), style(), text(), Qt::AlignHCenter,
                           color);
    }

private:
    static TlTextStyle style() { return tlTextRoles().heading; }
    TlIcon m_icon;
    Tone m_tone;
};

// The leading icon of success and error notices.
class KindIcon : public QWidget {
public:
    KindIcon(TlNoticeKind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
        setFixedSize(18, 18);
        // Presses on the icon go through to the card, so a swipe can also start there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const TlColors& c = TlTheme::of(this).colors();
        if (m_kind == TlNoticeKind::success)
            TlIcons::checkCircle.paint(p, QRectF(rect()), 18, c.green);
        else
            TlIcons::error.paint(p, QRectF(rect()), 18, c.red);
    }

private:
    TlNoticeKind m_kind;
};

}  // namespace

// The card of one notice: ink fill, radius 18, the large shadow; icon, text, buttons, close.
class TlNoticeHost::Card : public QWidget {
public:
    Card(TlNoticeHost* host, const QString& text, const TlNoticeOptions& options)
        : QWidget(host), m_host(host), m_text(text), m_options(options) {
        // The options are copied into the card, because the callbacks run long after the caller's
        // object may be gone.
        setAttribute(Qt::WA_DeleteOnClose);
        setAccessibleName(text);
        tlSetAccessibleRole(this, QAccessible::AlertMessage);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 2, 4, 2);
        row->setSpacing(0);
        if (options.kind != TlNoticeKind::info) {
            row->addWidget(new KindIcon(options.kind, this), 0, Qt::AlignVCenter);
            row->addSpacing(8);
        }
        m_label = new TlLabel(text, this);
        m_label->setFixedStyle(tlTextRoles().heading, &TlColors::onAccent);
        m_label->setWrapping(true, 2);
        m_label->setContentsMargins(0, 6, 0, 6);
        m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(m_label, 1, Qt::AlignVCenter);
        if (!options.secondaryLabel.isEmpty()) {
            auto* b = new NoticeButton(options.secondaryLabel, NoticeButton::Tone::dimmed, this);
            connect(b, &QAbstractButton::clicked, this, [this] { runAndDismiss(m_options.onSecondary); });
            row->addWidget(b, 0, Qt::AlignVCenter);
        }
        if (!options.actionLabel.isEmpty()) {
            auto* b = new NoticeButton(options.actionLabel, NoticeButton::Tone::action, this);
            connect(b, &QAbstractButton::clicked, this, [this] { runAndDismiss(m_options.onAction); });
            row->addWidget(b, 0, Qt::AlignVCenter);
        }
        auto* close =
            new NoticeButton(TlIcons::close, tlCatalogue(host).deskClose(), NoticeButton::Tone::dimmed, this);
        connect(close, &QAbstractButton::clicked, host, &TlNoticeHost::dismiss);
        row->addWidget(close, 0, Qt::AlignVCenter);
        updateShadow();
    }

    // A card around content of the caller's own.
    Card(TlNoticeHost* host, QWidget* content, const QString& spoken) : QWidget(host), m_host(host), m_text(spoken) {
        // This form leaves m_label null and m_options at its defaults, so setText() does nothing
        // here and kind() reports info.
        setAttribute(Qt::WA_DeleteOnClose);
        setAccessibleName(spoken);
        tlSetAccessibleRole(this, QAccessible::AlertMessage);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(0);
        // The layout makes the card the parent of the content, which is therefore deleted together
        // with it.
        row->addWidget(content, 1);
        updateShadow();
    }

    const QString& text() const { return m_text; }
    TlNoticeKind kind() const { return m_options.kind; }
    void setText(const QString& text) {
        if (!m_label) return;
        m_text = text;
        setAccessibleName(text);
        m_label->setText(text);
    }

    // The height depends on the width because the text may wrap, so the caller settles the width
    // first. A card is at least 44 high.
    int heightFor(int width) const {
        const int h = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
        return qMax(44, h);
    }

    // The swipe offset (negative: moved up by the pointer).
    qreal drag() const { return m_drag; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlTheme::of(this).colors().ink);
    }
    bool event(QEvent* e) override {
        if (e->type() == TlThemeChangeEvent::eventType()) updateShadow();
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
        // Global coordinates are used for the whole drag, so the distance does not depend on where
        // the card itself stands.
        m_pressY = e->globalPosition().y();
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!m_dragging) return;
        // Only upward movement counts. A press at 300 moved to 280 gives -20; moved down to 320 it
        // gives 0 and the card stays in place.
        m_drag = qMin(0.0, e->globalPosition().y() - m_pressY);
        m_host->applyProgress(m_host->progress());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!m_dragging || e->button() != Qt::LeftButton) return;
        m_dragging = false;
        // The threshold is half the height, but at most 40: a card 44 high leaves after more than
        // 22, one 100 high after more than 40.
        const bool swiped = -m_drag > qMin(40.0, height() * 0.5);
        // Reset before applyProgress() below, which adds the drag to the position; a short swipe
        // thus puts the card back.
        m_drag = 0;
        if (swiped) {
            // The card goes at once, without the exit animation. clear() only schedules its
            // deletion, so this handler can still return through it.
            m_host->clear();
            return;
        }
        m_host->applyProgress(m_host->progress());
    }

private:
    void updateShadow() { TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowLg, 18); }
    void runAndDismiss(const std::function<void()>& action) {
        // The action may close the window and destroy the host, and this card with it. The host is
        // therefore held in a local guarded pointer, and no member of the card is read after the
        // action.
        QPointer<TlNoticeHost> host = m_host;
        if (action) action();
        if (host) host->dismiss();
    }

    TlNoticeHost* m_host;
    QString m_text;
    TlNoticeOptions m_options;
    TlLabel* m_label = nullptr;
    qreal m_pressY = 0;
    qreal m_drag = 0;
    bool m_dragging = false;
};

TlNoticeHost::TlNoticeHost(QWidget* child, QWidget* parent) : QWidget(parent), m_progress(new TlTween(0, this)) {
    currentHost() = this;
    connect(m_progress, &TlTween::changed, this, &TlNoticeHost::applyProgress);
    connect(m_progress, &TlTween::finished, this, [this] {
        // The tween also finishes at the end of the entrance, so the card is dropped only when it
        // was leaving and has reached 0.
        if (m_leaving && m_progress->value() <= 0) clear();
    });
    setChild(child);
}

TlNoticeHost::~TlNoticeHost() {
    m_timer.cancel();
    // Only the registered host clears the entry; when an older host goes, the newer one stays
    // registered.
    if (currentHost() == this) currentHost() = nullptr;
}

// Deletes the previous content and takes ownership of the new one. Passing the current child
// changes nothing, which also covers null while there is no child yet, so m_child can be null. A
// null that replaces existing content puts an empty widget in its place.
void TlNoticeHost::setChild(QWidget* child) {
    if (child == m_child) return;
    delete m_child;
    m_child = child ? child : new QWidget;
    m_child->setParent(this);
    m_child->setGeometry(rect());
    // A widget added to a parent that is already visible stays hidden until it is shown. It is
    // then lowered to keep it under the notice.
    m_child->show();
    m_child->lower();
}

TlNoticeHost* TlNoticeHost::current() {
    return currentHost();
}

// The walk starts at the widget itself and follows parents across window borders, so a dialog
// finds the host of the window it belongs to. A null widget goes straight to the current host.
TlNoticeHost* TlNoticeHost::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* host = qobject_cast<TlNoticeHost*>(const_cast<QWidget*>(w))) return host;
    return currentHost();
}

namespace {
// One value for the whole process, applied by present() to the notices of every host.
int leastDurationMs = 0;
}  // namespace

void TlNoticeHost::setLeastDuration(int ms) {
    leastDurationMs = std::max(0, ms);
}

// The order of the tests decides: an error with a secondary button gets 8000, not 6000. The least
// duration is not included here.
int TlNoticeHost::durationFor(const TlNoticeOptions& options) {
    if (!options.secondaryLabel.isEmpty()) return 8000;
    if (options.kind == TlNoticeKind::error || !options.actionLabel.isEmpty()) return 6000;
    return 4000;
}

QString TlNoticeHost::noticeText() const {
    return m_notice ? m_notice->text() : QString();
}
TlNoticeKind TlNoticeHost::noticeKind() const {
    return m_notice ? m_notice->kind() : TlNoticeKind::info;
}
QWidget* TlNoticeHost::card() const {
    return m_notice;
}
qreal TlNoticeHost::progress() const {
    return m_progress->value();
}

void TlNoticeHost::show(const QString& text, const TlNoticeOptions& options) {
    present(new Card(this, text, options), durationFor(options));
}

void TlNoticeHost::showContent(QWidget* content, const QString& spoken, int durationMs) {
    present(new Card(this, content, spoken), durationMs);
}

// Takes over a finished card and makes it the current one, whatever state the previous notice was
// in. A duration of 4000 with a least duration of 10000 gives 10000.
void TlNoticeHost::present(Card* card, int durationMs) {
    durationMs = std::max(durationMs, leastDurationMs);
    m_timer.cancel();
    if (m_notice) {
        // Deletion waits for the event loop, since a button of the old card may be what led here.
        // Hiding it first keeps both cards from showing together.
        m_notice->hide();
        m_notice->deleteLater();
    }
    // Has to come before the tween is moved to 0: a finished signal at 0 with the flag still set
    // would make the handler from the constructor clear the new card.
    m_leaving = false;
    m_notice = card;
    place();
    m_notice->show();
    m_notice->raise();
    if (TlMotion::isReduced(this)) {
        m_progress->jumpTo(1);
    } else {
        m_progress->jumpTo(0);
        m_progress->animateTo(1, TlDurations::switcher, TlCurves::standard());
    }
    // The tween may already stand at this value and report no change, but the new card has a layer
    // of its own that still needs its opacity and position.
    applyProgress(m_progress->value());
    QAccessibleEvent alert(m_notice, QAccessible::Alert);
    tlNotifyAccessible(&alert);
    // The time counts from the start of the entrance, not from its end.
    m_timer = tlClock(this).singleShot(durationMs, [this] { dismiss(); });
}

// The timer keeps running, so a new text does not extend the stay of the notice. A card that is
// leaving keeps its old text.
void TlNoticeHost::setNoticeText(const QString& text) {
    if (m_notice && !m_leaving) m_notice->setText(text);
}

void TlNoticeHost::dismiss() {
    m_timer.cancel();
    // A second call during the exit must not start the animation again. The card remains the
    // current notice until the exit ends.
    if (!m_notice || m_leaving) return;
    m_leaving = true;
    // The exit runs also with reduced motion; its curve is the flipped ease-in.
    m_progress->animateTo(0, TlDurations::press, TlCurves::easeOut());
}

// Drops the notice at once and returns the host to its resting state, also when there is no card.
// The leaving flag is reset before the tween jumps, so that a finished signal at 0 does not lead
// back here.
void TlNoticeHost::clear() {
    m_timer.cancel();
    m_leaving = false;
    m_progress->jumpTo(0);
    if (!m_notice) return;
    m_notice->hide();
    m_notice->deleteLater();
    m_notice = nullptr;
}

void TlNoticeHost::place() {
    if (!m_notice) return;
    // Leaves at least 12 on each side. A host 800 wide gives a card of 520 at x 140, one 400 wide
    // a card of 376 at x 12, and one under 24 a width of 0.
    const int width = qMin(520, qMax(0, this->width() - 24));
    const int height = m_notice->heightFor(width);
    m_notice->setGeometry((this->width() - width) / 2, 8, width, height);
}

// Turns the progress into opacity and a slide from above. A card 50 high starts 30 above its
// place, is 15 above at 0.5 and arrives at 1. Opacity is clamped for a value outside 0 to 1, while
// the slide follows it. The drag is added last, so a swipe also works during the entrance.
void TlNoticeHost::applyProgress(qreal value) {
    if (!m_notice) return;
    TlLayer* layer = TlLayer::of(m_notice);
    layer->setOpacity(qBound(0.0, value, 1.0));
    const qreal slide = -0.6 * m_notice->height() * (1 - value);
    layer->setTranslation(QPointF(0, slide + m_notice->drag()));
}

void TlNoticeHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(rect());
    place();
}

bool TlNoticeHost::event(QEvent* event) {
    // The host has no layout, so a card whose content changed its size is measured and placed
    // again here.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void TlNoticeHost::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Overlays added later (dialogs, panels) stay below the notice.
    if (event->type() == QEvent::ChildAdded && m_notice && event->child() != m_notice) m_notice->raise();
}

TlMessenger TlMessenger::of(const QWidget* context) {
    TlMessenger m;
    m.m_host = TlNoticeHost::of(context);
    if (context) {
        if (auto* main = qobject_cast<QMainWindow*>(context->window())) {
            // QMainWindow::statusBar() creates a bar when there is none, so an existing one is
            // looked for first.
            if (main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) m.m_statusBar = main->statusBar();
        }
    }
    m.m_l10n = tlCatalogueHandle(context);
    return m;
}

// The guarded pointers are tested at each call, so a host destroyed since the messenger was made
// leads to the status bar instead.
void TlMessenger::show(const QString& text, const TlNoticeOptions& options) const {
    if (m_host) {
        m_host->show(text, options);
        return;
    }
    if (!m_statusBar) return;
    // The status bar stands in for the toolkit's snack bar: the text, and one action button that
    // keeps the message until it is used.
    for (QPushButton* old : m_statusBar->findChildren<QPushButton*>(QStringLiteral("tl-notice-action")))
        old->deleteLater();
    m_statusBar->clearMessage();
    // The status bar uses only the text and the first action; the kind and the secondary button
    // have no effect here.
    if (options.actionLabel.isEmpty()) {
        m_statusBar->showMessage(text, 4000);
        return;
    }
    m_statusBar->showMessage(text);
    auto* button = new QPushButton(options.actionLabel, m_statusBar);
    button->setObjectName(QStringLiteral("tl-notice-action"));
    QPointer<QStatusBar> bar = m_statusBar;
    // The action is copied into the closure, because the options may not outlive this call.
    QObject::connect(button, &QPushButton::clicked, button, [bar, button, action = options.onAction] {
        if (action) action();
        if (bar) bar->clearMessage();
        button->deleteLater();
    });
    m_statusBar->addWidget(button);
    button->show();
}

void TlMessenger::success(const QString& text) const {
    show(text, {.kind = TlNoticeKind::success});
}

// The type of a stored exception can be seen only by throwing it again. A null pointer counts as
// no cancellation.
bool TlMessenger::isClosedWidgetRefError(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancelledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void TlMessenger::error(const std::exception_ptr& error) const {
    if (isClosedWidgetRefError(error)) {
        logLine("messenger", QStringLiteral("ignored: ref used after its screen closed"));
        return;
    }
    show(errorMessage(*m_l10n, error), {.kind = TlNoticeKind::error});
}

void TlMessenger::error(const std::exception& error) const {
    // The cast also matches types derived from CancelledException, as the catch clause above does.
    if (dynamic_cast<const CancelledException*>(&error)) {
        logLine("messenger", QStringLiteral("ignored: ref used after its screen closed"));
        return;
    }
    show(errorMessage(*m_l10n, error), {.kind = TlNoticeKind::error});
}

void showTlToast(const QWidget* context, const QString& text, bool success) {
    TlMessenger::of(context).show(text, {.kind = success ? TlNoticeKind::success : TlNoticeKind::info});
}

void showErrorSnack(const QWidget* context, const std::exception_ptr& error) {
    TlMessenger::of(context).error(error);
}

}  // namespace tallowen
