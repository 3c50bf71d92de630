/*
 * Shows a time-log period as a chip and offers the periods as a menu, with all time left out
 * unless asked for. Text changes and real value changes both go through rebuild(), which remakes
 * the label and choices from the stored period and days. Preset taps emit changed directly; the
 * custom choice shares the range dialog of desk_report_duration.cpp and emits once it returns two
 * days. A tap leaves the stored period as it was until setValue is called.
 */
#include "features/reporting/presentation/desk_time_logs_period.h"

#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DeskTimeLogsPeriod::DeskTimeLogsPeriod(TimeLogsPeriod value, const std::optional<QString>& from,
                                       const std::optional<QString>& to, bool withAllTime, QWidget* parent)
    : DeskMenuChip(QString(), TlIcons::calendarToday, false, {}, parent), m_value(value), m_from(from), m_to(to),
      m_withAllTime(withAllTime) {
    tlBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

void DeskTimeLogsPeriod::setValue(TimeLogsPeriod value, const std::optional<QString>& from,
                                  const std::optional<QString>& to) {
    // Unchanged values skip remaking the menu. New texts still arrive, because the binding calls
    // rebuild() directly.
    if (value == m_value && from == m_from && to == m_to) return;
    m_value = value;
    m_from = from;
    m_to = to;
    rebuild();
}

QString DeskTimeLogsPeriod::name(const AppLocalizations& l10n, TimeLogsPeriod value) {
    switch (value) {
    case TimeLogsPeriod::today:
        return l10n.today();
    case TimeLogsPeriod::yesterday:
        return l10n.deskYesterday();
    case TimeLogsPeriod::thisWeek:
        return l10n.deskFrWeek();
    case TimeLogsPeriod::lastWeek:
        return l10n.deskTeLastWeek();
    case TimeLogsPeriod::last7Days:
        return l10n.deskRdLast7();
    case TimeLogsPeriod::thisMonth:
        return l10n.deskFrMonth();
    // lastMonth and last30Days are separate choices here with separate texts, whereas
    // DeskReportDuration words its own lastMonth with deskRdLast30.
    case TimeLogsPeriod::lastMonth:
        return l10n.deskFrLastMonth();
    case TimeLogsPeriod::last30Days:
        return l10n.deskRdLast30();
    case TimeLogsPeriod::last3Months:
        return l10n.deskRdLast90();
    case TimeLogsPeriod::allTime:
        return l10n.deskRdAllTime();
    case TimeLogsPeriod::custom:
        return l10n.deskTeCustom();
    }
    return {};
}

QString DeskTimeLogsPeriod::labelFor(const AppLocalizations& l10n, TimeLogsPeriod value,
                                     const std::optional<QString>& from, const std::optional<QString>& to) {
    // A missing end leaves the dash open, and a custom period without a start shows its name
    // instead.
    if (value == TimeLogsPeriod::custom && from) return *from + QStringLiteral(" \u2013 ") + to.value_or(QString());
    return name(l10n, value);
}

void DeskTimeLogsPeriod::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    setLabel(labelFor(l10n, m_value, m_from, m_to));
    QList<DeskChoice> choices;
    for (TimeLogsPeriod period : kTimeLogsPeriods) {
        // Only the menu entry is left out: if the stored period is allTime anyway, the label still
        // names it but no choice is marked as current.
        if (period == TimeLogsPeriod::allTime && !m_withAllTime) continue;
        std::function<void()> tap;
        if (period == TimeLogsPeriod::custom)
            tap = [this] { pickCustomRange(); };
        else
            tap = [this, period] { emit changed(period, std::nullopt, std::nullopt); };
        choices.append(DeskChoice{name(l10n, period), period == m_value, std::move(tap)});
    }
    setChildren(choices);
}

TlDateRangePicker* DeskTimeLogsPeriod::picker() const {
    return m_picker;
}

void DeskTimeLogsPeriod::pickCustomRange() {
    if (m_picker) return;
    // No days are passed in, so the picker opens without a range even when the chip shows a custom
    // one.
    m_picker = deskPickReportRange(this, tlCatalogue(this).deskTeCustom(), std::nullopt, std::nullopt,
                                   [this](const QString& first, const QString& last) {
                                       emit changed(TimeLogsPeriod::custom, first, last);
                                   });
}

}  // namespace tallowen
