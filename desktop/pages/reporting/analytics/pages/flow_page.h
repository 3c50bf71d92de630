#pragma once
// The cumulative flow report: how many tasks stood in each status on each day, as stacked areas, with a
// notice when statuses are over their WIP limit on the latest day, four flow figures, a legend in which
// the user orders and hides statuses and sets a limit per status, and the daily table. The order and the
// hidden statuses live as long as the page; the limits are part of the filters, so a new limit reloads.
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/reporting/data/analytics_api.h"

class QLineEdit;

namespace tallowen {

template <class T>
class AnalyticsBody;

class AnalyticsCheckRow;
class AnalyticsReportFilters;
class Container;
class DeskAnalyticsShell;
class DeskBoundaryKey;
class StateWatcher;
class TlLabel;
template <class T>
class AsyncValueView;

// The display order after a reload: the stored ids still present, in stored order, then the new ones in
// the statuses' order.
QStringList flowStatusOrder(const QStringList& stored, const QList<AnalyticsFlowStatus>& statuses);
// The order after dropping the id at `from` into the gap `to` (0 before the first row, n after the last).
QStringList flowMoved(const QStringList& order, int from, int to);
// A limit as typed: a whole number of at least 1, else none.
std::optional<int> flowLimitOf(const QString& text);

// One status of the legend: its visibility box, swatch, name (red while breached) and WIP limit field.
// The row is dragged from anywhere on it; its menu (the Menu key, a right click) moves it up or down.
class AnalyticsStatusLegendRow : public QWidget {
    Q_OBJECT
public:
    AnalyticsStatusLegendRow(const QString& id, QWidget* parent = nullptr);

    void setStatus(const QString& name, const QColor& color, bool visible, bool breached, std::optional<int> limit);
    const QString& id() const { return m_id; }
    QLineEdit* limitField() const { return m_field; }
    AnalyticsCheckRow* visibilityBox() const { return m_box; }
    // Hands a changed limit on (Return and leaving the field do this).
    void commit();

    std::function<void(bool)> onToggle;
    std::function<void(std::optional<int>)> onLimit;
    std::function<void(int step)> onMoveBy;
    // A drop of this row at the global vertical position.
    std::function<void(int globalY)> onDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_id;
    QColor m_color;
    std::optional<int> m_limit;
    AnalyticsCheckRow* m_box;
    QWidget* m_swatch;
    TlLabel* m_name;
    QLineEdit* m_field;
    std::optional<QPoint> m_pressAt;
    bool m_dragging = false;
};

class DeskAnFlowPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnFlowPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                            QWidget* parent = nullptr);
    ~DeskAnFlowPage() override;

    DeskAnalyticsShell* shell() const { return m_shell; }
    AnalyticsReportFilters* filterState() const { return m_state; }
    const QStringList& statusOrder() const { return m_order; }
    const QSet<QString>& hiddenStatuses() const { return m_hidden; }
    // The legend row of a status, while the content shows.
    AnalyticsStatusLegendRow* legendRow(const QString& statusId) const;

private:
    class Content;
    void rebuild();
    QWidget* content(const AnalyticsFlow& flow, QWidget* shown);
    void setLimit(const QString& statusId, std::optional<int> limit);
    void move(int from, int to);

    Container& m_container;
    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsReportFilters* m_state;
    AnalyticsBody<AnalyticsFlow>* m_body;
    DeskAnalyticsShell* m_shell;
    StateWatcher* m_watcher = nullptr;
    QStringList m_order;
    QSet<QString> m_hidden;
    std::optional<AnalyticsFlow> m_shown;
    QPointer<Content> m_content;  // the content the body shows, gone with it when the body shows another form
};

}  // namespace tallowen
