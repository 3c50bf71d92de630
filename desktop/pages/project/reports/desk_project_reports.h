#pragma once
// The reports tab of a software project: the sprint report (picker, four figures, burndown and
// velocity), the flow and cycle-time reports, and the project's custom reports under them.
#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/theme/tl_colors.h"
#include "features/projects/data/software_reports.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class StateWatcher;
class TlLabel;
class TlSegmented;

// A date as the locale's short month and day; "–" when unreadable.
QString reportShort(const std::optional<QString>& date, const QLocale& locale);
// A text and its colour (none: the default).
struct ReportNote {
    QString text;
    TlColorRole color = nullptr;
    bool operator==(const ReportNote&) const = default;
};
// The comparison of this period's median cycle time with the previous one.
ReportNote reportCycleDelta(const AppLocalizations& l10n, std::optional<double> current, std::optional<double> previous);
// The sprint's progress percentage: by points, else by issues, else 0.
int sprintProgress(const SprintSummary& sprint);
// The pace note of a sprint.
ReportNote sprintPaceNote(const AppLocalizations& l10n, const SprintSummary& sprint, const QList<BurndownPoint>& burndown,
                          const QLocale& locale);

// The burndown as drawn on a canvas of `size` after the entrance `t`: every coordinate in the canvas. A day's
// label is its month and day in `locale` ("Jan 8", "8. Jan."); a date that cannot be read shows as sent.
struct BurndownGeometry {
    QRectF clip;
    double maximum = 1;
    struct Label {
        qreal x = 0;
        QString text;
    };
    QList<Label> dateLabels;  // centred on x, top at the plot's bottom + 4
    QList<qreal> gridY;
    QList<QPointF> ideal;
    QList<QPointF> remaining;
    QList<QPointF> scopeDots;
    qreal plotHeight = 0;
};
BurndownGeometry burndownGeometry(const QList<BurndownPoint>& points, const QSizeF& size, qreal t,
                                   const QLocale& locale);

// The content height of the flow card for a number of statuses (80 to 560).
int flowCardHeight(int statuses);
// The ticks of the flow axis for the largest count (1 to 4).
int flowTicks(int maximum);

class DeskProjectReports : public QWidget {
    Q_OBJECT
public:
    enum class Report { sprint, flow, cycle };

    DeskProjectReports(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskProjectReports() override;

    Report report() const { return m_report; }
    void setReport(Report report);
    void setSprint(const std::optional<QString>& sprintId);

private:
    void rebuild();
    void makeSprintLine();
    // The answer's sprint line; none while the sprint picked loads.
    void showSprintLine(const SprintReport* report);
    QWidget* sprintView();
    QWidget* flowView();
    QWidget* cycleView();

    Container& m_container;
    QString m_projectId;
    Report m_report = Report::sprint;
    std::optional<QString> m_sprintId;
    StateWatcher* m_watcher = nullptr;
    TlSegmented* m_segments = nullptr;
    QVBoxLayout* m_viewLayout = nullptr;
    QWidget* m_view = nullptr;
    QWidget* m_create = nullptr;
    QWidget* m_customReports = nullptr;
    // The sprint line above the sprint report, kept across answers.
    QWidget* m_sprintLine = nullptr;
    DeskMenuChip* m_sprintPicker = nullptr;
    TlLabel* m_sprintDates = nullptr;
    TlLabel* m_sprintGoal = nullptr;
    QList<SprintChoice> m_sprintChoices;  // the last answer's
};

}  // namespace tallowen
