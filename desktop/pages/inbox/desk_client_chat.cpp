/*
 * Shows one client chat: its messages in a list with reply and convert actions, and below it a
 * composer that sends. The pane watches the messages' provider; each new value is turned into day
 * and message lines, which the list's model holds and its delegate measures, caches and paints.
 * Sending or refreshing changes no line directly but invalidates the provider, and the new value
 * comes back through rebuild(). The list reports actions by message index, not by row, and the
 * pane answers them. Sending and converting run as coroutines that can outlive the pane, so they
 * check a QPointer before touching it.
 */
#include "desktop/pages/inbox/desk_client_chat.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/state/composer_drafts.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/signed_in_user.h"
#include "features/portal/application/client_chats.h"
#include "features/tasks/data/task_socket.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

namespace chat_icon {
constexpr TlIcon reply{0xe15e}, addTask{0xf23a}, send{0xe163};
}  // namespace chat_icon

constexpr qreal kSide = 16;
constexpr qreal kAvatar = 26;
constexpr qreal kAvatarGap = 8;
constexpr qreal kBubbleMax = 520;
constexpr qreal kPadX = 12, kPadY = 8;
constexpr qreal kDayLine = 34;
constexpr qreal kSender = 18;
constexpr qreal kTimeGap = 3, kTimeH = 15;
constexpr qreal kRowGap = 10;
// Width kept free beside the widest bubble, so that the reply and convert buttons have room next
// to it.
constexpr qreal kActionsW = 60;

QFont chatFont(const TlTextStyle& style) { return style.font(); }

// Where the parts of a message line go, relative to the line's top-left corner.
struct LineGeometry {
    qreal height = 0;
    QRectF avatar;
    QRectF sender;
    QRectF bubble;
    QRectF time;
    // Made when the line is first painted (a short message is measured without it).
    mutable std::shared_ptr<QTextLayout> text;
    QPointF textAt;
    // The width the text is wrapped at, kept so that a layout made later, at the first paint,
    // breaks its lines as the measuring assumed.
    qreal textWidth = 0;
};

constexpr qreal kLineHeightFactor = 1.4;

// The message's text laid out in lines of `width`, each `kLineHeightFactor` times the font's height.
std::shared_ptr<QTextLayout> layoutText(const QString& text, qreal width, qreal* height = nullptr, qreal* widest = nullptr) {
    const QFont font = chatFont(tlTextRoles().body);
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(wrap);
    const QFontMetricsF metrics(font);
    // The step is rounded up to whole pixels, and each line is centred in its step. With a font
    // height of 17 the step is ceil(23.8) = 24, the text sits 3.5 down in it, and three lines give
    // a height of 72.
    const qreal step = std::ceil(metrics.height() * kLineHeightFactor);
    qreal y = 0, most = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (step - metrics.height()) / 2));
        most = std::max(most, line.naturalTextWidth());
        y += step;
    }
    layout->endLayout();
    if (height) *height = y;
    if (widest) *widest = most;
    return layout;
}

}  // namespace

// Holds the messages and the lines made from them. A line is either a day label or points into
// `messages` by index, so the two lists must always come from the same call. The delegate and the
// list read both directly; data() serves views and accessibility with plain text.
class ChatMessagesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= lines.size()) return {};
        const ChatLine& line = lines.at(index.row());
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        if (line.dayLine) return line.label;
        const ClientChatMessage& message = messages.at(line.message);
        QStringList parts;
        if (!line.sender.isEmpty()) parts << line.sender;
        if (!line.time.isEmpty()) parts << line.time;
        // Joined with the parts before it, a message reads for example "Ada, 10:42, Hello"; an
        // empty sender or time is left out together with its comma.
        parts << message.text;
        return parts.join(QStringLiteral(", "));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= lines.size()) return Qt::NoItemFlags;
        if (lines.at(index.row()).dayLine) return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // Both lists change inside one model reset, so that no reader of the model meets new lines
    // with old messages, whose indexes might not exist.
    void reset(const QList<ClientChatMessage>& nextMessages, const QList<ChatLine>& nextLines) {
        beginResetModel();
        messages = nextMessages;
        lines = nextLines;
        endResetModel();
    }

    QList<ClientChatMessage> messages;
    QList<ChatLine> lines;
};

