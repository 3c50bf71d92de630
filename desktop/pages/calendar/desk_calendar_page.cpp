/*
 * Draws the desktop calendar as a week, month or year and keeps it in step with the watched
 * providers. Toolbar controls only write to the calendar state; the watcher then runs rebuild,
 * which sets the controls from that state and decides whether the grid stays, takes new entries or
 * is made again. The day cells read their entries and click actions from one scope held by the
 * body around them, so that scope has to be filled before the cells are made or told to refresh.
 * Clicks lead back to the page, which opens the task panel, the quick add sheet or the time off
 * dialog.
 */
#include "desktop/pages/calendar/desk_calendar_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "desktop/widgets/task_cells.h"
#include "desktop/utils/desk_task_side.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/calendar_state.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/calendar/application/calendar_time_off.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kBeachAccess{0xeb3e};

// What the grids and day cells share: the visible tasks by local day, the time off, and what a click does.
struct CalendarScope {
    QHash<QDate, QList<CalendarTask>> byDay;
    QList<TimeOffEntry> timeOff;
    std::function<void(const CalendarTask&)> openTask;
    std::function<void(QDate)> addOn;
    std::function<void(const TimeOffEntry&)> openTimeOff;

    // A day without tasks is absent from the hash, and value() then gives an empty list, so
    // callers need no check of their own.
    QList<CalendarTask> on(QDate day) const { return byDay.value(day); }
    QList<TimeOffEntry> offOn(QDate day) const {
        QList<TimeOffEntry> out;
        // Each entry is tested against local noon of the day, a moment well away from the
        // midnights where one day meets the next. The result keeps the order of timeOff, which is
        // also the order the chips and the "more" menu show.
        const QDateTime at(day, QTime(12, 0), Qt::LocalTime);
        for (const TimeOffEntry& entry : timeOff) {
            if (entry.covers(at)) out.append(entry);
        }
        return out;
    }
};

// The seven short weekday names, Monday first (1 to 7 January 2024 run Monday to Sunday).
QStringList calendarWeekdays(const QLocale& locale, bool initials) {
    QStringList names;
    for (int d = 1; d <= 7; ++d) {
        const QString name = formatDateSkeleton(QDate(2024, 1, d), "E", locale);
        // Index 0 is Monday. The grids rely on this: dayGrid puts names[0] over the first column,
        // and the mini month places its days by dayOfWeek() - 1.
        names << (initials ? name.left(1) : name);
    }
    return names;
}

// Project and status are optional, and a missing one leaves no separator behind: name and status
// alone give "name · status".
QString calendarTaskTip(const CalendarTask& task) {
    QStringList parts{task->name};
    if (task->projectName) parts << *task->projectName;
    if (task->statusName) parts << *task->statusName;
    return parts.join(QStringLiteral(" · "));
}

// A painted part that a click, Space or Return acts on.
class CalendarTappable : public QWidget {
public:
    // Replaces the action of a widget that is already on screen. The function must not be empty,
    // as the handlers call it without a check and an empty std::function throws.
    void setTap(std::function<void()> tap) { m_tap = std::move(tap); }

protected:
    explicit CalendarTappable(std::function<void()> tap) : m_tap(std::move(tap)) {}
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The tap comes on release and only inside the widget, so a press can still be dropped by
        // dragging off it. The event is not passed on, which keeps a chip's click from also
        // reaching the day cell beneath it and adding a task there.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_tap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_tap();
            // Returning without the base call leaves the key accepted. QWidget's own handler would
            // ignore it and send it to the parent, where a day cell answers the same keys by
            // adding a task.
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_tap;
};

