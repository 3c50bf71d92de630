/*
 * Draws the side panel of notifications and team invitations and carries out what the user does
 * there. rebuild() is the centre: it reads the filter, the notifications, the user and the
 * invitations through m_watcher and picks one body, which is an error, a spinner, an empty state
 * or the list. Notification cards just emit signals, which the panel turns into writes; invitation
 * cards make their own writes through the container. Changes in the watched providers come back as
 * another rebuild(). Closing goes through a callback, which showDeskNotifications() ties to the
 * overlay route.
 */
#include "desktop/shell/desk_notifications_panel.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/inbox/application/notification_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/teams/application/teams_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTune{0xe429};
constexpr TlIcon kApartment{0xea40};
constexpr TlIcon kDeleteOutline{0xe92b};
constexpr TlIcon kNotificationsNone{0xe7f5};

// The panel's texts take the font's own line height.
TlTextStyle textStyle(const TlTextStyle& style) {
    return style.withHeight(0);
}

// The message as rich text: plain runs in `plain`, bold runs in `bold` at weight 700.
QString spanHtml(const QString& message, const QColor& plain, const QColor& bold, qreal lineHeight) {
    // The line height goes into the HTML as a percentage, so 1.4 becomes 140%.
    QString html = QStringLiteral("<p style=\"margin:0; line-height:%1%; color:%2;\">")
                       .arg(int(lineHeight * 100))
                       .arg(plain.name());
    for (const BoldRun& run : boldRuns(message)) {
        // Each run is escaped by itself, so a literal "<" in the text is shown as a character and
        // the markup is limited to what is added here.
        const QString text = run.text.toHtmlEscaped();
        if (run.bold) {
            html += QStringLiteral("<span style=\"color:%1; font-weight:700;\">%2</span>").arg(bold.name(), text);
        } else {
            html += text;
        }
    }
    return html + QStringLiteral("</p>");
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

// The card asks this to decide whether it can be clicked, and open() to find where to go, so the
// two agree. No value means there is no location.
std::optional<QString> deskNotificationRoute(const AppNotification& notification) {
    const QString portal = QStringLiteral("/tallowen/client-portal/");
    // Dropping 9 characters removes "/tallowen" and keeps the slash after it:
    // "/tallowen/client-portal/p1" becomes "/client-portal/p1". This test comes first, so such a
    // url wins over the location routeFor() would give.
    if (notification->url && notification->url->startsWith(portal)) return notification->url->mid(9);
    return routeFor(targetOf(notification));
}

// Sentences with bold runs.

DeskSpanLabel::DeskSpanLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    // Clicks on the sentence fall through to the card beneath, which opens on the release.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The message is kept as given, since render() needs it again later. Screen readers get the text
// without its tags.
void DeskSpanLabel::setMessage(const QString& message) {
    m_message = message;
    setAccessibleName(richToPlain(message));
    render();
}

void DeskSpanLabel::render() {
    const TlColors& c = TlContext::tl(this);
    setFont(textStyle(tlTextRoles().body).font());
    setText(spanHtml(m_message, c.text2, c.text, 1.4));
}

// The colours are written into the HTML, so a new theme shows only after the text has been
// rendered again.
bool DeskSpanLabel::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) render();
    return QLabel::event(event);
}

// Links.

DeskTextLink::DeskTextLink(const QString& text, QWidget* parent) : TlButtonBase(1, parent) {
    setText(text);
    // Short of room a long label (German, Albanian) goes onto a second line instead of being cut.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    // Maximum keeps the link no wider than its one-line sizeHint(), while a tight row may shrink
    // it down to minimumSizeHint().
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
}

void DeskTextLink::setUnderlined(bool underlined) {
    m_underlined = underlined;
    update();
}