// Measures and paints the lines. Geometry is worked out once per row and width, and both
// sizeHint() and paint() take it from the cache, so the painted parts fit the height the view
// reserved.
class ChatMessageDelegate : public QStyledItemDelegate {
public:
    explicit ChatMessageDelegate(ChatMessageList* list, ChatMessagesModel* model)
        : QStyledItemDelegate(list), m_list(list), m_model(model) {}

    // Must be called whenever rows come to mean other lines: the cache knows a row's number and
    // width, not its content.
    void clear() { m_cache.clear(); }

    // Gives the cached geometry if it was made for this width, otherwise lays the row out again
    // and replaces the entry. The reference points into the hash, so it must not be kept across
    // another call, which may insert and move the entries.
    const LineGeometry& geometry(int row, qreal width) const {
        auto it = m_cache.find(row);
        if (it != m_cache.end() && it->first == width) return it->second;
        return m_cache.insert(row, {width, layout(row, width)}).value().second;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const qreal width = m_list->viewport()->width();
        return QSize(int(width), int(std::ceil(geometry(index.row(), width).height)));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ChatLine& line = m_model->lines.at(index.row());
        const TlColors& c = TlContext::tl(m_list);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->translate(option.rect.topLeft());
        const qreal width = option.rect.width();
        if (line.dayLine) {
            // The label sits between two rules with 12 pixels of air on each side. In a view 400
            // wide, a label 76 wide takes 100, from 150 to 250, and the rules run from 16 to 150
            // and from 250 to 384. The max and min keep a rule from turning back past the margin
            // when the label is wider than the view.
            p->setFont(chatFont(tlTextRoles().microStrong));
            const QFontMetricsF metrics(p->font());
            const qreal labelW = metrics.horizontalAdvance(line.label) + 24;
            const qreal mid = kDayLine / 2;
            p->setPen(QPen(c.border, 1));
            const qreal left = (width - labelW) / 2;
            p->drawLine(QPointF(kSide, mid), QPointF(std::max(kSide, left), mid));
            p->drawLine(QPointF(std::min(width - kSide, left + labelW), mid), QPointF(width - kSide, mid));
            p->setPen(c.text3);
            p->drawText(QRectF(left, 0, labelW, kDayLine), Qt::AlignCenter, line.label);
            p->restore();
            return;
        }
        const LineGeometry& g = geometry(index.row(), width);
        if (!line.mine) {
            const QString& name = line.sender;
            tlPaintAvatar(*p, g.avatar, name, TlAvatar::colorFor(name), QImage());
            p->setFont(chatFont(tlTextRoles().captionStrong));
            p->setPen(c.text);
            const QFontMetricsF metrics(p->font());
            p->drawText(g.sender, Qt::AlignLeft | Qt::AlignVCenter,
                        metrics.elidedText(name, Qt::ElideRight, g.sender.width()));
        }
        QPainterPath bubble;
        bubble.addRoundedRect(g.bubble, 12, 12);
        p->fillPath(bubble, line.mine ? c.primarySoft : c.surface2);
        // The view's selection is turned off, so this outline is the only mark of the current
        // message. It depends on the list's focus, which is why the focus handlers repaint the
        // viewport.
        const bool current = m_list->hasFocus() && m_list->currentIndex().row() == index.row();
        if (current) {
            p->setPen(QPen(c.primary, 2));
            p->drawPath(bubble);
        }
        p->setPen(c.text);
        // Short messages arrive here without a layout, and the first paint makes it. `text` is
        // mutable and `g` refers to the cache entry, so the layout stays there for later paints
        // until the cache is cleared or the width changes.
        if (!g.text) g.text = layoutText(m_model->messages.at(line.message).text, g.textWidth);
        g.text->draw(p, g.textAt);
        if (!line.time.isEmpty()) {
            p->setFont(chatFont(tlTextRoles().micro));
            p->setPen(c.text3);
            p->drawText(g.time, (line.mine ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line.time);
        }
        p->restore();
    }

private:
    LineGeometry layout(int row, qreal width) const {
        const ChatLine& line = m_model->lines.at(row);
        LineGeometry g;
        if (line.dayLine) {
            g.height = kDayLine;
            return g;
        }
        const QString& text = m_model->messages.at(line.message).text;
        // Margins, avatar, gap and actions take 126 pixels in all. A view 700 wide leaves 574,
        // capped to 520, so text wraps at 496; one 400 wide leaves 274, so text wraps at 250. The
        // floor of 80 keeps a usable text width of 56 in a very narrow view.
        const qreal room = std::max<qreal>(80, width - 2 * kSide - kAvatar - kAvatarGap - kActionsW);
        const qreal maxBubble = std::min(kBubbleMax, room);
        const qreal textMax = maxBubble - 2 * kPadX;
        const QFontMetricsF metrics(chatFont(tlTextRoles().body));
        const qreal lineStep = std::ceil(metrics.height() * kLineHeightFactor);
        qreal y = lineStep, widest = 0;
        // A short message of one line needs no layout until it is painted.
        const qreal advance = text.contains(u'\n') || text.size() > 200 ? textMax + 1 : metrics.horizontalAdvance(text);
        if (advance <= textMax) widest = advance;
        else g.text = layoutText(text, textMax, &y, &widest);
        g.textWidth = textMax;
        // The bubble hugs the widest line, with padding on both sides. An empty text has width 0
        // and still gets 24, and one line's height.
        const qreal bubbleW = std::max<qreal>(24, std::ceil(widest) + 2 * kPadX);
        const qreal bubbleH = std::max(lineStep, y) + 2 * kPadY;
        // Half the row gap goes above the line and half below. For a line step of 24, an own
        // message has its bubble from 5 to 45, its time from 48 to 63 and a height of 68. A
        // client's message starts its bubble 18 lower, under the sender's name, and is 86 high.
        qreal top = kRowGap / 2;
        if (line.mine) {
            const qreal right = width - kSide;
            g.bubble = QRectF(right - bubbleW, top, bubbleW, bubbleH);
            g.time = QRectF(right - 120, g.bubble.bottom() + kTimeGap, 120, kTimeH);
        } else {
            const qreal left = kSide + kAvatar + kAvatarGap;
            g.avatar = QRectF(kSide, top, kAvatar, kAvatar);
            g.sender = QRectF(left, top, maxBubble, kSender);
            top += kSender;
            g.bubble = QRectF(left, top, bubbleW, bubbleH);
            g.time = QRectF(left, g.bubble.bottom() + kTimeGap, 120, kTimeH);
        }
        g.textAt = g.bubble.topLeft() + QPointF(kPadX, kPadY);
        g.height = g.time.bottom() + kRowGap / 2;
        return g;
    }

    ChatMessageList* m_list;
    ChatMessagesModel* m_model;
    mutable QHash<int, std::pair<qreal, LineGeometry>> m_cache;
};

ChatMessageList::ChatMessageList(QWidget* parent) : QListView(parent) {
    m_model = new ChatMessagesModel(this);
    m_delegate = new ChatMessageDelegate(this, m_model);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    const AppLocalizations& l10n = tlCatalogue(this);
    // A child of the viewport, not a part of any row: one pair of buttons serves all messages and
    // placeActions() moves it to the line in question.
    m_actions = new QWidget(viewport());
    m_actions->setAccessibleName(l10n.iccMessageActions());
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_reply = new TlIconButton(chat_icon::reply, l10n.iccReply(), 28);
    m_reply->setIconSize(16);
    m_reply->setIconColorRole(&TlColors::text3);
    m_convert = new TlIconButton(chat_icon::addTask, l10n.iccConvertToTask(), 28);
    m_convert->setIconSize(16);
    m_convert->setIconColorRole(&TlColors::text3);
    row->addWidget(m_reply);
    row->addWidget(m_convert);
    m_actions->hide();
    connect(m_reply, &TlIconButton::clicked, this, [this] {
        // m_actionsLine is the line the buttons stand at, which may be the hovered or the current
        // one. The signal carries the message's index, since rows also count the day lines.
        if (m_actionsLine) emit replyRequested(m_model->lines.at(*m_actionsLine).message);
    });
    connect(m_convert, &TlIconButton::clicked, this, [this] {
        if (m_actionsLine) emit convertRequested(m_model->lines.at(*m_actionsLine).message);
    });
    tlBindTexts(this, [this](const AppLocalizations& texts) {
        m_actions->setAccessibleName(texts.iccMessageActions());
        m_reply->setToolTip(texts.iccReply());
        m_convert->setToolTip(texts.iccConvertToTask());
    });
}

ChatMessageList::~ChatMessageList() = default;

// Replaces everything shown. The cache and the hovered row go first, because both refer to old row
// numbers and the view may ask for sizes as soon as the model is reset. The reset also drops the
// current index, so it is set again by row number, provided that row still exists.
void ChatMessageList::setLines(const QList<ClientChatMessage>& messages, const QList<ChatLine>& lines) {
    const int current = currentIndex().row();
    m_delegate->clear();
    m_hovered.reset();
    m_model->reset(messages, lines);
    if (current >= 0 && current < lines.size()) setCurrentIndex(m_model->index(current));
    placeActions();
}

const QList<ChatLine>& ChatMessageList::lines() const { return m_model->lines; }
const QList<ClientChatMessage>& ChatMessageList::messages() const { return m_model->messages; }

// Four pixels of slack count as the bottom: with a maximum of 500, 496 and above will do. A list
// too short to scroll is always at the bottom.
bool ChatMessageList::isAtBottom() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum() - 4;
}

