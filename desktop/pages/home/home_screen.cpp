/*
 * Lays out the Home page from a stored layout and lets the user rearrange its cards by drag and
 * drop. A state watcher runs the screen's rebuild, which replaces the header when the greeting is
 * switched on or off and lays the cards out again when the layout changes. Resizing takes the same
 * path when the window class or the room for two columns changes. A drag publishes its card in a
 * shared provider, the gaps between cards take the drop, and the drop writes a new layout to the
 * preferences controller, which comes back through the watcher. Card widgets are cached by kind,
 * so a new arrangement can reuse them instead of building them again.
 */
#include "desktop/pages/home/home_screen.h"

#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/gen/app_localizations.h"
#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_brand.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "features/home/application/home_live_updates.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/presentation/customize_home.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/home_drop_gap.h"
#include "features/home/presentation/home_widget_text.h"
#include "features/teams/presentation/team_switcher_sheet.h"

namespace tallowen {

namespace {

constexpr TlIcon kTuneIcon{0xe429};
constexpr TlIcon kDragHandleIcon{0xe25d};
constexpr TlIcon kDashboardIcon{0xe99b};  // dashboard_customize

constexpr int kSideWidth = 360;
constexpr int kColumnGap = 20;
constexpr int kCardSpacing = 20;
// The least width of the main column beside the side column; with less room the cards stand in one column,
// since the window may be wide while the shell's bars leave this page little of it.
constexpr int kMainMinWidth = 360;
// The left and right body margins; resizeEvent counts it twice when it works out whether two
// columns fit.
constexpr int kPagePadding = 16;
constexpr int kHandleWidth = 44;
constexpr int kHandleHeight = 18;
constexpr int kHandleRise = 8;  // how far the handle stands above the card's top edge
constexpr qreal kDraggedOpacity = 0.35;

// The handle pill over a card: grab cursor, its tooltip as its name.
class HomeGripHandle : public QWidget {
public:
    explicit HomeGripHandle(QWidget* parent) : QWidget(parent) {
        setFixedSize(kHandleWidth, kHandleHeight);
        setCursor(Qt::OpenHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        // Half a pixel in on each side puts the centre of the 1-pixel border on pixel centres. The
        // 44 by 18 widget thus gets a 43 by 17 box whose outline is not clipped at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(box, kHandleHeight / 2.0, kHandleHeight / 2.0);
        kDragHandleIcon.paint(p, QRectF(rect()), 14, colors.text3);
    }
};

// The picture that follows the pointer while a card is dragged: its title on a small card.
QPixmap dragPicture(const QWidget* context, const QString& title) {
    const TlColors& colors = TlTheme::of(context).colors();
    QFont font = tlTextRoles().title.withWeight(700).font();
    const QFontMetrics metrics(font);
    // The padding is split evenly by the centred text: 14 pixels to the left and right, 9 above
    // and below.
    const QSize size(metrics.horizontalAdvance(title) + 28, metrics.height() + 18);
    const qreal ratio = context->devicePixelRatioF();
    // The pixmap is allocated in device pixels but drawn in logical ones: at a ratio of 2, a 100
    // by 40 picture gets 200 by 80 pixels. The ratio has to be set before the painter opens, or
    // the drawing would fill only a quarter of it.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colors.primary, 1.5));
    p.setBrush(colors.surface);
    // The 1.5-pixel pen reaches 0.75 pixels outside its path, so the inset of 1 keeps the whole
    // border inside the pixmap.
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), 10, 10);
    p.setFont(font);
    p.setPen(colors.text);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, title);
    return pixmap;
}

// A bare card for a kind without a desktop view: its title and hint.
QWidget* fallbackCard(HomeWidgetId id, HomeColumn column, const AppLocalizations& l10n) {
    return new DeskHomeCard(id, column, homeWidgetTitle(l10n, id), std::nullopt, {},
                            new DeskHomeMessage(homeWidgetHint(l10n, id)), {});
}

}  // namespace

const StateProvider<std::optional<HomeWidgetId>> homeDraggedWidgetProvider(
    [](Ref) -> std::optional<HomeWidgetId> { return std::nullopt; },
    ProviderOptions{.autoDispose = false, .name = "homeDraggedWidgetProvider"});

