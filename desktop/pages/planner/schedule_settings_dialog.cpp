/*
 * Edits the working days and hours per day as a draft that is sent only on save, next to a weekend
 * switch that takes effect at once. The constructor keeps the settings it was given beside the
 * draft, and save() compares the two to tell whether anything needs sending. A successful write
 * invalidates the settings provider, so its readers get the new week from there and not from this
 * dialog.
 */
#include "desktop/pages/planner/schedule_settings_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/planner/application/schedule_rules.h"
#include "features/planner/application/schedule_weekends.h"
#include "features/planner/data/planner_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

ScheduleSettingsDialog::ScheduleSettingsDialog(Container& container, const PlannerSettings& settings, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_days(settings.workingDays),
      m_storedDays(settings.workingDays),
      m_storedHours(settings.hoursPerDay) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(0);

    auto* title = new TlLabel(l10n.deskSchSettingsTitle());
    title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    column->addWidget(title);
    column->addSpacing(16);
    auto* daysLabel = new TlLabel(l10n.deskSchSettingsDays());
    daysLabel->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text3);
    column->addWidget(daysLabel);
    column->addSpacing(8);

    auto* chips = new QWidget;
    new TlWrapLayout(chips, 6, 6);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // 2024-01-01 was a Monday.
        auto* chip = new TlChip(formatDateSkeleton(QDate(2024, 1, weekday), "E", locale));
        chip->setSelected(m_days.contains(weekday));
        connect(chip, &TlChip::clicked, this, [this, chip, weekday] {
            // remove() returns false when the day was not in the set, and only then is it
            // inserted, so one line toggles it. The chip is then set from m_days, which is what
            // save() sends. The last day can be turned off too; save() handles the empty set.
            if (!m_days.remove(weekday)) m_days.insert(weekday);
            chip->setSelected(m_days.contains(weekday));
        });
        chips->layout()->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    column->addSpacing(12);

    m_weekends = new TlSwitchRow(l10n.deskSchShowWeekends(), QString());
    m_weekends->setValue(container.read(plannerShowWeekendsProvider));
    connect(m_weekends, &TlSwitchRow::changed, this, [this](bool show) {
        m_weekends->setValue(show);
        // Written straight away through its own provider and not part of save(), so Cancel does
        // not take it back.
        runFor(this, m_container.notifier(plannerShowWeekendsProvider).set(show), [] {});
    });
    column->addWidget(m_weekends);
    column->addSpacing(12);

    m_hours = new TlTextField(l10n.lptHoursPerDay());
    // The filter and the first text use the same locale and decimals, so the stored value fits
    // what may be typed. save() reads the text back with the catalogue's locale as well.
    tlNumberFilter(m_hours->lineEdit(), locale, fieldDecimals(NumberKind::hours));
    m_hours->setText(fieldNumberText(settings.hoursPerDay, fieldDecimals(NumberKind::hours), locale));
    connect(m_hours, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_hours);
    column->addSpacing(20);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Outside an overlay route there is nothing to close, and the button does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(false);
    });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);
}

// The width is fixed at 420, while the height follows the layout, for example when the day chips
// wrap onto a second line.
QSize ScheduleSettingsDialog::sizeHint() const {
    return QSize(420, QWidget::sizeHint().height());
}

void ScheduleSettingsDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded shape is filled, which leaves the corners to whatever is behind the dialog.
    p.fillPath(tlRoundedPath(QRectF(rect()), 18), TlContext::tl(this).surface);
}

void ScheduleSettingsDialog::save() {
    // Return in the hours field also leads here and is not disabled during a write, so this check
    // stops a second one.
    if (m_saving) return;
    // The hours as the field showed them save as stored.
    const int decimals = fieldDecimals(NumberKind::hours);
    const std::optional<double> hours =
        keptFieldNumber(scheduleHoursInput(m_hours->text(), QLocale(tlCatalogue(this).localeName())), m_storedHours,
                        decimals);
    // With no working day or no usable hours the dialog stays open and nothing is sent. This must
    // come before hours is dereferenced below.
    if (m_days.isEmpty() || !hours) return;
    // A working week left as it was is not sent again.
    if (m_days == m_storedDays && sameFieldNumber(hours, m_storedHours, decimals)) {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(false);
        return;
    }
    // Both values are sent even when only one was changed.
    PlannerSettings settings;
    settings.hoursPerDay = *hours;
    settings.workingDays = m_days;
    // The landed callback captures the container instead of the dialog, so it needs no dialog
    // member once the write has finished.
    Container* store = &m_container;
    runDialogWrite<void>(this, m_container.read(plannerApiProvider)->saveSettings(settings),
                         {.busy =
                              [this](bool busy) {
                                  // Set together with the buttons, so that the check at the top of
                                  // save() and what the buttons show agree; Cancel is off while
                                  // the write runs.
                                  m_saving = busy;
                                  m_save->setLoading(busy);
                                  m_cancel->setEnabled(!busy);
                              },
                          .landed = [store] { store->invalidate(plannerSettingsProvider); },
                          .notice = [](const AppLocalizations& l10n) { return l10n.deskSchSettingsSaved(); }});
}

}  // namespace tallowen

#include "moc_schedule_settings_dialog.cpp"
