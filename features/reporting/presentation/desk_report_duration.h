#pragma once
// The report period chip: a menu chip with the calendar icon offering the six period presets; "Custom
// range" opens the kit's date-range picker (1 January 2000 to 1 January 2100). It keeps no period of
// its own: it reports the choice and the screen passes the new value back.
//
//   auto* period = new DeskReportDuration(filters->duration, filters->from, filters->to);
//   connect(period, &DeskReportDuration::changed, this, [this](ReportDuration d, auto from, auto to) { ... });
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/widgets/tl_menu_chip.h"
#include "features/reporting/data/report_duration.h"

namespace tallowen {

class AppLocalizations;
class TlDateRangePicker;

// Opens the kit's day-range picker (1 January 2000 to 1 January 2100) in a dialog titled `title`, showing
// the given days when they read; a saved range calls `picked` with its days as "yyyy-MM-dd" while `owner`
// lives, a dismissed picker calls nothing. Returns the picker.
TlDateRangePicker* deskPickReportRange(QWidget* owner, const QString& title, const std::optional<QString>& start,
                                       const std::optional<QString>& end,
                                       std::function<void(const QString& first, const QString& last)> picked);

class DeskReportDuration : public DeskMenuChip {
    Q_OBJECT
public:
    // `start` and `end`: the days of a custom range, "yyyy-MM-dd".
    DeskReportDuration(ReportDuration value, const std::optional<QString>& start = {},
                       const std::optional<QString>& end = {}, QWidget* parent = nullptr);

    void setValue(ReportDuration value, const std::optional<QString>& start, const std::optional<QString>& end);
    ReportDuration value() const { return m_value; }

    // "Yesterday", "Last 7 days", ..., "Custom range".
    static QString name(const AppLocalizations& l10n, ReportDuration value);
    // The chip's label: "2024-03-01 – 2024-03-31" for a custom range with a start, else the name.
    static QString labelFor(const AppLocalizations& l10n, ReportDuration value, const std::optional<QString>& start,
                            const std::optional<QString>& end);

    // Opens the date-range picker, as choosing "Custom range" does; the open picker, for tests.
    void pickCustomRange();
    TlDateRangePicker* picker() const;

signals:
    // A preset comes without days; `custom` with both.
    void changed(ReportDuration value, const std::optional<QString>& start, const std::optional<QString>& end);

private:
    void rebuild();

    ReportDuration m_value;
    std::optional<QString> m_start;
    std::optional<QString> m_end;
    QPointer<TlDateRangePicker> m_picker;
};

}  // namespace tallowen
