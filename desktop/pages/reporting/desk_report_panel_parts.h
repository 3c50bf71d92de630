#pragma once
// The pieces the member and project report panels are built from: the plain box, the list of figures,
// the doughnut box with its legend, two boxes side by side, the day format, the coloured-dot cell, the
// columns of a member's task table, and the include-archived box of the report pages. They keep no state
// and ask the service for nothing.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "features/reporting/data/member_report.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskDoughnut;
class TlCheckBox;
class TlLabel;

// One line of a figure list.
struct ReportStat {
    TlColorRole color = &TlColors::text3;  // of the icon
    TlIcon icon;
    QString label;  // after the value
    std::function<void()> onTap;  // a line with an action is clickable
    QString value;  // already formatted
};

// A round dot in a colour, or in a colour of the theme.
class ReportDotMark : public QWidget {
    Q_OBJECT
public:
    explicit ReportDotMark(const QColor& color, int size = 8, QWidget* parent = nullptr);
    explicit ReportDotMark(TlColorRole role, int size = 8, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TlColorRole m_role = nullptr;
};

// An untitled report card round `child`.
QWidget* reportBox(QWidget* child);

// One clickable figure line: the icon (22 px), the value in bold, the label (primary text when it acts,
// secondary when it does not). Space and Return act as a click.
class ReportStatLine : public TlButtonBase {
    Q_OBJECT
public:
    explicit ReportStatLine(const ReportStat& stat, QWidget* parent = nullptr);
    bool acts() const { return bool(m_stat.onTap); }
    TlLabel* labelText() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportStat m_stat;
    TlLabel* m_label;
};

// A report box with one line per figure, top to bottom.
class ReportStatList : public QWidget {
    Q_OBJECT
public:
    explicit ReportStatList(const QList<ReportStat>& items, QWidget* parent = nullptr);
    QList<ReportStatLine*> lines() const { return m_lines; }

private:
    QList<ReportStatLine*> m_lines;
};

// A titled report card with a doughnut (180 px, hole half the radius) of the slices and its legend: "All
// (total)" first, then each slice with its count.
class ReportDonutBox : public QWidget {
    Q_OBJECT
public:
    ReportDonutBox(const QString& title, int total, const QList<ReportSlice>& slices, QWidget* parent = nullptr);
    DeskDoughnut* chart() const { return m_chart; }
    QStringList legendTexts() const;

private:
    DeskDoughnut* m_chart;
    QList<TlLabel*> m_legendLabels;
    QStringList m_legend;
};

// Two boxes in one row, each half the width, 16 px apart, as tall as the taller one.
QWidget* reportPair(QWidget* left, QWidget* right);

// Formats a day text ("yyyy-MM-dd", or a date and time) as the locale's abbreviated-month day, or "--"
// when it does not read as one; the day stands as written, whatever the time zone.
using ReportDayFormat = std::function<QString(const std::optional<QString>&)>;
ReportDayFormat reportDayFormat(const QObject* context);

// The label of a slice's wire name ("todo", "high", "no due date", ...); other names as they come.
QString reportSliceName(const AppLocalizations& l10n, const QString& name);

// A cell with an 8 px dot in the colour (grey when there is none or it does not read) and the name, or
// "--" without a name.
QWidget* reportDot(const std::optional<QString>& name, const std::optional<QString>& color);

// The columns of a member's task table; `withProject` adds the project second.
QList<TlColumn<MemberTaskRow>> memberTaskColumns(const QObject* context, bool withProject = false);

// The "Include archived projects" box of the report pages, bound to the shared switch: a tick sets it,
// a click on the label inverts it.
class ReportArchivedBox : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit ReportArchivedBox(Container& container, QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Container& m_container;
    TlCheckBox* m_box;
    TlLabel* m_label;
};

}  // namespace tallowen