// A chip of a day: 22 high, radius 6; a task in its status colour, time off in amber.
class CalendarChip : public CalendarTappable {
public:
    // The ink and the beach icon are fixed for the chip's life, while text, fill and strike can
    // change later through setContent. An invalid fill stands for the amber of time off. The ink
    // is a pointer to a member of the colours, so each paint looks it up in the theme of that
    // moment.
    CalendarChip(QString text, QColor fill, TlColorRole ink, bool strike, bool beach,
                 std::function<void()> tap)
        : CalendarTappable(std::move(tap)),
          m_text(std::move(text)),
          m_fill(std::move(fill)),
          m_ink(ink),
          m_strike(strike),
          m_beach(beach) {
        setFixedHeight(22);
        setCursor(Qt::PointingHandCursor);
        // Tab alone gives the chip the focus; a click acts on it without moving the focus there.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(m_text);
    }
    // What the chip shows now (its entry changed): the chip, and the focus on it, stay.
    void setContent(const QString& text, const QColor& fill, bool strike, std::function<void()> tap) {
        // The action is replaced before the comparison below, because it carries its own copy of
        // the entry. A task whose due date or project changed may look the same on the chip, yet a
        // click has to open the new data.
        setTap(std::move(tap));
        if (text == m_text && fill == m_fill && strike == m_strike) return;
        m_text = text;
        m_fill = fill;
        m_strike = strike;
        setAccessibleName(m_text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 6);
        p.fillPath(shape, m_fill.isValid() ? m_fill : c.amberSoft);
        qreal x = 6;
        if (m_beach) {
            kBeachAccess.paint(p, QRectF(x, 4, 14, 14), 14, c.*m_ink);
            // The icon takes 14 pixels and a gap of 3, so the text starts at 23 instead of 6. A
            // time off chip 120 wide leaves 120 - 23 - 6 = 91 pixels, and longer text is cut with
            // an ellipsis.
            x += 17;
        }
        QFont font = tlTextRoles().captionEmphasis.font();
        font.setStrikeOut(m_strike);
        p.setFont(font);
        p.setPen(c.*m_ink);
        const QRectF text(x, 0, width() - x - 6, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(m_text, Qt::ElideRight, int(text.width())));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    QString m_text;
    QColor m_fill;
    TlColorRole m_ink;
    bool m_strike;
    bool m_beach;
};

// The status colour is laid on thinly so that the ordinary text colour stays readable over it, a
// little stronger on the dark theme.
QColor taskChipFill(const CalendarTask& task, bool dark) {
    QColor fill = colorFromHex(task->statusColor.value_or(QString()));
    fill.setAlphaF(dark ? 0.28 : 0.22);
    return fill;
}

QWidget* taskChip(const CalendarTask& task, bool dark, const CalendarScope& scope) {
    // The action holds copies of both the callback and the task, so it stays valid when the cell's
    // lists are replaced by a later answer.
    auto* chip = new CalendarChip(task->name, taskChipFill(task, dark), &TlColors::text, task->isCompleted, false,
                                  [open = scope.openTask, task] { open(task); });
    chip->setToolTip(calendarTaskTip(task));
    return chip;
}

// Brings a kept chip up to date with the same values taskChip starts from; a new property of the
// chip has to be added to both. The cast is unchecked, so the widget must be one that taskChip
// made.
void showTaskChip(QWidget* chip, const CalendarTask& task, bool dark, const CalendarScope& scope) {
    static_cast<CalendarChip*>(chip)->setContent(task->name, taskChipFill(task, dark), task->isCompleted,
                                                 [open = scope.openTask, task] { open(task); });
    chip->setToolTip(calendarTaskTip(task));
}

QString timeOffChipText(const QWidget* place, const TimeOffEntry& entry) {
    const AppLocalizations& l10n = tlCatalogue(place);
    // Hours are shown only for a partial day that has a number of hours. A full day, or an entry
    // without hours, gets the plain label. The type, where there is one, follows after a dot in
    // either case.
    QString text = entry->isFullDay || !entry->hoursOff ? l10n.deskTimeOff()
                                                         : l10n.deskHoursOff(timeOffHoursText(*entry->hoursOff, QLocale(l10n.localeName())));
    if (entry->type) text += QStringLiteral(" · ") + timeOffTypeLabel(place, *entry->type);
    return text;
}

QWidget* timeOffChip(const QWidget* place, const TimeOffEntry& entry, const CalendarScope& scope) {
    // The invalid QColor makes the chip fall back to the theme's soft amber when it paints, so no
    // dark flag is needed here as it is for tasks.
    return new CalendarChip(timeOffChipText(place, entry), QColor(), &TlColors::amberText, false, true,
                            [open = scope.openTimeOff, entry] { open(entry); });
}

void showTimeOffChip(QWidget* chip, const QWidget* place, const TimeOffEntry& entry, const CalendarScope& scope) {
    static_cast<CalendarChip*>(chip)->setContent(timeOffChipText(place, entry), QColor(), false,
                                                 [open = scope.openTimeOff, entry] { open(entry); });
}

// One day of the week or month grid. A click on its empty part, or Return or Space while it has the focus,
// adds a task due that day; its chips follow it in the Tab order.
class CalendarDayCell : public QWidget {
public:
    // The cell copies its own entries but keeps only a reference to the scope, so the scope must
    // stay at the same address while the cell is in use. A week cell makes its chips here; a month
    // cell waits for its first resize, since the number that fits depends on its height.
    CalendarDayCell(QDate day, bool today, bool outside, const CalendarScope& scope, bool weekLayout)
        : m_day(day), m_today(today), m_outside(outside), m_scope(scope), m_week(weekLayout),
          m_tasks(scope.on(day)), m_off(scope.offOn(day)) {
        setObjectName(QStringLiteral("day:") + day.toString(Qt::ISODate));
        setAccessibleName(formatDateSkeleton(day, "yMMMMEEEEd", tlLocale(this)));
        tlSetAccessibleRole(this, QAccessible::Button);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        if (m_week) {
            // The week's chips stand in a list of their own that scrolls when the day holds more than fit.
            m_scroll = new QScrollArea(this);
            m_scroll->setFrameShape(QFrame::NoFrame);
            // The list is no Tab stop of its own, so Tab goes from the day to its chips without
            // halting on an empty frame.
            m_scroll->setFocusPolicy(Qt::NoFocus);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scroll->setWidgetResizable(true);
            m_scroll->setAutoFillBackground(false);
            // Both the scroll area and its viewport leave their background unfilled, so what the
            // cell paints shows behind the chips.
            m_scroll->viewport()->setAutoFillBackground(false);
            auto* list = new QWidget;
            auto* column = new QVBoxLayout(list);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(3);
            column->addStretch(1);
            m_weekChips = new TlKeyedChildren(column);
            tlSetScrollContent(m_scroll, list);
            showWeekChips();
        }
    }
    QScrollArea* chipList() const { return m_scroll; }
    // The day's entries after a new answer: chips still shown keep their place, the focus and an open menu; only
    // those of new entries are made.
    void setEntries() {
        // The scope must already hold the new answer, as these two lines only copy from it. The
        // chips are then matched to the new lists.
        m_tasks = m_scope.on(m_day);
        m_off = m_scope.offOn(m_day);
        if (m_week) {
            showWeekChips();
        } else {
            // The same number of rows may fit while the entries differ. Since layoutChips returns
            // early on an unchanged capacity, -1 forces it to run. place() has to follow, because
            // no resize comes to position new chips.
            m_capacity = -1;
            layoutChips(calendarCellFit(height() - 12, int(m_off.size()), int(m_tasks.size())).capacity);
            place();
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // A resize that leaves the capacity as it was only moves the chips and makes none. The
        // first resize is also what fills a month cell, as m_capacity starts at -1.
        if (!m_week) layoutChips(calendarCellFit(height() - 12, int(m_off.size()), int(m_tasks.size())).capacity);
        place();
    }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_outside) {
            QColor fill = c.surface2;
            fill.setAlphaF(0.5);
            p.fillRect(rect(), fill);
        }
        // Each cell draws only its top and left edges. Its neighbours supply the other two, and
        // the frame draws the outer border, so no line is doubled.
        p.fillRect(QRectF(0, 0, width(), 1), c.border);
        p.fillRect(QRectF(0, 0, 0.5, height()), c.border);
        const QRectF number(6, 6, 24, 24);
        if (m_today) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawEllipse(number);
        }
        p.setFont(tlTextRoles().captionStrong.withWeight(700).font());
        // Today wins over being outside the month: its number lies on the filled circle and needs
        // the accent's ink even in a dimmed cell.
        p.setPen(m_today ? c.onAccent : m_outside ? c.text3 : c.text2);
        p.drawText(number, Qt::AlignCenter, QString::number(m_day.day()));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(3, 3, -3, -3), 6));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_scope.addOn(m_day);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_scope.addOn(m_day);
            return;
        }
        QWidget::keyPressEvent(event);
    }