void ChatMessageList::scrollToBottomNow() {
    // The view postpones its layout after a reset, and until it is done the scroll bar still has
    // its old maximum. Without this call the list would stop short of the newest message.
    doItemsLayout();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    placeActions();
}

QRect ChatMessageList::bubbleRect(int line) const {
    if (line < 0 || line >= m_model->lines.size()) return {};
    // visualRect() comes before the geometry is fetched: it may run a pending layout, which fills
    // the cache and could move the entry that `g` refers to.
    const QRect row = visualRect(m_model->index(line));
    const LineGeometry& g = m_delegate->geometry(line, viewport()->width());
    return g.bubble.translated(row.topLeft()).toAlignedRect();
}

// Returns the row if it is a message, and nothing for a day line, for -1 (no current index) or for
// a row past the end, so callers can pass in an index's row unchecked.
std::optional<int> ChatMessageList::messageLine(int line) const {
    if (line < 0 || line >= m_model->lines.size() || m_model->lines.at(line).dayLine) return std::nullopt;
    return line;
}

// Decides which line the buttons belong to and puts them beside its bubble. The hovered line wins;
// without one, the current message has them while the focus is in the list or on the buttons. It
// has to run after anything that moves lines or changes hover, current row or focus, which is why
// so many handlers end with it.
void ChatMessageList::placeActions() {
    // The view's own handlers can run while the constructor is still setting it up, before the
    // buttons exist.
    if (!m_actions) return;
    std::optional<int> line = m_hovered;
    const bool focusInside = hasFocus() || m_actions->isAncestorOf(QApplication::focusWidget());
    if (!line && focusInside) line = messageLine(currentIndex().row());
    m_actionsLine = line;
    if (!line) {
        m_actions->hide();
        return;
    }
    const QRect bubble = bubbleRect(*line);
    m_actions->adjustSize();
    const bool mine = m_model->lines.at(*line).mine;
    // The buttons go on the side facing the middle of the pane: left of an own bubble, right of a
    // client's. Vertically they are centred, so buttons 28 high beside a bubble 40 high start 6
    // below its top; beside a lower bubble they start level with it.
    const int x = mine ? bubble.left() - m_actions->width() - 4 : bubble.right() + 4;
    m_actions->move(x, bubble.top() + std::max(0, (bubble.height() - m_actions->height()) / 2));
    m_actions->show();
    m_actions->raise();
}

