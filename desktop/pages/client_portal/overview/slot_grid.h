#pragma once
// The portal Overview's grid: the visible slots of a layout as cards on twelve columns and, in edit mode,
// a move handle and a resize handle on each card. A drag shows the layout the engine places for the
// pointer's offset (from the layout the drag began with, so only the total offset counts); its release
// hands that layout to the page, when it differs. The grid never talks to the service.
#include <QMap>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/client_portal/overview/cards.h"
#include "features/portal/data/portal_overview_layout.h"

namespace tallowen {

// Where slots stand, in logical pixels, for a grid `width` wide.
struct CpoGridMetrics {
    static constexpr int kColumns = 12;
    static constexpr int kGap = 16;
    static constexpr int kRowHeight = 40;
    static constexpr int kRowPitch = kRowHeight + kGap;
    // Below this width the grid keeps it and the page scrolls sideways, so columns never shrink to nothing.
    static constexpr int kMinimumWidth = 640;

    // (width - eleven gaps) / 12.
    static qreal columnWidth(qreal width);
    static QRectF slotRect(const OverviewSlot& slot, qreal columnWidth);
    // The height the visible slots need (0 with none).
    static int height(const QList<OverviewSlot>& layout);
};

enum class CpoHandle { move, resize };

class DeskCpoSlotGrid : public QWidget {
    Q_OBJECT
public:
    // Makes a slot's card the first time its widget shows, or updates the card it made before (and returns it).
    using CardSync = std::function<QWidget*(const OverviewSlot& slot, QWidget* existing)>;

    DeskCpoSlotGrid(std::function<void(CpoLayoutChange)> edit, CardSync sync, QWidget* parent = nullptr);
    ~DeskCpoSlotGrid() override;

    // The layout to show and whether handles show; cards are made or updated for the visible slots.
    void setSlots(const QList<OverviewSlot>& layout, bool editing);
    // The slots drawn now: the drag's preview while there is one, else the layout given.
    QList<OverviewSlot> shownSlots() const { return m_preview ? *m_preview : m_layout; }
    bool isEditing() const { return m_editing; }

    QWidget* card(PortalWidget widget) const;
    QWidget* box(PortalWidget widget) const;
    QWidget* handle(PortalWidget widget, CpoHandle which) const;
    qreal columnWidth() const { return CpoGridMetrics::columnWidth(width()); }

    // A drag as the handles drive it, with pointer positions in global coordinates.
    void beginDrag(PortalWidget widget, CpoHandle which, const QPointF& globalPos);
    void dragTo(const QPointF& globalPos);
    // Ends the drag and hands its layout to the page when it differs from the one the drag began with.
    void endDrag();
    // Ends the drag without handing anything over (a cancelled pointer, the window no longer active).
    void cancelDrag();
    bool isDragging() const { return m_dragged.has_value(); }
    const std::optional<QList<OverviewSlot>>& preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Box;
    void place();
    Box* boxOf(PortalWidget widget) const;
    // During a drag the boxes that move show pictures of their cards, which only move; the cards come back
    // after. Has every card that `next` moves show its picture (taken now, the first time).
    void showPicturesOfMoving(const QList<OverviewSlot>& next);
    void showCards();

    std::function<void(CpoLayoutChange)> m_edit;
    CardSync m_sync;
    QList<OverviewSlot> m_layout;
    bool m_editing = false;
    QMap<PortalWidget, Box*> m_boxes;

    // The drag: the widget, which handle, its slot and the layout when it began, the pointer then, the
    // column width then, and the layout for the pointer's last position.
    std::optional<PortalWidget> m_dragged;
    CpoHandle m_handle = CpoHandle::move;
    OverviewSlot m_start;
    QList<OverviewSlot> m_base;
    QPointF m_startPoint;
    qreal m_startColumn = 0;
    std::optional<QList<OverviewSlot>> m_preview;
    QPointer<QWidget> m_watchedWindow;
    QPointer<QWidget> m_focusBeforeDrag;
};

}  // namespace tallowen
