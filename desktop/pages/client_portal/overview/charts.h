#pragma once
// The two charts of the portal Overview's cards: a ring of counts with the total in its middle and a legend
// (the approvals by status), and a list of horizontal bars (the change-request pipeline). Both grow into
// place with the kit's chart entrance when they first show; a new set of counts updates them in place.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace tallowen {

class TlChartIn;
class TlCountUp;
class TlLabel;
class TlProgressBar;

// Fills `owner` with a scrolling column (no frame, no sideways scrolling, transparent) whose children,
// added before its closing stretch, stand `spacing` apart; gives the column.
QWidget* cpoScrollingColumn(QWidget* owner, int spacing);

// A segment of the ring or a bar: its label, count (not negative) and colour.
struct CpoCount {
    QString label;
    int count = 0;
    QColor color;
    friend bool operator==(const CpoCount&, const CpoCount&) = default;
};

// The ring (taking the free width, kept square), 16 px, then the legend: "label · count" per segment.
class DeskCpoDoughnut : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpoDoughnut(const QList<CpoCount>& segments, QWidget* parent = nullptr);
    void setSegments(const QList<CpoCount>& segments);
    const QList<CpoCount>& segments() const { return m_segments; }
    int total() const;
    QWidget* ring() const;
    TlCountUp* totalLabel() const { return m_total; }
    QList<TlLabel*> legendLabels() const { return m_legend; }

private:
    class Ring;
    void rebuildLegend();

    QList<CpoCount> m_segments;
    Ring* m_ring;
    TlCountUp* m_total;
    QWidget* m_legendBox;
    QList<TlLabel*> m_legend;
};

// One row per bar: the label (110 px), a 10 px bar showing count / scale (the largest count, at least 1),
// the count (32 px, right aligned).
class DeskCpoBars : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpoBars(const QList<CpoCount>& bars, QWidget* parent = nullptr);
    void setBars(const QList<CpoCount>& bars);
    const QList<CpoCount>& bars() const { return m_bars; }
    // The largest count, at least 1.
    static int scaleOf(const QList<CpoCount>& bars);
    QList<TlProgressBar*> progressBars() const;

private:
    struct Row {
        QWidget* widget = nullptr;
        TlLabel* label = nullptr;
        TlProgressBar* bar = nullptr;
        TlLabel* count = nullptr;
    };
    QList<CpoCount> m_bars;
    QList<Row> m_rows;
    QWidget* m_column;
};

}  // namespace tallowen
