#pragma once
// The gap between two Home cards while the cards can be rearranged: it takes a card dragged within this
// window and tells the page where it was dropped.
//
//   auto* gap = new HomeDropGap(HomeColumn::side, [this, index](HomeWidgetId id) { moveTo(id, side, index); });
//
// A drag carries the kind in homeWidgetDragData(); a gap refuses anything else, also a Home card's payload
// dragged in from another program or another run.
#include <QWidget>
#include <functional>
#include <optional>

#include "features/home/data/home_widget_id.h"

class QMimeData;

namespace tallowen {

class TlTween;

// The payload of a dragged Home card, and the kind it names when it was made by this run (none otherwise).
QMimeData* homeWidgetDragData(HomeWidgetId id);
std::optional<HomeWidgetId> homeWidgetDragKind(const QMimeData* data);

class HomeDropGap : public QWidget {
    Q_OBJECT
public:
    static constexpr int idleHeight = 20;
    static constexpr int openHeight = 44;

    HomeDropGap(HomeColumn column, std::function<void(HomeWidgetId)> onDrop, QWidget* parent = nullptr);

    HomeColumn column() const { return m_column; }
    // Whether a gap of `column` takes `id`: every kind may go to the main column, only kinds that are not
    // main-only to the side column.
    static bool accepts(HomeColumn column, HomeWidgetId id);
    // A kind this gap takes hovers over it.
    bool isOpen() const { return m_open; }
    // The height the gap is growing or shrinking to.
    int targetHeight() const { return m_open ? openHeight : idleHeight; }
    TlTween* heightTween() const { return m_height; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HomeWidgetId> acceptable(const QMimeData* data) const;
    void setOpen(bool open);

    HomeColumn m_column;
    std::function<void(HomeWidgetId)> m_onDrop;
    bool m_open = false;
    TlTween* m_height;
};

}  // namespace tallowen
