#pragma once
// The pieces the member and project report panels are built from: the plain box, the list of figures,
// the doughnut box with its legend, two boxes side by side, the overview they make together, the day format, the coloured-dot cell, the
// columns of a member's task table, the include-archived box of the report pages, the scrolled column, the
// waiting views and the side panel a report page opens a panel in. They keep no state and ask the service
// for nothing.
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <optional>

#include "core/state/async_value.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "features/reporting/data/member_report.h"

class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskDoughnut;
class DeskSidePanel;
class DeskTaskPanel;
class TlCheckBox;
class TlKeyedChildren;
class TlLabel;
class TlStateLayout;
class TlTabBar;

// What a report shows in place of a value it does not have.
inline const QString kReportNoValue = QStringLiteral("--");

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
    // The dot of a colour text the service sent; the theme's no-colour grey when it sent none or an
    // unreadable one.
    static ReportDotMark* ofService(const std::optional<QString>& hex, int size = 8,
                                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TlColorRole m_role = nullptr;
};

// An untitled report card round `child`.
QWidget* reportBox(QWidget* child);

// One figure line: the icon (22 px), the value in bold, the label (primary text when it acts, secondary
// when it does not). A line that acts is a button (Space and Return act as a click); one that does not is
// plain text for assistive technology, out of the Tab order and deaf to the pointer.
class ReportStatLine : public TlButtonBase {
    Q_OBJECT
public:
    explicit ReportStatLine(const ReportStat& stat, QWidget* parent = nullptr);
    // Shows another figure on the same line, which keeps the focus.
    void setStat(const ReportStat& stat);
    bool acts() const { return bool(m_stat.onTap); }
    TlLabel* labelText() const { return m_label; }

    QAccessible::Role accessibleRole() const override { return acts() ? QAccessible::Button : QAccessible::StaticText; }
    void accessibleState(QAccessible::State& state) const override {
        if (acts()) TlButtonBase::accessibleState(state);  // text has no states: not "unavailable"
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !acts(); }

private:
    ReportStat m_stat;
    TlLabel* m_label = nullptr;
};

// A report box with one line per figure, top to bottom.
class ReportStatList : public QWidget {
    Q_OBJECT
public:
    explicit ReportStatList(const QList<ReportStat>& items, QWidget* parent = nullptr);
    // New figures go to the lines in their places: a line keeps the focus while its figure changes.
    void setItems(const QList<ReportStat>& items);
    QList<ReportStatLine*> lines() const;

private:
    TlKeyedChildren* m_lines;
};

// A panel's overview: the figure list beside a doughnut, then two doughnuts side by side. Made once; each
// new pass hands the figures to the same lines and makes the doughnuts again in their places (they hold no
// input), so a figure line keeps the focus and the scroll stays.
class ReportOverview : public QWidget {
    Q_OBJECT
public:
    struct Donut {
        QString title;
        int total = 0;
        QList<ReportSlice> slices;
    };
    explicit ReportOverview(QWidget* parent = nullptr);
    void setFigures(const QList<ReportStat>& figures, const std::array<Donut, 3>& donuts);
    ReportStatList* figures() const { return m_figures; }

private:
    ReportStatList* m_figures = nullptr;
    std::array<QWidget*, 3> m_donuts{};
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
// `skeleton` names the fields shown ("MMMd": month and day without the year).
ReportDayFormat reportDayFormat(const QObject* context, const char* skeleton = "yMMMd");

// The label of a slice's wire name ("todo", "high", "no due date", ...); other names as they come.
QString reportSliceName(const AppLocalizations& l10n, const QString& name);


// The dot and the name's weight of a dot cell.
struct ReportDotStyle {
    int dot = 8;
    int gap = 6;
    int weight = 400;
};

// A cell with a dot in the colour (grey when there is none or it does not read) and the name, or "--"
// without a name.
QWidget* reportDot(const std::optional<QString>& name, const std::optional<QString>& color,
                   const ReportDotStyle& style = {});

// A one-line cell text (13 pt unless told otherwise) that lets clicks through to its row.
TlLabel* reportText(const QString& text, TlColorRole role = &TlColors::text,
                    const std::optional<TlTextStyle>& style = std::nullopt);
// The same in the body style at `weight`.
TlLabel* reportText(const QString& text, TlColorRole role, int weight);

// A project's days left: "--" without any, the days overdue in red, "Today", or the days left.
QWidget* reportDaysLeft(const AppLocalizations& l10n, std::optional<int> daysLeft, bool isOverdue, bool isToday);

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

// A frameless area over `content` that scrolls up and down only; both stand on the surface around them.
QScrollArea* reportScroll(QWidget* content);

// Takes every part out of `column` and deletes it, before the boxes are made anew.
void reportClear(QLayout* column);

// What a report's query asked for, as its error view names it: the search, the period and the page (0: none).
QString reportAsked(const AppLocalizations& l10n, const QString& search, const MembersReportQuery& period, int page = 0);

// What a report's place shows while its value has not come: the error (when `error` holds one) with
// "Try again" running `retry`, else a loading placeholder of `rows` lines.
void reportShowPending(TlStateLayout* stack, QObject* owner, const std::exception_ptr& error, int rows,
                       std::function<void()> retry);
template <class T>
void reportShowPending(TlStateLayout* stack, QObject* owner, const AsyncValue<T>& value, int rows,
                       std::function<void()> retry) {
    reportShowPending(stack, owner, value.hasError() ? value.error() : std::exception_ptr(), rows,
                      std::move(retry));
}

// The side panel (860 px wide) a report page shows `panel` in, over `page`: the panel's header has its own
// close button, and `closed` runs when the side panel asks to close. It is shown with the focus in the
// panel, unless the focus is in it already.
DeskSidePanel* reportSidePanel(QWidget* page, QWidget* panel, std::function<void()> closed);

// Puts a report panel's compact tab bar `tabs` into `column`, and under it the area that holds the shown
// tab's view, which it returns.
QWidget* reportTabArea(QVBoxLayout* column, TlTabBar* tabs);

// The task panel a report panel (`owner`) shows a task of `projectId` in, in place of its tabs: `closed`
// runs when it is closed and `open` when another task is opened from it, while the owner lives; a link in
// it goes through the router.
DeskTaskPanel* reportTaskPanel(QWidget* owner, Container& container, const QString& projectId,
                               const QString& taskId, std::function<void()> closed,
                               std::function<void(const QString&)> open);

}  // namespace tallowen