void ChatMessageList::keyPressEvent(QKeyEvent* event) {
    // Copies the message's text alone, without the sender and time that data() adds. The key is
    // taken even when no message is current, and the clipboard then stays as it was.
    if (event->matches(QKeySequence::Copy)) {
        if (const auto line = messageLine(currentIndex().row()))
            QApplication::clipboard()->setText(m_model->messages.at(m_model->lines.at(*line).message).text);
        return;
    }
    const int row = currentIndex().row();
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Day lines are passed over.
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // Without a current row the search starts from the line count, so Up in a list of five
        // begins at row 4. If no message lies in that direction the current one stays, and the key
        // is still used up.
        for (int next = (row < 0 ? int(m_model->lines.size()) : row) + step; next >= 0 && next < m_model->lines.size();
             next += step) {
            if (!m_model->lines.at(next).dayLine) {
                setCurrentIndex(m_model->index(next));
                return;
            }
        }
        return;
    }
    QListView::keyPressEvent(event);
}

bool ChatMessageList::viewportEvent(QEvent* event) {
    if (!m_actions) return QListView::viewportEvent(event);
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
        const QPoint pos = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                               : static_cast<QHoverEvent*>(event)->position().toPoint();
        // Day lines and empty space give no line, which takes the buttons away. While the pointer
        // is over the buttons the hovered line is left alone; otherwise they could jump to another
        // line just as the member reaches for them.
        const std::optional<int> line = messageLine(indexAt(pos).row());
        if (line != m_hovered && !m_actions->geometry().contains(pos)) {
            m_hovered = line;
            placeActions();
        }
    } else if (event->type() == QEvent::Leave) {
        // The event says only that the pointer left, so its position is asked for anew. If it is
        // over the buttons, they must stay to be clicked.
        const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
        if (!m_actions->geometry().contains(pos)) {
            m_hovered.reset();
            placeActions();
        }
    }
    return QListView::viewportEvent(event);
}

