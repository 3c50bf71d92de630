/*
 * Shows what a screen has in place of its content: loading skeletons, empty views, error views and
 * form error banners, with the holders that swap them in and out. AsyncValueViewBase swaps through
 * a TlStateSwitcher, TlStateLayout stacks one state view beside a main widget, and TlStatePart is
 * a slot that hides when it has nothing to show. String keys name the view in place, so that a
 * repeated request can leave it alone. errorFace() sorts a failure into a face, which picks the
 * icon, the texts and whether a retry is offered. Empty and error views find TlEmptyArt and
 * TlWayOn through TlScopeRegistry and look again when their parent changes.
 */
#include "core/widgets/tl_state_views.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "core/network/app_exception_text.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_scope.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

// Stands at global scope because Q_INIT_RESOURCE declares the resource's init function where it is
// expanded; inside a namespace it would refer to another symbol and fail to link.
static void initAssetResources() {
    Q_INIT_RESOURCE(tl_assets);
}

namespace tallowen {

namespace {

// The keys given to the switcher. form() reads them back, so they are also the view's record of
// which state it is in.
const char kLoading[] = "loading";
const char kError[] = "error";
const char kData[] = "data";

// A picture fitted in a square, hidden from assistive technology (it only decorates).
class Picture : public QWidget {
public:
    Picture(const QString& path, int side) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        tlSetAccessibleRole(this, QAccessible::NoRole);
        set(path, side);
    }
    void set(const QString& path, int side) {
        m_path = path;
        m_side = side;
        setFixedSize(side, side);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        // Asked for at each paint with the current pixel ratio, so a move to a screen with another
        // ratio gets a picture decoded for it; the pixmap cache keeps this cheap.
        const QPixmap picture = tlAssetPicture(m_path, m_side, dpr);
        if (picture.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A pixmap's size is in device pixels while the painter works in logical ones: 340 pixels
        // at ratio 2 are drawn 170 wide. The decoded picture keeps its proportions, so it may be
        // smaller than the square and is centred.
        const QSizeF shown = QSizeF(picture.size()) / picture.devicePixelRatio();
        p.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), picture);
    }

private:
    QString m_path;
    int m_side;
};

// A rounded square turned a little counter-clockwise, holding a level icon.
class Blob : public QWidget {
public:
    Blob(const TlIcon& icon, TlColorRole fill, TlColorRole ink) : m_icon(icon), m_fill(fill), m_ink(ink) {
        setFixedSize(96, 96);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        tlSetAccessibleRole(this, QAccessible::NoRole);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(48, 48);
        // 0.1 radian, about 5.7 degrees. The y axis points down, so a negative angle turns
        // counter-clockwise; the same angle is turned back before the icon is painted, which keeps
        // it level.
        const qreal degrees = 0.1 * 180 / M_PI;
        p.rotate(-degrees);
        p.fillPath(tlRoundedPath(QRectF(-48, -48, 96, 96), 32), c.*m_fill);
        p.rotate(degrees);
        m_icon.paint(p, QRectF(-20, -20, 40, 40), 40, c.*m_ink);
    }

private:
    TlIcon m_icon;
    TlColorRole m_fill;
    TlColorRole m_ink;
};

// The spacing and message text of every full state view (empty, error, coming soon).
constexpr int kPictureGap = 14;
constexpr int kMessageGap = 8;
constexpr int kButtonGap = 18;
const TlTextStyle kMessageStyle = tlTextRoles().lead.withHeight(1.5);
// The line of an error view that names what was asked for.
const TlTextStyle kAskedStyle = tlTextRoles().bodyEmphasis.withHeight(1.4);

// A column of its natural height, centred in the space it is given (the stretches above and below),
// whose texts wrap at the width it is given.
QVBoxLayout* centredColumn(QWidget* owner, const QMargins& margins) {
    // Adds only the upper stretch. The caller adds its widgets and then calls closeColumn() for
    // the lower one; without it the content would be pushed to the bottom.
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margins);
    column->setSpacing(0);
    column->addStretch(1);
    return column;
}

void closeColumn(QVBoxLayout* column) {
    column->addStretch(1);
}