private:
    // Everything a full cell does not show, listed when its "more" opens (a crowded day hides hundreds):
    // the hidden time off first, then the hidden tasks.
    QList<DeskChoice> hiddenEntries(int shownOff, int shownTasks) const {
        QList<DeskChoice> entries;
        // The cell shows entries from the front of each list, so the hidden ones start at the
        // shown counts. With 2 time off entries and 10 tasks, of which 2 and 1 are shown, the menu
        // lists tasks 1 to 9 by index and no time off.
        for (qsizetype i = shownOff; i < m_off.size(); ++i) {
            // Copied rather than referenced, because the action goes into a menu that can still be
            // open when setEntries replaces m_off.
            const TimeOffEntry entry = m_off[i];
            entries.append(DeskChoice{timeOffChipText(this, entry), false,
                                      [open = m_scope.openTimeOff, entry] { open(entry); }, false,
                                      TlContext::tl(this).amber});
        }
        for (qsizetype i = shownTasks; i < m_tasks.size(); ++i) {
            const CalendarTask task = m_tasks[i];
            const QString label = task->projectName ? task->name + QStringLiteral(" · ") + *task->projectName
                                                    : task->name;
            entries.append(DeskChoice{label, false, [open = m_scope.openTask, task] { open(task); }, false,
                                      colorFromHex(task->statusColor.value_or(QString()))});
        }
        return entries;
    }
    // The prefixes keep an entry and a task with equal ids apart. They also ensure that a kept
    // time off chip is never reused for a task, which matters because setContent cannot change the
    // ink or the icon.
    static QString chipKey(const TimeOffEntry& entry) { return QStringLiteral("off:") + entry->id; }
    static QString chipKey(const CalendarTask& task) { return QStringLiteral("task:") + task->id; }
    void showWeekChips() {
        QStringList keys;
        for (const TimeOffEntry& entry : m_off) keys.append(chipKey(entry));
        for (const CalendarTask& task : m_tasks) keys.append(chipKey(task));
        const bool dark = TlContext::isDark(this);
        const qsizetype off = m_off.size();
        // One index runs over both lists, in the order of the keys: below off it is time off, from
        // there on tasks. With 2 entries off, index 3 is m_tasks[1]. The first function makes a
        // chip for a new key, the second refreshes a chip with the data of its entry.
        m_weekChips->sync(
            keys,
            [&](qsizetype i) {
                QWidget* chip = i < off ? timeOffChip(this, m_off[i], m_scope) : taskChip(m_tasks[i - off], dark, m_scope);
                chip->setFixedHeight(22);
                return chip;
            },
            [&](QWidget* chip, qsizetype i) {
                if (i < off) showTimeOffChip(chip, this, m_off[i], m_scope);
                else showTaskChip(chip, m_tasks[i - off], dark, m_scope);
            });
        m_chips = m_weekChips->widgets();
    }
    // The chips that fit, kept by entry: a resize or a new answer makes only those of entries newly shown.
    void layoutChips(int capacity) {
        // The capacity serves only to tell whether anything changed; what is shown comes from the
        // fit worked out below. This keeps a window being dragged from redoing the chips at every
        // pixel.
        if (capacity == m_capacity) return;
        m_capacity = capacity;
        m_chips.clear();
        const bool dark = TlContext::isDark(this);
        const CalendarCellFit fit = calendarCellFit(height() - 12, int(m_off.size()), int(m_tasks.size()));
        for (int i = 0; i < fit.timeOff; ++i) {
            const TimeOffEntry& entry = m_off[i];
            QWidget* chip = m_cellChips.take(chipKey(entry), [&] { return timeOffChip(this, entry, m_scope); });
            // take may hand back a chip kept from an earlier pass, which still shows the old
            // entry, so it is refreshed here before use.
            showTimeOffChip(chip, this, entry, m_scope);
            m_chips.append(chip);
        }
        for (int i = 0; i < fit.tasks; ++i) {
            const CalendarTask& task = m_tasks[i];
            QWidget* chip = m_cellChips.take(chipKey(task), [&] { return taskChip(task, dark, m_scope); });
            showTaskChip(chip, task, dark, m_scope);
            m_chips.append(chip);
        }
        // Stored in the cell because the "more" button is made once and kept. Its handler reads
        // these counts at the click, so the menu matches the latest layout and not the one the
        // button was made in.
        m_shownOff = fit.timeOff;
        m_shownTasks = fit.tasks;
        if (fit.more > 0) {
            // The key "more" has no colon prefix and so cannot meet the key of an entry. Keeping
            // the button under it lets a menu that hangs on it stay open while the chips around it
            // change.
            auto* more = static_cast<TlTextButton*>(m_cellChips.take(QStringLiteral("more"), [this]() -> QWidget* {
                auto* button = new TlTextButton(QString(), &TlTextTheme::caption);
                button->setObjectName(QStringLiteral("more"));
                QObject::connect(button, &TlTextButton::clicked, button, [this, button] {
                    // The open menu is a child of the button, so finding one means that this click
                    // should close it rather than open a second.
                    if (TlMenu* open = button->findChild<TlMenu*>()) {
                        open->close();
                        return;
                    }
                    openTaskMenu(hiddenEntries(m_shownOff, m_shownTasks), button);
                });
                return button;
            }));
            // Set on each pass, since a kept button still shows the count of the previous one.
            more->setText(tlCatalogue(this).moreOpen(fit.more));
            m_chips.append(more);
        }
        // Ends the round of take calls, so it must come after the last of them, the one for "more"
        // included.
        m_cellChips.endPass();
        // No layout holds the month's chips, so they are given their parent here. A widget added
        // to a parent that is already visible stays hidden until show(), and setParent hides it as
        // well, hence show() comes last.
        for (QWidget* chip : m_chips) {
            if (chip->parentWidget() != this) chip->setParent(this);
            chip->show();
        }
        // Skips the Tab chain when the same widgets stand in the same order. m_chained serves for
        // this comparison alone; its pointers are not followed, as a chip in it may be gone by
        // now.
        if (m_chips == m_chained) return;
        // The chips follow the day in the Tab order, in the order they show.
        m_chained = m_chips;
        QWidget* previous = this;
        for (QWidget* chip : m_chips) {
            QWidget::setTabOrder(previous, chip);
            previous = chip;
        }
    }
    void place() {
        // The day number takes 6 to 30, so chips start at 34. In a month cell they then step by 22
        // + 3 pixels: 34, 59, 84. In a week cell the scrolling list gets all the height left, and
        // qMax keeps that from going negative in a cell under 40 high.
        int y = 6 + 24 + 4;
        if (m_scroll) {
            m_scroll->setGeometry(6, y, width() - 12, qMax(0, height() - y - 6));
            return;
        }
        for (QWidget* chip : m_chips) {
            const int h = chip->sizeHint().height() > 0 && !dynamic_cast<CalendarChip*>(chip) ? 22 : 22;
            chip->setGeometry(6, y, width() - 12, h);
            y += h + 3;
        }
    }

    QDate m_day;
    bool m_today;
    bool m_outside;
    // Belongs to the CalendarBody above this cell. A new answer is written into that same object,
    // so the cell sees it without being given anything.
    const CalendarScope& m_scope;
    bool m_week;
    QList<CalendarTask> m_tasks;
    QList<TimeOffEntry> m_off;
    QList<QWidget*> m_chips;
    TlKeyedSet<QWidget> m_cellChips;             // the month's chips, placed by the cell
    QList<QWidget*> m_chained;                   // the chips in the Tab order set last
    TlKeyedChildren* m_weekChips = nullptr;     // the week's chips, in their list
    // How many entries of each list have a chip, which is also the index of the first hidden one.
    // Used by the month layout only.
    int m_shownOff = 0;
    int m_shownTasks = 0;
    QScrollArea* m_scroll = nullptr;
    // The capacity of the last layout; -1 means none yet, or that the next one must not be
    // skipped.
    int m_capacity = -1;
};

