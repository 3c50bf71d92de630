#pragma once
// The pickers of a task's fields: the status, phase and the other option sheets. The single-date picker
// they and every other screen open is the kit's date sheet (core/widgets/tl_date_sheet.h).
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
#include "core/widgets/tl_date_sheet.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class AppLocalizations;
class TlButton;
class TlChip;
class TlIconButton;
class TlLabel;
class TlMonthCalendar;
class TlOptionRow;
class TlTween;

// ---- the status sheet ----

// The statuses of a project grouped by category name, in the order each category is first met; statuses
// without a category go into the group named "". A category met again later adds to its first group.
struct StatusGroup {
    QString category;
    QList<StatusOption> statuses;
};
QList<StatusGroup> statusGroups(const QList<StatusOption>& statuses);

// A 32 px rounded tile tinted with a colour (22 % in the dark theme, 14 % in the light one) with a 10 px
// dot of the full colour in its middle: the mark of a status or phase row.
class SheetTintDot : public QWidget {
    Q_OBJECT
public:
    explicit SheetTintDot(const QColor& color, QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The body of the status sheet: "Change status", then per group a category caption (only for named
// groups when there are two groups or more) and one row per status, the current one marked. A tap closes
// the sheet with that status (also the current one: whether anything changed is the caller's business).
class StatusSheet : public QWidget {
    Q_OBJECT
public:
    StatusSheet(const QList<StatusOption>& statuses, const std::optional<QString>& currentId,
                QWidget* parent = nullptr);

    const QList<TlOptionRow*>& rows() const { return m_rows; }
    // The category captions shown, in order.
    QStringList captions() const;

signals:
    void picked(const tallowen::StatusOption& status);

private:
    QList<TlOptionRow*> m_rows;
    QList<TlLabel*> m_captions;
};

// Opens the status sheet; completes with the status tapped, or nothing when dismissed.
QCoro::Task<std::optional<StatusOption>> showStatusSheet(QWidget* context, QList<StatusOption> statuses,
                                                         std::optional<QString> currentId);
// ---- the phase sheet ----

// What the phase sheet closes with when it is not dismissed: the phase picked, or no id for "No phase".
// Dismissing gives no PhaseChoice at all, so the three outcomes cannot be confused.
struct PhaseChoice {
    std::optional<QString> id;
    bool operator==(const PhaseChoice&) const = default;
};

// The body of the phase sheet: one row per phase, then "No phase"; the current choice is marked.
class PhaseSheet : public QWidget {
    Q_OBJECT
public:
    PhaseSheet(const QList<PhaseOption>& phases, const std::optional<QString>& currentId, QWidget* parent = nullptr);
    // The rows in order, "No phase" last.
    const QList<TlOptionRow*>& rows() const { return m_rows; }

private:
    QList<TlOptionRow*> m_rows;
};

// Opens the phase sheet; none when dismissed. The caller compares the choice with the task's phase.
QCoro::Task<std::optional<PhaseChoice>> showPhaseSheet(QWidget* context, QList<PhaseOption> phases,
                                                       std::optional<QString> currentId);

}  // namespace tallowen

Q_DECLARE_METATYPE(tallowen::StatusOption)
Q_DECLARE_METATYPE(tallowen::PhaseChoice)