// This changes the look alone. Clicks are still emitted while busy, and the owner has to turn them
// away, as DeskInviteCard does with its own m_busy.
void DeskTextLink::setBusy(bool busy) {
    m_busy = busy;
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

// The extra pixels cover the 2 pixel inset paintEvent() keeps on each side, with 2 to spare
// across: a text of 80 by 15 asks for 86 by 19 and is drawn in 82 by 15. The font is chosen by
// m_underlined here, in the two other size methods and in paintEvent(); all four must choose alike
// or the text is measured in one font and drawn in another.
QSize DeskTextLink::sizeHint() const {
    const QFontMetrics metrics(textStyle((m_underlined ? tlTextRoles().caption : tlTextRoles().captionStrong)).font());
    return QSize(metrics.horizontalAdvance(text()) + 6, metrics.height() + 4);
}

QSize DeskTextLink::minimumSizeHint() const {
    // The widest word: the label wraps between words, never inside one.
    const QFontMetrics metrics(textStyle((m_underlined ? tlTextRoles().caption : tlTextRoles().captionStrong)).font());
    int widest = 0;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return QSize(widest + 6, metrics.height() + 4);
}

bool DeskTextLink::hasHeightForWidth() const {
    return true;
}

int DeskTextLink::heightForWidth(int width) const {
    const QFontMetrics metrics(textStyle((m_underlined ? tlTextRoles().caption : tlTextRoles().captionStrong)).font());
    // Wraps in the width left between the insets, at least 1, with a height large enough not to
    // limit the result. At width 60 the text gets 56; two lines of 15 then give 30, and 34 with
    // the insets. An empty text still counts as one line.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, qMax(1, width - 4), 10000), Qt::TextWordWrap, text());
    return qMax(wrapped.height(), metrics.height()) + 4;
}

void DeskTextLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlContext::tl(this);
    QFont f = textStyle((m_underlined ? tlTextRoles().caption : tlTextRoles().captionStrong)).font();
    f.setUnderline(m_underlined);
    p.setFont(f);
    p.setPen(m_busy ? c.text3 : c.primary);
    const QRect box = rect().adjusted(2, 2, -2, -2);
    const QFontMetrics metrics(f);
    // One line when the text fits, and also when the box is too low for two, where the text is cut
    // with an ellipsis. With a line spacing of 15 and a text 120 wide, a box of 80 by 20 cuts it
    // and a box of 80 by 32 wraps it.
    if (metrics.horizontalAdvance(text()) <= box.width() || box.height() < 2 * metrics.lineSpacing())
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text(), Qt::ElideRight, box.width()));
    else
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    if (tlShowsFocusMark(this)) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        tlPaintFocusMark(p, this, shape);
    }
}

// Notification cards.

DeskNotificationCard::DeskNotificationCard(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 8, 10);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_teamRow = new QWidget(this);
    auto* teamRow = new QHBoxLayout(m_teamRow);
    teamRow->setContentsMargins(0, 0, 0, 4);
    teamRow->setSpacing(5);
    // An icon button used as a plain picture: it takes neither focus nor mouse, so Tab skips it
    // and clicks on it reach the card.
    auto* teamIcon = new TlIconButton(kApartment, QString(), 14, m_teamRow);
    teamIcon->setIconSize(14);
    teamIcon->setIconColorRole(&TlColors::text3);
    teamIcon->setFocusPolicy(Qt::NoFocus);
    teamIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    teamRow->addWidget(teamIcon);
    m_team = new TlLabel(QString(), m_teamRow);
    m_team->setFixedStyle(textStyle(tlTextRoles().caption), &TlColors::text3);
    teamRow->addWidget(m_team, 1);
    column->addWidget(m_teamRow);
    m_message = new DeskSpanLabel(this);
    column->addWidget(m_message);
    top->addLayout(column, 1);
    m_delete = new TlIconButton(kDeleteOutline, QString(), 28, this);
    m_delete->setIconSize(17);
    m_delete->setIconColorRole(&TlColors::text3);
    connect(m_delete, &QAbstractButton::clicked, this, &DeskNotificationCard::deleteRequested);
    // Focus entering or leaving a child does not arrive in the card's own focus events, so the
    // filter lets syncDelete() hear of it.
    m_delete->installEventFilter(this);
    top->addWidget(m_delete, 0, Qt::AlignTop);
    outer->addLayout(top);

    m_project = new TlLabel(QString(), this);
    m_project->setFixedStyle(textStyle(tlTextRoles().captionStrong), &TlColors::text);
    m_project->setContentsMargins(8, 2, 8, 2);
    outer->addSpacing(6);
    outer->addWidget(m_project, 0, Qt::AlignLeft);
    outer->addSpacing(6);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 6, 0);
    m_markRead = new DeskTextLink(QString(), this);
    connect(m_markRead, &QAbstractButton::clicked, this, &DeskNotificationCard::markReadRequested);
    m_markRead->installEventFilter(this);
    bottom->addWidget(m_markRead);
    bottom->addStretch(1);
    m_when = new TlLabel(QString(), this);
    m_when->setFixedStyle(textStyle(tlTextRoles().caption), &TlColors::text3);
    bottom->addWidget(m_when);
    outer->addLayout(bottom);
    // A new card has neither pointer nor focus, so this first call starts it with the delete
    // button hidden.
    syncDelete();
}