// A grid in a bordered box with radius 12.
class CalendarFrame : public QWidget {
public:
    CalendarFrame() = default;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset puts the middle of the 1 pixel pen on pixel centres, so straight
        // edges come out sharp and the border is not cut off at the widget's edge.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.drawPath(shape);
    }
};

// Builds the header row and the cells under it. headers needs seven texts, and first must be the
// day that belongs under headers[0]. The week passes one row, the month as many as its range has
// weeks.
QWidget* dayGrid(const QStringList& headers, QDate first, int rows, const CalendarState& state, QDate today,
                 const CalendarScope& scope, bool week) {
    auto* frame = new CalendarFrame;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    for (int c = 0; c < 7; ++c) {
        auto* label = new TlLabel(headers[c]);
        label->setFixedStyle(tlTextRoles().captionStrong.withHeight(1.2), &TlColors::text3);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(32);
        grid->addWidget(label, 0, c);
        grid->setColumnStretch(c, 1);
    }
    // The cursor's month, not that of first, tells which days lie outside: a month grid can begin
    // with days of the month before.
    const int month = state.cursor().toLocalTime().date().month();
    for (int r = 0; r < rows; ++r) {
        // Grid row 0 holds the headers at their fixed height, so only the rows of days share the
        // remaining height.
        grid->setRowStretch(r + 1, 1);
        for (int c = 0; c < 7; ++c) {
            // Row 2, column 3 is first plus 17 days. Counting in whole days carries over the ends
            // of months and years.
            const QDate day = first.addDays(7 * r + c);
            grid->addWidget(new CalendarDayCell(day, day == today, !week && day.month() != month, scope, week), r + 1, c);
        }
    }
    return frame;
}