void ChatMessageList::resizeEvent(QResizeEvent* event) {
    // Read before the new layout, since another width wraps the text anew and changes the scroll
    // range. A list that stood at its end is put back there, and one scrolled up isn't pulled
    // down.
    const bool bottom = isAtBottom();
    m_delegate->clear();
    QListView::resizeEvent(event);
    doItemsLayout();
    if (bottom) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    placeActions();
}

void ChatMessageList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // The buttons are tied to a bubble, so they have to be placed again after each scroll.
    placeActions();
}

void ChatMessageList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    viewport()->update();
    placeActions();
}

void ChatMessageList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Coming in by keyboard needs a message to start from. If none is current, the newest one is
    // taken, searching upwards past any day lines.
    if (!messageLine(currentIndex().row())) {
        for (int line = int(m_model->lines.size()) - 1; line >= 0; --line) {
            if (!m_model->lines.at(line).dayLine) {
                setCurrentIndex(m_model->index(line));
                break;
            }
        }
    }
    viewport()->update();
    placeActions();
}

void ChatMessageList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
    // The focus may have gone to the actions themselves; they stay while it is there.
    QTimer::singleShot(0, this, [this] { placeActions(); });
}

DeskClientChat::DeskClientChat(Container& container, ClientChat chat,
                               std::function<void(const QString&, const QString&)> onTaskCreated, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_chat(std::move(chat)),
      m_key{m_chat.id, m_chat.clientId},
      m_onTaskCreated(std::move(onTaskCreated)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 12, 12);
    headerRow->setSpacing(10);
    headerRow->addWidget(new TlAvatar(m_chat.clientName, 28));
    auto* name = new TlLabel(m_chat.clientName);
    name->setFixedStyle(tlTextRoles().section.withHeight(0.0), &TlColors::text);
    headerRow->addWidget(name, 1);
    m_refresh = new TlIconButton(TlIcons::refresh, l10n.iccRefresh(), 32);
    m_refresh->setIconSize(19);
    m_refresh->setIconColorRole(&TlColors::text3);
    connect(m_refresh, &TlIconButton::clicked, this, [this] { refresh(); });
    headerRow->addWidget(m_refresh);
    column->addWidget(header);
    column->addWidget(new TlDivider);
    tlBindTexts(this, [this](const AppLocalizations& texts) { m_refresh->setToolTip(texts.iccRefresh()); });

    auto* area = new QWidget;
    m_list = new ChatMessageList;
    m_stack = new TlStateLayout(area, m_list);
    column->addWidget(area, 1);
    connect(m_list, &ChatMessageList::replyRequested, this, [this](int message) { reply(message); });
    connect(m_list, &ChatMessageList::convertRequested, this, [this](int message) { convert(message); });

    auto* composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(16, 10, 16, 14);
    composerRow->setSpacing(8);
    m_composer = new TlTextArea(l10n.iccInputHint(), 1, 6);
    m_composer->editor()->installEventFilter(this);
    m_composer->editor()->setAccessibleName(l10n.iccInputHint());
    composerRow->addWidget(m_composer, 1, Qt::AlignBottom);
    m_send = new TlButton(l10n.iccSend(), TlButtonVariant::primary);
    m_send->setCompact(true);
    m_send->setMinimumButtonHeight(38);
    m_send->setLeadingIcon(chat_icon::send);
    connect(m_send, &TlButton::clicked, this, [this] { send(); });
    composerRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(composerRow);
    // Every change of the text, typed or set, lets the button follow it.
    connect(m_composer->editor(), &QPlainTextEdit::textChanged, this, [this] { updateSendButton(); });
    // What is typed stays as the chat's draft until it is sent, across a new pane and a new sign-in.
    if (const std::optional<AuthUser> user = signedInUser(m_container))
        m_composer->keepDraft({m_container.read(composerDraftsProvider), (*user)->id, QStringLiteral("chat:") + m_chat.id});
    updateSendButton();
    // Puts the floating buttons between the list and the composer in the tab order, so the
    // keyboard goes from a message to its actions and on to the editor.
    setTabOrder(m_list, m_list->replyButton());
    setTabOrder(m_list->replyButton(), m_list->convertButton());
    setTabOrder(m_list->convertButton(), m_composer->editor());
    setTabOrder(m_composer->editor(), m_send);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The day labels and the state views hold catalogue texts made in rebuild(), so new texts need
    // the whole pass and not just new tooltips.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
    // Coming back to the foreground fetches the messages again.
    m_resumed = container.listen(appResumedProvider, [this](const auto*, const auto&) { refresh(); });
}