TlLabel* centredText(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    label->setWrapping(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

}  // namespace

// ---- AsyncValueView ----

AsyncValueViewBase::AsyncValueViewBase(QWidget* parent) : QWidget(parent), m_switcher(new TlStateSwitcher(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_switcher);
}

// Read when showError() builds a view; an error view already shown keeps the button it was built
// with.
void AsyncValueViewBase::setRetryEnabled(bool enabled) {
    m_retry = enabled;
}

// The function runs each time the loading state is entered and must return a new widget, since the
// switcher is handed a fresh child every time. Without one, a skeleton of five rows is used.
void AsyncValueViewBase::setLoadingView(std::function<QWidget*()> make) {
    m_makeLoading = std::move(make);
}

QString AsyncValueViewBase::form() const {
    return m_switcher->key().toString();
}

QWidget* AsyncValueViewBase::shown() const {
    return m_switcher->currentChild();
}

QSize AsyncValueViewBase::sizeHint() const {
    return m_switcher->sizeHint();
}

// Null while the loading or error view is up, even if data was shown before.
QWidget* AsyncValueViewBase::dataWidget() const {
    return form() == QLatin1String(kData) ? m_switcher->currentChild() : nullptr;
}

void AsyncValueViewBase::showLoading(bool overError) {
    const QString now = form();
    // A reload over an error keeps the error in view until the outcome; loading stays as it is.
    if (now == QLatin1String(kLoading) || (!overError && now == QLatin1String(kError))) return;
    // Reset only after the early return: an error left in view must keep its m_error, because
    // showError() compares with it to recognise the same failure.
    m_error = nullptr;
    m_switcher->setChild(QString::fromLatin1(kLoading),
                         m_makeLoading ? m_makeLoading() : new TlSkeletonList(5, m_switcher));
}

void AsyncValueViewBase::showError(const std::exception_ptr& error, const QString& asked) {
    // Exception pointers are equal when they refer to the same exception object, not when the
    // texts match. The same failure for the same `asked` keeps its view and does not fade in
    // again; a new throw with an identical message builds a new one.
    if (form() == QLatin1String(kError) && error == m_error && asked == m_asked) return;
    m_error = error;
    m_asked = asked;
    auto* view = new TlErrorState(error, m_retry, m_switcher);
    view->setAsked(asked);
    connect(view, &TlErrorState::retry, this, &AsyncValueViewBase::retryRequested);
    m_switcher->setChild(QString::fromLatin1(kError), view);
}

void AsyncValueViewBase::markKept(bool kept) {
    tlMarkKept(dataWidget(), kept);
}

void AsyncValueViewBase::showData(QWidget* widget) {
    m_error = nullptr;
    // Setting the widget already in place is a no-op, so callers may repeat the call after
    // updating that widget themselves.
    if (form() == QLatin1String(kData) && widget == m_switcher->currentChild()) return;
    m_switcher->setChild(QString::fromLatin1(kData), widget);
}

// ---- Empty and error views ----

TlEmptyState::TlEmptyState(const QString& title, const Options& o, QWidget* parent)
    : QWidget(parent), m_options(o) {
    // The picture and, when an icon is given, the blob both get a place in the column.
    // resolvePicture() decides which of them shows, and may decide differently once the view has a
    // parent.
    auto* column = centredColumn(this, o.compact ? QMargins(12, 8, 12, 8) : QMargins(32, 24, 32, 24));
    m_pictureWidget = new Picture(QString(), 0);
    column->addWidget(m_pictureWidget, 0, Qt::AlignHCenter);
    if (!o.icon.isNull()) {
        m_blob = new Blob(o.icon, &TlColors::primarySoft, &TlColors::primaryText);
        column->addWidget(m_blob, 0, Qt::AlignHCenter);
    }
    m_gap = new QWidget;
    m_gap->setFixedHeight(o.compact ? 10 : kPictureGap);
    column->addWidget(m_gap);
    const TlTextTheme& text = TlTheme::of(this).text();
    m_title = centredText(title, o.compact ? text.titleMedium : text.headlineSmall, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    m_messageGap = new QWidget;
    m_messageGap->setFixedHeight(o.compact ? 4 : kMessageGap);
    column->addWidget(m_messageGap);
    m_message = centredText(o.message, o.compact ? kMessageStyle.withSize(13.5) : kMessageStyle, &TlColors::text3);
    column->addWidget(m_message);
    m_messageGap->setVisible(!o.message.isEmpty());
    m_message->setVisible(!o.message.isEmpty());
    if (!o.actionLabel.isEmpty()) {
        column->addSpacing(kButtonGap);
        m_action = new TlButton(o.actionLabel, TlButtonVariant::primary);
        m_action->setCompact(true);
        connect(m_action, &QAbstractButton::clicked, this, &TlEmptyState::action);
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    closeColumn(column);
    // Comes after the picture, the blob and the gap exist, because it sets the visibility of all
    // three.
    resolvePicture();
    new TlFadeIn(this, 0);
}

void TlEmptyState::setTitle(const QString& title) {
    m_title->setText(title);
}

void TlEmptyState::setMessage(const QString& message) {
    m_message->setText(message);
    // The gap is hidden with the label: a layout skips hidden widgets, so an empty message leaves
    // no hole between the title and the button.
    m_messageGap->setVisible(!message.isEmpty());
    m_message->setVisible(!message.isEmpty());
}

QString TlEmptyState::title() const {
    return m_title->text();
}

QString TlEmptyState::message() const {
    return m_message->text();
}

bool TlEmptyState::event(QEvent* e) {
    // The window's empty art is known once the view has its place.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Polish ||
        e->type() == TlThemeChangeEvent::eventType())
        resolvePicture();
    return QWidget::event(e);
}

// Picks by precedence: the view's own asset, then the window's art for the icon unless `iconTile`
// asks for the tile, then the blob, and otherwise nothing. An asset is 170 wide, or 104 when
// compact; the window's art brings its own two sizes; the blob stays 96 in both.
void TlEmptyState::resolvePicture() {
    const TlEmptyArt* art = TlEmptyArt::maybeOf(this);
    QString path;
    int side = 0;
    if (!m_options.asset.isEmpty()) {
        path = m_options.asset;
        side = m_options.compact ? 104 : 170;
    } else if (art && !m_options.iconTile && !art->pictureFor(this, m_options.icon).isEmpty()) {
        path = art->pictureFor(this, m_options.icon);
        side = m_options.compact ? art->compactSize() : art->size();
    } else if (m_blob) {
        // A marker, not a file: it is kept in m_picture to tell that the blob is showing, and is
        // turned into an empty path before it reaches the Picture.
        path = QStringLiteral("blob");
        side = 96;
    }
    m_picture = path;
    m_pictureSize = side;
    const bool blob = path == QLatin1String("blob");
    if (m_blob) m_blob->setVisible(blob);
    static_cast<Picture*>(m_pictureWidget)->set(blob ? QString() : path, blob ? 0 : side);
    m_pictureWidget->setVisible(!blob && !path.isEmpty());
    // With neither a picture nor a blob the gap goes too, so the title does not sit below an
    // unexplained space.
    m_gap->setVisible(!path.isEmpty());
}

namespace {

// The picture, texts and tone of each kind of failure.
struct ErrorLook {
    TlIcon icon;
    // Roles rather than colours: Blob looks them up in the theme at each paint, so they follow the
    // theme in force at that moment.
    TlColorRole fill;
    TlColorRole ink;
};

ErrorLook errorLook(ErrorFace face) {
    // There is no default label, so compilers can warn when a face is added to the enum without a
    // look. The plain failure leaves the switch and takes the look at the end.
    switch (face) {
        case ErrorFace::notFound:
            return {TlIcon{0xe880}, &TlColors::primarySoft, &TlColors::primaryText};  // a page with a lens
        case ErrorFace::noAccess:
            return {TlIcon{0xe897}, &TlColors::amberSoft, &TlColors::amberText};  // a lock
        case ErrorFace::invalidInvitation:
            return {TlIcon{0xe16f}, &TlColors::amberSoft, &TlColors::amberText};  // a broken link
        case ErrorFace::refused:
            return {TlIcons::errorOutline, &TlColors::redSoft, &TlColors::redText};
        case ErrorFace::failure:
            break;
    }
    return {TlIcons::cloudOff, &TlColors::redSoft, &TlColors::redText};
}

// Faces with a fixed meaning get a catalogue title. A refusal or a plain failure has no single
// wording, so its title is worked out from the exception itself; errorViewMessage() splits the
// faces in the same way.
QString errorViewTitle(const AppLocalizations& l10n, ErrorFace face, const std::exception_ptr& error) {
    switch (face) {
        case ErrorFace::notFound:
            return l10n.errorNotFoundTitle();
        case ErrorFace::noAccess:
            return l10n.errorForbiddenTitle();
        case ErrorFace::invalidInvitation:
            return l10n.errorInvitationInvalidTitle();
        case ErrorFace::refused:
        case ErrorFace::failure:
            break;
    }
    return errorTitle(l10n, error);
}

QString errorViewMessage(const AppLocalizations& l10n, ErrorFace face, const std::exception_ptr& error) {
    switch (face) {
        case ErrorFace::notFound:
            return l10n.errorNotFound();
        case ErrorFace::noAccess:
            // The view stands for a whole place: the catalogue's text, in the person's language.
            return l10n.errorForbidden();
        case ErrorFace::invalidInvitation:
            return l10n.errorInvitationInvalid();
        case ErrorFace::refused:
        case ErrorFace::failure:
            break;
    }
    return errorMessage(l10n, error);
}

}  // namespace

// The texts set here come from the parent's catalogue. A view is often built first and placed
// later, so retranslate() sets them again on the parent change; that is why the error is stored
// and not just its texts.
TlErrorState::TlErrorState(const std::exception_ptr& error, bool canRetry, QWidget* parent)
    : QWidget(parent), m_error(error), m_face(errorFace(error)) {
    const AppLocalizations& l10n = tlCatalogue(parent);
    const ErrorLook look = errorLook(m_face);
    // The empty view's layout and texts: one family of state views.
    auto* column = centredColumn(this, QMargins(32, 24, 32, 24));
    column->addWidget(new Blob(look.icon, look.fill, look.ink), 0, Qt::AlignHCenter);
    column->addSpacing(kPictureGap);
    m_title = centredText(errorViewTitle(l10n, m_face, error), TlTheme::of(this).text().headlineSmall,
                          &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    column->addSpacing(kMessageGap);
    m_message = centredText(errorViewMessage(l10n, m_face, error), kMessageStyle, &TlColors::text3);
    column->addWidget(m_message);
    // Kept hidden and empty until setAsked() gives it a name; the 6 above it is part of the label,
    // so it disappears with it.
    m_asked = centredText(QString(), kAskedStyle, &TlColors::text2);
    m_asked->setContentsMargins(0, 6, 0, 0);
    m_asked->hide();
    column->addWidget(m_asked);
    column->addSpacing(kButtonGap);
    // Trying again is offered only where it can help; elsewhere the window's way on.
    if (canRetry && errorIsRetryable(m_face)) {
        m_retry = new TlButton(l10n.tryAgain(), TlButtonVariant::primary);
        m_retry->setCompact(true);
        m_retry->setLeadingIcon(TlIcons::refresh);
        connect(m_retry, &QAbstractButton::clicked, this, &TlErrorState::retry);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    } else {
        // A view has either the retry button or this one, never both, and the choice is fixed at
        // construction. Later code therefore tests the pointer before using either. It starts
        // hidden because its label is known only once a way on is found.
        m_wayOn = new TlButton(QString(), TlButtonVariant::primary);
        m_wayOn->setCompact(true);
        m_wayOn->hide();
        connect(m_wayOn, &QAbstractButton::clicked, this, [this] {
            // The view's own way wins outright: if it has no `go`, the click does nothing and the
            // window's way is not tried.
            if (m_ownWay) {
                if (m_ownWay->go) m_ownWay->go();
            } else if (const TlWayOn* way = TlWayOn::maybeOf(this)) {
                // Asked again at the click instead of being remembered from resolveWayOn(), so the
                // action is the one that holds now.
                if (const std::optional<TlWayOn::Way> on = way->wayFor(this); on && on->go) on->go();
            }
        });
        column->addWidget(m_wayOn, 0, Qt::AlignHCenter);
    }
    closeColumn(column);
    resolveWayOn();
    new TlFadeIn(this, 0);
}

void TlErrorState::setAsked(const QString& asked) {
    // The bare name is stored, and retranslate() puts it into the catalogue's sentence, so a
    // language change can build that sentence afresh.
    m_askedText = asked;
    retranslate();
}

QString TlErrorState::asked() const {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the view is not yet on screen, and would lose the text.
    return m_asked->isHidden() ? QString() : m_asked->text();
}

void TlErrorState::setWayOn(const std::optional<TlWayOn::Way>& way) {
    // Passing no value hands the button back to the window's way on.
    m_ownWay = way;
    resolveWayOn();
}

void TlErrorState::resolveWayOn() {
    if (!m_wayOn) return;
    const TlWayOn* way = TlWayOn::maybeOf(this);
    // Order of choice: the view's own way, then the window's for this place, then none. A way
    // without a label counts as none, because the button would be blank.
    const std::optional<TlWayOn::Way> on = m_ownWay ? m_ownWay : way ? way->wayFor(this) : std::nullopt;
    if (on && !on->label.isEmpty()) m_wayOn->setText(on->label);
    const bool shown = on && !on->label.isEmpty();
    // Hidden before the view has its place: it is shown when the window's way on is known.
    if (shown != !m_wayOn->isHidden()) m_wayOn->setHidden(!shown);
}

void TlErrorState::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(errorViewTitle(l10n, m_face, m_error));
    m_message->setText(errorViewMessage(l10n, m_face, m_error));
    m_asked->setText(m_askedText.isEmpty() ? QString() : l10n.tlAskedFor(m_askedText));
    m_asked->setAccessibleName(m_asked->text());
    m_asked->setHidden(m_askedText.isEmpty());
    if (m_retry) m_retry->setText(l10n.tryAgain());
    resolveWayOn();
}

bool TlErrorState::event(QEvent* e) {
    // A parent change can bring another catalogue and another way on, so both are read again along
    // with a change of language.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::LanguageChange || e->type() == QEvent::Polish)
        retranslate();
    return QWidget::event(e);
}

// ---- Way on ----

TlWayOn::TlWayOn(QWidget* root, WayFor wayFor) : QObject(root), m_root(root), m_wayFor(std::move(wayFor)) {
    // The root owns this object as its QObject parent. The registry entry is added here and
    // removed in the destructor, so a lookup cannot return an object that is gone.
    TlScopeRegistry<TlWayOn>::add(root, this);
}

TlWayOn::~TlWayOn() {
    TlScopeRegistry<TlWayOn>::remove(m_root.data(), this);
}

TlWayOn* TlWayOn::maybeOf(const QWidget* widget) {
    return TlScopeRegistry<TlWayOn>::find(widget);
}

std::optional<TlWayOn::Way> TlWayOn::wayFor(const QWidget* context) const {
    // No function, like a function that returns no value, means that the place has no way on, and
    // the error view keeps its button hidden.
    return m_wayFor ? m_wayFor(context) : std::nullopt;
}

QString TlErrorState::title() const {
    return m_title->text();
}
QString TlErrorState::message() const {
    return m_message->text();
}

// ---- Skeleton ----

TlSkeletonList::TlSkeletonList(int count, QWidget* parent)
    : QWidget(parent), m_count(qMax(0, count)), m_loop(tlProgressAnimation(this, TlDurations::shimmer)) {
    // Loops without end, but does not start here: sync() starts it at the first show, so a list
    // that is built and not shown costs no repaints.
    m_loop->setLoopCount(-1);
    connect(m_loop, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAccessibleName(tlCatalogue(parent).loading());
    tlSetAccessibleRole(this, QAccessible::Animation);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TlSkeletonList::sizeHint() const {
    // 16 around the list; each row 16 + 40 + 16 high, 12 between rows.
    const int rows = m_count * 72 + qMax(0, m_count - 1) * 12;
    return QSize(360, rows + 32);
}

bool TlSkeletonList::isShimmering() const {
    return m_loop->state() == QAbstractAnimation::Running;
}

qreal TlSkeletonList::phase() const {
    return m_loop->currentValue().toReal();
}

// Brings the loop in line with visibility and the motion setting, and can be called at any time.
// It pauses instead of stopping, so the shimmer goes on from the same phase; a loop already
// running is left alone and does not jump back to its start.
void TlSkeletonList::sync() {
    if (TlMotion::isReduced(this) || !isVisible()) {
        if (m_loop->state() == QAbstractAnimation::Running) m_loop->pause();
    } else if (m_loop->state() == QAbstractAnimation::Paused) {
        m_loop->resume();
    } else if (m_loop->state() == QAbstractAnimation::Stopped) {
        m_loop->start();
    }
}

bool TlSkeletonList::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::LanguageChange)
        setAccessibleName(tlCatalogue(this).loading());
    // The base class handles the event first, then sync() reads isVisible(), which already gives
    // the new state in both the show and the hide event.
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == TlThemeChangeEvent::eventType())
        sync();
    return r;
}

void TlSkeletonList::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal v = phase();
    auto shimmer = [&](const QRectF& bar) {
        // From 4v - 3 to 4v - 1 in the bar's alignment units (-1 left edge, +1 right edge).
        auto x = [&](qreal unit) { return bar.center().x() + unit * bar.width() / 2; };
        // The gradient is one bar wide and slides across as v goes from 0 to 1. At 0 it spans -3
        // to -1 and ends at the left edge; at 0.5 it covers the bar exactly; at 1 it spans 1 to 3
        // and begins at the right edge. Beyond its ends it continues in the end colour, so the bar
        // is plain `muted` at both extremes and the loop repeats without a visible jump.
        QLinearGradient g(QPointF(x(4 * v - 3), 0), QPointF(x(4 * v - 1), 0));
        g.setColorAt(0, c.muted);
        g.setColorAt(0.5, c.surface2);
        g.setColorAt(1, c.muted);
        p.fillPath(tlRoundedPath(bar, 8), g);
    };
    qreal top = 16;
    for (int i = 0; i < m_count; ++i) {
        const QRectF row(16, top, width() - 32, 72);
        p.fillPath(tlRoundedPath(row, 20), c.surface);
        const QRectF block(row.left() + 16, row.top() + 16, 40, 40);
        shimmer(block);
        const qreal x = block.right() + 12;
        // The two bars and their gap are 14 + 8 + 11 = 33 high, so 3.5 above and below centres
        // them on the 40 block. Widths are cut to stay 16 inside the row: in a list 360 wide, x is
        // 84 and 344 - 16 - 84 = 244 is left.
        shimmer(QRectF(x, row.top() + 16 + 3.5, qMin<qreal>(barWidth(i), row.right() - 16 - x), 14));
        shimmer(QRectF(x, row.top() + 16 + 3.5 + 14 + 8, qMin<qreal>(90, row.right() - 16 - x), 11));
        top += 72 + 12;
    }
}

