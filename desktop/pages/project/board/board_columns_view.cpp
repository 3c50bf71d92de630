// The board's columns: the card list with its laid-out cards and drop lines, the header with its menu,
// the collapsed strip.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_page.h"
#include "desktop/pages/project/board/board_rules.h"
#include "desktop/pages/project/board/desk_board.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kSide = 8;        // the card area's inset
constexpr int kGap = 8;         // below each card
constexpr int kLine = 3;        // a shown drop line, with kGap below it
constexpr int kEmptyHeight = 72;
constexpr int kAddHeight = 40;
constexpr int kMargin = 240;    // cards made beyond the visible part, above and below
constexpr int kEstimatedAtOnce = 12;   // a column's first cards, estimated when its rows arrive
constexpr qint64 kEstimateSliceMs = 4;  // the others in later turns, this long a turn for every column together
constexpr int kStandInHeight = 96;      // a card not yet estimated, when none was
constexpr TlIcon kCollapseIcon{0xe5d6};  // unfold less
constexpr TlIcon kLeftIcon{0xe5c4};      // arrow back
constexpr TlIcon kRightIcon{0xe5c8};     // arrow forward

// A menu entry that may not run: drawn faded and out of the Tab order.
void fadeWhenOff(QWidget* item, bool on) {
    item->setEnabled(on);
    if (on) return;
    auto* fade = new QGraphicsOpacityEffect(item);
    fade->setOpacity(0.45);
    item->setGraphicsEffect(fade);
}

TlTextStyle columnStyle(const TlTextStyle& style) {
    return style.withHeight(1.3);
}

}  // namespace

namespace {

// The lists with cards still to estimate, served in the order they asked, and the estimate they share while
// some wait (it keeps the advances and words it has looked up from one turn to the next).
struct EstimateQueue {
    QList<QPointer<BoardCardList>> waiting;
    bool queued = false;
    std::optional<BoardCardEstimate> estimate;
};

EstimateQueue& estimateQueue() {
    static EstimateQueue queue;
    return queue;
}

BoardCardEstimate& sharedEstimate() {
    std::optional<BoardCardEstimate>& estimate = estimateQueue().estimate;
    if (!estimate) estimate.emplace();
    return *estimate;
}

}  // namespace

// ---- card list ----

BoardCardList::BoardCardList(QScrollArea* scroll, QWidget* parent) : QWidget(parent), m_scroll(scroll) {
    // What the list draws stands from its top, so a change of its height (each turn that estimates more of
    // a long column) repaints only the part it adds, not every card in view.
    setAttribute(Qt::WA_StaticContents);
    m_add = new BoardAddTask(this);
    m_add->hide();
    m_lineIn = new TlTween(0, this);
    m_lineOut = new TlTween(0, this);
    connect(m_lineIn, &TlTween::changed, this, [this] { relayout(); });
    connect(m_lineOut, &TlTween::changed, this, [this] {
        if (m_lineOut->value() <= 0) m_leavingDrop.reset();
        relayout();
    });
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { materialise(); });
}

QSize BoardCardList::sizeHint() const {
    return QSize(BoardColumnView::kWidth, m_height);
}