// Takes the first word of the trimmed name, so "  Ada Lovelace" gives "Ada", and builds the
// catalogue text twice: once with a marker to find the split, once with the name to be spoken. If
// the text for the hour were "Good morning, X!", the parts would be "Good morning, ", "Ada" and
// "!". A text without a place for the name stays whole in `before`, with `name` and `after` empty.
HomeGreeting homeGreeting(const AppLocalizations& l10n, const QDateTime& now, const QString& fullName) {
    const QString first = fullName.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    const int hour = now.toLocalTime().time().hour();
    const auto text = [&](const QString& name) {
        // The limits are exclusive: 11:59 is still morning, 12:00 is afternoon and 17:00 is
        // evening. homeHeaderTurn lists the same hours, so a change here has to be made there too,
        // or the greeting would turn late.
        if (hour < 12) return l10n.greetingMorning(name);
        if (hour < 17) return l10n.greetingAfternoon(name);
        return l10n.greetingEvening(name);
    };
    // The catalogue's text with a marker for the name shows where the name stands in this language.
    const QStringList parts = text(QString(QChar(0))).split(QChar(0));
    HomeGreeting greeting;
    greeting.before = parts.value(0);
    greeting.spoken = text(first);
    if (parts.size() > 1) {
        greeting.name = first;
        greeting.after = parts.mid(1).join(QString());
    }
    return greeting;
}

QDateTime homeHeaderTurn(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDate day = local.date();
    for (const int hour : {12, 17}) {
        const QDateTime turn(day, QTime(hour, 0), Qt::LocalTime);
        // Strictly later, so a call at exactly 12:00 gives 17:00 and not the same moment again,
        // which would leave the header's timer with no wait. From 17:00 on, neither hour is left
        // and the result is the next midnight, when the date changes.
        if (turn > local) return turn;
    }
    return QDateTime(day.addDays(1), QTime(0, 0), Qt::LocalTime);
}

// With A, B, C shown, dropping A on gap 2 (between B and C) gives 1, since B and C move up once A
// is taken out. Gaps 0 and 1 both give 0 and leave A where it is. A card from the other column is
// not found in the list, so its index stays as it is.
qsizetype homeArrangeIndex(const QList<HomeWidgetId>& visible, HomeWidgetId id, qsizetype index) {
    const qsizetype own = visible.indexOf(id);
    return own >= 0 && own < index ? index - 1 : index;
}

bool homeSideColumnShown(const HomeLayout& layout, std::optional<HomeWidgetId> dragged) {
    return !layout.visible(HomeColumn::side).isEmpty() || (dragged && !homeWidgetMainOnly(*dragged));
}

// ---------------------------------------------------------------------------------------------------
// Header

