#pragma once
// The client user's own portal dashboard inside the preview as a client: a greeting and the boxes of the
// user's stored dashboard layout (or the default one) on a twelve-column grid, drawn from the preview data.
// Read-only: nothing in it can be tapped.
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "desktop/pages/client_portal/preview/preview_parts.h"
#include "features/portal/data/portal_preview_api.h"

namespace tallowen {

// Where the dashboard's boxes go at one width: one rectangle per shown box in drawing order, and the
// height of the whole. `grid` is false for the single column of narrow widths.
struct DeskCpPreviewPlacement {
    QList<QRectF> boxes;
    qreal height = 0;
    bool grid = true;
};

class DeskCpPreviewDashboard : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpPreviewDashboard(const ClientPreview& preview, QWidget* parent = nullptr);

    // Below this width the boxes stack in one column.
    static constexpr int gridWidth = 760;

    // The layout of a user without one of their own: three tiles, or four with the unpaid one.
    static QList<PreviewLayoutWidget> defaultLayout(bool unpaidShown);
    // The boxes to draw, in drawing order (by row, then column): the stored layout or the default,
    // without hidden ones and without the unpaid tile when the dashboard has no unpaid amount.
    static QList<PreviewLayoutWidget> shownWidgets(const ClientPreview& preview);
    static DeskCpPreviewPlacement place(const QList<PreviewLayoutWidget>& widgets, qreal width);
    // The first word of a trimmed name; empty for an empty name.
    static QString firstName(const QString& name);

    // One widget per shown box, in drawing order (empty when the text for no widgets shows).
    const QList<QWidget*>& boxes() const { return m_boxes; }

private:
    class Grid;
    QList<QWidget*> m_boxes;
};

}  // namespace tallowen