// One month of the year view; a click opens that month.
class CalendarMiniMonth : public CalendarTappable {
public:
    CalendarMiniMonth(QDate first, QStringList initials, QSet<QDate> busy, QDate today,
                      std::function<void()> tap)
        : CalendarTappable(std::move(tap)),
          m_first(first),
          m_initials(std::move(initials)),
          m_busy(std::move(busy)),
          m_today(today) {
        setObjectName(QStringLiteral("month:") + first.toString(Qt::ISODate));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(formatDateSkeleton(first, "yMMMM", tlLocale(this)));
        tlSetAccessibleRole(this, QAccessible::Button);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Follows the measures of paintEvent, and the two must change together: margins of 12, a
        // title of 24, a gap of 8, then one row of initials and up to six weeks. A width of 240
        // gives cells 23.7 high, and 56 + 166.2 comes to 222.
        const qreal cell = (width - 24) / 7.0 / 1.3;
        return int(12 + 24 + 8 + cell * 7 + 12);
    }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.drawPath(shape);
        QFont font = tlTextRoles().heading.font();
        p.setFont(font);
        p.setPen(c.text);
        p.drawText(QRectF(12, 12, width() - 24, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   formatDateSkeleton(m_first, "MMMM", tlLocale(this)));
        const qreal cw = (width() - 24) / 7.0;
        const qreal ch = cw / 1.3;
        const qreal top = 12 + 24 + 8;
        font = tlTextRoles().micro.font();
        p.setFont(font);
        p.setPen(c.text3);
        for (int i = 0; i < 7; ++i) p.drawText(QRectF(12 + i * cw, top, cw, ch), Qt::AlignCenter, m_initials[i]);
        // The empty cells before the 1st. A month that starts on a Wednesday has lead 2: the 1st
        // gets index 2, and the 31st index 32, which is column 4 of the fifth week. At most lead
        // is 6, so the last index is 36 and a sixth week is enough.
        const int lead = m_first.dayOfWeek() - 1;
        for (int d = 1; d <= m_first.daysInMonth(); ++d) {
            const int index = lead + d - 1;
            const QRectF cell(12 + (index % 7) * cw, top + ch * (1 + index / 7), cw, ch);
            const QDate day(m_first.year(), m_first.month(), d);
            const bool busy = m_busy.contains(day);
            const QRectF box(cell.center().x() - 11, cell.center().y() - 11, 22, 22);
            QFont f = font;
            // Today is tested first, as its circle takes the place of the other marks; a today
            // with tasks then differs from one without only by its heavier number.
            if (day == m_today) {
                p.setPen(Qt::NoPen);
                p.setBrush(c.primary);
                p.drawEllipse(box);
                f.setWeight(busy ? QFont::ExtraBold : QFont::Normal);
                p.setFont(f);
                p.setPen(c.onAccent);
            } else if (busy) {
                f.setWeight(QFont::ExtraBold);
                f.setUnderline(true);
                p.setFont(f);
                p.setPen(c.primaryText);
            } else {
                p.setFont(f);
                p.setPen(c.text2);
            }
            p.drawText(box, Qt::AlignCenter, QString::number(d));
        }
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    QDate m_first;
    QStringList m_initials;
    QSet<QDate> m_busy;
    QDate m_today;
};

// The twelve months in columns that follow the width.
class CalendarYearGrid : public QScrollArea {
public:
    explicit CalendarYearGrid(QList<QWidget*> months) : m_months(std::move(months)) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        m_grid = new QGridLayout(inner);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(16);
        setWidget(inner);
        // The first arrangement does not wait for a resize. Adding the months to the grid also
        // makes them children of the inner widget, which from then on owns them.
        arrange(3);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        arrange(calendarYearColumns(viewport()->width()));
        QScrollArea::resizeEvent(event);
    }

private:
    void arrange(int columns) {
        // Resizes come in numbers while the window is dragged, and the tiles move only when the
        // column count does. m_columns starts at 0, so the first call is never skipped.
        if (columns == m_columns) return;
        m_columns = columns;
        // Every tile leaves the grid before one is put back, so none is left registered in its old
        // cell. Tile 5 goes from row 1, column 2 with three columns to row 1, column 1 with four.
        for (QWidget* month : m_months) m_grid->removeWidget(month);
        for (int i = 0; i < m_months.size(); ++i) m_grid->addWidget(m_months[i], i / columns, i % columns, Qt::AlignTop);
        // Runs over all 4 possible columns, not just those in use. Going back from four to three,
        // the last one must lose its stretch, or it would keep its share of the width while empty.
        for (int c = 0; c < 4; ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }

    QList<QWidget*> m_months;
    QGridLayout* m_grid;
    int m_columns = 0;
};

}  // namespace

int calendarYearColumns(int width) {
    // At 1099 pixels there are three columns, at 1100 four. A larger count here would also need
    // the stretch loop in CalendarYearGrid::arrange to go further.
    return width >= 1100 ? 4 : 3;
}

// The scope lives with the page's body: the cells keep a reference to it.
class CalendarBody : public QWidget {
public:
    // Filled in place and not replaced, as the cells hold its address. When the body is destroyed,
    // this member goes before QWidget deletes the children, so a cell must not read its scope from
    // a destructor.
    CalendarScope scope;
    // What the grid's make-up depends on (the view, the days, today, the language): a body of the same one is
    // handed a new answer instead of being made again.
    QString makeUp;
};

DeskCalendarPage::DeskCalendarPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    m_toolbar = new QWidget;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The toolbar wraps, so its height depends on its width. With this flag the column layout asks
    // for that height and gives the second row its room.
    policy.setHeightForWidth(true);
    m_toolbar->setSizePolicy(policy);
    new TlWrapLayout(m_toolbar, 8, 10);
    column->addWidget(m_toolbar);
    m_bodyArea = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_bodyArea);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodyArea, 1);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The toolbar's texts come first; rebuild then writes the title, which depends on both the
        // language and the period shown.
        rebuildToolbar();
        m_watcher->rebuild();
    });
}

DeskCalendarPage::~DeskCalendarPage() {
    // The watcher's callback runs rebuild on this page, so it goes first, while the members that
    // rebuild uses still exist.
    delete m_watcher;
    m_watcher = nullptr;
}