void BoardCardList::setInputs(const BoardColumnInputs& inputs) {
    const std::optional<int> previousDrop = m_in.dropIndex;
    m_in = inputs;
    const QList<TaskItem>& tasks = m_in.group->tasks;
    m_rows.clear();
    m_ids.clear();
    m_position.clear();
    m_rows.reserve(tasks.size());
    m_ids.reserve(tasks.size());
    m_position.reserve(tasks.size());
    for (const TaskItem& row : tasks) {
        if (m_in.draggedTask && row->id == *m_in.draggedTask) continue;
        m_position.insert(row->id, int(m_rows.size()));
        m_rows.append(row);
        m_ids.append(row->id);
    }
    // Heights: kept from the last inputs for a row of the same value and expanded state; an expanded card
    // is measured, as its sub-task lines decide its height. The first few cards are estimated from their
    // rows and the others stand at the average of those until later turns of the event loop estimate them
    // (continueEstimates), a few milliseconds a turn shared by every column: the cards in view are measured
    // as they are made, so opening a board of thousands of cards never holds the window for longer than a
    // frame.
    const AppLocalizations& l10n = tlCatalogue(this);
    m_heights.clear();
    m_heights.reserve(m_rows.size());
    m_pending.clear();
    m_pendingFrom = 0;
    QHash<QString, Measured> kept;
    if (!m_measured.isEmpty()) kept.reserve(std::min(m_measured.size(), m_rows.size()));
    qint64 estimatedSum = 0;
    int estimatedCount = 0;
    for (int at = 0; at < m_rows.size(); ++at) {
        const TaskItem& row = m_rows.at(at);
        const bool expanded = row->subTasksCount > 0 && m_in.expanded.contains(row->id);
        int subs = 0;
        std::optional<BoardCardInputs> card;
        if (expanded) {
            card = m_in.cardInputs(row);
            subs = card->subtasks.hasValue() ? int(card->subtasks.value().size()) : card->subtasks.hasError() ? -2 : -1;
        }
        if (!m_measured.isEmpty()) {
            auto it = m_measured.constFind(row->id);
            if (it != m_measured.constEnd() && it->expanded == expanded && it->subtasks == subs && it->row == row) {
                m_heights.append(it->height);
                kept.insert(row->id, *it);
                continue;
            }
        }
        if (!card && estimatedCount >= kEstimatedAtOnce) {
            m_pending.append(at);
            m_heights.append(-1);  // an average card's, below
            continue;
        }
        int height = 0;
        if (card) {
            height = BoardCard::heightFor(*card, BoardCard::kWidth, l10n);
        } else {
            height = sharedEstimate().heightFor(measuredInputs(row), BoardCard::kWidth, l10n);
            estimatedSum += height;
            ++estimatedCount;
        }
        m_heights.append(height);
        kept.insert(row->id, Measured{row, expanded, subs, height, bool(card)});
    }
    if (!m_pending.isEmpty()) {
        if (estimatedCount > 0) m_standIn = int(estimatedSum / estimatedCount);
        else if (m_standIn <= 0) m_standIn = kStandInHeight;
        for (int& height : m_heights)
            if (height < 0) height = m_standIn;
        // A list not yet on screen begins after its first frame, which then holds only what it shows.
        if (m_painted) queueEstimates();
        else m_estimateOnPaint = true;
    }
    m_measured = std::move(kept);

    applyDrop(previousDrop);
    m_add->setVisible(m_in.canAdd);
    if (m_in.canAdd) {
        m_add->start = m_in.startAdding;
        m_add->cancel = m_in.cancelAdding;
        m_add->submit = m_in.submitAdd;
        m_add->setAdding(m_in.adding);
    } else {
        m_add->setAdding(false);
    }
    // Cards on screen take their new inputs.
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        const int at = m_position.value(it.key(), -1);
        if (it.value() && at >= 0) it.value()->setInputs(m_in.cardInputs(m_rows.at(at)));
    }
    relayout();
}

void BoardCardList::queueEstimates() {
    EstimateQueue& queue = estimateQueue();
    if (!queue.waiting.contains(this)) queue.waiting.append(this);
    if (queue.queued) return;
    queue.queued = true;
    QTimer::singleShot(0, qApp, &BoardCardList::estimateTurn);
}

void BoardCardList::estimateTurn() {
    EstimateQueue& queue = estimateQueue();
    queue.queued = false;
    const QList<QPointer<BoardCardList>> waiting = std::exchange(queue.waiting, {});
    QElapsedTimer spent;
    spent.start();
    const qint64 slice = kEstimateSliceMs * 1000000;
    qsizetype left = waiting.size();
    for (const QPointer<BoardCardList>& list : waiting) {
        // What the slice has left, split between the lists still to come.
        const qint64 share = std::max<qint64>(0, slice - spent.nsecsElapsed()) / std::max<qsizetype>(1, left--);
        if (list && list->pendingEstimates() > 0) list->continueEstimates(spent, spent.nsecsElapsed() + share);
    }
    if (queue.waiting.isEmpty()) queue.estimate.reset();
}