// Runs again on the same card at later rebuilds, so everything that depends on the notification is
// set both ways, shown or hidden. Nothing of the previous content may be left standing.
void DeskNotificationCard::setNotification(const AppNotification& notification, bool unreadView,
                                           const QString& message, const QString& when) {
    m_notification = notification;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString team = notification->team.value_or(QString());
    // A notification with a release id shows no team, even when it names one.
    m_teamRow->setVisible(!team.isEmpty() && !notification->releaseId);
    m_team->setText(team);
    m_message->setMessage(message);
    const QString project = notification->project.value_or(QString());
    m_project->setVisible(!project.isEmpty());
    m_project->setText(project);
    m_markRead->setVisible(unreadView);
    m_markRead->setText(l10n.deskNotifMarkRead());
    m_markRead->setAccessibleName(l10n.deskNotifMarkRead());
    m_delete->setToolTip(l10n.delete_());
    m_delete->setAccessibleName(l10n.delete_());
    m_when->setVisible(!when.isEmpty());
    m_when->setText(when);
    // A card without a location gets no hand cursor and is no tab stop, while its mark-read link
    // can still take the focus.
    m_clickable = deskNotificationRoute(notification).has_value();
    setCursor(m_clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_clickable ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(richToPlain(message));
    update();
}

void DeskNotificationCard::syncDelete() {
    // Focus on the button itself has to count: otherwise stepping from the card onto it would hide
    // it at once.
    const bool within = hasFocus() || m_delete->hasFocus() || m_markRead->hasFocus();
    // Shown while the pointer is over the card; also while the keyboard is inside it, so it can be reached.
    m_delete->setVisible(m_hover || within);
    if (!m_delete->isVisible()) m_delete->show(), m_delete->hide();
}

void DeskNotificationCard::enterEvent(QEnterEvent* event) {
    m_hover = true;
    syncDelete();
    QWidget::enterEvent(event);
}

void DeskNotificationCard::leaveEvent(QEvent* event) {
    m_hover = false;
    syncDelete();
    QWidget::leaveEvent(event);
}

// The focus mark is part of the card's own painting, so a focus change needs a repaint besides the
// button's update.
void DeskNotificationCard::focusInEvent(QFocusEvent* event) {
    syncDelete();
    update();
    QWidget::focusInEvent(event);
}

// Qt has already moved the focus when this arrives, so a step onto the card's own button or link
// still counts as inside and the delete button stays.
void DeskNotificationCard::focusOutEvent(QFocusEvent* event) {
    syncDelete();
    update();
    QWidget::focusOutEvent(event);
}

bool DeskNotificationCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) syncDelete();
    return QWidget::eventFilter(watched, event);
}

void DeskNotificationCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the card, as with a button: pressing, dragging out and letting
    // go opens nothing.
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested();
    QWidget::mouseReleaseEvent(event);
}