bool DeskCalendarPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            // Accepting the override tells Qt to deliver the combination as an ordinary key press
            // instead of trying it as a shortcut. The test must name the same keys as
            // keyPressEvent, which does the paging.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void DeskCalendarPage::keyPressEvent(QKeyEvent* event) {
    // Alt+Left and Alt+Right page by one period wherever the focus is inside the page; a held key repeats.
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // Only the state changes here. The title and the grid follow when the watcher sees the new
        // state, the same way as for the arrow buttons.
        m_container.notifier(calendarStateProvider).step(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The toolbar is made once; a change of language hands its controls their texts, so the focus and an open
// filter menu stay where they are.
void DeskCalendarPage::rebuildToolbar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The title doubles as the sign that the toolbar exists. Both the text binding and the first
    // rebuild may get here first, and the later one must not add a second set of controls.
    if (m_title) {
        showToolbarTexts();
        return;
    }
    auto* wrap = static_cast<TlWrapLayout*>(m_toolbar->layout());
    const auto add = [wrap](QWidget* w) { wrap->addWidget(w); };
    const auto gap = [add] {
        auto* space = new QWidget;
        space->setFixedSize(12, 1);
        add(space);
    };
    m_title = new TlLabel;
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    add(m_title);
    m_prev = new TlIconButton(TlIcons::chevronLeft, l10n.deskPrevious(), 32);
    connect(m_prev, &TlIconButton::clicked, this, [this] { m_container.notifier(calendarStateProvider).step(-1); });
    add(m_prev);
    m_next = new TlIconButton(TlIcons::chevronRight, l10n.deskNext(), 32);
    connect(m_next, &TlIconButton::clicked, this, [this] { m_container.notifier(calendarStateProvider).step(1); });
    add(m_next);
    m_today = new TlButton(l10n.today(), TlButtonVariant::secondary);
    m_today->setCompact(true);
    m_today->setMinimumButtonHeight(32);
    connect(m_today, &TlButton::clicked, this, [this] { m_container.notifier(calendarStateProvider).today(); });
    add(m_today);
    gap();
    // Read once for the initial selection and not watched; later changes reach the controls
    // through rebuild.
    const CalendarState state = m_container.read(calendarStateProvider);
    // false, "assigned to me", is the first segment. showToolbarTexts sets the texts by position,
    // so its list has to keep this order.
    m_assigned = new DeskSegmented({false, true}, state.assignedByMe(), [this](const QVariant& v) {
        const AppLocalizations& t = tlCatalogue(this);
        return v.toBool() ? t.deskAssignedByMe() : t.assignedToMe();
    });
    connect(m_assigned, &DeskSegmented::changed, this,
            [this](const QVariant& v) { m_container.notifier(calendarStateProvider).setAssignedByMe(v.toBool()); });
    add(m_assigned);
    // The keys must be the ones calendarStatusKey gives, as they are compared with it both when
    // the user picks and when rebuild marks the selection.
    m_statuses = new DeskMultiFilter(l10n.status(), {}, {{std::nullopt, QStringLiteral("todo"), l10n.deskCalendarToDo()},
                                                         {std::nullopt, QStringLiteral("doing"), l10n.deskHwDoing()},
                                                         {std::nullopt, QStringLiteral("done"), l10n.done()}});
    connect(m_statuses, &DeskMultiFilter::changed, this, [this](const QSet<QString>& keys) {
        QSet<CalendarStatus> statuses;
        // Goes from the known statuses to the keys, not the other way round, so a key that matches
        // none of them is simply left out.
        for (CalendarStatus s : {CalendarStatus::todo, CalendarStatus::doing, CalendarStatus::done}) {
            if (keys.contains(calendarStatusKey(s))) statuses.insert(s);
        }
        m_container.notifier(calendarStateProvider).update([&](const CalendarState& s) { return s.withStatuses(statuses); });
    });
    add(m_statuses);
    // Starts without options; rebuild fills it, and the project filter below, once the lookups
    // have an answer.
    m_clients = new DeskMultiFilter(l10n.deskColClient(), {}, {});
    connect(m_clients, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
        m_container.notifier(calendarStateProvider).update([&](const CalendarState& s) { return s.withClientIds(ids); });
    });
    add(m_clients);
    m_projects = new DeskMultiFilter(l10n.project(), {}, {});
    connect(m_projects, &DeskMultiFilter::changed, this, [this](const QSet<QString>& ids) {
        m_container.notifier(calendarStateProvider).update([&](const CalendarState& s) { return s.withProjectIds(ids); });
    });
    add(m_projects);
    m_clear = new TlButton(l10n.clearFilters(), TlButtonVariant::ghost);
    m_clear->setCompact(true);
    m_clear->setMinimumButtonHeight(32);
    connect(m_clear, &TlButton::clicked, this, [this] { m_container.notifier(calendarStateProvider).clearFilters(); });
    add(m_clear);
    gap();
    m_views = new DeskSegmented({int(CalendarView::week), int(CalendarView::month), int(CalendarView::year)},
                                int(state.view()), [this](const QVariant& v) {
                                    const AppLocalizations& t = tlCatalogue(this);
                                    switch (CalendarView(v.toInt())) {
                                        case CalendarView::week: return t.deskWeek();
                                        case CalendarView::month: return t.deskMonth();
                                        case CalendarView::year: return t.deskYear();
                                    }
                                    return QString();
                                });
    connect(m_views, &DeskSegmented::changed, this,
            [this](const QVariant& v) { m_container.notifier(calendarStateProvider).setView(CalendarView(v.toInt())); });
    add(m_views);
    m_timeOff = new TlButton(l10n.deskMarkTimeOff(), TlButtonVariant::secondary);
    m_timeOff->setCompact(true);
    m_timeOff->setMinimumButtonHeight(32);
    m_timeOff->setLeadingIcon(kBeachAccess);
    connect(m_timeOff, &TlButton::clicked, this, [this] { showTimeOffDialog(this, m_container); });
    add(m_timeOff);
}