void BoardCardList::continueEstimates(const QElapsedTimer& spent, qint64 untilNs) {
    const AppLocalizations& l10n = tlCatalogue(this);
    BoardCardEstimate& estimate = sharedEstimate();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int scrolled = bar->value();
    int above = 0;  // the growth of the cards above the view's top, which the view is kept clear of
    bool changed = false;
    qsizetype next = m_pendingFrom;
    for (; next < m_pending.size() && (next == m_pendingFrom || spent.nsecsElapsed() < untilNs); ++next) {
        const int at = m_pending.at(next);
        const TaskItem& row = m_rows.at(at);
        if (m_measured.contains(row->id)) continue;  // measured meanwhile as it came into view
        const int height = estimate.heightFor(measuredInputs(row), BoardCard::kWidth, l10n);
        m_measured.insert(row->id, Measured{row, false, 0, height, false});
        if (height == m_heights.at(at)) continue;
        if (at < m_boxes.size() && m_boxes.at(at).top() < scrolled) above += height - m_heights.at(at);
        m_heights[at] = height;
        changed = true;
    }
    m_pendingFrom = next;
    if (m_pendingFrom >= m_pending.size()) {
        m_pending.clear();
        m_pendingFrom = 0;
    }
    if (changed) {
        layOutBoxes();
        if (above != 0) {
            const QScopedValueRollback guard(m_materialising, true);
            bar->setValue(scrolled + above);
        }
        materialise();
        // The cards in view are measured already and keep their place; they repaint themselves when they
        // move. The list draws only the drop lines over them, and a repaint of the list is one of every card
        // in view (a screenful of cards took a hundred milliseconds, again in each turn).
        if (m_shownDrop || m_leavingDrop) update();
    }
    if (!m_pending.isEmpty()) queueEstimates();
}

void BoardCardList::setDropIndex(std::optional<int> index) {
    if (m_in.dropIndex == index) return;
    const std::optional<int> previousDrop = m_in.dropIndex;
    m_in.dropIndex = index;
    applyDrop(previousDrop);
    relayout();
}

void BoardCardList::applyDrop(std::optional<int> previousDrop) {
    // The drop line: the new place grows, the old one shrinks.
    if (m_in.dropIndex != previousDrop) {
        const int ms = TlMotion::of(this, 150);
        if (previousDrop && m_shownDrop) {
            m_leavingDrop = m_shownDrop;
            m_lineOut->jumpTo(m_lineIn->value());
            m_lineOut->animateTo(0, ms);
        }
        m_shownDrop = m_in.dropIndex;
        if (m_shownDrop) {
            m_lineIn->jumpTo(0);
            m_lineIn->animateTo(1, ms);
        } else {
            m_lineIn->jumpTo(0);
        }
    }
}

qreal BoardCardList::dropLineHeight(int p) const {
    qreal h = 0;
    if (m_shownDrop && *m_shownDrop == p) h += (kLine + kGap) * m_lineIn->value();
    if (m_leavingDrop && *m_leavingDrop == p && m_leavingDrop != m_shownDrop) h += (kLine + kGap) * m_lineOut->value();
    return h;
}

BoardCardInputs BoardCardList::measuredInputs(const TaskItem& row) const {
    BoardCardInputs card;
    card.row = row;
    if (row->priorityId && m_in.priorityIds.contains(*row->priorityId)) card.priority = PriorityOption();
    return card;
}

void BoardCardList::relayout() {
    layOutBoxes();
    materialise();
    update();
}

