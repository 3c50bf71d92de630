#pragma once
// The dialog that changes one logged time entry of the time entries page: its start, its hours and
// minutes and its note. The task and project are shown, not changed. Closes with true once the service
// took the change; `saved` runs then, whether the dialog is still open or not (it must not use the dialog).
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/time/data/time_entries.h"

namespace tallowen {

class Container;
class TlButton;
class TlLabel;
class TlTextArea;
class TlTextField;

// The start the dialog shows: the entry's creation time in local time; none when it is absent or
// unreadable (the member picks one; the dialog never makes one up, which would move the entry).
std::optional<QDateTime> timeEntryStart(const TimeEntryRow& entry);
// The seconds to send: the stored seconds while the hours and minutes read as they started (so a
// description edit never cuts the seconds under a minute), else hours × 3600 + minutes × 60 from the texts
// (trimmed; anything but a whole number counts as 0).
qint64 timeEntrySeconds(const TimeEntryRow& entry, const QString& hoursText, const QString& minutesText);

class TimeEntryDialog : public QWidget {
    Q_OBJECT
public:
    TimeEntryDialog(Container& container, TimeEntryRow entry, std::function<void()> saved = {},
                    QWidget* parent = nullptr);

    std::optional<QDateTime> start() const { return m_start; }
    void setStart(const std::optional<QDateTime>& start);
    TlTextField* hours() const { return m_hours; }
    TlTextField* minutes() const { return m_minutes; }
    TlTextArea* note() const { return m_note; }
    TlLabel* error() const { return m_error; }
    TlButton* saveButton() const { return m_save; }
    TlLabel* loggedBy() const { return m_loggedBy; }
    void save();

    QSize sizeHint() const override;

private:
    void refresh();

    Container& m_container;
    TimeEntryRow m_entry;
    std::function<void()> m_saved;
    std::optional<QDateTime> m_start;
    bool m_saving = false;
    TlButton* m_day;
    TlButton* m_time;
    TlTextField* m_hours;
    TlTextField* m_minutes;
    TlTextArea* m_note;
    TlLabel* m_error;
    TlLabel* m_loggedBy = nullptr;
    TlButton* m_cancel;
    TlButton* m_save;
};

}  // namespace tallowen