void DeskCalendarPage::showToolbarTexts() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The arrows show an icon and no text, so the tooltip and the accessible name are the places
    // where their language has to change.
    m_prev->setToolTip(l10n.deskPrevious());
    m_prev->setAccessibleName(l10n.deskPrevious());
    m_next->setToolTip(l10n.deskNext());
    m_next->setAccessibleName(l10n.deskNext());
    m_today->setText(l10n.today());
    const auto label = [](DeskSegmented* control, const QStringList& texts) {
        const QList<QAbstractButton*> segments = control->segments();
        // Texts go to segments by position, and the shorter of the two lists ends the loop.
        for (int i = 0; i < segments.size() && i < texts.size(); ++i) segments.at(i)->setText(texts.at(i));
    };
    label(m_assigned, {l10n.assignedToMe(), l10n.deskAssignedByMe()});
    m_statuses->setTitle(l10n.status());
    // The options are handed over again under the same keys with new labels. The order and keys
    // repeat those in rebuildToolbar.
    m_statuses->setOptions({{std::nullopt, QStringLiteral("todo"), l10n.deskCalendarToDo()},
                            {std::nullopt, QStringLiteral("doing"), l10n.deskHwDoing()},
                            {std::nullopt, QStringLiteral("done"), l10n.done()}});
    m_clients->setTitle(l10n.deskColClient());
    m_projects->setTitle(l10n.project());
    m_clear->setText(l10n.clearFilters());
    label(m_views, {l10n.deskWeek(), l10n.deskMonth(), l10n.deskYear()});
    m_timeOff->setText(l10n.deskMarkTimeOff());
}

void DeskCalendarPage::setBody(QWidget* body) {
    if (m_body) {
        // Out of the layout at once, so the new grid is laid out alone.
        m_body->hide();
        // Deleted later and not at once, because the old body may still be running the handler
        // that led here, such as the click on a month of the year view.
        m_body->deleteLater();
    }
    m_body = body;
    m_bodyArea->layout()->addWidget(body);
    // Before the page is on screen nothing more is needed: the body appears together with its
    // parent.
    if (!m_bodyArea->isVisible()) return;
    // Shown now rather than by the layout on the next turn. Every widget that shows asks for its repaint on a
    // later turn: those of the grid's cells and chips are taken now into the frame already due, which paints
    // them, or that frame would paint the whole grid and the next one paint it all again.
    body->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void DeskCalendarPage::rebuild() {
    if (!m_title) rebuildToolbar();
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    // The five watches stand before any early return, so each run watches the same providers
    // whichever way it ends.
    const CalendarState state = m_watcher->watch(calendarStateProvider);
    const AsyncValue<QList<CalendarTask>> tasks = m_watcher->watch(visibleCalendarTasksProvider);
    const AsyncValue<QList<TimeOffEntry>> timeOff = m_watcher->watch(calendarTimeOffProvider);
    const AsyncValue<QList<ClientLookup>> clients = m_watcher->watch(calendarClientsProvider);
    const AsyncValue<QList<TeamProjectLookup>> projects = m_watcher->watch(calendarProjectsProvider);
    const CalendarRange range = state.range();
    const QDate cursor = state.cursor().toLocalTime().date();

    // Toolbar.
    switch (state.view()) {
        case CalendarView::week:
            // Only the end of the week carries the year. In American English a week across New
            // Year reads "Dec 30 – Jan 5, 2025".
            m_title->setText(formatDateSkeleton(range.first, "MMMd", locale) + QStringLiteral(" – ") +
                             formatDateSkeleton(range.last, "yMMMd", locale));
            break;
        case CalendarView::month: m_title->setText(formatDateSkeleton(cursor, "yMMMM", locale)); break;
        case CalendarView::year: m_title->setText(formatDateSkeleton(cursor, "y", locale)); break;
    }
    m_assigned->setSelected(state.assignedByMe());
    m_views->setSelected(int(state.view()));
    // From here the controls are set from the state, so they also follow changes that did not
    // start with them, such as clearing the filters or opening a month from the year view.
    QSet<QString> statusKeys;
    for (CalendarStatus s : state.statuses()) statusKeys.insert(calendarStatusKey(s));
    m_statuses->setSelected(statusKeys);
    QList<DeskFilterOption> options;
    if (clients.hasValue()) {
        for (const ClientLookup& c : clients.value()) options.append({std::nullopt, c.id, c.name});
    }
    m_clients->setOptions(options);
    m_clients->setSelected(state.clientIds());
    // Without clients, or before they have loaded, the filter is hidden, as it would have nothing
    // to offer.
    m_clients->setVisible(!options.isEmpty());
    options.clear();
    if (projects.hasValue()) {
        for (const TeamProjectLookup& p : projects.value()) {
            options.append({p->color ? std::optional(colorFromHex(*p->color)) : std::nullopt, p->id, p->name});
        }
    }
    m_projects->setOptions(options);
    m_projects->setSelected(state.projectIds());
    m_clear->setVisible(state.filterCount() > 0);

    // Body.
    if (tasks.hasError() && !tasks.hasValue()) {
        // Forgets the grid that the error view replaces. Otherwise an answer equal to the last one
        // shown would return early below, and the error would stay on screen.
        m_shownGrid.reset();
        auto* error = new TlErrorState(tasks.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(calendarTasksProvider); });
        setBody(error);
        return;
    }
    const QDate today = localToday(*m_container.read(clockProvider));
    // Anything that has not loaded counts as an empty list, so the days appear at once and the
    // entries come with a later run.
    ShownGrid grid{tasks.hasValue() ? tasks.value() : QList<CalendarTask>(),
                   timeOff.hasValue() ? timeOff.value() : QList<TimeOffEntry>(),
                   int(state.view()),
                   range.first,
                   range.last,
                   cursor,
                   today,
                   l10n.localeName()};
    // The grid of thousands of tasks is handed a new answer only when what it shows changed, and made again only
    // when its days did: the cells of the same days keep their chips, the focus on one and an open "more".
    if (m_shownGrid == grid) return;
    // Kept for both ways out below. Holding the lists also keeps their data allocated, which the
    // comparison by address in ShownGrid relies on.
    m_shownGrid = grid;
    // Everything in ShownGrid apart from the two lists. A new task leaves it the same, so the
    // cells are kept; when today moves to the next date it differs, and a new grid marks the right
    // day.
    const QString makeUp = QStringList{QString::number(grid.view), grid.first.toString(Qt::ISODate),
                                       grid.last.toString(Qt::ISODate), grid.cursor.toString(Qt::ISODate),
                                       grid.today.toString(Qt::ISODate), grid.language}
                               .join(u'|');
    // The cast gives null for the error view and before the first body, and both lead to a new
    // grid. The year is always made again, as its months get their busy days when constructed and
    // have no way to take new ones.
    if (auto* shown = dynamic_cast<CalendarBody*>(m_body); shown && shown->makeUp == makeUp &&
                                                                   state.view() != CalendarView::year) {
        // Both parts of the scope are replaced before any cell refreshes, since setEntries reads
        // them. The click actions stay as they were set when the body was made.
        shown->scope.byDay = calendarTasksByDay(grid.tasks);
        shown->scope.timeOff = grid.timeOff;
        // The cells have no Q_OBJECT, so findChildren cannot pick them by type; the search takes
        // every widget and the cast sorts out the days.
        for (QWidget* child : shown->findChildren<QWidget*>())
            if (auto* cell = dynamic_cast<CalendarDayCell*>(child)) cell->setEntries();
        return;
    }
    auto* body = new CalendarBody;
    body->makeUp = makeUp;
    CalendarScope& scope = body->scope;
    scope.byDay = calendarTasksByDay(grid.tasks);
    scope.timeOff = grid.timeOff;
    // The actions capture the page, which is the ancestor of the body and so outlives it.
    scope.openTask = [this](const CalendarTask& task) { openTaskPanel(task); };
    scope.addOn = [this](QDate day) {
        showQuickAddSheet(this, m_container, {.dueDate = QDateTime(day, QTime(0, 0), Qt::LocalTime)});
    };
    scope.openTimeOff = [this](const TimeOffEntry& entry) { showTimeOffDialog(this, m_container, entry); };
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (state.view()) {
        case CalendarView::week: {
            QStringList headers;
            const QStringList names = calendarWeekdays(locale, false);
            // The day number comes from the range and the name from its position, giving "Mon 1"
            // to "Sun 7" for the first week of January 2024. This fits only when the range starts
            // on a Monday.
            for (int i = 0; i < 7; ++i) headers << names[i] + u' ' + QString::number(range.first.addDays(i).day());
            layout->addWidget(dayGrid(headers, range.first, 1, state, today, scope, true));
            break;
        }
        case CalendarView::month:
            // The range must cover whole weeks: 35 days give five rows and 42 give six, while a
            // remainder would be dropped by the division.
            layout->addWidget(dayGrid(calendarWeekdays(locale, false), range.first, range.days() / 7, state, today, scope, false));
            break;
        case CalendarView::year: {
            QSet<QDate> busy;
            // A day counts as busy when it has an entry in the tasks by day; time off does not
            // mark it.
            for (auto it = scope.byDay.cbegin(); it != scope.byDay.cend(); ++it) busy.insert(it.key());
            const QStringList initials = calendarWeekdays(locale, true);
            QList<QWidget*> months;
            for (int m = 1; m <= 12; ++m) {
                const QDate first(cursor.year(), m, 1);
                // first is captured by value, so each tile keeps its own month after the loop has
                // moved on.
                months.append(new CalendarMiniMonth(first, initials, busy, today, [this, first] {
                    m_container.notifier(calendarStateProvider).openMonth(first);
                }));
            }
            layout->addWidget(new CalendarYearGrid(months));
            break;
        }
    }
    setBody(body);
}

