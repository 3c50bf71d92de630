#include "desktop/pages/client_portal/overview/slot_grid.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kResizeIcon{0xf1e4};  // south_east

// Halves away from zero, as the drag snaps to columns and rows.
int snapped(qreal value) {
    return int(std::round(value));
}

}  // namespace

qreal CpoGridMetrics::columnWidth(qreal width) {
    return (width - (kColumns - 1) * kGap) / kColumns;
}

QRectF CpoGridMetrics::slotRect(const OverviewSlot& slot, qreal columnWidth) {
    return QRectF(slot.x * (columnWidth + kGap), slot.y * kRowPitch, slot.w * columnWidth + (slot.w - 1) * kGap,
                  slot.h * kRowHeight + (slot.h - 1) * kGap);
}

int CpoGridMetrics::height(const QList<OverviewSlot>& layout) {
    int bottom = 0;
    for (const OverviewSlot& slot : layout)
        if (!slot.hidden) bottom = std::max(bottom, slot.y + slot.h);
    return bottom > 0 ? bottom * kRowHeight + (bottom - 1) * kGap : 0;
}

// A handle over a card in edit mode: an icon with its tooltip and cursor; a drag on it moves or resizes the
// card. Only the handles take the pointer for a drag, the card's body never does.
class CpoHandleView : public QWidget {
public:
    CpoHandleView(DeskCpoSlotGrid* grid, PortalWidget widget, CpoHandle which, QWidget* parent)
        : QWidget(parent), m_grid(grid), m_widget(widget), m_which(which) {
        const int side = which == CpoHandle::move ? 18 : 16;
        setFixedSize(side, side);
        setCursor(which == CpoHandle::move ? Qt::OpenHandCursor : Qt::SizeFDiagCursor);
        setFocusPolicy(Qt::NoFocus);
        deskBindTexts(this, [this](const AppLocalizations& l10n) {
            setToolTip(m_which == CpoHandle::move ? l10n.deskCpoDragHint() : l10n.deskCpoResizeHint());
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const TlIcon& icon = m_which == CpoHandle::move ? TlIcons::dragIndicator : kResizeIcon;
        icon.paint(p, QRectF(rect()), width(), TlContext::tl(this).text3);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        if (m_which == CpoHandle::move) setCursor(Qt::ClosedHandCursor);
        m_grid->beginDrag(m_widget, m_which, event->globalPosition());
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_grid->dragTo(event->globalPosition());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        if (m_which == CpoHandle::move) setCursor(Qt::OpenHandCursor);
        // The release may rebuild the grid's boxes: this handle's box can go with it.
        QPointer<DeskCpoSlotGrid> grid = m_grid;
        event->accept();
        grid->endDrag();
    }

private:
    QPointer<DeskCpoSlotGrid> m_grid;
    PortalWidget m_widget;
    CpoHandle m_which;
};

// One widget's place: the card filling it and, in edit mode, the two handles over the card.
//
// While a drag moves the cards around, a box may show a picture of itself taken when the drag began in place
// of its card and handles: the cards do not change during a drag, only their places, and a picture is moved
// and painted far faster than a card of rows and charts. The handle that drives the drag stays live.
class DeskCpoSlotGrid::Box : public QWidget {
public:
    Box(DeskCpoSlotGrid* grid, PortalWidget widget) : QWidget(grid) {
        m_move = new CpoHandleView(grid, widget, CpoHandle::move, this);
        m_resize = new CpoHandleView(grid, widget, CpoHandle::resize, this);
    }
    QWidget* card = nullptr;
    CpoHandleView* m_move;
    CpoHandleView* m_resize;

    void setEditing(bool editing) {
        m_editing = editing;
        if (m_picture) return;
        m_move->setVisible(editing);
        m_resize->setVisible(editing);
        if (editing) {
            m_move->raise();
            m_resize->raise();
        }
    }
    bool showsPicture() const { return m_picture.has_value(); }
    // Shows a picture of the box instead of its card and handles, but for `live` (the dragging handle).
    void showPicture(QWidget* live) {
        if (m_picture || !card) return;
        m_picture = grab();
        card->hide();
        for (QWidget* handle : {static_cast<QWidget*>(m_move), static_cast<QWidget*>(m_resize)})
            if (handle != live) handle->hide();
        update();
    }
    void showLive() {
        if (!m_picture) return;
        m_picture.reset();
        if (card) card->show();
        setEditing(m_editing);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_picture) return;
        QPainter p(this);
        p.drawPixmap(QPoint(0, 0), *m_picture);
    }
    void resizeEvent(QResizeEvent*) override {
        if (card) card->setGeometry(rect());
        m_move->move(6, 6);
        m_resize->move(width() - 2 - m_resize->width(), height() - 2 - m_resize->height());
    }

private:
    std::optional<QPixmap> m_picture;
    bool m_editing = false;
};

DeskCpoSlotGrid::DeskCpoSlotGrid(std::function<void(CpoLayoutChange)> edit, CardSync sync, QWidget* parent)
    : QWidget(parent), m_edit(std::move(edit)), m_sync(std::move(sync)) {
    setMinimumWidth(CpoGridMetrics::kMinimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

DeskCpoSlotGrid::~DeskCpoSlotGrid() {
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
}

DeskCpoSlotGrid::Box* DeskCpoSlotGrid::boxOf(PortalWidget widget) const {
    return m_boxes.value(widget, nullptr);
}

QWidget* DeskCpoSlotGrid::card(PortalWidget widget) const {
    Box* b = boxOf(widget);
    return b ? b->card : nullptr;
}

QWidget* DeskCpoSlotGrid::box(PortalWidget widget) const {
    return boxOf(widget);
}

QWidget* DeskCpoSlotGrid::handle(PortalWidget widget, CpoHandle which) const {
    Box* b = boxOf(widget);
    if (!b) return nullptr;
    return which == CpoHandle::move ? static_cast<QWidget*>(b->m_move) : b->m_resize;
}

void DeskCpoSlotGrid::setSlots(const QList<OverviewSlot>& layout, bool editing) {
    m_layout = layout;
    m_editing = editing;
    if (!editing && m_dragged) cancelDrag();
    place();
}

void DeskCpoSlotGrid::place() {
    const QList<OverviewSlot> shown = readingOrder(shownSlots());
    const qreal column = columnWidth();
    // Boxes of widgets no longer shown go; the others keep their card and its state.
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        const bool kept = std::any_of(shown.begin(), shown.end(), [&](const OverviewSlot& s) { return s.key == it.key(); });
        if (kept) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = m_boxes.erase(it);
    }
    for (const OverviewSlot& slot : shown) {
        Box* b = boxOf(slot.key);
        if (!b) {
            b = new Box(this, slot.key);
            m_boxes.insert(slot.key, b);
        }
        QWidget* card = m_sync ? m_sync(slot, b->card) : nullptr;
        if (card != b->card) {
            if (b->card) b->card->deleteLater();
            b->card = card;
            if (card) {
                card->setParent(b);
                card->lower();
                card->setVisible(!b->showsPicture());
            }
        }
        b->setGeometry(CpoGridMetrics::slotRect(slot, column).toAlignedRect());
        if (b->card) b->card->setGeometry(b->rect());
        b->setEditing(m_editing);
        // Later boxes in reading order lie over earlier ones where they overlap.
        b->raise();
        b->show();
    }
    setFixedHeight(CpoGridMetrics::height(shownSlots()));
    // Tab follows the reading order of the cards (cards made later would otherwise come last).
    if (!m_dragged) {
        QList<QWidget*> parts;
        for (const OverviewSlot& slot : shown) parts.push_back(boxOf(slot.key));
        tlChainTabStops(nullptr, parts);
    }
}

void DeskCpoSlotGrid::resizeEvent(QResizeEvent*) {
    const qreal column = columnWidth();
    for (const OverviewSlot& slot : readingOrder(shownSlots())) {
        if (Box* b = boxOf(slot.key)) b->setGeometry(CpoGridMetrics::slotRect(slot, column).toAlignedRect());
    }
}

void DeskCpoSlotGrid::beginDrag(PortalWidget widget, CpoHandle which, const QPointF& globalPos) {
    if (!m_editing) return;
    // A press that comes while a drag runs means its release never came (a popup took the pointer): that
    // drag ends without handing anything over.
    cancelDrag();
    const auto it = std::find_if(m_layout.begin(), m_layout.end(), [&](const OverviewSlot& s) { return s.key == widget; });
    if (it == m_layout.end()) return;
    m_dragged = widget;
    m_handle = which;
    m_start = *it;
    m_base = m_layout;
    m_startPoint = globalPos;
    m_startColumn = columnWidth();
    m_preview.reset();
    if (QWidget* top = window(); top && top != m_watchedWindow) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
}

void DeskCpoSlotGrid::dragTo(const QPointF& globalPos) {
    if (!m_dragged) return;
    const int nc = snapped((globalPos.x() - m_startPoint.x()) / (m_startColumn + CpoGridMetrics::kGap));
    const int nr = snapped((globalPos.y() - m_startPoint.y()) / CpoGridMetrics::kRowPitch);
    OverviewPlace place;
    if (m_handle == CpoHandle::move) {
        place.x = m_start.x + nc;
        place.y = m_start.y + nr;
    } else {
        place.w = m_start.w + nc;
        place.h = m_start.h + nr;
    }
    QList<OverviewSlot> next = placeOverviewWidget(m_base, *m_dragged, place);
    if (m_preview && *m_preview == next) return;
    showPicturesOfMoving(next);
    m_preview = std::move(next);
    this->place();
}

void DeskCpoSlotGrid::showPicturesOfMoving(const QList<OverviewSlot>& next) {
    // Where the keyboard was, to give it back once the cards show again.
    if (!m_preview) m_focusBeforeDrag = QApplication::focusWidget();
    // Only a card that this step moves is drawn from a picture from then on: taking the pictures of all
    // thirteen cards at the first step made that step take a frame and more. A card that changes size is
    // drawn live; a card that stays where it is stays live until it moves.
    const QList<OverviewSlot> now = shownSlots();
    QWidget* live = handle(*m_dragged, m_handle);
    for (const OverviewSlot& slot : next) {
        if (m_handle == CpoHandle::resize && slot.key == *m_dragged) continue;
        const auto was = std::find_if(now.begin(), now.end(), [&](const OverviewSlot& s) { return s.key == slot.key; });
        if (was != now.end() && *was == slot) continue;
        if (Box* b = boxOf(slot.key)) b->showPicture(live);
    }
}

void DeskCpoSlotGrid::showCards() {
    for (Box* b : std::as_const(m_boxes)) b->showLive();
    if (m_focusBeforeDrag && m_focusBeforeDrag->isVisible() && QApplication::focusWidget() != m_focusBeforeDrag)
        m_focusBeforeDrag->setFocus(Qt::OtherFocusReason);
    m_focusBeforeDrag = nullptr;
}

void DeskCpoSlotGrid::endDrag() {
    if (!m_dragged) return;
    std::optional<QList<OverviewSlot>> result = std::move(m_preview);
    const QList<OverviewSlot> base = m_base;
    m_dragged.reset();
    m_preview.reset();
    showCards();
    if (result && *result != base && m_edit) {
        // Shown at once as placed; the page keeps it as its working layout and hands it back.
        const QList<OverviewSlot> placed = *result;
        m_layout = placed;
        place();
        m_edit([placed](const QList<OverviewSlot>&) { return placed; });
    } else {
        place();
    }
}

void DeskCpoSlotGrid::cancelDrag() {
    if (!m_dragged) return;
    m_dragged.reset();
    const bool hadPreview = m_preview.has_value();
    m_preview.reset();
    showCards();
    if (hadPreview) place();
}

void DeskCpoSlotGrid::hideEvent(QHideEvent* event) {
    cancelDrag();
    QWidget::hideEvent(event);
}

bool DeskCpoSlotGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && m_dragged &&
        (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::TouchCancel)) {
        cancelDrag();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen

#include "moc_slot_grid.cpp"