// ---- Form error banner ----

FormErrorBanner::FormErrorBanner(const QString& message, QWidget* parent)
    : QWidget(parent), m_message(message), m_label(new TlLabel(message)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addSpacing(30);  // the icon (20, painted) and its gap of 10
    m_label->setFixedStyle(tlTextRoles().leadEmphasis.withHeight(1.4), &TlColors::redText);
    m_label->setWrapping(true);
    row->addWidget(m_label, 1, Qt::AlignTop);
    setAccessibleName(message);
    tlSetAccessibleRole(this, QAccessible::AlertMessage);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The banner is not visible yet, so this only notes that a reveal is due; showEvent() carries
    // it out.
    scheduleReveal();
}

void FormErrorBanner::setMessage(const QString& message) {
    // The same text again neither scrolls nor alerts a second time.
    if (message == m_message) return;
    m_message = message;
    m_label->setText(message);
    setAccessibleName(message);
    scheduleReveal();
}

void FormErrorBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_pending) scheduleReveal();
}

void FormErrorBanner::scheduleReveal() {
    // Stays set until the banner is visible. Several messages set while it is hidden thus lead to
    // one reveal, with the last text. The alert goes out at once, while the scrolling waits for
    // the layout to give the banner its position.
    m_pending = true;
    if (!isVisible()) return;
    m_pending = false;
    QAccessibleEvent alert(this, QAccessible::Alert);
    tlNotifyAccessible(&alert);
    QPointer<FormErrorBanner> self = this;
    // After the next frame, when the banner has its place.
    QTimer::singleShot(0, this, [self] {
        if (self) self->reveal();
    });
}

