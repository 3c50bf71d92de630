/*
 * Presents release notes on the desktop: a toolbar pill, the dialog it opens, and a lookup that
 * opens the same dialog for a release id. The pill follows currentReleaseProvider and is hidden
 * while there is no release; closing the dialog it opened dismisses that provider's release, which
 * in turn hides the pill. Dialogs opened by id or through showDeskWhatsNew dismiss nothing. The
 * dialog keeps its own copy of the release, so it stays intact when the provider's state changes.
 */
#include "features/whats_new/presentation/desk_whats_new.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/auth/application/social_sign_in.h"
#include "features/whats_new/application/current_release.h"
#include "features/whats_new/presentation/markdown_view.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {
namespace {

constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 640;
constexpr int kInset = 24;

// The green "New" badge beside the heading.
class NewBadge final : public QWidget {
public:
    // The size depends on the text, so a language change needs updateGeometry for the layout as
    // well as update for the painting.
    NewBadge() {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        tlBindTexts(this, [this](const AppLocalizations& l10n) {
            m_text = l10n.deskWhatsNewBadge();
            setAccessibleName(m_text);
            updateGeometry();
            update();
        });
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(tlTextRoles().microStrong.font());
        // Leaves 8 pixels on either side of the text and 3 above and below; a text 23.4 wide gives
        // 24 + 16 = 40. Rounding up keeps the last letter from being cut.
        return QSize(qCeil(metrics.horizontalAdvance(m_text)) + 16, qCeil(metrics.height()) + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& colors = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.greenSoft);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        p.setFont(tlTextRoles().microStrong.font());
        p.setPen(colors.greenText);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

}  // namespace

// Builds heading, optional date, scrolling notes and button row from top to bottom. Labels and
// buttons start without text, and the binding at the end fills them in, so it has to come after
// all of them exist.
DeskWhatsNewDialog::DeskWhatsNewDialog(Container& container, Release release, bool showNewBadge, QWidget* parent)
    : QWidget(parent), m_container(container), m_release(std::move(release)) {
    setObjectName(QStringLiteral("whatsNewDialog"));
    setMaximumSize(kDialogWidth, kDialogHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(10);
    auto* heading = new TlLabel;
    heading->setObjectName(QStringLiteral("whatsNewHeading"));
    heading->setStyleRole(&TlTextTheme::title, &TlColors::text);
    heading->setWrapping(true);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    headingRow->addWidget(heading, 1);
    if (showNewBadge) {
        m_badge = new NewBadge;
        headingRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    column->addLayout(headingRow);

    // Stays null for a release without a date; the text binding checks for that.
    TlLabel* date = nullptr;
    if (m_release->publishedAt) {
        date = new TlLabel;
        date->setObjectName(QStringLiteral("whatsNewDate"));
        date->setFixedStyle(tlTextRoles().caption.withHeight(0.0), &TlColors::text3);
        column->addSpacing(4);
        column->addWidget(date);
    }
    column->addSpacing(14);

    // Read once and captured by value, so the link and button callbacks need neither the container
    // nor the dialog.
    const BrowserOpener opener = container.read(browserOpenerProvider);
    m_notes = new MarkdownView(m_release->bodyMarkdown, [opener](const QUrl& url) { (void)opener(url); });
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tlSetScrollContent(scroll, m_notes);
    m_scroll = scroll;
    // The stretch gives spare height to the notes, and they are also what gives way when the
    // dialog is capped.
    column->addWidget(scroll, 1);
    column->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The button exists only for an http or https address, so m_changelog may be null later on.
    if (const auto changelog = m_release.usableChangelog()) {
        m_changelog = new TlButton({}, TlButtonVariant::ghost);
        m_changelog->setObjectName(QStringLiteral("whatsNewChangelog"));
        const QUrl url(*changelog);
        connect(m_changelog, &TlButton::clicked, this, [opener, url] { (void)opener(url); });
        buttons->addWidget(m_changelog);
    }
    buttons->addStretch(1);
    m_close = new TlButton({}, TlButtonVariant::ghost);
    m_close->setObjectName(QStringLiteral("whatsNewClose"));
    connect(m_close, &TlButton::clicked, this, [this] {
        // The route is looked up at the click, because the dialog is not yet in an overlay while
        // it is being constructed.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    const QString title = m_release->title;
    const std::optional<QDateTime> published = m_release->publishedAt;
    // Runs again on a language change, so the date is formatted anew in the new locale and the
    // accessible names follow the heading.
    tlBindTexts(this, [this, heading, date, title, published](const AppLocalizations& l10n) {
        heading->setText(l10n.deskWhatsNewHeading(title));
        heading->setAccessibleName(heading->text());
        setAccessibleName(heading->text());
        if (date && published) date->setText(formatSkeleton(*published, "yMMMMd", tlLocale(this)));
        if (m_changelog) m_changelog->setText(l10n.deskWhatsNewChangelog());
        m_close->setText(l10n.deskClose());
    });
}

QSize DeskWhatsNewDialog::sizeHint() const {
    // As high as the notes need, up to the dialog's cap (the notes scroll beyond it).
    const int inner = kDialogWidth - 2 * kInset;
    // Everything except the notes: margins, heading, date, gaps and buttons. The scroll area's own
    // hint is taken out because the real height of the notes is added below.
    const int chrome = layout()->sizeHint().height() - m_scroll->sizeHint().height();
    // Inside a window, 48 pixels of its height stay free. A dialog that is its own window has
    // nothing to fit into, so the fixed cap is used.
    const int window = this->window() && this->window() != this ? this->window()->height() - 48 : kDialogHeight;
    // The notes are measured at 600 - 48 - 4 = 548 pixels. With 180 pixels of other content, notes
    // of 300 give a height of 480 and notes of 900 are capped at 640; in a window 500 high the
    // limit is 452.
    return QSize(kDialogWidth, qMin(qMin(kDialogHeight, window), chrome + m_notes->heightForWidth(inner - 4)));
}

// The widget draws its own rounded surface, leaving the corners outside the curve unpainted.
void DeskWhatsNewDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TlTheme::of(this).colors().surface);
    p.drawRoundedRect(QRectF(rect()), 18, 18);
}

// Returns at once with the route, so a caller can connect to its closed signal; the dialog is made
// without a parent and handed to the overlay.
TlOverlayRoute* openDeskWhatsNew(QWidget* context, Container& container, const Release& release,
                                 bool showNewBadge) {
    return tlOpenDeskDialog(context, new DeskWhatsNewDialog(container, release, showNewBadge));
}

// Finishes only when the dialog's route has closed. The release is taken by value so that the
// coroutine owns it while suspended.
QCoro::Task<> showDeskWhatsNew(QWidget* context, Container& container, Release release, bool showNewBadge) {
    TlOverlayRoute* route = openDeskWhatsNew(context, container, release, showNewBadge);
    co_await tlAwaitRoute(route);
}

namespace {

// The alert for a release the service no longer has.
void showGone(QWidget* context) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* ok = new TlButton(l10n.deskFbAlertOk(), TlButtonVariant::primary);
    auto* dialog = new TlDialog(l10n.deskWhatsNewGone(), TlDialog::Options{.actions = {ok}});
    dialog->setObjectName(QStringLiteral("whatsNewGone"));
    // The dialog is the connection's context, so the callback cannot run after the dialog is gone.
    QObject::connect(ok, &TlButton::clicked, dialog, [dialog] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(dialog)) route->close();
    });
    tlOpenDeskDialog(context, dialog);
}

// Takes a pointer and an id by value, as the coroutine may outlive the caller's arguments; the
// container itself has to last until the lookup ends.
QCoro::Task<std::optional<Release>> lookUp(Container* container, QString id) {
    // Held while it loads, let go when done (the family disposes the value nobody watches).
    Subscription hold = container->listen(releaseByIdProvider(id), [](const auto*, const auto&) {});
    // The subscription is a local of the coroutine, so it lasts across this wait and is released
    // on return or on an exception.
    co_return co_await container->future(releaseByIdProvider(id));
}

}  // namespace

// Returns before the answer is there. The lookup ends in one of three ways: the dialog for a
// release that was found, the alert when the service has none, or an error message when the
// request failed.
void showDeskWhatsNewById(QWidget* context, Container& container, const QString& releaseId) {
    // The callbacks capture this pointer by value; capturing the reference parameter by reference
    // would leave them tied to a call that has already returned.
    Container* scope = &container;
    runFor(
        context, lookUp(scope, releaseId),
        [context, scope](const std::optional<Release>& release) {
            if (!release) {
                showGone(context);
                return;
            }
            // Shown with the badge, whatever the age of the release.
            openDeskWhatsNew(context, *scope, *release, true);
        },
        [context](const AppException& error) { TlMessenger::of(context).error(error); });
}

DeskWhatsNewTag::DeskWhatsNewTag(Container& container, QWidget* parent)
    : TlButtonBase(0.97, parent), m_container(container) {
    setObjectName(QStringLiteral("whatsNewTag"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setText(l10n.deskWhatsNew());
        setToolTip(l10n.deskWhatsNewTooltip());
        updateGeometry();
    });
    connect(this, &DeskWhatsNewTag::clicked, this, &DeskWhatsNewTag::open);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run subscribes to the provider and sets the visibility, so the pill is right from
    // the start.
    m_watcher->rebuild();
}

void DeskWhatsNewTag::rebuild() {
    const AsyncValue<std::optional<Release>> held = m_watcher->watch(currentReleaseProvider);
    // A state can carry an error along with an earlier value; the pill then hides and does not
    // offer the old release.
    m_release = held.hasValue() && !held.hasError() ? held.value() : std::nullopt;
    setVisible(m_release.has_value());
    // The size hint depends on whether there is a release, so the toolbar's layout has to ask for
    // it again.
    updateGeometry();
}

void DeskWhatsNewTag::open() {
    // The click signal can also be raised from code while nothing is held, and there is then
    // nothing to open.
    if (!m_release) return;
    TlOverlayRoute* route = openDeskWhatsNew(this, m_container, *m_release, true);
    // However it closes (either button or the scrim), the release is dismissed.
    Container* scope = &m_container;
    // With the tag as context, the connection ends if the tag is destroyed before the dialog
    // closes.
    connect(route, &TlOverlayRoute::closed, this, [scope] { scope->notifier(currentReleaseProvider).dismiss(); });
}

QSize DeskWhatsNewTag::sizeHint() const {
    if (!m_release) return QSize(0, 0);
    const QFontMetricsF metrics(tlTextRoles().captionStrong.font());
    // 24 is the padding inside the pill, 12 on each side, and 10 is a gap to its right that
    // paintEvent leaves free. A text 60 wide gives a widget of 94 and a pill of 84.
    return QSize(qCeil(metrics.horizontalAdvance(text())) + 24 + 10, 28);
}

void DeskWhatsNewTag::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred vertically when the layout gives more height: in a widget 40 high the pill starts at
    // 6. The width leaves out the gap that sizeHint added.
    const QRectF pill(0, (height() - 28) / 2.0, width() - 10, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.primarySoft);
    p.drawRoundedRect(pill, 14, 14);
    p.setFont(tlTextRoles().captionStrong.font());
    p.setPen(colors.primaryText);
    p.drawText(pill, Qt::AlignCenter, text());
    QPainterPath shape;
    shape.addRoundedRect(pill, 14, 14);
    // Painted last, over the fill and the text, and given the pill's outline so that hover, press
    // and focus marks follow the pill and not the wider widget.
    tlPaintInk(p, this, shape, TlInkState{underMouse(), isDown(), tlShowsFocusMark(this)});
}

}  // namespace tallowen