void BoardCardList::layOutBoxes() {
    qreal y = kSide;
    m_boxes.clear();
    m_lineTops.clear();
    m_boxes.reserve(m_rows.size());
    m_emptyBox = QRectF();
    if (m_rows.isEmpty()) {
        m_emptyBox = QRectF(kSide, y, BoardColumnView::kWidth - 2 * kSide, kEmptyHeight);
        y += kEmptyHeight + kGap;
    }
    for (int p = 0; p < m_rows.size(); ++p) {
        m_lineTops.append(y);
        y += dropLineHeight(p);
        m_boxes.append(QRectF(kSide, y, BoardCard::kWidth, m_heights.at(p)));
        y += m_heights.at(p) + kGap;
    }
    m_lineTops.append(y);
    if (!m_rows.isEmpty()) y += dropLineHeight(int(m_rows.size()));
    if (m_in.canAdd) {
        m_add->setGeometry(kSide, int(y), BoardCard::kWidth, kAddHeight);
        y += kAddHeight;
    }
    y += kSide;
    const int height = int(std::ceil(y));
    if (height != m_height) {
        m_height = height;
        setFixedHeight(height);
    }
}

std::pair<int, int> BoardCardList::madeSpan() const {
    // The part in view and a margin on both sides; at either end the margin goes to the other side, so the
    // number of cards made stays the same wherever the column is scrolled.
    int top = m_scroll->verticalScrollBar()->value() - kMargin;
    int bottom = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() + kMargin;
    if (top < 0) {
        bottom -= top;
        top = 0;
    } else if (bottom > m_height) {
        top -= bottom - m_height;
        bottom = m_height;
    }
    return {top, bottom};
}

void BoardCardList::measureMadeSpan() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // A measure that differs moves the cards below it, which may bring other estimated cards into the span.
    for (int pass = 0; pass < 4; ++pass) {
        const auto [top, bottom] = madeSpan();
        const int scrolled = bar->value();
        const auto first = std::lower_bound(m_boxes.cbegin(), m_boxes.cend(), qreal(top),
                                            [](const QRectF& box, qreal y) { return box.bottom() < y; });
        bool changed = false;
        int above = 0;  // the growth of the cards above the view's top
        for (auto it = first; it != m_boxes.cend() && it->top() <= bottom; ++it) {
            const int i = int(it - m_boxes.cbegin());
            auto found = m_measured.find(m_ids.at(i));
            if (found == m_measured.end())  // not yet estimated (continueEstimates)
                found = m_measured.insert(m_ids.at(i), Measured{m_rows.at(i), false, 0, m_heights.at(i), false});
            Measured& known = *found;
            if (known.exact) continue;
            known.exact = true;
            known.height = BoardCard::heightFor(measuredInputs(m_rows.at(i)), BoardCard::kWidth, l10n);
            if (known.height == m_heights.at(i)) continue;
            if (it->top() < scrolled) above += known.height - m_heights.at(i);
            m_heights[i] = known.height;
            changed = true;
        }
        if (!changed) return;
        layOutBoxes();
        if (above != 0) bar->setValue(scrolled + above);
    }
}