void FormErrorBanner::reveal() {
    ++m_reveals;
    QScrollArea* area = nullptr;
    // Only the nearest scroll area is moved. Outer ones are left as they are, and checkInSight()
    // covers the case where they still hide the banner.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if ((area = qobject_cast<QScrollArea*>(w))) break;
    if (!area || !area->widget()) {
        checkInSight();
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int y = mapTo(area->widget(), QPoint(0, 0)).y();
    // Aims to put the banner's top 30% down the viewport, within the bar's range. With a viewport
    // 400 high and the banner at 500, the target is 500 - 120 = 380; at 50 it would be -70 and
    // becomes the minimum.
    const int target = qBound(bar->minimum(), y - int(area->viewport()->height() * 0.3), bar->maximum());
    const int ms = TlMotion::of(this, TlDurations::switcher);
    // With no motion to play, the bar jumps and the check runs at once. Otherwise the check has to
    // wait for the tween to finish, or it would judge the position before the scroll.
    if (ms == 0 || bar->value() == target) {
        bar->setValue(target);
        checkInSight();
        return;
    }
    auto* scroll = new TlTween(bar->value(), this);
    connect(scroll, &TlTween::changed, bar, [bar](qreal v) { bar->setValue(int(std::lround(v))); });
    connect(scroll, &TlTween::finished, this, [this, scroll] {
        // The tween serves one scroll. It is deleted later, not here, because it is still emitting
        // `finished`.
        scroll->deleteLater();
        checkInSight();
    });
    scroll->animateTo(target, ms, TlCurves::standard());
}

void FormErrorBanner::checkInSight() {
    // A banner hidden in the meantime, perhaps while the scroll ran, no longer has an error to
    // announce.
    if (!isVisible()) return;
    // Seen when it lies inside the window and inside every scrolling area around it.
    QRect seen = QRect(mapTo(window(), QPoint(0, 0)), size());
    const QRect mine = seen;
    seen &= window()->rect();
    for (QWidget* w = parentWidget(); w && w != window(); w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            seen &= QRect(area->viewport()->mapTo(window(), QPoint(0, 0)), area->viewport()->size());
    }
    // Only the top and bottom edges must be whole; being cut at the sides is accepted as long as
    // something remains. A banner from 100 to 149 in a viewport that ends at 139 fails the test,
    // and its message is shown as a notice instead.
    if (seen.top() <= mine.top() && seen.bottom() >= mine.bottom() && !seen.isEmpty()) return;
    TlMessenger::of(this).show(m_message, {.kind = TlNoticeKind::error});
}

void FormErrorBanner::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 14), c.redSoft);
    // Centres the icon on a label lower than 20 and otherwise keeps it at the top padding, beside
    // the first line: a height of 16 gives 12 - 2 = 10, and 20 or more gives 12.
    const qreal iconTop = 12 + (qMin<qreal>(m_label->height(), 20) - 20) / 2;
    TlIcons::errorOutline.paint(p, QRectF(12, iconTop, 20, 20), 20, c.redText);
}

