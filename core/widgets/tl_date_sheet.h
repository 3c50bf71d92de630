#pragma once
// The single-date picker that every screen setting one calendar date opens (start and due dates, date
// custom fields, bulk date changes), with the month calendar inside it.
//
//   runFor(this, showDateSheet(this, row->endDate, clock->now(), l10n.fieldDueDate()),
//          [](const std::optional<DateSheetResult>& result) {
//              if (!result) return;          // dismissed: change nothing
//              write(result->date);          // none: Clear, remove the date
//          });
//
// The sheet writes nothing itself; the caller applies what it closes with.
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"

namespace tallowen {

class AppLocalizations;
class TlButton;
class TlChip;
class TlIconButton;
class TlLabel;
class TlMonthCalendar;
class TlTween;

// What the date sheet closes with when it is not dismissed: the day picked (local midnight of it), or no
// date when the person chose Clear.
struct DateSheetResult {
    std::optional<QDateTime> date;
    bool operator==(const DateSheetResult&) const = default;
};

// The first and the last day a sheet offers (both offered). A stored date outside them opens the nearer
// month within them and stays the sheet's date until another day is picked.
struct DateSheetBounds {
    QDate first;
    QDate last;
    bool contains(const QDate& day) const { return day >= first && day <= last; }
    // The day itself, or the nearer bound.
    QDate clamped(const QDate& day) const { return day < first ? first : day > last ? last : day; }
    bool operator==(const DateSheetBounds&) const = default;
};

// ---- calendar arithmetic ----

// Local midnight of the calendar day on which `moment` falls (in local time).
QDateTime localDay(const QDateTime& moment);
// The locale's first day of the week as an index, 0 meaning Sunday.
int weekStartIndex(const QLocale& locale);
// Blank cells before day 1 of the month that begins on `first`, for weeks starting on `weekStart` (0 Sunday).
int leadingBlankDays(const QDate& first, int weekStart);
// Days of a month (February follows the leap-year rule).
int monthLength(int year, int month);
// The first day of the month `step` months away from the month of `month` (across year ends).
QDate pagedMonth(const QDate& month, int step);

struct CalendarDayFlags {
    bool today = false;     // the same calendar day as the reference day
    bool selected = false;  // the same calendar day as the selected date
    bool past = false;      // before the reference day's midnight
    bool operator==(const CalendarDayFlags&) const = default;
};
CalendarDayFlags calendarDayFlags(const QDateTime& day, const QDateTime& referenceDay,
                                  const std::optional<QDateTime>& selected);

// The quick choices of the sheet, in order: today, tomorrow and a week from today (not the start of next
// week), each at local midnight of its day, also across a change of the clocks.
struct DatePreset {
    QString label;
    QDateTime date;
};
QList<DatePreset> datePresets(const AppLocalizations& l10n, const QDateTime& referenceDay);

// ---- the month calendar ----

// One day of the calendar: a button announced with the full date, drawn as selected (filled, glowing),
// today (ringed), past (dimmed) or plain; changes of look ease over 220 ms.
class TlCalendarDay : public TlButtonBase {
    Q_OBJECT
public:
    TlCalendarDay(const QDateTime& day, CalendarDayFlags flags, QWidget* parent = nullptr);

    const QDateTime& day() const { return m_day; }
    CalendarDayFlags flags() const { return m_flags; }
    void setFlags(CalendarDayFlags flags);
    // How far the selected look has come in (0..1), which the calendar's glow follows.
    qreal selectedAmount() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessibleState(QAccessible::State& state) const override;
    QString accessibleNameText() const override;

    // The look of a set of flags, for tests: fill (transparent when none), ring, number colour and weight.
    struct Look {
        QColor fill;
        QColor ring;
        QColor number;
        int weight = 600;
    };
    Look lookFor(CalendarDayFlags flags) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override {}

private:
    QDateTime m_day;
    CalendarDayFlags m_flags;
    CalendarDayFlags m_previous;
    TlTween* m_change;  // 0 the previous look .. 1 the current one
};

// A month of days to pick one from. It holds no choice of its own: paging reports the new month, a tap
// reports the day, and the owner sets what it shows.
//
// Keys on the days: the arrows move a day or a week, Page Up and Page Down a month, Home and End the start
// and end of the week (moving out of the month pages it); Space or Return picks the focused day. Tab
// reaches one day only: the focused, else the selected, else today, else the 1st.
class TlMonthCalendar : public QWidget {
    Q_OBJECT
public:
    TlMonthCalendar(const QDate& month, const QDateTime& referenceDay, const std::optional<QDateTime>& selected,
                    std::function<void(const QDate&)> onMonth, std::function<void(const QDateTime&)> onPick,
                    QWidget* parent = nullptr);