// A QList copy shares its data until one side changes, so equal address and size mean the same
// answer. The page's stored copy keeps the old data allocated, so a new list cannot turn up at the
// same address. Two lists left empty by default also count as equal.
bool DeskCalendarPage::ShownGrid::operator==(const ShownGrid& other) const {
    // The lists are compared by identity: a reply read again is a new list, and comparing thousands of
    // tasks field by field would cost what the grid does.
    return tasks.constData() == other.tasks.constData() && tasks.size() == other.tasks.size() &&
           timeOff.constData() == other.timeOff.constData() && timeOff.size() == other.timeOff.size() &&
           view == other.view && first == other.first && last == other.last && cursor == other.cursor &&
           today == other.today && language == other.language;
}

void DeskCalendarPage::openTaskPanel(const CalendarTask& task) {
    // Worked out before the next line overwrites the open task, or it would compare the task with
    // itself.
    const bool same = m_openTask && (*m_openTask)->id == task->id;
    m_openTask = task;
    // A second click on the open task keeps its panel, along with whatever is going on in it.
    if (same && m_panel) return;
    // The call may come from the old panel itself, through the open callback below, so it must not
    // be deleted while its code is still running.
    if (m_panel) m_panel->deleteLater();
    m_panel = showDeskTaskSide(this, m_container,
                               {.task = {task->projectId, task->id},
                                .open =
                                    [this](const TaskKey& next) {
                                        // After closing there is no task to start from, and the
                                        // request is dropped.
                                        if (!m_openTask) return;
                                        // The panel is given only the project and task ids, so a
                                        // copy of the current task with those two replaced is
                                        // enough to open the next one.
                                        openTaskPanel(m_openTask->copyWith([&](CalendarTaskFields& f) {
                                            f.id = next.taskId;
                                            f.projectId = next.projectId;
                                        }));
                                    },
                                .close = [this] { closeTaskPanel(); }})
                  .side;
}

void DeskCalendarPage::closeTaskPanel() {
    // Forgetting the task makes the next click on it count as new. Otherwise it could be taken as
    // already open while the old panel is still waiting to be deleted.
    m_openTask.reset();
    if (m_panel) m_panel->deleteLater();
    // Has the tasks read again, so that changes made in the panel reach the grid.
    m_container.invalidate(calendarTasksProvider);
}

}  // namespace tallowen

#include "moc_desk_calendar_page.cpp"