// ---- Empty art ----

TlEmptyArt::TlEmptyArt(QWidget* root, PictureFor pictureFor, int size, int compactSize)
    : QObject(root), m_root(root), m_pictureFor(std::move(pictureFor)), m_size(size), m_compactSize(compactSize) {
    TlScopeRegistry<TlEmptyArt>::add(root, this);
}

TlEmptyArt::~TlEmptyArt() {
    TlScopeRegistry<TlEmptyArt>::remove(m_root.data(), this);
}

TlEmptyArt* TlEmptyArt::maybeOf(const QWidget* widget) {
    return TlScopeRegistry<TlEmptyArt>::find(widget);
}

QString TlEmptyArt::pictureFor(const QWidget* context, const TlIcon& icon) const {
    // An empty result tells resolvePicture() that there is no art for this icon, and it falls back
    // to the blob.
    return m_pictureFor ? m_pictureFor(context, icon) : QString();
}

// Chooses by groups of icons, and the first group that holds the icon wins. A null or unlisted
// icon gets the box, so the result is never empty: used as the window's art, it replaces the blob
// wherever `iconTile` is not set.
QString deskEmptyArt(const QWidget* context, const TlIcon& icon) {
    const QString box = QStringLiteral("assets/Images/empty_box.webp");
    if (icon.isNull()) return box;
    auto any = [&](std::initializer_list<TlIcon> icons) {
        for (const TlIcon& i : icons)
            if (i == icon) return true;
        return false;
    };
    using namespace TlIcons;
    if (any({taskAlt, checklist, factCheck, viewKanban, accountTree, flag, directionsRun, bookmarkBorder}))
        return QStringLiteral("assets/Images/no_task.png");
    if (any({schedule, timer, hourglassEmpty})) return QStringLiteral("assets/Images/notimelogs.png");
    if (any({eventRepeat, viewTimeline, timeline, event, calendarToday, calendarMonth}))
        return QStringLiteral("assets/Images/no_upcomming_task.png");
    if (any({notificationsNone, inbox, forum, chatBubbleOutline})) {
        // Without a context there is no theme to ask, and the light picture is used.
        return context && TlTheme::of(context).scheme().dark
                   ? QStringLiteral("assets/Images/No Notification (Dark Mode).png")
                   : QStringLiteral("assets/Images/no_notifications.png");
    }
    return box;
}

