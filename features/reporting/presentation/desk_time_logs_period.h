#pragma once
// The period chip of the time-log reports: a menu chip with the calendar icon over the eleven presets
// ("All time" can be left out); "Custom range" opens the kit's date-range picker. It keeps no period of its
// own: it reports the choice and the screen passes the new value back.
#include <QPointer>
#include <QString>
#include <optional>

#include "core/widgets/tl_menu_chip.h"
#include "features/reporting/data/time_logs_api.h"

namespace tallowen {

class AppLocalizations;
class TlDateRangePicker;

class DeskTimeLogsPeriod : public DeskMenuChip {
    Q_OBJECT
public:
    DeskTimeLogsPeriod(TimeLogsPeriod value, const std::optional<QString>& from = {},
                       const std::optional<QString>& to = {}, bool withAllTime = true, QWidget* parent = nullptr);

    void setValue(TimeLogsPeriod value, const std::optional<QString>& from, const std::optional<QString>& to);
    TimeLogsPeriod value() const { return m_value; }

    // "Today", "Yesterday", ..., "Custom range".
    static QString name(const AppLocalizations& l10n, TimeLogsPeriod value);
    // "2024-03-01 – 2024-03-15" for a custom period with a first day, else the name.
    static QString labelFor(const AppLocalizations& l10n, TimeLogsPeriod value, const std::optional<QString>& from,
                            const std::optional<QString>& to);

    // Opens the date-range picker, as choosing "Custom range" does; the open picker, for tests.
    void pickCustomRange();
    TlDateRangePicker* picker() const;

signals:
    // A preset comes without days; `custom` with both.
    void changed(TimeLogsPeriod value, const std::optional<QString>& from, const std::optional<QString>& to);

private:
    void rebuild();

    TimeLogsPeriod m_value;
    std::optional<QString> m_from;
    std::optional<QString> m_to;
    bool m_withAllTime;
    QPointer<TlDateRangePicker> m_picker;
};

}  // namespace tallowen
