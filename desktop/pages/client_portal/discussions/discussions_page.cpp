/*
 * Shows portal threads as a list of tiles beside the chosen thread, either as a page of its own or
 * embedded for one project. m_query describes the list and m_selected the thread, and they change
 * independently. Filters and paging run the watcher's rebuild, which switches the list between
 * loading, error, empty and tiles; select marks the tiles and lets showThread replace the view on
 * the right. New-message events, the thread view's callback and a newly started discussion
 * invalidate the threads provider, which brings the list up to date through rebuild.
 */
#include "desktop/pages/client_portal/discussions/discussions_page.h"

#include <QAccessible>
#include <QTimeZone>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"
#include "desktop/pages/client_portal/discussions/thread_view.h"
#include "desktop/utils/desk_refresh_on.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/data/portal_rich_text.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kPageSize = 20;
constexpr int kListWidth = 380;

// A bordered box on the surface colour.
class PaneBox : public QWidget {
public:
    explicit PaneBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel border on whole pixels inside the box: at a
        // width of 380 the path runs from 0.5 to 379.5. Layouts in the box keep a margin of 1 so
        // that children do not cover the border.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.drawPath(shape);
    }
};

// Sets the separator only between two non-empty parts, so a missing one leaves no loose dot: "A"
// and an empty text give "A".
QString discussionJoined(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(" · ") + b;
}

}  // namespace

QString discussionTypeName(const AppLocalizations& l10n, ThreadContextType type) {
    // There is no default case, so a compiler can warn when a new type is not handled here. A
    // value outside the list falls through to the project name.
    switch (type) {
    case ThreadContextType::project: return l10n.project();
    case ThreadContextType::task: return l10n.deskColTask();
    case ThreadContextType::file: return l10n.deskCpaTypeFile();
    case ThreadContextType::approval: return l10n.deskCpdTypeApproval();
    case ThreadContextType::changeRequest: return l10n.deskCpdTypeChange();
    }
    return l10n.project();
}

// ---- The tile ----

DeskCpThreadTile::DeskCpThreadTile(PortalThread thread, bool selected, QDateTime now, QWidget* parent)
    : TlButtonBase(1, parent), m_thread(std::move(thread)), m_now(std::move(now)), m_selected(selected) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tween starts at its end value, so a tile built as selected has its fill at once. Only a
    // later change of selection is animated.
    m_fill = new TlTween(selected ? 1 : 0, this);
    connect(m_fill, &TlTween::changed, this, [this] { update(); });
    const AppLocalizations& l10n = tlCatalogue(this);
    // A child widget rather than painted text, which lets it carry its own tooltip.
    m_hidden = new TlPill(l10n.deskCpdHidden(), TlTone::amber, this);
    m_hidden->setToolTip(l10n.deskCpdHiddenHint());
    syncTexts();
}

void DeskCpThreadTile::setThread(const PortalThread& thread, QDateTime now) {
    // The time is compared too: an unchanged thread still needs its "when" text worked out again
    // once the clock has moved on.
    if (thread == m_thread && now == m_now) return;
    m_thread = thread;
    m_now = std::move(now);
    syncTexts();
    // Hiding or showing the thread to the client changes the pill and with it the height in
    // sizeHint, so the layout has to ask again.
    updateGeometry();
    update();
}

void DeskCpThreadTile::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    m_fill->animateTo(selected ? 1 : 0, TlTheme::of(this).reduceMotion() ? 0 : 200);
    // The notification names the flag that changed, not its new value. Assistive tools read the
    // value through accessibleState, so m_selected is set before this.
    QAccessible::State changed;
    changed.selected = true;
    tlNotifyStateChanged(this, changed);
    update();
}

QString DeskCpThreadTile::titleLine() const {
    return discussionJoined(m_thread.organizationName, m_thread.contextLabel);
}

QString DeskCpThreadTile::referenceLine() const {
    return discussionJoined(m_thread.refNo, m_thread.projectName);
}

