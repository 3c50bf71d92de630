/*
 * Turns a report period into a chip label and a menu, and turns menu taps back into the changed
 * signal. The text binding and setValue both lead to rebuild(), which remakes label and choices
 * from the stored period and days. A preset tap emits at once, while the custom choice goes
 * through a dialog and emits only after two days come back. No tap writes the stored values, so
 * the receiver of changed must call setValue or the chip keeps showing the old period.
 */
#include "features/reporting/presentation/desk_report_duration.h"

#include <QStringList>

#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One pattern serves both reading and writing, so a picked day can be passed back in as a start or
// end. MM must stay upper case, since mm means minutes in Qt formats.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

std::optional<QDate> dayOf(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QDate day = QDate::fromString(*text, kDayFormat);
    // Text that is no real day, such as "2024-02-30", gives an invalid QDate and counts as no day
    // at all.
    return day.isValid() ? std::optional(day) : std::nullopt;
}

}  // namespace

DeskReportDuration::DeskReportDuration(ReportDuration value, const std::optional<QString>& start,
                                       const std::optional<QString>& end, QWidget* parent)
    : DeskMenuChip(QString(), TlIcons::calendarToday, false, {}, parent), m_value(value), m_start(start), m_end(end) {
    // The base class was given an empty label and no choices; this callback fills both and remakes
    // them when the texts change.
    tlBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

void DeskReportDuration::setValue(ReportDuration value, const std::optional<QString>& start,
                                  const std::optional<QString>& end) {
    m_value = value;
    m_start = start;
    m_end = end;
    rebuild();
}

QString DeskReportDuration::name(const AppLocalizations& l10n, ReportDuration value) {
    switch (value) {
    case ReportDuration::yesterday:
        return l10n.deskYesterday();
    case ReportDuration::lastWeek:
        return l10n.deskRdLast7();
    case ReportDuration::lastMonth:
        return l10n.deskRdLast30();
    case ReportDuration::lastQuarter:
        return l10n.deskRdLast90();
    case ReportDuration::allTime:
        return l10n.deskRdAllTime();
    case ReportDuration::custom:
        return l10n.deskTeCustom();
    }
    return {};
}

QString DeskReportDuration::labelFor(const AppLocalizations& l10n, ReportDuration value,
                                     const std::optional<QString>& start, const std::optional<QString>& end) {
    // With a start but no end the label keeps its dash, as in "2024-03-01 – ". A custom period
    // without a start falls through to its plain name.
    if (value == ReportDuration::custom && start)
        return *start + QStringLiteral(" \u2013 ") + end.value_or(QString());
    return name(l10n, value);
}

void DeskReportDuration::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    setLabel(labelFor(l10n, m_value, m_start, m_end));
    setActive(false);
    QList<DeskChoice> choices;
    for (ReportDuration d : kReportDurations) {
        std::function<void()> tap;
        if (d == ReportDuration::custom)
            tap = [this] { pickCustomRange(); };
        else
            tap = [this, d] { emit changed(d, std::nullopt, std::nullopt); };
        choices.append(DeskChoice{name(l10n, d), d == m_value, std::move(tap)});
    }
    setChildren(choices);
}

TlDateRangePicker* DeskReportDuration::picker() const {
    return m_picker;
}

void DeskReportDuration::pickCustomRange() {
    // The QPointer clears itself when the picker is destroyed, so this blocks a second dialog only
    // while the first one's picker exists.
    if (m_picker) return;
    m_picker = deskPickReportRange(this, tlCatalogue(this).deskTeCustom(), m_start, m_end,
                                   [this](const QString& first, const QString& last) {
                                       emit changed(ReportDuration::custom, first, last);
                                   });
}

TlDateRangePicker* deskPickReportRange(QWidget* owner, const QString& title, const std::optional<QString>& start,
                                       const std::optional<QString>& end,
                                       std::function<void(const QString& first, const QString& last)> picked) {
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), dayOf(start), dayOf(end));
    auto* dialog = new TlDialog(title, {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(owner, dialog);
    // The route is the context object, so the connection ends with it. Saving closes with two
    // strings and cancelling with no result, which is how the closed handler tells them apart by
    // size.
    QObject::connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& first, const QDate& last) {
        route->close(QStringList{first.toString(kDayFormat), last.toString(kDayFormat)});
    });
    QObject::connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // The answer reaches the owner only while it lives; a dismissed picker changes nothing.
    QObject::connect(route, &TlOverlayRoute::closed, owner, [picked = std::move(picked)](const QVariant& result) {
        const QStringList days = result.toStringList();
        if (days.size() == 2) picked(days.at(0), days.at(1));
    });
    picker->setFocus(Qt::OtherFocusReason);
    return picker;
}

}  // namespace tallowen
