#pragma once
// The pieces the time-report pages share: the bar rows of their charts with the scale rule, the figure
// cards, the short texts of durations and day counts, and the choice of what the report area shows.
#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

#include "core/state/async_value.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_answer.h"
#include "core/theme/tl_text_theme.h"

namespace tallowen {

class AppLocalizations;
class TlCountUp;
class TlLabel;

// The width of a bar of `value` on a scale up to `max` in `available` pixels: none for 0 or less,
// otherwise at least 4 and at most the whole width.
double timeBarWidth(double value, double max, double available);
// A number of seconds in the short duration form ("1h 30m", "0m").
QString timeShort(qint64 seconds);
// A number of hours, rounded to whole minutes, in the same form.
QString timeHoursShort(double hours);
// A day count with at most two decimals, no trailing zeros and no grouping, in the marks of `locale`.
QString timeDayCount(double days, const QLocale& locale);
// A share in percent with one decimal and the locale's grouping, then "%" ("12.5%", "1.234,5%").
QString timePercentText(double percent, const QLocale& locale);
// A colour text of the service, or the kit's default grey.
QColor timeColorOf(const std::optional<QString>& hex);

// One bar of a chart row: the value on the row's scale and its colour.
struct TimeBar {
    double value = 0;
    QColor color;
};

// A row of a horizontal bar chart: the name right-aligned in its column, the bars stacked in the bar
// area (revealed from the left), the value column. One focus stop, read as its accessible text.
class TimeBarRow : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        qreal nameWidth = 220;
        qreal nameGap = 14;
        qreal valueGap = 12;
        qreal valueWidth = 84;
        qreal barHeight = 26;
        qreal barGap = 4;  // between stacked bars
        qreal radius = 5;
    };

    TimeBarRow(const QString& name, const QList<TimeBar>& bars, double max, QWidget* value, const Shape& shape,
               const QString& accessibleText, QWidget* parent = nullptr);

    // The widths of the bars as drawn now (full grown).
    QList<double> barWidths() const;
    QWidget* barArea() const;
    TlLabel* nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Bars;
    TlLabel* m_name;
    Bars* m_area;
};

// A figure card: the label (12.5, tertiary text) over the value (22, extra bold) counting up.
class TimeFigureCard : public QWidget {
    Q_OBJECT
public:
    explicit TimeFigureCard(QWidget* parent = nullptr);
    void setLabel(const QString& label);
    void setValue(const QString& value, TlColorRole role = &TlColors::text);
    QString valueText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlLabel* m_label;
    TlCountUp* m_value;
};

// A one-line text in a fixed style.
TlLabel* timeText(const QString& text, const TlTextStyle& style, TlColorRole role, bool tabular = false);

// The compact prompt "Pick at least one team, category and project…" with the filter icon, and the
// compact "No time logged in this period" with the clock icon.
QWidget* timeNeedSelection(const AppLocalizations& l10n);
QWidget* timeNoData(const AppLocalizations& l10n);

QWidget* timeErrorView(const std::exception_ptr& error, const QObject* context, std::function<void()> retry);
QWidget* timeSkeleton(int rows);

// The last shown result of a time report: the report is read again on every change of the filters, and the chart
// drawn stays, marked, while a new one is read.
template <class T>
class TimeReportAnswer : public TlAnswer<std::monostate, std::optional<T>> {
public:
    TimeReportAnswer() : TlAnswer<std::monostate, std::optional<T>>(TlAnswer<std::monostate, std::optional<T>>::Keep::marked) {}
};

// Shows through `showState` what a time report's value calls for: the error view with `retry` when the read
// failed, the skeleton while the first is loaded, the prompt for a result of none. Returns the result to draw
// (the last one stays, marked through `markKept`, while a new one is read), or none when a state view shows;
// the caller shows the empty view or its content for it.
template <class T>
const T* timeReportResult(const AsyncValue<std::optional<T>>& value, TimeReportAnswer<T>& answer,
                          const AppLocalizations& l10n, const QObject* context, std::function<void()> retry,
                          const std::function<void(QWidget*)>& showState, const std::function<void(bool)>& markKept) {
    const std::optional<T>* shown = answer.takeLatest(value);
    markKept(answer.isKept());
    if (!shown) {
        showState(answer.hasFailed() ? timeErrorView(answer.error(), context, std::move(retry)) : timeSkeleton(6));
        return nullptr;
    }
    if (!*shown) {
        showState(timeNeedSelection(l10n));
        return nullptr;
    }
    return &**shown;
}

}  // namespace tallowen