HomeHeader::HomeHeader(Container& container, bool showGreeting, std::function<void()> onCustomize, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_logo = new AuthPicture(&AuthAssets::fullLogo, 24);
    row->addWidget(m_logo, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_customize = new TlIconButton(kTuneIcon, QString(), 44);
    m_customize->setStyle(TlIconButtonStyle::surface);
    connect(m_customize, &TlIconButton::clicked, this, [onCustomize] { onCustomize(); });
    row->addWidget(m_customize, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(new TeamPill(container), 0, Qt::AlignVCenter);
    column->addLayout(row);

    if (showGreeting) {
        // The time is read before followClock, which measures its wait from it. Without a greeting
        // there is no clock timer, and m_date and m_greeting stay null.
        m_now = container.read(clockProvider)->now();
        followClock();
        column->addSpacing(18);
        m_date = new TlLabel;
        m_date->setStyleRole(&TlTextTheme::labelSmall, &TlColors::text3);
        column->addWidget(m_date);
        column->addSpacing(4);
        m_greeting = new QWidget;
        auto* line = new QHBoxLayout(m_greeting);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // The words before the name, the name, the words after it: made once, handed their texts.
        for (int i = 0; i < 3; ++i) {
            auto* label = new TlLabel;
            label->setStyleRole(&TlTextTheme::headlineSmall);
            if (i == 1) label->setColorOverride(TlBrand::blue());
            label->hide();
            line->addWidget(label);
            m_greetingParts.append(label);
        }
        line->addStretch(1);
        column->addWidget(m_greeting);
    }
    // Bound after the widgets are made, because retext writes to them.
    tlBindTexts(this, [this](const AppLocalizations& l10n) { retext(l10n); });
}

void HomeHeader::followClock() {
    Clock* clock = m_container.read(clockProvider);
    // Each firing arms the next one: at 11:59:30 the wait is 30,000 ms, and after noon it runs to
    // 17:00. The new time is stored first, as both retext and the next wait are worked out from
    // it. Should the timer fire a little early, the next wait simply covers the rest.
    m_turn = clock->singleShot(m_now.msecsTo(homeHeaderTurn(m_now)), [this, clock] {
        m_now = clock->now();
        retext(tlCatalogue(this));
        followClock();
    });
}

void HomeHeader::retext(const AppLocalizations& l10n) {
    m_logo->setAccessibleName(l10n.appName());
    m_customize->setToolTip(l10n.customizeHome());
    m_customize->setAccessibleName(l10n.customizeHome());
    // A header without a greeting ends here; its m_date is null and m_now was never set.
    if (!m_greeting) return;
    m_date->setText(formatSkeleton(m_now, "MMMMEEEEd", QLocale(l10n.localeName())));

    const AsyncValue<std::optional<AuthUser>> auth = m_container.read(authControllerProvider);
    const std::optional<AuthUser>* user = auth.valueOrNull();
    // There are two ways to have no user: no value at all, or a value that holds none. Both greet
    // with an empty name.
    const HomeGreeting greeting = homeGreeting(l10n, m_now, user && *user ? (**user)->name : QString());
    m_greeting->setAccessibleName(greeting.spoken);
    const QString texts[] = {greeting.before, greeting.name, greeting.after};
    for (int i = 0; i < 3; ++i) {
        TlLabel* label = m_greetingParts.at(i);
        label->setText(texts[i]);
        // Every part carries the whole greeting as its accessible name, so a screen reader that
        // lands on one label does not get a fragment of the sentence.
        label->setAccessibleName(greeting.spoken);
        label->setVisible(!texts[i].isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------------
// A card's handle

HomeGrip::HomeGrip(Container& container, HomeWidgetId id, QWidget* view, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(id), m_view(view) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    // The view owns this effect, and setting one deletes the effect an earlier grip left on the
    // same view. That is why layoutCards removes the old grips before it makes new ones. It is
    // enabled only during a drag, since an enabled effect makes the card paint through an
    // offscreen picture.
    m_viewOpacity = new QGraphicsOpacityEffect(view);
    m_viewOpacity->setOpacity(1.0);
    m_viewOpacity->setEnabled(false);
    view->setGraphicsEffect(m_viewOpacity);

    m_handle = new HomeGripHandle(this);
    tlBindTexts(m_handle, [this](const AppLocalizations& l10n) {
        const QString name = l10n.deskDragWidget(homeWidgetTitle(l10n, m_id));
        m_handle->setToolTip(name);
        m_handle->setAccessibleName(name);
    });
    // The handle only paints itself; its mouse events are read in eventFilter here.
    m_handle->installEventFilter(this);
    m_handle->raise();
    setAttribute(Qt::WA_Hover);
    sync();
}

bool HomeGrip::isHandleShown() const {
    return m_handle->isVisible();
}

// Publishing the card makes the screen's rebuild look again at whether the side column shows.
// m_dragged keeps the handle visible and the card faded even when the pointer leaves the card.
void HomeGrip::beginDrag() {
    m_dragged = true;
    m_container.notifier(homeDraggedWidgetProvider).set(m_id);
    sync();
}

void HomeGrip::endDrag() {
    m_dragged = false;
    m_container.notifier(homeDraggedWidgetProvider).set(std::nullopt);
    sync();
}

void HomeGrip::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    sync();
    QWidget::enterEvent(event);
}

void HomeGrip::leaveEvent(QEvent* event) {
    m_hovered = false;
    sync();
    QWidget::leaveEvent(event);
}

void HomeGrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The handle stands over the card's top edge; the column leaves room for it above the card.
    m_handle->move((width() - kHandleWidth) / 2, 0);
    // The margin is 18 - 8 = 10 pixels: the card starts at y 10 while the handle covers y 0 to 18,
    // so the two overlap by 8 pixels. The handle is not in the layout and has to be placed by hand
    // at each resize.
    layout()->setContentsMargins(0, kHandleHeight - kHandleRise, 0, 0);
    m_handle->raise();
}

bool HomeGrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_handle) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            // A press only arms the drag, so a plain click on the handle moves nothing. Other
            // buttons leave through the break and get the default handling.
            m_pressed = true;
            m_pressAt = mouse->position().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_pressed &&
                (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag starts, because the drag takes the mouse and the handle
                // may not see the release; a later move would otherwise start a second drag. The
                // grip may be destroyed when startDrag returns, so no member may be used after it.
                m_pressed = false;
                startDrag();
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void HomeGrip::sync() {
    // The handle shows at once: a fading pill would repaint the whole card on every pointer crossing.
    m_handle->setVisible(m_hovered || m_dragged);
    m_viewOpacity->setOpacity(m_dragged ? kDraggedOpacity : 1.0);
    m_viewOpacity->setEnabled(m_dragged);
}

// Runs the whole drag: exec returns only after the drop or a cancel, and events are handled in the
// meantime, including ones that can delete this grip. The guarded pointer tells afterwards whether
// it still exists.
void HomeGrip::startDrag() {
    const QPointer<HomeGrip> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(homeWidgetDragData(m_id));
    drag->setPixmap(dragPicture(this, homeWidgetTitle(tlCatalogue(this), m_id)));
    drag->setHotSpot(m_pressAt);
    beginDrag();
    // Taken out of the member beforehand, as m_container cannot be reached once the grip is gone.
    Container& container = m_container;
    drag->exec(Qt::MoveAction);
    // The drop may have rebuilt the columns and this handle with them.
    if (self) {
        self->endDrag();
    } else {
        // The provider outlives the grip, so it is cleared here as well. A card left in it could
        // keep an empty side column on show.
        container.notifier(homeDraggedWidgetProvider).set(std::nullopt);
    }
}

// ---------------------------------------------------------------------------------------------------
// A column

HomeWidgetColumn::HomeWidgetColumn(Container& container, const QList<QPair<HomeWidgetId, QWidget*>>& cards,
                                   std::optional<DropTarget> target, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must be called only with a target, which it dereferences unchecked. The callback and column
    // are copied into the gap's handler, because `target` is a constructor parameter and is gone
    // by the time of a drop.
    const auto addGap = [&](qsizetype index) {
        auto* gap = new HomeDropGap(target->column, [arrange = target->arrange, col = target->column, index](HomeWidgetId id) {
            arrange(id, col, index);
        });
        m_gaps.push_back(gap);
        column->addWidget(gap);
    };
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const auto& [id, view] = cards[i];
        if (target) {
            // Gap i stands before card i, so two cards get gaps 0, 1 and 2, the last one added
            // after the loop. An empty column still gets gap 0 and can take a drop.
            addGap(i);
            auto* grip = new HomeGrip(container, id, view);
            m_grips.push_back(grip);
            column->addWidget(grip);
        } else {
            if (i > 0) column->addSpacing(kCardSpacing);
            column->addWidget(view);
        }
    }
    if (target) addGap(cards.size());
    column->addStretch(1);
}

// ---------------------------------------------------------------------------------------------------
// The screen

HomeScreen::HomeScreen(Container& container, HomeCardBuilders builders, QWidget* parent)
    : QWidget(parent), m_container(container), m_builders(std::move(builders)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so the cards fit themselves to it and only vertical
    // scrolling is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    m_content = new QVBoxLayout(page);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);

    m_timerSlot = new QWidget;
    auto* timerLayout = new QVBoxLayout(m_timerSlot);
    timerLayout->setContentsMargins(0, 0, 0, 0);
    m_cards = new QWidget;
    auto* body = new QVBoxLayout;
    m_body = body;
    body->setContentsMargins(16, 4, 16, 32);
    body->setSpacing(0);
    body->addWidget(m_timerSlot);
    body->addWidget(m_cards);
    body->addStretch(1);
    m_content->addLayout(body);
    m_scroll->setWidget(page);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    m_failures = container.listen(homeLayoutSaveFailuresProvider, [this](const int*, const int&) {
        TlMessenger::of(this).show(tlCatalogue(this).homeLayoutSaveFailed());
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run builds the header and the cards; later runs come from changes in the watched
    // state.
    m_watcher->rebuild();
}

HomeScreen::~HomeScreen() {
    // The watcher goes before the child widgets do, so no state change can call rebuild on a
    // half-destroyed screen. The null pointer then makes layoutCards return at once.
    delete m_watcher;
    m_watcher = nullptr;
}

QWidget* HomeScreen::card(HomeWidgetId id) const {
    const auto it = m_built.constFind(id);
    // The cached pointer is guarded, so a card that was deleted elsewhere also gives null.
    return it == m_built.constEnd() ? nullptr : it->second.data();
}

// Nothing is moved on screen here. The drop index is converted against the target column's shown
// cards, and the new layout goes to the controller; the cards follow when the watcher sees the
// change.
void HomeScreen::arrange(HomeWidgetId id, HomeColumn column, qsizetype index) {
    auto& controller = m_container.notifier(homePreferencesProvider);
    const HomeLayout layout = m_container.read(homePreferencesProvider).layout();
    const qsizetype target = homeArrangeIndex(layout.visible(column), id, index);
    controller.setLayout(layout.moveTo(id, column, target));
}

void HomeScreen::customize() {
    showCustomizeHome(this, m_container);
}

void HomeScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const TlWindow now = TlWindowContext::window(this);
    // The sum is 2 * 16 + 360 + 20 + 360 = 772, so an expanded window that leaves this page 771
    // pixels still gets one column.
    const bool twoColumns =
        now == TlWindow::expanded && width() >= 2 * kPagePadding + kMainMinWidth + kColumnGap + kSideWidth;
    // Most resize steps change neither value and must not rebuild the cards. The flag lets the
    // first resize through even when the result equals the members' initial values.
    if (m_classKnown && now == m_class && twoColumns == m_twoColumns) return;
    m_classKnown = true;
    m_class = now;
    m_twoColumns = twoColumns;
    m_body->setContentsMargins(kPagePadding, 4, kPagePadding, now == TlWindow::expanded ? 32 : 128);
    m_shownLayout.reset();
    layoutCards();
}

// The live updates provider is watched for the subscription alone; its value is not used. The
// header and the cards are compared with what was last shown, so a run without a relevant change
// builds nothing.
void HomeScreen::rebuild() {
    (void)m_watcher->watch(homeLiveUpdatesProvider);
    const HomeLayout layout = m_watcher->watch(homePreferencesProvider).layout();
    const std::optional<HomeWidgetId> dragged = m_watcher->watch(homeDraggedWidgetProvider);
    const bool greeting = !layout.isGreetingHidden();
    // Nothing is stored before the first run, and an empty optional differs from both true and
    // false, so the first header is built here too.
    if (m_shownGreeting != greeting) {
        m_shownGreeting = greeting;
        auto* header = new HomeHeader(m_container, greeting, [this] { customize(); });
        if (m_header) {
            // replaceWidget hands back the old layout item and leaves the old header widget alive,
            // so each needs its own delete.
            delete m_content->replaceWidget(m_header, header);
            delete m_header;
        } else {
            m_content->insertWidget(0, header);
        }
        m_header = header;
    }
    // A drag changes only whether the side column shows.
    const bool sideChanges = m_twoColumns &&
                             homeSideColumnShown(layout, dragged) != homeSideColumnShown(layout, m_shownDragged);
    // Set before layoutCards, which reads it to decide on the side column.
    m_shownDragged = dragged;
    if (m_shownLayout == layout && !sideChanges) return;
    layoutCards();
}

QWidget* HomeScreen::cardFor(HomeWidgetId id, HomeColumn column) {
    auto it = m_built.find(id);
    // A card is reused only for the column it was built for, since the builder gets the column as
    // its argument. Moving within a column therefore keeps the widget and its state, while moving
    // to the other column builds a new one.
    if (it != m_built.end() && it->first == column && it->second) return it->second;
    if (it != m_built.end() && it->second) delete it->second.data();
    QWidget* view = nullptr;
    if (const auto builder = m_builders.constFind(id); builder != m_builders.constEnd() && *builder) view = (*builder)(column);
    if (!view) view = fallbackCard(id, column, tlCatalogue(this));
    m_built.insert(id, {column, view});
    return view;
}

void HomeScreen::layoutCards() {
    if (!m_watcher) return;
    const HomeLayout layout = m_container.read(homePreferencesProvider).layout();
    m_shownLayout = layout;
    // Keep the cards that stay: take them out of the old columns before those go.
    for (const auto& [column, view] : std::as_const(m_built)) {
        if (view) view->setParent(nullptr);
    }
    // A widget can hold only one layout, so the old one has to go before the new one is set on
    // m_cards.
    delete m_cards->layout();
    // Only direct children are listed, because deleting one takes its descendants with it; a
    // recursive list would still hold pointers to those.
    for (QWidget* child : m_cards->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    m_main = nullptr;
    m_side = nullptr;
    m_empty = nullptr;

    auto* area = new QHBoxLayout(m_cards);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(kColumnGap);

    QSet<HomeWidgetId> shown;
    // Here `shown` stays empty, so the loop at the end deletes every cached card.
    if (layout.isEmpty()) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* card = new TlCard;
        auto* empty = new TlEmptyState(l10n.homeEmptyTitle(),
                                       {.message = l10n.homeEmptyBody(), .icon = kDashboardIcon, .actionLabel = l10n.addWidgets()});
        connect(empty, &TlEmptyState::action, this, [this] { customize(); });
        card->layout()->addWidget(empty);
        area->addWidget(card, 1, Qt::AlignTop);
        m_empty = card;
    } else if (m_twoColumns) {
        const auto arrange = [this](HomeWidgetId id, HomeColumn column, qsizetype index) { this->arrange(id, column, index); };
        QList<QPair<HomeWidgetId, QWidget*>> mainCards;
        for (HomeWidgetId id : layout.visible(HomeColumn::main)) {
            mainCards.push_back({id, cardFor(id, HomeColumn::main)});
            shown.insert(id);
        }
        m_main = new HomeWidgetColumn(m_container, mainCards, HomeWidgetColumn::DropTarget{HomeColumn::main, arrange});
        area->addWidget(m_main, 1, Qt::AlignTop);
        // The column may have no cards at this point: while a card that fits there is dragged, it
        // consists of a single gap to drop on.
        if (homeSideColumnShown(layout, m_shownDragged)) {
            QList<QPair<HomeWidgetId, QWidget*>> sideCards;
            for (HomeWidgetId id : layout.visible(HomeColumn::side)) {
                sideCards.push_back({id, cardFor(id, HomeColumn::side)});
                shown.insert(id);
            }
            m_side = new HomeWidgetColumn(m_container, sideCards, HomeWidgetColumn::DropTarget{HomeColumn::side, arrange});
            m_side->setFixedWidth(kSideWidth);
            area->addWidget(m_side, 0, Qt::AlignTop);
        }
    } else {
        QList<QPair<HomeWidgetId, QWidget*>> cards;
        for (HomeWidgetId id : layout.flat()) {
            // Each card is still asked for with its stored column, though only one is shown. The
            // cached widgets therefore match and survive a change between one and two columns.
            cards.push_back({id, cardFor(id, layout.columnOf(id))});
            shown.insert(id);
        }
        m_main = new HomeWidgetColumn(m_container, cards, std::nullopt);
        if (m_class != TlWindow::compact) {
            area->addWidget(new TlReadableWidth(m_main), 1, Qt::AlignTop);
        } else {
            area->addWidget(m_main, 1, Qt::AlignTop);
        }
    }
    // Cards no longer shown go; a card shown again is built afresh.
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // These cards were detached from their parents above and not placed again, so nothing else
        // would free them. A pointer that is already null is harmless to delete, and erase gives
        // the next entry to go on with.
        delete it->second.data();
        it = m_built.erase(it);
    }
}

}  // namespace tallowen

#include "moc_home_screen.cpp"