DeskClientChat::~DeskClientChat() = default;

// The button's state follows from the composer's text and m_sending alone. Whatever changes either
// has to call this, as send() does before and after its work.
void DeskClientChat::updateSendButton() {
    m_send->setEnabled(!m_composer->text().trimmed().isEmpty() && !m_sending);
    m_send->setLoading(m_sending);
}

QWidget* DeskClientChat::stateView() const { return m_stack->stateView(); }

void DeskClientChat::showView(QWidget* view) {
    if (view) m_stack->showState(view);
    else m_stack->showMain();
}

// Chooses between error, loading, empty and the list. The value is tested before the error, so the
// error view appears only when there are no messages to show.
void DeskClientChat::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<ClientChatMessage>> value = m_watcher->watch(clientChatMessagesProvider(m_key));
    if (!value.hasValue()) {
        if (value.hasError()) {
            auto* error = new TlErrorState(value.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { refresh(); });
            showView(error);
        } else if (!qobject_cast<TlSkeletonList*>(m_stack->stateView())) {
            showView(new TlSkeletonList(5));
        }
        return;
    }
    const QList<ClientChatMessage>& messages = value.value();
    if (messages.isEmpty()) {
        showView(new TlEmptyState(l10n.iccNoMessages(),
                                  {.message = l10n.iccSayHello(), .icon = TlIcons::chatBubbleOutline, .compact = true}));
        return;
    }
    const QDateTime now = m_container.read(clockProvider)->now();
    // Whether to follow the newest message must be settled before setLines(), because the reset
    // changes the scroll position and range. The first list shown goes to the bottom in any case;
    // after that, a reader who has scrolled up isn't pulled away.
    const bool bottom = !m_shownOnce || m_list->isAtBottom();
    m_list->setLines(messages, chatLines(l10n, messages, m_chat.clientName, now, tlLocale(this)));
    showView(nullptr);
    if (bottom) m_list->scrollToBottomNow();
    m_shownOnce = true;
}