// An activation key does what a click does and needs a location. Delete works without one, and in
// both views.
void DeskNotificationCard::keyPressEvent(QKeyEvent* event) {
    if (m_clickable && TlButtonBase::isActivationKey(event)) {
        emit openRequested();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskNotificationCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const std::optional<QColor> color =
        m_notification->projectColor ? std::optional<QColor>(QColor(*m_notification->projectColor)) : std::nullopt;
    // A colour text that QColor cannot read is treated like a missing one, and the card gets the
    // plain thin border.
    const bool coloured = color && color->isValid();
    const qreal stroke = coloured ? 2 : 1;
    // A pen draws half its width to either side of the path, so the box moves in by half the
    // stroke: 1 pixel for a stroke of 2. Without this the outer half would be clipped at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    p.fillPath(shape, c.surface);
    p.setPen(QPen(coloured ? withAlpha(*color, 0.3) : c.border, stroke));
    p.drawPath(shape);
    // The tag behind the project name is painted by the card, under the label. The label's margins
    // of 8 and 2, set in the constructor, form its padding.
    if (m_project->isVisible()) {
        QPainterPath tag;
        tag.addRoundedRect(QRectF(m_project->geometry()), 6, 6);
        p.fillPath(tag, withAlpha(coloured ? *color : c.text3, 0.18));
    }
    if (hasFocus() && tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// Invitation cards.

DeskInviteCard::DeskInviteCard(Container& container, const TeamInvite& invite, std::function<void()> onClose,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_invite(invite), m_onClose(std::move(onClose)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 10);
    outer->setSpacing(0);
    m_text = new DeskSpanLabel(this);
    outer->addWidget(m_text);
    outer->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_accept = new DeskTextLink(QString(), this);
    connect(m_accept, &QAbstractButton::clicked, this, &DeskInviteCard::accept);
    row->addWidget(m_accept);
    row->addStretch(1);
    m_join = new DeskTextLink(QString(), this);
    connect(m_join, &QAbstractButton::clicked, this, &DeskInviteCard::join);
    row->addWidget(m_join);
    auto* spinner = new TlSpinner(14, this);
    spinner->setStrokeWidth(2);
    m_spinner = spinner;
    m_spinner->hide();
    row->addWidget(m_spinner);
    outer->addLayout(row);
    // The controls are created with empty texts, and retranslate() is reached through this binding
    // alone.
    deskBindTexts(this, [this](const AppLocalizations&) { retranslate(); });
}

void DeskInviteCard::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString name = m_invite->teamName;
    const QString text = l10n.deskNotifInvitation(name);
    // The name is looked up in the finished sentence, because its place differs between languages.
    // An empty name is not searched for: indexOf() would answer 0 and put an empty bold run at the
    // front. The parts before, in and after the name are escaped separately, so a name such as
    // "Ada & Co" is found unescaped and still shown correctly.
    const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
    // The team's first occurrence in bold.
    m_text->setMessage(at < 0 ? text.toHtmlEscaped()
                              : text.left(at).toHtmlEscaped() + QStringLiteral("<b>") + name.toHtmlEscaped() +
                                    QStringLiteral("</b>") + text.mid(at + name.size()).toHtmlEscaped());
    // Accepting joins the team: the link says so (it never only marks the invitation read).
    m_accept->setText(l10n.accept());
    m_accept->setAccessibleName(l10n.accept());
    m_join->setText(l10n.deskNotifReadAndJoin());
    m_join->setAccessibleName(l10n.deskNotifReadAndJoin());
}

// One flag covers both links, so joining cannot start while accepting runs, or the reverse. The
// spinner takes the place of the join link; the accept link stays and turns grey.
void DeskInviteCard::setBusy(bool busy) {
    m_busy = busy;
    m_accept->setBusy(busy);
    m_join->setBusy(busy);
    m_join->setVisible(!busy);
    m_spinner->setVisible(busy);
}

void DeskInviteCard::accept() {
    if (m_busy) return;
    setBusy(true);
    Container* container = &m_container;
    runWrite(
        this, container->notifier(teamInvitesProvider).accept(m_invite),
        [this, container] {
            container->invalidate(unreadCountProvider);
            setBusy(false);
        },
        [this, container] {
            // The unread count is refreshed after a failure as well, whereas join() refreshes it
            // after a success only.
            setBusy(false);
            container->invalidate(unreadCountProvider);
        });
}

void DeskInviteCard::join() {
    if (m_busy) return;
    setBusy(true);
    Container* container = &m_container;
    // Read before the write starts and held by the success callback, so the router is at hand
    // after the panel has closed.
    std::shared_ptr<DeskRouter> router = container->read(deskRouterProvider);
    runWrite(
        this, container->notifier(teamInvitesProvider).join(m_invite),
        [this, container, router] {
            container->invalidate(unreadCountProvider);
            setBusy(false);
            // Closing may destroy this card together with m_onClose, so a copy is called. Nothing
            // after that call touches the card; the navigation uses the captured router. The count
            // and the busy state are therefore settled before it.
            const std::function<void()> close = m_onClose;
            if (close) close();
            router->go(QStringLiteral("/home"));
        },
        [this] { setBusy(false); });
}

void DeskInviteCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(shape, TlContext::tl(this).primarySoft);
}

// The panel.

DeskNotificationsPanel::DeskNotificationsPanel(Container& container, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_container(container), m_onClose(std::move(onClose)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(56);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 8, 0);
    headerRow->setSpacing(2);
    m_title = new TlLabel(QString(), header);
    m_title->setFixedStyle(textStyle(tlTextRoles().section), &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    headerRow->addWidget(m_title, 1);
    m_settings = new TlIconButton(kTune, QString(), 36, header);
    m_settings->setIconSize(20);
    m_settings->setIconColorRole(&TlColors::text3);
    connect(m_settings, &QAbstractButton::clicked, this, &DeskNotificationsPanel::openSettings);
    headerRow->addWidget(m_settings);
    m_close = new TlIconButton(TlIcons::close, QString(), 36, header);
    m_close->setIconSize(20);
    m_close->setIconColorRole(&TlColors::text3);
    connect(m_close, &QAbstractButton::clicked, this, &DeskNotificationsPanel::close);
    headerRow->addWidget(m_close);
    outer->addWidget(header);

    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(20, 14, 12, 4);
    filterRow->setSpacing(8);
    // The control deals in QVariant, so an InboxFilter travels as its int and is turned back in
    // the label function and in the handler below.
    m_filter = new DeskSegmented({QVariant(int(InboxFilter::unread)), QVariant(int(InboxFilter::read))},
                                 QVariant(int(InboxFilter::unread)), [this](const QVariant& value) {
                                     const AppLocalizations& l10n = tlCatalogue(this);
                                     return InboxFilter(value.toInt()) == InboxFilter::read ? l10n.inboxRead()
                                                                                            : l10n.inboxUnread();
                                 });
    // A click sets the provider and nothing else. rebuild() then selects the segment from the
    // provider, so the control follows the state and not the other way round.
    connect(m_filter, &DeskSegmented::changed, this, [this](const QVariant& value) {
        m_container.notifier(inboxFilterProvider).set(InboxFilter(value.toInt()));
    });
    filterRow->addWidget(m_filter);
    filterRow->addStretch(1);
    m_markAll = new DeskTextLink(QString(), this);
    m_markAll->setUnderlined(false);
    connect(m_markAll, &QAbstractButton::clicked, this, &DeskNotificationsPanel::markAllRead);
    filterRow->addWidget(m_markAll);
    outer->addLayout(filterRow);

    m_clientRow = new QWidget(this);
    auto* clientRow = new QHBoxLayout(m_clientRow);
    clientRow->setContentsMargins(20, 2, 20, 6);
    clientRow->setSpacing(6);
    m_clientBox = new TlCheckBox(false, m_clientRow);
    m_clientBox->setFocusPolicy(Qt::StrongFocus);
    m_clientBox->installEventFilter(this);
    clientRow->addWidget(m_clientBox);
    m_clientLabel = new TlLabel(QString(), m_clientRow);
    m_clientLabel->setFixedStyle(textStyle(tlTextRoles().body), &TlColors::text);
    clientRow->addWidget(m_clientLabel, 1);
    m_clientRow->setCursor(Qt::PointingHandCursor);
    m_clientRow->installEventFilter(this);
    outer->addWidget(m_clientRow);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the cards, which it scrolls into view
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the content fills its background, so the surface the panel paints
    // shows between the cards.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listContent = new QWidget;
    m_listContent->setAutoFillBackground(false);
    m_list = new QVBoxLayout(m_listContent);
    m_list->setContentsMargins(16, 10, 16, 20);
    m_list->setSpacing(10);
    // The stretch keeps a short list at the top instead of spreading the cards over the height.
    m_list->addStretch(1);
    m_scroll->setWidget(m_listContent);
    // Stays hidden until showBody() is given the "list" state.
    m_scroll->hide();

    auto* body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->addWidget(m_scroll);
    outer->addWidget(body, 1);

    setAccessibleName(QString());
    // These two come last: rebuild() touches the controls made above, and the text binding's
    // callback uses m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskNotificationsPanel::~DeskNotificationsPanel() = default;

// The flag is a plain member and not a provider, so the watcher cannot notice the change and has
// to be told. An unchanged value costs no rebuild.
void DeskNotificationsPanel::setClientActivity(bool on) {
    if (m_clientActivity == on) return;
    m_clientActivity = on;
    m_watcher->rebuild();
}

// m_cards holds both kinds of card in one list and the cast picks one of them. It is null until
// the list is first shown, and the answer is empty until then.
QList<DeskNotificationCard*> DeskNotificationsPanel::cards() const {
    QList<DeskNotificationCard*> shown;
    for (QWidget* w : m_cards ? m_cards->widgets() : QList<QWidget*>())
        if (auto* card = qobject_cast<DeskNotificationCard*>(w)) shown << card;
    return shown;
}

QList<DeskInviteCard*> DeskNotificationsPanel::inviteCards() const {
    QList<DeskInviteCard*> shown;
    for (QWidget* w : m_cards ? m_cards->widgets() : QList<QWidget*>())
        if (auto* card = qobject_cast<DeskInviteCard*>(w)) shown << card;
    return shown;
}

void DeskNotificationsPanel::showBody(const QString& state, QWidget* widget) {
    m_bodyState = state;
    // Deleted later, not at once: the rebuild may have been started by this very widget, as with
    // the error view's retry, and its signal is then still being delivered.
    if (m_bodyWidget && m_bodyWidget != widget) m_bodyWidget->deleteLater();
    m_bodyWidget = widget;
    m_scroll->setVisible(state == QLatin1String("list"));
    if (widget) m_bodyLayout->addWidget(widget);
}

// Runs on any change of what it watches, so it must be repeatable: the controls are updated in
// place, and the early returns below leave exactly one body showing.
void DeskNotificationsPanel::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InboxFilter filter = m_watcher->watch(inboxFilterProvider);
    m_unreadView = filter == InboxFilter::unread;
    m_filter->setSelected(QVariant(int(filter)));
    const AsyncValue<QList<AppNotification>> notifications = m_watcher->watch(notificationsProvider(filter));
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const bool manager = user->owner || user->isAdmin;
    QList<TeamInvite> invites;
    // Invitations are shown in the unread view only. While they are loading or have failed they
    // count as none, so they do not hold up the notifications.
    if (m_unreadView) {
        const AsyncValue<QList<TeamInvite>> pending = m_watcher->watch(teamInvitesProvider);
        if (pending.hasValue()) invites = pending.value();
    }
    const QList<AppNotification> all = notifications.hasValue() ? notifications.value() : QList<AppNotification>();
    QList<AppNotification> shown;
    for (const AppNotification& n : all) {
        // The filter applies to owners and admins, who are the ones that see the check box. With
        // the box ticked, a notification without a type key is left out too, since an empty text
        // lacks the prefix.
        if (manager && m_clientActivity &&
            !n->notificationTypeKey.value_or(QString()).startsWith(QLatin1String("CLIENT_PORTAL_")))
            continue;
        shown << n;
    }

    // Counts the notifications left after the client filter, without invitations: of 12 loaded, 3
    // from the client portal, a ticked box gives 3.
    m_title->setText(m_unreadView ? l10n.deskNotifUnreadCount(int(shown.size()))
                                  : l10n.deskNotifReadCount(int(shown.size())));
    m_title->setAccessibleName(m_title->text());
    m_settings->setToolTip(l10n.deskNotifSettings());
    m_settings->setAccessibleName(l10n.deskNotifSettings());
    m_close->setToolTip(l10n.deskClose());
    m_close->setAccessibleName(l10n.deskClose());
    m_markAll->setText(l10n.deskNotifMarkAllRead());
    m_markAll->setAccessibleName(l10n.deskNotifMarkAllRead());
    // Asks for the unfiltered list, because readAll() is given no filter: with 12 unread and none
    // from the client portal the title counts 0 and the link stays.
    m_markAll->setVisible(m_unreadView && !all.isEmpty());
    m_clientRow->setVisible(manager);
    m_clientBox->setChecked(m_clientActivity);
    m_clientBox->setAccessibleName(l10n.deskNotifClientActivity());
    m_clientLabel->setText(l10n.deskNotifClientActivity());

    // An error beside a value is passed over, so a reload that fails leaves the earlier list in
    // place.
    if (notifications.hasError() && !notifications.hasValue()) {
        auto* error = new TlErrorState(notifications.error(), true);
        // The retry runs long after this method has returned, so it carries its own pointer and a
        // copy of the filter, and reloads the list that failed.
        Container* container = &m_container;
        connect(error, &TlErrorState::retry, this,
                [container, filter] { container->invalidate(*notificationsProvider(filter)); });
        showBody(QStringLiteral("error"), error);
        return;
    }
    if (!notifications.hasValue()) {
        // A spinner already on show is kept, so repeated rebuilds do not restart it.
        if (m_bodyState != QLatin1String("loading")) {
            auto* holder = new QWidget;
            auto* centre = new QVBoxLayout(holder);
            auto* spinner = new TlSpinner(28, holder);
            spinner->setStrokeWidth(2);
            centre->addWidget(spinner, 0, Qt::AlignCenter);
            showBody(QStringLiteral("loading"), holder);
        }
        return;
    }
    // One invitation is enough for the list, even with 0 notifications.
    if (shown.isEmpty() && invites.isEmpty()) {
        TlEmptyState::Options options;
        options.icon = kNotificationsNone;
        options.compact = true;
        showBody(QStringLiteral("empty"), new TlEmptyState(l10n.deskNotifEmpty(), options));
        return;
    }
    // The list has no widget of its own to hand over: the state alone brings up m_scroll, and the
    // previous body is removed.
    showBody(QStringLiteral("list"), nullptr);

    // The list: invitations first, then the notifications, each card kept by its id.
    if (!m_cards) m_cards = new TlKeyedChildren(m_list);
    Clock* clock = m_container.read(clockProvider);
    // Read once for the whole list, so the relative times of the cards agree with each other.
    const QDateTime now = clock->now();
    const QLocale locale(l10n.localeName());
    // Both kinds share one set of keys. The prefixes keep an invitation and a notification with
    // the same id apart.
    QList<TlKeyedPart> parts;
    // An invitation has a maker but no updater: its card keeps the invitation it was made with and
    // renews its own texts.
    for (const TeamInvite& invite : invites)
        parts.append({QStringLiteral("invite:") + invite->id,
                      [this, invite] { return new DeskInviteCard(m_container, invite, [this] { close(); }); }});
    for (const AppNotification& n : shown) {
        const QString when = n->createdAt ? relativeTime(l10n, *n->createdAt, now, locale) : QString();
        parts.append({QStringLiteral("notification:") + n->id,
                      [this] {
                          auto* card = new DeskNotificationCard;
                          // The handlers ask the card for its notification at the time of the
                          // click. A captured copy would go stale, because the card outlives this
                          // rebuild and receives newer data through the updater below.
                          connect(card, &DeskNotificationCard::openRequested, this, [this, card] { open(card->notification()); });
                          connect(card, &DeskNotificationCard::markReadRequested, this,
                                  [this, card] { markRead(card->notification()); });
                          connect(card, &DeskNotificationCard::deleteRequested, this, [this, card] { remove(card->notification()); });
                          return card;
                      },
                      [this, n, message = notificationMessage(n, l10n), when](QWidget* w) {
                          // The cast holds because this updater belongs to the same part, and so
                          // the same key, as the maker above.
                          static_cast<DeskNotificationCard*>(w)->setNotification(n, m_unreadView, message, when);
                      }});
    }
    m_cards->setParts(parts);
}

void DeskNotificationsPanel::open(const AppNotification& notification) {
    const NotificationTarget target = targetOf(notification);
    const std::optional<QString> route = deskNotificationRoute(notification);
    if (m_unreadView) {
        // Opening marks it read; a failure here is not the user's concern.
        launch("notifications", m_container.notifier(notificationsProvider(InboxFilter::unread)).markRead(notification));
    }
    // A release opens its notes and leaves the panel open; a location, if there is one, is not
    // used.
    if (notification->releaseId) {
        m_container.read(deskOpenersProvider).releaseNotes(this, m_container, *notification->releaseId);
        return;
    }
    // A notification that leads nowhere has still been marked read by now when it came from the
    // unread view.
    if (!route) return;
    std::shared_ptr<DeskRouter> router = m_container.read(deskRouterProvider);
    // Closes first, then navigates. Router and location are held by value, because the closure may
    // run after this method has returned and must not need the panel once close() was called.
    const auto go = [this, router, location = *route] {
        close();
        router->go(location);
    };
    const std::optional<QString> active = m_container.read(activeTeamIdProvider);
    // The location belongs to the other team, so the switch has to succeed first. As go is the
    // success callback, a failed switch leaves the panel open and goes nowhere.
    if (target.teamId && target.teamId != active) {
        runWrite(this, m_container.notifier(teamsProvider).switchToId(*target.teamId), go);
        return;
    }
    go();
}

void DeskNotificationsPanel::markRead(const AppNotification& notification) {
    // The write goes to the controller of the view on show, which is the one the card's
    // notification came from.
    const InboxFilter filter = m_unreadView ? InboxFilter::unread : InboxFilter::read;
    runWrite(this, m_container.notifier(notificationsProvider(filter)).markRead(notification));
}

void DeskNotificationsPanel::remove(const AppNotification& notification) {
    // Cards can be deleted in both views, so the controller follows the view here too.
    const InboxFilter filter = m_unreadView ? InboxFilter::unread : InboxFilter::read;
    runWrite(this, m_container.notifier(notificationsProvider(filter)).remove(notification));
}

// The unread controller is fixed here, as the link is hidden in the read view.
void DeskNotificationsPanel::markAllRead() {
    runWrite(this, m_container.notifier(notificationsProvider(InboxFilter::unread)).readAll());
}

void DeskNotificationsPanel::openSettings() {
    // Fetched before close(), after which the panel and its members may no longer be used.
    std::shared_ptr<DeskRouter> router = m_container.read(deskRouterProvider);
    close();
    router->go(QStringLiteral("/settings/notifications"));
}

void DeskNotificationsPanel::close() {
    // The callback may destroy the panel, and m_onClose with it, while it is still running; the
    // copy outlives that. Without a callback nothing happens.
    const std::function<void()> onClose = m_onClose;
    if (onClose) onClose();
}

void DeskNotificationsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlContext::tl(this);
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, 0, 1, height()), c.border);
    // The header is found by the object name the constructor gives it, so the two texts must stay
    // the same. The line lies on the header's own last row, 55 for a height of 56, and shows
    // through because the header paints no background.
    if (auto* header = findChild<QWidget*>(QStringLiteral("header")))
        p.fillRect(QRect(0, header->geometry().bottom(), width(), 1), c.border);
}

void showDeskNotifications(QWidget* context, Container& container) {
    // Panel and route need each other: the route is opened with the finished panel, so the panel
    // starts without a close action and gets it below.
    auto* panel = new DeskNotificationsPanel(container, {});
    TlDialogOptions options;
    options.barrierColor = TlContext::tl(context).scrim;
    TlOverlayRoute* opened = tlOpenSidePanel(context, panel, DeskNotificationsPanel::kWidth, options);
    opened->setAccessibleName(tlCatalogue(context).deskClose());
    // The panel may ask to close when the route is already gone, for instance after a slow write;
    // the guard is then null and the call does nothing.
    QPointer<TlOverlayRoute> guard(opened);
    // The panel closes through its route, which plays the slide out.
    panel->setCloseAction([guard] {
        if (guard) guard->close();
    });
}

}  // namespace tallowen

#include "moc_desk_notifications_panel.cpp"