QString DeskCpThreadTile::messageLine() const {
    // A preview is what the message reads as: a rich reply's plain text, on one line.
    const QString text = oneLine(portalPlainText(m_thread.last.text)).trimmed();
    // A message without text but with files reads as the number of its attachments; without
    // either, the line stays empty.
    if (text.isEmpty() && m_thread.last.attachmentCount > 0)
        return tlCatalogue(this).deskCpdAttachments(m_thread.last.attachmentCount);
    return text;
}

// The tile paints its lines itself, so the button text and the accessible description are what a
// screen reader gets. The time goes into the "when" property, which paintEvent reads; without a
// last message time it is empty and takes no room.
void DeskCpThreadTile::syncTexts() {
    m_hidden->setVisible(m_thread.hiddenFromClient);
    QString when;
    if (m_thread.last.at) {
        when = relativeTime(tlCatalogue(this), *m_thread.last.at, m_now, tlLocale(this));
    }
    setText(titleLine());
    setProperty("when", when);
    setAccessibleDescription(QStringList{referenceLine(), messageLine(), when}.join(QStringLiteral(", ")));
}

QSize DeskCpThreadTile::sizeHint() const {
    // These heights repeat the steps of paintEvent and must change with them: title 18, reference
    // 16, gap 2 and message 17 between margins of 12 make 77. A pill 20 high adds 24, which gives
    // 101.
    const int pill = m_thread.hiddenFromClient ? 4 + m_hidden->sizeHint().height() : 0;
    return QSize(kListWidth - 2, 12 + 18 + 16 + 2 + 17 + pill + 12);
}

void DeskCpThreadTile::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

// Plain Up and Down ask the page to move by -1 or 1, since a tile does not know its neighbours.
// Other keys, and arrows with a modifier, keep the button's behaviour.
void DeskCpThreadTile::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    TlButtonBase::keyPressEvent(event);
}

bool DeskCpThreadTile::event(QEvent* event) {
    // The tile has no layout, so the pill is placed by hand, counted from the bottom. In a tile
    // 101 high, a pill of 20 starts at 69, which is 4 below the message line that ends at 65.
    // LayoutRequest covers a pill whose own size changes.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        const QSize pill = m_hidden->sizeHint();
        m_hidden->setGeometry(28, height() - 12 - pill.height(), pill.width(), pill.height());
    }
    return TlButtonBase::event(event);
}

void DeskCpThreadTile::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(4, 2, -4, -2), 10);
    QColor fill = c.primarySoft;
    // Scaling the alpha by the tween's value makes the selection fade in and out instead of
    // jumping.
    fill.setAlphaF(fill.alphaF() * m_fill->value());
    if (m_fill->value() > 0) p.fillPath(shape, fill);
    tlPaintInk(p, this, shape, inkState());

    const qreal left = 28, right = width() - 14;
    qreal y = 12;
    // The dot sits in the margin between 12 and 20, and the texts start at 28 in any case, so a
    // thread that becomes read does not shift its lines.
    if (m_thread.unread) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(QRectF(12, y + 5, 8, 8));
    }
    const QString when = property("when").toString();
    const QFont small = tlTextRoles().micro.font();
    // The time is measured first and the title gets what is left. In a tile 378 wide the texts end
    // at 364; a time 40 wide takes 48 with its gap, which leaves the title 364 - 28 - 48 = 288
    // before it is cut with an ellipsis.
    qreal whenWidth = 0;
    if (!when.isEmpty()) {
        whenWidth = QFontMetricsF(small).horizontalAdvance(when) + 8;
        p.setFont(small);
        p.setPen(c.text3);
        p.drawText(QRectF(right - whenWidth, y, whenWidth, 18), Qt::AlignRight | Qt::AlignVCenter, when);
    }
    const QFont title = tlTextRoles().bodyStrong.withWeight(m_thread.unread ? 800 : 600).font();
    p.setFont(title);
    p.setPen(c.text);
    const QRectF titleRect(left, y, right - left - whenWidth, 18);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(title).elidedText(titleLine(), Qt::ElideRight, titleRect.width()));
    y += 18;
    p.setFont(small);
    p.setPen(c.text3);
    p.drawText(QRectF(left, y, right - left, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(referenceLine(), Qt::ElideRight, right - left));
    y += 16 + 2;
    qreal x = left;
    // An internal message has a lock in front, and its text starts 16 further right and is cut
    // correspondingly earlier.
    if (m_thread.last.isInternal) {
        cp_icon::lock.paint(p, QRectF(x, y + 2, 13, 13), 13, c.text3);
        x += 13 + 3;
    }
    const QFont body = tlTextRoles().caption.font();
    p.setFont(body);
    p.setPen(c.text2);
    p.drawText(QRectF(x, y, right - x, 17), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(body).elidedText(messageLine(), Qt::ElideRight, right - x));
}