void DeskClientChat::refresh() { m_container.invalidate(*clientChatMessagesProvider(m_key)); }

bool DeskClientChat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_composer->editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (tlIsPlainReturn(key)) {
            // Return sends, and returning true keeps the key from the editor, which would add a
            // line break. This holds for an empty composer too, where send() does nothing. Other
            // keys go on to the editor.
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Sends one message; the notices go through the messenger taken when the send began, so they appear
// even when the pane closed meanwhile.
QCoro::Task<> sendMessage(QPointer<DeskClientChat> pane, std::function<void(bool)> finished, TlMessenger messenger,
                          std::shared_ptr<const AppLocalizations> l10n, std::shared_ptr<ClientChatsApi> api,
                          ChatMessagesKey key, QString text, DraftPlace draft, QString original) {
    bool sent = false;
    try {
        QCoro::Task<> sending = sendThenForgetDraft(api->send(key.chatId, key.clientId, text), draft, original);
        co_await std::move(sending);
        sent = true;
    } catch (const CancelledException&) {
    } catch (...) {
        messenger.show(l10n->iccSendFailed());
    }
    if (pane) finished(sent);
}

}  // namespace

void DeskClientChat::send() {
    // Two forms of the text are needed. The trimmed one is sent, while the untrimmed one is what
    // the composer and the draft hold, so it is the one to compare with afterwards: "  Hi " goes
    // out as "Hi", yet the whole "  Hi " has to leave the composer.
    const QString original = m_composer->text();
    const QString text = original.trimmed();
    if (text.isEmpty() || m_sending) return;
    m_sending = true;
    updateSendButton();
    QPointer<DeskClientChat> self = this;
    auto finished = [self, original](bool sent) {
        if (!self) return;
        self->m_sending = false;
        if (sent) {
            // Only the sent text leaves the composer: what was typed meanwhile stays.
            const QString rest = chatAfterSend(self->m_composer->text(), original);
            // Set only if it differs, so that the editor isn't rewritten under someone typing.
            if (rest != self->m_composer->text()) self->m_composer->setText(rest);
            // The sent message isn't added by hand; it appears when the messages are fetched
            // again. The list of chats is dropped as well, since it is a separate provider.
            self->m_container.invalidate(*clientChatMessagesProvider(self->m_key));
            self->m_container.invalidate(clientChatsProvider);
        }
        self->updateSendButton();
    };
    launch("inbox", sendMessage(self, finished, TlMessenger::of(this), tlCatalogueHandle(this),
                                m_container.read(clientChatsApiProvider), m_key, text, m_composer->draftPlace(),
                                original));
}

// `message` is an index into the messages, not a row. The text already in the composer is passed
// along with the quoted message, and the caret goes to the end so that typing goes on after it.
void DeskClientChat::reply(int message) {
    const QList<ClientChatMessage>& messages = m_list->messages();
    if (message < 0 || message >= messages.size()) return;
    m_composer->setText(chatReplyText(messages.at(message).text, m_composer->text()));
    QPlainTextEdit* editor = m_composer->editor();
    editor->setFocus(Qt::OtherFocusReason);
    editor->moveCursor(QTextCursor::End);
    updateSendButton();
}

