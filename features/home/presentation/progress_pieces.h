#pragma once
// The pieces of the my-progress card: the week strip of seven day cells (each a day bar, the weekday's
// letter and done/total), the progress donut and the up-next row of one task.
#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_accessible.h"
#include "features/home/application/progress_logic.h"

class QVariantAnimation;

namespace tallowen {

class TlCheck;
class TlLabel;
class TlPill;
class TlTween;

// The fixed colours of the work states.
// A pill 12 x 44 filled from the bottom: the done share in green, the rest in translucent blue; the bare
// track when nothing is due.
class ProgressDayBar : public QWidget {
    Q_OBJECT
public:
    ProgressDayBar(int done, int total, QWidget* parent = nullptr);
    // Heights of the green and blue blocks.
    qreal doneHeight() const;
    qreal restHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_done;
    int m_total;
};

// One day of the strip.
class ProgressDayCell : public QAbstractButton, public TlAccessibleControl {
    Q_OBJECT
public:
    ProgressDayCell(const QDateTime& day, const WorkCount& count, bool isToday, bool selected,
                    QWidget* parent = nullptr);
    QDateTime day() const { return m_day; }
    bool isSelectedDay() const { return m_selected; }
    TlLabel* letter() const { return m_letter; }
    TlLabel* countLabel() const { return m_count; }
    QString spokenLabel() const;
    // A new selection fades the cell's background in or out.
    void setSelectedDay(bool selected);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleNameText() const override { return spokenLabel(); }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTexts();

    QDateTime m_day;
    WorkCount m_work;
    bool m_today;
    bool m_selected;
    TlLabel* m_letter;
    TlLabel* m_count;
    TlTween* m_background;
};

// Sunday to Saturday of the current week.
class ProgressWeekStrip : public QWidget {
    Q_OBJECT
public:
    ProgressWeekStrip(const QList<WorkItem>& tasks, const QDateTime& today, const QDateTime& selected,
                      std::function<void(const QDateTime&)> select, QWidget* parent = nullptr);
    QList<ProgressDayCell*> cells() const { return m_cells; }
    void setSelected(const QDateTime& day);

private:
    QList<ProgressDayCell*> m_cells;
};

// The donut's arcs as the painter draws them: start and sweep in radians (clockwise from the top).
struct ProgressDonutArc {
    qreal start = 0;
    qreal sweep = 0;
    QColor color;
};
// Counts with the palette colour of their work state, drawn in the palette of the moment.
using ProgressDonutSegments = QList<QPair<int, TlColorRole>>;
QList<ProgressDonutArc> progressDonutArcs(const ProgressDonutSegments& segments, const TlColors& colors,
                                          qreal t);

// The ring of the donut over its track.
class ProgressDonutRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressDonutRing(QWidget* parent = nullptr);
    void setSegments(const ProgressDonutSegments& segments);
    void setProgress(qreal t);
    qreal progress() const { return m_t; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressDonutSegments m_segments;
    qreal m_t = 0;
};

// The 104 x 104 donut with the done percentage in its middle; the ring grows in once.
class ProgressDonut : public QWidget {
    Q_OBJECT
public:
    ProgressDonut(int todo, int doing, int done, int percent, QWidget* parent = nullptr);
    void setCounts(int todo, int doing, int done, int percent);
    ProgressDonutRing* ring() const { return m_ring; }
    TlLabel* percentLabel() const { return m_percent; }
    QVariantAnimation* controller() const { return m_anim; }

private:
    ProgressDonutRing* m_ring;
    TlLabel* m_percent;
    TlLabel* m_label;
    QVariantAnimation* m_anim;
};

// One open (or done) task of the chosen day: its completion check, name and project, and its status.
class ProgressUpNextRow : public QAbstractButton {
    Q_OBJECT
public:
    ProgressUpNextRow(const WorkItem& task, bool done, std::function<void(QWidget* row)> complete,
                      std::function<void(const QString& taskId, const QString& projectId)> open,
                      QWidget* parent = nullptr);
    TlCheck* check() const { return m_check; }
    TlLabel* nameLabel() const { return m_name; }
    TlPill* statusPill() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkItem m_task;
    bool m_done;
    TlCheck* m_check;
    TlLabel* m_name;
    TlPill* m_status;
};

}  // namespace tallowen
