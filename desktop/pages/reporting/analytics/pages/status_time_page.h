#pragma once
// The time-in-status report: how long the tasks of the selected teams or projects stay in each status,
// per status (the aggregate view) or per task with its time split over statuses (the per-issue view).
// The view, the sort and "Exclude weekends" are part of the filter set: the service sorts the rows and
// marks the outliers; the page shows them in the order received.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/reporting/data/analytics_api.h"

namespace tallowen {

template <class T>
class AnalyticsBody;

class AnalyticsReportFilters;
class AppLocalizations;
class Container;
class DeskAnalyticsShell;
class DeskBoundaryKey;
class DeskMenuChip;
class StateWatcher;
class TlChartIn;
class TlSwitch;
template <class T>
class AsyncValueView;

// A part of a bar: its colour, the tooltip's name and its value.
struct AnalyticsBarPart {
    QColor color;
    QString note;
    double value = 0;
    bool operator==(const AnalyticsBarPart&) const = default;
};

struct AnalyticsBarRow {
    QString label;
    QList<AnalyticsBarPart> parts;
    bool operator==(const AnalyticsBarRow&) const = default;
};

// The sort's label in `view` ("Status name" or "Task name" for the name sort).
QString tisSortLabel(const AppLocalizations& l10n, TisSort sort, TisView view);

// Rows of blocks 16 high beside their labels (200 wide) and their totals (84 wide): each block as long as
// its share of the longest row, at least 2, growing in from the left; a block's tooltip names it.
class AnalyticsHorizontalBars : public QWidget {
    Q_OBJECT
public:
    AnalyticsHorizontalBars(const QList<AnalyticsBarRow>& rows, std::function<QString(double)> format,
                            QWidget* parent = nullptr);

    // The largest sum of a row's values; 0 without rows or when no sum is above 0.
    static double longestOf(const QList<AnalyticsBarRow>& rows);
    // The widths of a row's blocks in a bar area `area` wide.
    static QList<qreal> blockWidths(const AnalyticsBarRow& row, double longest, qreal area);

    const QList<AnalyticsBarRow>& rows() const { return m_rows; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal barArea() const;
    QList<AnalyticsBarRow> m_rows;
    std::function<QString(double)> m_format;
    double m_longest;
    TlChartIn* m_in;
};

// A bar 10 high with rounded ends split by the parts' weights (each value / sum × 1000 rounded, at least
// 1; parts of 0 or less take no room), each part's note as its tooltip; "—" when the sum is at most 0.
class AnalyticsMiniBar : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsMiniBar(QWidget* parent = nullptr);
    void setParts(const QList<AnalyticsBarPart>& parts);

    // The weight of each part (0 for those that take no room); empty when the sum is at most 0.
    static QList<int> weights(const QList<AnalyticsBarPart>& parts);
    bool showsDash() const { return m_weights.isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<QRectF> partRects() const;
    QList<AnalyticsBarPart> m_parts;
    QList<int> m_weights;
};

class DeskAnStatusTimePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnStatusTimePage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                  QWidget* parent = nullptr);
    ~DeskAnStatusTimePage() override;

    DeskAnalyticsShell* shell() const { return m_shell; }
    AnalyticsReportFilters* filterState() const { return m_state; }
    DeskMenuChip* viewChip() const { return m_viewChip; }
    DeskMenuChip* sortChip() const { return m_sortChip; }
    TlSwitch* weekendSwitch() const { return m_weekends; }

    class Content;
    Content* content() const;
    AnalyticsHorizontalBars* bars() const;
    // The rows of the table shown.
    qsizetype tableRows() const;

private:
    void rebuild();
    void refreshControls();
    QWidget* contentFor(const AnalyticsStatusTime& report, QWidget* shown);

    Container& m_container;
    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsReportFilters* m_state;
    AnalyticsBody<AnalyticsStatusTime>* m_body;
    DeskAnalyticsShell* m_shell;
    DeskMenuChip* m_viewChip;
    DeskMenuChip* m_sortChip;
    TlSwitch* m_weekends;
    StateWatcher* m_watcher = nullptr;
};

}  // namespace tallowen