void DeskClientChat::convert(int message) {
    const QList<ClientChatMessage>& messages = m_list->messages();
    if (message < 0 || message >= messages.size()) return;
    const QString text = chatPlainText(messages.at(message).text);
    if (text.isEmpty()) {
        TlMessenger::of(this).show(tlCatalogue(this).iccConvertEmpty());
        return;
    }
    // One conversion at a time: a second click while the first runs would make a second task.
    if (m_converting) return;
    // Set before convertTask() is called, as the coroutine begins running at once. The wrapper
    // below clears it on success and on failure; the exception is then passed on to launch().
    m_converting = true;
    QPointer<DeskClientChat> self = this;
    // The lambda captures nothing and takes its values as parameters: captures would live in the
    // lambda object, which is gone by the time the coroutine resumes.
    launch("inbox", [](QPointer<DeskClientChat> pane, QCoro::Task<> work) -> QCoro::Task<> {
        try {
            co_await std::move(work);
        } catch (...) {
            if (pane) pane->m_converting = false;
            throw;
        }
        if (pane) pane->m_converting = false;
    }(self, convertTask(text)));
}

namespace {

// The project list of the conversion's choice.
class ProjectChoice : public QWidget {
public:
    explicit ProjectChoice(const QList<PortalRef>& projects) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        for (const PortalRef& project : projects) {
            auto* button = new TlButton(project.name, TlButtonVariant::ghost);
            button->setCompact(true);
            button->setExpand(true);
            // A copy for the click handler: `project` refers to the caller's list, which this
            // widget doesn't keep.
            const QString id = project.id;
            connect(button, &TlButton::clicked, this, [this, id] {
                if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant(id));
            });
            column->addWidget(button);
        }
    }
};

}  // namespace

// Finds the client's project, asking if there are several, and makes a task named after the
// message. What is needed later is taken from the pane before the first wait; after a wait,
// members are reached only through `self`. If the pane closes before the project is settled, no
// task is made.
QCoro::Task<> DeskClientChat::convertTask(QString text) {
    const TlMessenger messenger = TlMessenger::of(this);
    const auto l10n = tlCatalogueHandle(this);
    QPointer<DeskClientChat> self = this;
    Container& container = m_container;
    const QString clientId = m_chat.clientId;
    QList<PortalRef> projects;
    try {
        const auto provider = chatClientProjectsProvider(clientId);
        projects = co_await container.future(provider);
    } catch (const CancelledException&) {
        co_return;
    } catch (...) {
        if (self) showErrorSnack(self, std::current_exception());
        co_return;
    }
    if (!self) co_return;
    if (projects.isEmpty()) {
        messenger.show(l10n->iccNoClientProject());
        co_return;
    }
    QString projectId;
    // One project needs no question. With two or more the dialog returns the chosen id, and
    // closing it without a choice ends the conversion quietly.
    if (projects.size() == 1) {
        projectId = projects.first().id;
    } else {
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(20, 18, 20, 14);
        column->setSpacing(10);
        auto* title = new TlLabel(l10n->iccPickProject());
        title->setFixedStyle(tlTextRoles().section.withHeight(0.0), &TlColors::text);
        column->addWidget(title);
        column->addWidget(new ProjectChoice(projects));
        frame->setMinimumWidth(320);
        const std::optional<QString> chosen = co_await showDeskDialog<QString>(self, frame);
        if (!chosen || !self) co_return;
        projectId = *chosen;
    }
    // From here on the pane isn't needed: the task is created and the notice shown even if it
    // closes meanwhile. Only the callback at the end, which is a member of the pane, needs it
    // alive.
    const AuthUser user = container.read(currentUserProvider);
    const auto socket = container.read(taskSocketProvider);
    NewTask task{.name = text, .projectId = projectId, .reporterId = user->id, .teamId = user->teamId.value_or(QString())};
    QString taskId;
    try {
        taskId = co_await socket->create(task);
    } catch (const CancelledException&) {
        co_return;
    } catch (...) {
        messenger.show(l10n->iccConvertError());
        co_return;
    }
    messenger.show(l10n->iccConvertDone());
    if (self && self->m_onTaskCreated) self->m_onTaskCreated(taskId, projectId);
}

}  // namespace tallowen

#include "moc_desk_client_chat.cpp"