QPixmap tlAssetPicture(const QString& path, int side, qreal devicePixelRatio) {
    // The cache key uses the side in device pixels, the size that is really decoded: 170 at ratio
    // 1.5 is 255.
    const int px = int(std::lround(side * devicePixelRatio));
    const QString key = QStringLiteral("tl-asset:%1:%2").arg(path).arg(px);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    // Runs once, at the first cache miss and before the first read. Resources linked from a static
    // library are not registered on their own, and the reader would not find the files.
    static const bool resources = [] {
        initAssetResources();
        return true;
    }();
    Q_UNUSED(resources);
    QImageReader reader(QStringLiteral(":/") + path);
    const QSize natural = reader.size();
    // The scaled size must be set before read() so that the decoder applies it. A 400 by 300
    // picture fitted to 255 becomes 255 by 191. If the size cannot be told in advance, the picture
    // is decoded at its natural size.
    if (natural.isValid() && natural.width() > 0) {
        // Decoded at the side's width in device pixels, fitted without cropping.
        reader.setScaledSize(natural.scaled(px, px, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    // A failed read is not cached, so it is tried again at the next call; Picture draws nothing in
    // the meantime.
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

DeskInlineEmpty::DeskInlineEmpty(const QString& text, int height, const QMargins& padding, QWidget* parent)
    : QWidget(parent) {
    auto* column = centredColumn(this, padding);
    // `height` is the side of the picture's square, not the height of the whole widget, which also
    // holds the text and the padding.
    column->addWidget(new Picture(QStringLiteral("assets/Images/empty_box.webp"), height), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(centredText(text, tlTextRoles().body.withHeight(1.4), &TlColors::text3));
    closeColumn(column);
}

TlStateLayout::TlStateLayout(QWidget* parent, QWidget* main) : QStackedLayout(parent), m_main(main) {
    addWidget(main);
}

void TlStateLayout::showState(QWidget* view, const QString& key) {
    QWidget* focus = QApplication::focusWidget();
    // Focus is remembered only when leaving the main widget. When one state view follows another,
    // the widget noted first is kept as the place to return to.
    const bool fromMain = focus && currentWidget() == m_main && m_main->isAncestorOf(focus);
    if (fromMain) m_mainFocus = focus;
    // Deleted later because the call may come from the old view itself, for example from its retry
    // signal.
    if (m_stateView) m_stateView->deleteLater();
    m_stateView = view;
    m_stateKey = key;
    addWidget(view);
    setCurrentWidget(view);
    // Switching the stack can move the focus. Where it landed is noted so that showMain() can tell
    // this move from one made by the person.
    if (fromMain) m_movedFocus = QApplication::focusWidget();
}

void TlStateLayout::showMain() {
    const bool wasState = currentWidget() != m_main;
    QWidget* focus = QApplication::focusWidget();
    // Worked out before the state view is let go, while its descendants can still be told. Focus
    // counts as untouched when there is none, when it is where the switch left it, or when it is
    // inside the state view; if the person has moved elsewhere, it stays there.
    const bool untouched =
        !focus || focus == m_movedFocus || (m_stateView && (focus == m_stateView || m_stateView->isAncestorOf(focus)));
    if (m_stateView) {
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    m_stateKey.clear();
    setCurrentWidget(m_main);
    // Follows the switch, since the remembered widget is not visible until the main widget is
    // current. It may also have been disabled or deleted while the state view was up.
    if (wasState && untouched && m_mainFocus && m_mainFocus->isVisible() && m_mainFocus->isEnabled())
        m_mainFocus->setFocus(Qt::OtherFocusReason);
    // A call made while the main widget is already showing leaves the remembered focus alone.
    if (wasState) {
        m_mainFocus = nullptr;
        m_movedFocus = nullptr;
    }
}

TlStatePart::TlStatePart(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

void TlStatePart::showView(const QString& key, const std::function<QWidget*()>& make) {
    // The same key keeps the view and does not call `make`, so a key has to contain whatever
    // should lead to a new view.
    if (m_view && key == m_key) {
        setVisible(true);
        return;
    }
    if (m_view) {
        // Deletion waits for the event loop; hiding the old view now keeps the two from sharing
        // the column until then.
        m_view->hide();
        m_view->deleteLater();
    }
    m_key = key;
    m_view = make();
    layout()->addWidget(m_view);
    setVisible(true);
}

void TlStatePart::showLoading(int rows) {
    showView(QStringLiteral("loading"), [rows] { return new TlSkeletonList(rows); });
}

void TlStatePart::showError(const std::exception_ptr& error, std::function<void()> retry, const QString& asked) {
    // The same failure again keeps its view; the retry is the newest one given.
    m_retry = std::move(retry);
    const bool canRetry = bool(m_retry);
    // Built from the face and the text, not from the exception object, so a repeated request that
    // fails alike keeps its view. Whether a retry exists is included because the view chooses its
    // button when it is built.
    const QString key = QStringLiteral("error:%1:%2:").arg(int(errorFace(error))).arg(canRetry) +
                        errorMessage(tlCatalogue(this), error) + u'\n' + asked;
    showView(key, [this, error, canRetry, asked] {
        auto* view = new TlErrorState(error, canRetry);
        view->setAsked(asked);
        connect(view, &TlErrorState::retry, this, [this] {
            // Goes through the member rather than a captured copy, so a view that was kept still
            // runs the latest retry.
            if (m_retry) m_retry();
        });
        return view;
    });
}

void TlStatePart::showEmpty(const QString& title, const TlEmptyState::Options& options) {
    // The line breaks keep the texts apart, so that words moving from the title to the message
    // give a different key.
    const QString key = QStringLiteral("empty:") + title + u'\n' + options.message + u'\n' + options.actionLabel;
    showView(key, [title, options] { return new TlEmptyState(title, options); });
}

void TlStatePart::clear() {
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = nullptr;
    // With the key gone, the next request builds its view anew even if it is the same one; hiding
    // the part frees its space in the layout around it.
    m_key.clear();
    setVisible(false);
}

// ---- an answer's faces ----

namespace {

QString errorKey(const std::exception_ptr& error, const QString& asked) {
    // One failure is one exception object: the same failure shown again keeps its view.
    const void* address = nullptr;
    try {
        // An exception_ptr gives no access to its object, so it is rethrown and caught by
        // reference. A null pointer or an exception of another type leaves the address null, and
        // then only `asked` tells such keys apart.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        address = &e;
    } catch (...) {
    }
    return QStringLiteral("error:%1:%2").arg(quintptr(address)).arg(asked);
}

}  // namespace

namespace detail {

void showAnswerFace(TlStateLayout* stack, QObject* owner, AnswerFace face, const std::exception_ptr& error,
                    const TlAnswerFaces& faces) {
    // The widget that carries the mark for a kept answer: the one named by the caller, or else the
    // stack's main view.
    QWidget* kept = faces.kept ? faces.kept : stack->mainView();
    switch (face) {
    case AnswerFace::answer:
    case AnswerFace::kept:
        // Both faces show the main view and differ only in the mark, which is also taken off when
        // a fresh answer replaces a kept one.
        tlMarkKept(kept, face == AnswerFace::kept);
        stack->showMain();
        return;
    case AnswerFace::loading: {
        tlMarkKept(kept, false);
        const QString key = QStringLiteral("loading:%1").arg(faces.rows);
        // A second loading request with the same number of rows leaves the skeleton alone, so its
        // shimmer does not start over.
        if (stack->stateKey() != key) stack->showState(new TlSkeletonList(faces.rows), key);
        return;
    }
    case AnswerFace::failed: {
        tlMarkKept(kept, false);
        const QString key = errorKey(error, faces.asked);
        if (stack->stateKey() == key) return;
        auto* view = new TlErrorState(error, bool(faces.retry));
        view->setAsked(faces.asked);
        // `owner` is the connection's context: once it is destroyed, the retry is no longer
        // called, even if the view is still there.
        if (faces.retry) QObject::connect(view, &TlErrorState::retry, owner, faces.retry);
        stack->showState(view, key);
        return;
    }
    }
}

}  // namespace detail

}  // namespace tallowen