    QDate month() const { return m_month; }
    void setMonth(const QDate& month);
    void setSelected(const std::optional<QDateTime>& selected);
    // Days outside the bounds are shown disabled and cannot be picked or reached by the keys; the month
    // buttons stop at the bounds' months.
    void setBounds(const std::optional<DateSheetBounds>& bounds);
    const std::optional<DateSheetBounds>& bounds() const { return m_bounds; }
    int leadingBlanks() const { return m_leading; }
    const QList<TlCalendarDay*>& days() const { return m_days; }
    TlCalendarDay* dayCell(int dayOfMonth) const;
    TlLabel* titleLabel() const { return m_title; }
    TlIconButton* previousButton() const { return m_previous; }
    TlIconButton* nextButton() const { return m_next; }
    // The narrow weekday names of the header, from the week's first day.
    QStringList weekdayNames() const;
    // The day that Tab reaches.
    TlCalendarDay* tabDay() const;

    // Moves the keyboard focus to a day, paging when it lies in another month.
    void focusDay(const QDate& day);
    // A key pressed on a day; false when the calendar does not move on it.
    bool moveFocus(const TlCalendarDay* from, int key);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuildDays();
    void refreshTexts();
    void placeCells();
    void updateTabStop();
    QLocale locale() const;
    // The grid's cell box for a day's index in the month (0-based), given the current width.
    QRectF cellBox(int index) const;
    qreal gridTop() const;
    qreal cellWidth(int width) const;
    qreal gridLeft(int width) const;

    void syncPaging();

    QDate m_month;
    QDateTime m_reference;
    std::optional<QDateTime> m_selected;
    std::optional<DateSheetBounds> m_bounds;
    std::function<void(const QDate&)> m_onMonth;
    std::function<void(const QDateTime&)> m_onPick;
    int m_leading = 0;
    std::optional<QDate> m_focus;
    TlLabel* m_title;
    TlIconButton* m_previous;
    TlIconButton* m_next;
    QList<TlCalendarDay*> m_days;
};

// ---- the sheet ----

// The sheet's body: heading with Clear (only when a date was given), the presets, the calendar, and the
// Save button that reads "Set <date>" once a day is picked. Closes its overlay route with a DateSheetResult,
// and emits `finished` with it.
class DateSheet : public QWidget {
    Q_OBJECT
public:
    DateSheet(const QString& title, const std::optional<QDateTime>& current, const QDateTime& reference,
              std::optional<DateSheetBounds> bounds = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QDateTime>& picked() const { return m_picked; }
    QDate month() const { return m_month; }
    QDateTime referenceDay() const { return m_referenceDay; }
    // Picks a day (a preset or a day of the calendar); the sheet stays open. A day outside the bounds is
    // refused.
    void pick(const QDateTime& day);
    const std::optional<DateSheetBounds>& bounds() const { return m_bounds; }

    TlMonthCalendar* calendar() const { return m_calendar; }
    const QList<TlChip*>& presetChips() const { return m_chips; }
    TlButton* saveButton() const { return m_save; }
    // Null when the sheet was opened without a date.
    TlButton* clearButton() const { return m_clear; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void finished(const tallowen::DateSheetResult& result);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void finish(const DateSheetResult& result);
    QLocale locale() const;

    std::optional<QDateTime> m_current;
    QDateTime m_referenceDay;
    std::optional<DateSheetBounds> m_bounds;
    std::optional<QDateTime> m_picked;
    QDate m_month;
    QList<QDateTime> m_presetDates;
    QList<TlChip*> m_chips;
    TlMonthCalendar* m_calendar = nullptr;
    TlButton* m_save = nullptr;
    TlButton* m_clear = nullptr;
};

// Opens the date sheet over the context's window (a bottom sheet in a narrow window, else a centred dialog).
// `current` is the date the field holds now (shown on its local day), `reference` the caller's current time;
// with `bounds` only the days between them are offered. Completes with nothing when dismissed, else with the
// result.
QCoro::Task<std::optional<DateSheetResult>> showDateSheet(QWidget* context, std::optional<QDateTime> current,
                                                          QDateTime reference, QString title,
                                                          std::optional<DateSheetBounds> bounds = std::nullopt);

}  // namespace tallowen

Q_DECLARE_METATYPE(tallowen::DateSheetResult)
