#pragma once
// The custom reports of a software project: the card that lists them (open, export as CSV, delete), the
// builder with its live preview, the dialog that shows one report, and the five ways report data is
// drawn (bars, a line, a donut, a table, one figure). The label texts and the CSV file are shared by all.
#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/auth/data/auth_user.h"
#include "features/projects/data/software_reports.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextField;
class DeskMenuChip;

QString crSourceName(const AppLocalizations& l10n, CustomReportSource source);
QString crMetricName(const AppLocalizations& l10n, CustomReportMetric metric, CustomReportSource source);
QString crGroupName(const AppLocalizations& l10n, CustomReportGroup group);
QString crFilterName(const AppLocalizations& l10n, CustomReportFilter filter);
QString crVisualName(const AppLocalizations& l10n, CustomReportVisual visual);
QString crVisibilityName(const AppLocalizations& l10n, CustomReportVisibility visibility);
// The text that names a row everywhere: type keys by their localised names, else the label, else the
// group's "none" text.
QString crRowLabel(const AppLocalizations& l10n, const CustomReportRow& row, CustomReportGroup group);
// A value as its unit shows it ("3 pts", "6h", "2.5d"); "–" without one.
QString crValue(const AppLocalizations& l10n, std::optional<double> value, CustomReportUnit unit);
// The base of an export's file name: lower-case a-z and 0-9 runs joined by "-", or "report".
QString crSlug(const QString& name);
// The CSV file of a report's data: a byte-order mark, every cell quoted, rows joined by CRLF without a
// last line end. Text cells that a spreadsheet would read as a formula get an apostrophe in front;
// number cells are written plain.
QByteArray customReportCsv(const AppLocalizations& l10n, const CustomReport& report, const CustomReportData& data);
// Who may delete a report: the owner, an administrator, or its author.
bool mayDeleteCustomReport(const AuthUser& user, const CustomReport& report);

// What a source offers in the builder.
struct CustomReportSourceRules {
    QList<CustomReportMetric> metrics;
    QList<CustomReportGroup> groups;
    bool filterable = false;
};
CustomReportSourceRules customReportRules(CustomReportSource source);
// A definition after its source changed: metric and group kept where the source offers them, else the
// source's first; the filter back to "all" where the source cannot be filtered.
CustomReportDefinition customReportWithSource(CustomReportDefinition definition, CustomReportSource source);

// A drawn row's colour: the row's own, or the palette's by position.
QColor customReportColor(const QList<QColor>& palette, const CustomReportRow& row, qsizetype index);
// Whole tenths of a donut slice (a slice of 0 or fewer tenths is not drawn).
int customReportTenths(double value);

// The line chart's geometry on a canvas of `size`: the plot starts 56 px in; point i stands at the
// middle of its step and the highest value at 92 % of the height.
struct CustomLineGeometry {
    QRectF clip;
    double axisTop = 0;  // the value of the top label
    QList<QPointF> points;
    QList<qreal> gridY;
};
CustomLineGeometry customLineGeometry(const QList<double>& values, double maximum, const QSizeF& size, qreal t);
// The line through `points` (in order of x) as drawn at pixel size: where several points share a column of
// pixels, the first, lowest, highest and last of them stand for it, so the line looks the same and costs at
// most four points a pixel. Points a pixel or more apart come back as they are.
QList<QPointF> customLineTrace(const QList<QPointF>& points);

// Draws report data in one of the five visuals.
class CustomReportVisualView : public QWidget {
    Q_OBJECT
public:
    CustomReportVisualView(const CustomReportData& data, const CustomReportDefinition& definition,
                           CustomReportVisual visual, QWidget* parent = nullptr);
    CustomReportVisual visual() const { return m_visual; }

private:
    CustomReportVisual m_visual;
};

class DeskCustomReports : public QWidget {
    Q_OBJECT
public:
    DeskCustomReports(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskCustomReports() override;

    void open(const CustomReport& report);
    void exportReport(const CustomReport& report);
    void deleteReport(const CustomReport& report);
    // The delete buttons shown, by report id.
    QStringList deletableShown() const { return m_deletable; }

private:
    void rebuild();
    void showBody(QWidget* body);

    Container& m_container;
    QString m_projectId;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QStringList m_deletable;
};

// The builder of a new custom report with its live preview.
class DeskCustomReportBuilder : public QWidget {
    Q_OBJECT
public:
    DeskCustomReportBuilder(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskCustomReportBuilder() override;

    const CustomReportDefinition& definition() const { return m_definition; }
    CustomReportVisual visual() const { return m_visual; }
    CustomReportVisibility visibility() const { return m_visibility; }
    void setSource(CustomReportSource source);
    void setMetric(CustomReportMetric metric);
    void setGroup(CustomReportGroup group);
    void setFilter(CustomReportFilter filter);
    void setVisual(CustomReportVisual visual);
    void setVisibility(CustomReportVisibility visibility);
    TlTextField* nameField() const { return m_name; }
    TlButton* saveButton() const { return m_save; }
    QWidget* previewArea() const { return m_previewArea; }
    TlLabel* previewSummary() const { return m_summary; }
    DeskMenuChip* groupMenu() const { return m_groupMenu; }
    DeskMenuChip* filterMenu() const { return m_filterMenu; }
    bool isSaving() const { return m_saving; }
    void save();

private:
    void rebuildMenus();
    void rebuildPreview();

    Container& m_container;
    QString m_projectId;
    CustomReportDefinition m_definition;
    CustomReportVisual m_visual = CustomReportVisual::bar;
    CustomReportVisibility m_visibility = CustomReportVisibility::project;
    bool m_saving = false;
    StateWatcher* m_watcher = nullptr;
    TlTextField* m_name = nullptr;
    DeskMenuChip* m_sourceMenu = nullptr;
    DeskMenuChip* m_metricMenu = nullptr;
    DeskMenuChip* m_groupMenu = nullptr;
    DeskMenuChip* m_filterMenu = nullptr;
    TlLabel* m_filterNote = nullptr;
    DeskMenuChip* m_visualMenu = nullptr;
    DeskMenuChip* m_visibilityMenu = nullptr;
    TlLabel* m_summary = nullptr;
    QWidget* m_previewArea = nullptr;
    QVBoxLayout* m_previewLayout = nullptr;
    QWidget* m_previewView = nullptr;
    TlButton* m_save = nullptr;
};

// The dialog of one saved report: its name, tags, its data drawn, and an export of what is shown.
class DeskCustomReportView : public QWidget {
    Q_OBJECT
public:
    DeskCustomReportView(Container& container, QString projectId, CustomReport report, QWidget* parent = nullptr);
    ~DeskCustomReportView() override;
    TlButton* exportButton() const { return m_export; }

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    CustomReport m_report;
    std::optional<CustomReportData> m_data;
    StateWatcher* m_watcher = nullptr;
    QVBoxLayout* m_areaLayout = nullptr;
    QWidget* m_areaView = nullptr;
    TlButton* m_export = nullptr;
};

QCoro::Task<> showCustomReportBuilder(QWidget* context, Container& container, QString projectId);

}  // namespace tallowen