void BoardCardList::materialise() {
    // Setting the scroll value while measuring comes back here.
    if (m_materialising) return;
    const QScopedValueRollback guard(m_materialising, true);
    measureMadeSpan();
    const auto [top, bottom] = madeSpan();
    // The first card in view, found by halving (the boxes are in order).
    const auto first = std::lower_bound(m_boxes.begin(), m_boxes.end(), qreal(top),
                                        [](const QRectF& box, qreal y) { return box.bottom() < y; });
    QSet<QString> wanted;
    for (auto it = first; it != m_boxes.end() && it->top() <= bottom; ++it) wanted.insert(m_ids.at(int(it - m_boxes.begin())));
    // Cards out of view go back to the pool (a focused one stays, so the keyboard keeps its place).
    m_mostShown = std::max(m_mostShown, int(wanted.size()));
    for (auto it = m_live.begin(); it != m_live.end();) {
        BoardCard* card = it.value();
        if (!card || (!wanted.contains(it.key()) && !card->hasFocus())) {
            if (card) {
                card->hide();
                // Spare cards are kept for the next scroll up to the most ever shown at once: more would
                // only grow with the column.
                if (m_live.size() - 1 + m_pool.size() < m_mostShown) m_pool.append(card);
                else card->deleteLater();
            }
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    QList<BoardCard*> shown;
    for (int i = int(first - m_boxes.begin()); i < m_boxes.size() && m_boxes.at(i).top() <= bottom; ++i) {
        const QString& id = m_ids.at(i);
        BoardCard* card = m_live.value(id);
        if (!card) {
            while (!m_pool.isEmpty() && !card) card = m_pool.takeLast();
            if (!card) {
                card = new BoardCard(this);
                card->startDrag = [this](BoardCard* c, const QPoint& at) {
                    if (onCardDrag) onCardDrag(c, at);
                };
                card->stepFocus = [this](BoardCard* c, int step) {
                    const int at = m_position.value(c->taskId(), -1);
                    if (at >= 0) focusCard(at + step);
                };
            }
            card->setInputs(m_in.cardInputs(m_rows.at(i)));
            m_live.insert(id, card);
        }
        card->setGeometry(m_boxes.at(i).toRect());
        card->show();
        shown.append(card);
    }
    // Tab goes from the column's header through the cards as they stand, then to the add field: pooled cards
    // come back in any order, and new ones would come last in the window.
    QWidget* previous = tabLead;
    for (BoardCard* card : std::as_const(shown)) {
        if (previous) QWidget::setTabOrder(previous, card);
        previous = card;
    }
    if (previous && m_in.canAdd) {
        QWidget::setTabOrder(previous, m_add->opener());
        QWidget::setTabOrder(m_add->opener(), m_add->field());
    }
    // A focused card out of view keeps its widget at its place.
    for (auto it = m_live.begin(); it != m_live.end(); ++it) {
        const int at = int(m_position.value(it.key(), -1));
        if (at < 0) {
            it.value()->hide();
            continue;
        }
        it.value()->setGeometry(m_boxes.at(at).toRect());
    }
}

QList<BoardCard*> BoardCardList::cards() const {
    // The cards in use and the spare ones; those let go are deleted once their events are done.
    QList<BoardCard*> out;
    for (const auto& card : m_live)
        if (card) out.append(card);
    for (const auto& card : m_pool)
        if (card) out.append(card);
    return out;
}

int BoardCardList::indexAt(qreal y) const {
    // Every card of the column is laid out and their middles rise in order, so the first card whose
    // middle lies below the pointer (boardIndexAt's rule) is found by halving.
    const auto it = std::partition_point(m_boxes.begin(), m_boxes.end(), [y](const QRectF& box) { return y >= box.center().y(); });
    return int(it - m_boxes.begin());
}

void BoardCardList::focusCard(int position) {
    if (position < 0 || position >= m_boxes.size()) return;
    m_scroll->ensureVisible(0, int(m_boxes.at(position).center().y()), 0, int(m_boxes.at(position).height() / 2 + kGap));
    materialise();
    if (BoardCard* card = m_live.value(m_ids.at(position))) card->setFocus(Qt::TabFocusReason);
}

void BoardCardList::setHovered(bool hovered) {
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    update();
}

bool BoardCardList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) materialise();
    return QWidget::eventFilter(watched, event);
}

