#pragma once
// The kit's date-range picker (Qt has none): a month of days to pick a first and a last day from, by
// pointer or keyboard, with Cancel and Save. The first pick starts a range, the second ends it (a day
// before the start starts again from there).
//
// Keys on the days: arrows move a day or a week, Page Up and Page Down a month, Home and End the start
// and end of the week, Space or Return picks the focused day; Escape is the dialog's.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace tallowen {

class TlButton;
class TlIconButton;
class TlLabel;

// The grid of one month's days; it takes the keyboard focus and reports picks.
class TlMonthGrid : public QWidget {
    Q_OBJECT
public:
    TlMonthGrid(const QDate& first, const QDate& last, QWidget* parent = nullptr);

    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // The month shown (its first day).
    QDate month() const { return m_month; }
    void setMonth(const QDate& month);
    QDate focusDay() const { return m_focus; }
    void setFocusDay(const QDate& day);
    void setRange(const std::optional<QDate>& start, const std::optional<QDate>& end);
    // The day drawn at `pos`, if it lies in the month and between the bounds.
    std::optional<QDate> dayAt(const QPoint& pos) const;
    QRectF cellRect(const QDate& day) const;

    QSize sizeHint() const override;

signals:
    void picked(const QDate& day);
    void monthChanged(const QDate& month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The first day of the first row (a week start on or before the 1st).
    QDate gridStart() const;
    QDate clampDay(const QDate& day) const;
    void updateAccessibleName();

    QDate m_first;
    QDate m_last;
    QDate m_month;
    QDate m_focus;
    bool m_onToday = true;  // the focus is on today as the grid was made, no day or month chosen since
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    std::optional<QDate> m_hover;
};

class TlDateRangePicker : public QWidget {
    Q_OBJECT
public:
    // Days from `first` to `last` can be picked; the month of `initialStart` (or of today) shows first.
    TlDateRangePicker(const QDate& first, const QDate& last, const std::optional<QDate>& initialStart = {},
                      const std::optional<QDate>& initialEnd = {}, QWidget* parent = nullptr);

    std::optional<QDate> start() const { return m_start; }
    std::optional<QDate> end() const { return m_end; }
    TlMonthGrid* grid() const { return m_grid; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }
    // Picks a day as a click on it does.
    void pick(const QDate& day);

signals:
    void accepted(const QDate& start, const QDate& end);
    void cancelled();

private:
    void refresh();

    TlMonthGrid* m_grid;
    TlLabel* m_title;
    TlLabel* m_summary;
    TlIconButton* m_previous;
    TlIconButton* m_next;
    TlButton* m_cancel;
    TlButton* m_save;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

// Opens the picker over `context` as a dialog titled `title`, from 2000 to 2100, showing `start` to `end`;
// `chosen` gets the two days when they are saved (nothing on cancel) while `context` lives. The days take
// the keyboard focus.
void tlPickDayRange(QWidget* context, const QString& title, const std::optional<QDate>& start,
                    const std::optional<QDate>& end, std::function<void(const QDate&, const QDate&)> chosen);

// A picked range as a filter names it: "first – last", each day in the locale's medium form ("yMMMd").
QString tlDayRangeText(const QDate& first, const QDate& last, const QLocale& locale);

}  // namespace tallowen