// ---- The page ----

DeskCpDiscussionsPage::DeskCpDiscussionsPage(Container& container, std::optional<QString> projectId,
                                             std::optional<QString> threadId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_threadId(threadId),
      m_selected(std::move(threadId)) {
    m_query.limit = kPageSize;
    m_query.projectId = m_projectId;
    const AppLocalizations& l10n = tlCatalogue(this);
    // With a project the page is embedded: it has no header or outer margins, and the start button
    // gets a row of its own.
    const bool embedded = m_projectId.has_value();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* start = new TlButton(l10n.cpdNewTitle(), TlButtonVariant::primary);
    start->setLeadingIcon(TlIcons::add);
    start->setCompact(true);
    connect(start, &TlButton::clicked, this, [this] { startDiscussion(); });
    if (!embedded) {
        layout->addWidget(new DeskFinHeader(l10n.deskDiscussions(), l10n.deskCpdSubtitle(), {start}));
    } else {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 12);
        row->addStretch(1);
        row->addWidget(start);
        layout->addLayout(row);
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(embedded ? 0 : 24, 0, embedded ? 0 : 24, embedded ? 0 : 24);
    body->setSpacing(16);

    auto* list = new PaneBox;
    list->setFixedWidth(kListWidth);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(1, 12, 1, 1);
    listColumn->setSpacing(0);
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(11, 0, 11, 12);
    controls->setSpacing(8);
    // Width 380 less 24 leaves 356, the room between the border margin of 1 and the controls'
    // margin of 11 on either side.
    m_search = new DeskSearchField(l10n.deskCpdSearch(), QString(), kListWidth - 24);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    controls->addWidget(m_search);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_unread = new DeskSegmented({QVariant(false), QVariant(true)}, QVariant(false), [this](const QVariant& value) {
        const AppLocalizations& t = tlCatalogue(this);
        return value.toBool() ? t.deskCpdUnreadFilter() : t.allDiscussionsChoice();
    });
    connect(m_unread, &DeskSegmented::changed, this, [this](const QVariant& value) { setUnreadOnly(value.toBool()); });
    filters->addWidget(m_unread);
    m_typeChip = new DeskMenuChip(l10n.deskCpdAllTypes(), TlIcon{}, false, {});
    filters->addWidget(m_typeChip);
    filters->addStretch(1);
    controls->addLayout(filters);
    listColumn->addLayout(controls);
    listColumn->addWidget(new TlDivider);

    // The loading view must be added first: rebuild reaches it by index 0, while the other views
    // are chosen by pointer.
    m_listStack = new QStackedWidget;
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(12, 12, 12, 12);
    loadingColumn->addWidget(new TlSkeletonList(6));
    loadingColumn->addStretch(1);
    m_listStack->addWidget(loading);
    m_errorHolder = new QWidget;
    new QVBoxLayout(m_errorHolder);
    m_listStack->addWidget(m_errorHolder);
    m_emptyHolder = new QWidget;
    new QVBoxLayout(m_emptyHolder);
    m_listStack->addWidget(m_emptyHolder);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the Tab order, so that Tab goes to a tile and not to the
    // frame around the tiles.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* tiles = new QWidget;
    tiles->setAutoFillBackground(false);
    m_tileColumn = new QVBoxLayout(tiles);
    m_tileColumn->setContentsMargins(0, 4, 0, 4);
    m_tileColumn->setSpacing(0);
    // The stretch stays the last item and holds a short list at the top; showTiles inserts its
    // tiles before it.
    m_tileColumn->addStretch(1);
    tlSetScrollContent(m_scroll, tiles);
    m_listStack->addWidget(m_scroll);
    listColumn->addWidget(m_listStack, 1);
    m_pager = new DeskPager(1, kPageSize, 0);
    m_pager->setVisible(false);
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) { setPage(page); });
    listColumn->addWidget(m_pager);
    body->addWidget(list);

    auto* thread = new PaneBox;
    m_threadHolder = new QVBoxLayout(thread);
    m_threadHolder->setContentsMargins(1, 1, 1, 1);
    body->addWidget(thread, 1);
    layout->addLayout(body, 1);

    updateTypeChip();
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    // rebuild deals only with the list, so the right side needs this first call of its own.
    showThread();

    const QPointer<DeskCpDiscussionsPage> self(this);
    deskRefreshOn(this, container, {SocketEvent::clientPortalNewMessage}, [self] {
        if (self) self->reload();
    });
}