void BoardCardList::paintEvent(QPaintEvent*) {
    m_painted = true;
    if (m_estimateOnPaint) {
        m_estimateOnPaint = false;
        if (pendingEstimates() > 0) queueEstimates();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    if (!m_emptyBox.isNull()) {
        const QPainterPath path = tlRoundedPath(m_emptyBox.adjusted(0.5, 0.5, -0.5, -0.5), 10);
        if (m_hovered) p.fillPath(path, c.primarySoft);
        p.setPen(QPen(m_hovered ? c.primary : c.border, 1));
        p.drawPath(path);
        tlDrawTextLine(p, m_emptyBox, columnStyle(tlTextRoles().captionEmphasis), tlCatalogue(this).deskDropTasksHere(), Qt::AlignHCenter, c.text3);
    }
    for (int i = 0; i < m_lineTops.size(); ++i) {
        const qreal h = dropLineHeight(i);
        if (h <= 0.5) continue;
        const qreal bar = qMin<qreal>(kLine, h);
        p.fillPath(tlRoundedPath(QRectF(kSide, m_lineTops.at(i), BoardCard::kWidth, bar), 2), c.primary);
    }
}

// ---- header ----

BoardColumnHeader::BoardColumnHeader(QWidget* parent) : QWidget(parent) {
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 6, 3);
    row->setSpacing(2);
    row->addStretch(1);
    m_add = new TlIconButton(TlIcons::add, QString(), 30);
    m_add->setIconSize(18);
    m_more = new TlIconButton(TlIcons::moreHoriz, QString(), 30);
    m_more->setIconSize(18);
    row->addWidget(m_add);
    row->addWidget(m_more);
    connect(m_add, &TlIconButton::clicked, this, [this] {
        if (m_in.startAdding) m_in.startAdding();
    });
    connect(m_more, &TlIconButton::clicked, this, [this] { toggleMenu(); });
}

void BoardColumnHeader::setInputs(const BoardColumnInputs& inputs) {
    m_in = inputs;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_add->setVisible(m_in.canAdd);
    m_add->setToolTip(l10n.deskAddTask());
    m_add->setAccessibleName(l10n.deskAddTask());
    m_more->setToolTip(l10n.columnOptions(m_in.group->title));
    m_more->setAccessibleName(l10n.columnOptions(m_in.group->title));
    setCursor(m_in.columnDropped ? Qt::OpenHandCursor : Qt::ArrowCursor);
    tlSetAccessibleRole(this, QAccessible::Heading);
    setAccessibleName(m_in.group->title + QStringLiteral(", ") + l10n.deskTaskCount(int(m_in.group->tasks.size())));
    update();
}

QStringList BoardColumnHeader::menuLabels() const {
    QStringList out;
    if (TlPopover* open = TlPopover::openFor(m_more))
        if (auto* menu = qobject_cast<TlPopoverMenu*>(open->content()))
            for (TlPopoverItem* item : menu->items()) out.append(item->label() + (item->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return out;
}

void BoardColumnHeader::toggleMenu() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(220);
    const BoardColumnInputs in = m_in;
    menu->addItem(kCollapseIcon, l10n.deskCollapseGroup(in.group->title), [in] {
        if (in.collapse) in.collapse();
    });
    if (in.editColumn) menu->addItem(TlIcons::edit, l10n.deskEditColumn(), [in] { in.editColumn(); });
    if (in.showMoves) {
        menu->addDivider();
        TlPopoverItem* left = menu->addItem(kLeftIcon, l10n.moveLeft(), [in] {
            if (in.moveLeft) in.moveLeft();
        });
        fadeWhenOff(left, bool(in.moveLeft));
        TlPopoverItem* right = menu->addItem(kRightIcon, l10n.moveRight(), [in] {
            if (in.moveRight) in.moveRight();
        });
        fadeWhenOff(right, bool(in.moveRight));
    }
    TlPopover::toggle(m_more, menu);
}

void BoardColumnHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QColor color = colorFromHex(m_in.group->color.value_or(QString()), c.muted);
    // The top border in the group's colour, following the column's top corners.
    QPainterPath clip = tlRoundedPath(QRectF(0, 0, width(), 24), 12);
    p.save();
    p.setClipPath(clip);
    p.fillRect(QRectF(0, 0, width(), 3), color);
    p.restore();
    const QString count = QString::number(m_in.group->tasks.size());
    const qreal countWidth = tlTextWidth(columnStyle(tlTextRoles().captionStrong), count);
    qreal right = width() - 6;
    if (m_add->isVisible()) right -= 32;
    right -= 32 + 8;
    const qreal titleWidth = qMin(tlTextWidth(columnStyle(tlTextRoles().heading), m_in.group->title), right - 14 - countWidth - 8);
    const QRectF text(14, 3, titleWidth, height() - 3);
    tlDrawTextLine(p, text, columnStyle(tlTextRoles().heading), m_in.group->title, Qt::AlignLeft, c.text);
    tlDrawTextLine(p, QRectF(text.right() + 8, 3, countWidth + 2, height() - 3), columnStyle(tlTextRoles().captionStrong), count, Qt::AlignLeft, c.text3);
}

void BoardColumnHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_in.columnDropped) m_press = event->position().toPoint();
}

void BoardColumnHeader::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - *m_press).manhattanLength() < QApplication::startDragDistance()) return;
    const QPoint press = *m_press;
    m_press.reset();
    if (m_in.startColumnDrag) m_in.startColumnDrag(m_in.group->id, press);
}

void BoardColumnHeader::mouseReleaseEvent(QMouseEvent*) {
    m_press.reset();
}

// ---- column ----

BoardColumnView::BoardColumnView(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new BoardColumnHeader;
    column->addWidget(m_header);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // the cards take the focus and keep themselves in view
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_list = new BoardCardList(m_scroll);
    m_list->tabLead = m_header->moreButton();
    m_list->setFixedWidth(kWidth);
    tlSetScrollContent(m_scroll, m_list);
    column->addWidget(m_scroll, 1);
}

void BoardColumnView::setInputs(const BoardColumnInputs& inputs) {
    m_in = inputs;
    m_header->setInputs(inputs);
    m_list->setInputs(inputs);
    setAccessibleName(inputs.group->title);
}

void BoardColumnView::setDropIndex(std::optional<int> index) {
    m_in.dropIndex = index;
    m_list->setDropIndex(index);
}

void BoardColumnView::setColumnHover(bool hover) {
    if (m_columnHover == hover) return;
    m_columnHover = hover;
    update();
}

void BoardColumnView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QPainterPath path = tlRoundedPath(QRectF(rect()), 12);
    p.fillPath(path, c.surface2);
    if (m_columnHover) {
        p.setPen(QPen(c.primary, 2));
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 11));
    }
}

// ---- collapsed strip ----

BoardCollapsedColumn::BoardCollapsedColumn(QWidget* parent) : QWidget(parent) {
    setFixedWidth(44);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    tlSetAccessibleRole(this, QAccessible::Button);
}

void BoardCollapsedColumn::setGroup(const TaskGroup& group) {
    m_group = group;
    const QString label = tlCatalogue(this).deskExpandGroup(group->title);
    setToolTip(label);
    setAccessibleName(label);
    update();
}

void BoardCollapsedColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QPainterPath path = tlRoundedPath(QRectF(rect()), 12);
    p.fillPath(path, c.surface2);
    p.save();
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, width(), 3), colorFromHex(m_group->color.value_or(QString()), c.muted));
    p.restore();
    tlDrawTextLine(p, QRectF(0, 14, width(), 20), columnStyle(tlTextRoles().captionStrong), QString::number(m_group->tasks.size()), Qt::AlignHCenter,
                   c.text3);
    // The title a quarter turn clockwise, reading downwards.
    p.save();
    p.translate(width() / 2.0 - 9, 44);
    p.rotate(90);
    tlDrawTextLine(p, QRectF(0, -18, height() - 56, 18), columnStyle(tlTextRoles().bodyStrong), m_group->title, Qt::AlignLeft, c.text);
    p.restore();
    if (hasFocus() && tlShowsFocusMark(this)) tlPaintFocusMark(p, this, path);
}

void BoardCollapsedColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && expand) expand();
}

void BoardCollapsedColumn::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        if (expand) expand();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BoardCollapsedColumn::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    return QWidget::event(event);
}

}  // namespace tallowen