// The open thread has a provider of its own, and invalidating the lists would not reach it.
void DeskCpDiscussionsPage::reload() {
    m_container.invalidateFamily(&portalThreadsProvider);
    if (m_selected) m_container.invalidate(*portalThreadProvider(*m_selected));
}

void DeskCpDiscussionsPage::setThreadId(std::optional<QString> threadId) {
    // A location that names a thread shows it, also when it is the thread of the location before and
    // another tile was picked since.
    const bool another = threadId != m_threadId;
    m_threadId = threadId;
    // A location without a thread clears the selection only if the location before named one.
    // Coming from thread "a" to none deselects; going from none to none keeps a tile the user has
    // picked meanwhile.
    if (another || (threadId && threadId != m_selected)) select(std::move(threadId));
}

void DeskCpDiscussionsPage::setRoute(const DeskRouteMatch& match) {
    const QString id = match.param(QStringLiteral("id"));
    setThreadId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

// The chosen thread need not be on the page of the list that is shown: then no tile is marked, but
// its view still opens. m_threadId is left alone, as it stands for the location and not for the
// choice.
void DeskCpDiscussionsPage::select(std::optional<QString> threadId) {
    m_selected = std::move(threadId);
    for (DeskCpThreadTile* tile : m_tiles) tile->setSelected(m_selected && tile->thread().id == *m_selected);
    // Forgetting where the arrows stopped lets syncTabStop fall back to the tile now selected, so
    // the reset has to come first.
    m_tabStop.reset();
    syncTabStop();
    showThread();
}

// A changed filter starts again at page 1, because the current page may lie past the end of the
// new result. setPage therefore runs the watcher directly.
void DeskCpDiscussionsPage::changed() {
    m_query.page = 1;
    updateTypeChip();
    m_watcher->rebuild();
}

void DeskCpDiscussionsPage::setSearch(const QString& text) {
    m_query.search = text;
    changed();
}

void DeskCpDiscussionsPage::setUnreadOnly(bool unreadOnly) {
    m_query.unreadOnly = unreadOnly;
    m_unread->setSelected(QVariant(unreadOnly));
    changed();
}

void DeskCpDiscussionsPage::setTypeFilter(std::optional<ThreadContextType> type) {
    // The type is kept only as its wire text, and none means all types; updateTypeChip finds the
    // type again from that text.
    m_query.contextType = type ? std::optional<QString>(wireText(*type)) : std::nullopt;
    changed();
}

void DeskCpDiscussionsPage::setPage(int page) {
    m_query.page = page;
    m_watcher->rebuild();
}

void DeskCpDiscussionsPage::updateTypeChip() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QPointer<DeskCpDiscussionsPage> self(this);
    std::optional<ThreadContextType> chosen;
    for (ThreadContextType type : kThreadContextTypes)
        if (m_query.contextType == wireText(type)) chosen = type;
    // A query without a type equals no wire text, so only this first choice is marked then. The
    // choices are rebuilt on each change because the mark is fixed when they are made.
    QList<DeskChoice> choices{{.label = l10n.deskCpdAllTypes(), .selected = !m_query.contextType, .onTap = [self] {
                                   if (self) self->setTypeFilter(std::nullopt);
                               }}};
    for (ThreadContextType type : kThreadContextTypes)
        choices.append({.label = discussionTypeName(l10n, type), .selected = m_query.contextType == wireText(type),
                        .onTap = [self, type] {
                            if (self) self->setTypeFilter(type);
                        }});
    m_typeChip->setChildren(choices);
    // A wire text no type has (none is ever set here) reads as the fallback type, as the reader does.
    m_typeChip->setLabel(m_query.contextType ? discussionTypeName(l10n, chosen.value_or(ThreadContextType::project))
                                             : l10n.deskCpdAllTypes());
    m_typeChip->setActive(m_query.contextType.has_value());
}

void DeskCpDiscussionsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const ThreadQuery query = m_query;
    const ThreadPage* page = m_answer.take(query, m_watcher->watch(portalThreadsProvider(query)));
    // No page means either still loading or failed, and hasFailed tells which. The pager is hidden
    // in both cases. Existing tiles stay untouched in their hidden view, ready to be reused when a
    // list arrives.
    if (!page) {
        m_pager->setVisible(false);
        if (m_answer.hasFailed()) {
            m_form = QStringLiteral("error");
            // The retry holds a copy of the query, so it asks again for what failed and not for
            // what m_query says by then.
            deskCpShowError(m_errorHolder, m_answer.error(),
                            [this, query] { m_container.invalidate(*portalThreadsProvider(query)); },
                            tlAsked({tlAskedSearch(l10n, query.search), tlAskedPage(l10n, query.page)}));
            m_listStack->setCurrentWidget(m_errorHolder);
        } else {
            m_form = QStringLiteral("loading");
            m_listStack->setCurrentIndex(0);
        }
        return;
    }
    if (page->items.isEmpty()) {
        m_form = QStringLiteral("empty");
        // The project does not count as a filter: it is the scope of an embedded page, so a
        // project without threads gets the plain empty text.
        const bool filtered = !query.search.isEmpty() || query.unreadOnly || query.contextType;
        const QString title = filtered ? l10n.deskCpdEmptyFiltered() : l10n.deskCpdEmpty();
        // m_empty is filled below with a TlEmptyState, which is what makes the static_cast valid.
        // The view is made once and then only gets a new title.
        auto* shown = static_cast<TlEmptyState*>(m_empty);
        if (!shown) {
            shown = new TlEmptyState(title, {.icon = TlIcons::forum, .compact = true});
            m_empty = shown;
            m_emptyHolder->layout()->addWidget(shown);
        }
        shown->setTitle(title);
        m_listStack->setCurrentWidget(m_emptyHolder);
    } else {
        m_form = QStringLiteral("list");
        showTiles(page->items);
        m_listStack->setCurrentWidget(m_scroll);
    }
    // With 20 threads in total the pager stays hidden; from 21 on there is a second page to go to.
    m_pager->setVisible(page->total > kPageSize);
    m_pager->setValues(query.page, kPageSize, page->total);
}

void DeskCpDiscussionsPage::showTiles(const QList<PortalThread>& items) {
    // The clock is read once, so the times of all tiles are counted from the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    // Tiles are kept by thread id, so the focus and a pressed tile survive a reload.
    QHash<QString, DeskCpThreadTile*> kept;
    for (DeskCpThreadTile* tile : m_tiles) kept.insert(tile->thread().id, tile);
    QList<DeskCpThreadTile*> next;
    for (const PortalThread& thread : items) {
        const bool selected = m_selected && thread.id == *m_selected;
        // take removes the tile from the map, so what is left after the loop belongs to threads
        // that are no longer on this page.
        DeskCpThreadTile* tile = kept.take(thread.id);
        if (tile) {
            tile->setThread(thread, now);
            tile->setSelected(selected);
        } else {
            tile = new DeskCpThreadTile(thread, selected, now);
            const QPointer<DeskCpDiscussionsPage> self(this);
            connect(tile, &DeskCpThreadTile::clicked, this, [this, tile] { select(tile->thread().id); });
            connect(tile, &DeskCpThreadTile::step, this, [this, tile](int by) {
                // The position is looked up when the key is pressed, since a reload can reorder
                // the tiles. There is no wrapping: Up on the first tile gives -1 and does nothing.
                // Arrows move the focus, not the selection.
                const int at = int(m_tiles.indexOf(tile)) + by;
                if (at < 0 || at >= m_tiles.size()) return;
                // The stop is remembered by thread id and not by tile, so it still holds after the
                // list has been rebuilt.
                m_tabStop = m_tiles[at]->thread().id;
                syncTabStop();
                m_tiles[at]->setFocus(Qt::TabFocusReason);
                m_scroll->ensureWidgetVisible(m_tiles[at], 0, 8);
            });
        }
        next.append(tile);
    }
    // Deletion waits for the event loop, so a tile that is still handling an event is not
    // destroyed under it.
    for (DeskCpThreadTile* gone : std::as_const(kept)) gone->deleteLater();
    for (int i = 0; i < next.size(); ++i) {
        // Taking a tile out and putting it in at its index sorts kept and new ones alike; for a
        // new tile the removal does nothing. Inserting also gives new tiles their parent, and
        // setTabOrder below needs both widgets in the same window.
        m_tileColumn->removeWidget(next[i]);
        m_tileColumn->insertWidget(i, next[i]);
    }
    // Tab follows the list's order, as the arrows do.
    for (int i = 1; i < next.size(); ++i) QWidget::setTabOrder(next[i - 1], next[i]);
    // Has to come before syncTabStop, which looks through m_tiles.
    m_tiles = next;
    syncTabStop();
}

void DeskCpDiscussionsPage::syncTabStop() {
    // The list is one Tab stop, as the kit's lists are: the tile the arrows reached last, else the selected
    // one, else the first. The arrows reach the others.
    const auto find = [this](const std::optional<QString>& id) -> DeskCpThreadTile* {
        if (!id) return nullptr;
        for (DeskCpThreadTile* tile : std::as_const(m_tiles))
            if (tile->thread().id == *id) return tile;
        return nullptr;
    };
    // An id whose tile is not on the shown page finds nothing, so the search goes on to the next
    // candidate. Only an empty list ends without a stop.
    DeskCpThreadTile* stop = find(m_tabStop);
    if (!stop) stop = find(m_selected);
    if (!stop && !m_tiles.isEmpty()) stop = m_tiles.first();
    // ClickFocus takes a tile out of the Tab order but still lets the mouse and the arrows'
    // setFocus reach it.
    for (DeskCpThreadTile* tile : std::as_const(m_tiles)) tile->setFocusPolicy(tile == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void DeskCpDiscussionsPage::showThread() {
    // Choosing the shown thread again keeps its view and the state in it. On the first call there
    // is no view yet, so the hint to pick a thread is built even though both ids are empty.
    if (m_view && m_shownThread == m_selected) return;
    m_shownThread = m_selected;
    tlClearLayout(m_threadHolder);
    if (!m_selected) {
        m_view = new TlEmptyState(tlCatalogue(this).deskCpdPick(), {.icon = TlIcons::forum, .compact = true});
    } else {
        Container* container = &m_container;
        // The callback holds the container and not the page, and invalidates the lists so that the
        // tiles follow what happens in the thread.
        m_view = new DeskCpThreadView(m_container, *m_selected, [container] { container->invalidateFamily(&portalThreadsProvider); });
    }
    m_threadHolder->addWidget(m_view);
}

void DeskCpDiscussionsPage::startDiscussion() {
    const QPointer<DeskCpDiscussionsPage> self(this);
    Container* container = &m_container;
    // An embedded page passes its project on. Once a discussion is created, the lists are
    // invalidated even if the page has gone; if it is still there, the new thread is selected. Its
    // tile may not exist yet: showTiles marks it when the reloaded list brings it.
    auto* dialog = new DeskCpNewDiscussion(m_container, m_projectId, [self, container](const QString& id) {
        container->invalidateFamily(&portalThreadsProvider);
        if (self) self->select(id);
    });
    // The dialog's result is ignored, because the new thread's id arrives through the callback
    // above.
    runFor(this, showDeskDialog<bool>(this, dialog), [](const std::optional<bool>&) {});
}

}  // namespace tallowen

#include "moc_discussions_page.cpp"
