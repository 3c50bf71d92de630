/*
 * Builds a settings page of two cards, one for the working week and one for holidays, and writes
 * each card back through the admin API. The page's state watcher runs rebuild(), which passes each
 * area to showArea() to show loading rows, an error view or the card. Cards keep their edits in
 * their own members, and those members, not the loaded values, are what save() sends. After a
 * successful write the matching provider is invalidated, while the existing card stays in place
 * with its values. The country list comes from a third provider and is handed to the holidays card
 * on each pass, once that card exists.
 */
#include "desktop/pages/admin/desk_admin_settings_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/table_day.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/widgets/desk_page_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

TlLabel* fieldLabel(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    return label;
}

QString hoursText(int hours) {
    return QString::number(hours);
}

// Both parameters are taken by value, so the coroutine frame holds the API pointer and the
// schedule for as long as the request is suspended, whatever happens to the card meanwhile.
QCoro::Task<> saveScheduleCall(std::shared_ptr<AdminCenterApi> api, WorkSchedule schedule) {
    co_await api->saveSchedule(schedule);
}

QCoro::Task<> saveHolidaysCall(std::shared_ptr<AdminCenterApi> api, HolidaySettings settings) {
    co_await api->saveHolidays(settings);
}

// Puts `widget` (or an error view, or the loading rows) into an area.
void setArea(QStackedWidget* area, QWidget* widget) {
    // Removing a widget from the stack only hides it and leaves it a child of the area, so it has
    // to be deleted as well. deleteLater() waits for the event loop, so a signal handler of the
    // old view that is still running can finish first.
    while (area->count() > 0) {
        QWidget* old = area->widget(0);
        area->removeWidget(old);
        old->deleteLater();
    }
    area->addWidget(widget);
}

}  // namespace

const QStringList& adminDayNames() {
    // These are stored values and not labels: the chips show a localized weekday instead. The
    // order matters, because the index in this list is also the index into the schedule card's
    // m_chips.
    static const QStringList names = {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                      QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                                      QStringLiteral("Sunday")};
    return names;
}

std::optional<WorkSchedule> adminScheduleToSave(const QSet<QString>& days, const QString& hoursText) {
    bool ok = false;
    // toInt() reports failure through ok for empty text, letters and fractions: " 8 " gives 8,
    // while "8.5" gives none. The range check then refuses 0 and 25.
    const int hours = hoursText.trimmed().toInt(&ok);
    if (!ok || hours < 1 || hours > 24) return std::nullopt;
    WorkSchedule schedule;
    // Walking the fixed list rather than the set gives a stable order, since QSet has none:
    // {"Friday", "Monday"} is saved as Monday, Friday. An empty set is accepted and yields a
    // schedule without days.
    for (const QString& day : adminDayNames())
        if (days.contains(day)) schedule.days.append(day);
    schedule.hours = hours;
    return schedule;
}

DeskAdminScheduleCard::DeskAdminScheduleCard(Container& container, const WorkSchedule& schedule, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // The days as the chips name them, whatever letter case the service wrote them in ("monday" too): a day
    // not recognised here would be dropped by the next save.
    for (const QString& day : schedule.days) {
        // A stored " monday" becomes "Monday", and two spellings of one day collapse into a single
        // set entry. A name that matches none of the seven goes in unchanged, but no chip stands
        // for it.
        QString named = day;
        for (const QString& known : adminDayNames())
            if (known.compare(day.trimmed(), Qt::CaseInsensitive) == 0) named = known;
        m_days.insert(named);
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* chips = new QWidget;
    auto* wrap = new TlWrapLayout(chips, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < 7; ++n) {
        // 1 to 7 January 2024 fall on Monday to Sunday.
        const QString day = adminDayNames().at(n);
        // The label is the full weekday name in the app's locale: n = 2 formats 3 January 2024, a
        // Wednesday. Selection and saving go on using the stored English name in day.
        auto* chip = new TlChip(formatDateSkeleton(QDate(2024, 1, n + 1), "EEEE", locale));
        chip->setSelected(m_days.contains(day));
        // The day is captured by value because the loop variable is gone by the time a chip is
        // clicked.
        connect(chip, &TlChip::clicked, this, [this, day] { toggleDay(day); });
        wrap->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    column->addWidget(fieldLabel(l10n.deskAcWorkingHours()));
    auto* hoursRow = new QHBoxLayout;
    hoursRow->setSpacing(8);
    m_hours = new TlTextField(QString());
    m_hours->setFixedWidth(180);
    m_hours->setText(hoursText(schedule.hours));
    // The hint only steers on-screen keyboards and does not filter typed or pasted text, so
    // adminScheduleToSave() still has to check the number.
    m_hours->setInputHints(Qt::ImhDigitsOnly);
    m_hours->lineEdit()->setAccessibleName(l10n.deskAcWorkingHours());
    connect(m_hours, &TlTextField::submitted, this, [this] { save(); });
    hoursRow->addWidget(m_hours);
    auto* suffix = new TlLabel(l10n.deskAcHours());
    suffix->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    hoursRow->addWidget(suffix);
    hoursRow->addStretch(1);
    column->addLayout(hoursRow);
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskFinCard(l10n.deskAcWorkingDays(), body));
}

void DeskAdminScheduleCard::toggleDay(const QString& day) {
    if (m_days.contains(day)) m_days.remove(day);
    else m_days.insert(day);
    // The set is changed first and the chip is then drawn from it, so the two agree after each
    // toggle. A name outside the seven gives -1 here and touches no chip.
    const qsizetype at = adminDayNames().indexOf(day);
    if (at >= 0) m_chips.at(at)->setSelected(m_days.contains(day));
}

void DeskAdminScheduleCard::save() {
    // Enter in the hours field calls save() without going through the button, so the button's
    // loading state alone would not stop a second write.
    if (m_saving) return;
    const std::optional<WorkSchedule> schedule = adminScheduleToSave(m_days, m_hours->text());
    // Hours that do not parse or are out of range end the save here: no request starts and no
    // notice appears.
    if (!schedule) return;
    const auto api = m_container.read(adminCenterApiProvider);
    runBusyWrite(
        this, saveScheduleCall(api, *schedule),
        [this](bool busy) {
            m_saving = busy;
            m_save->setLoading(busy);
        },
        [this] {
            // Invalidating makes the stored schedule count as stale for whoever reads that
            // provider. This card is not replaced by the reload, because showArea() returns early
            // once a card exists.
            m_container.invalidate(workScheduleProvider);
            TlMessenger::of(this).success(tlCatalogue(this).deskAcScheduleSaved());
        });
}

DeskAdminHolidaysCard::DeskAdminHolidaysCard(Container& container, const HolidaySettings& settings, QWidget* parent)
    : QWidget(parent), m_container(container), m_country(settings.country), m_state(settings.state),
      m_auto(settings.autoSync) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(fieldLabel(l10n.deskCpsFCountry()));
    column->addSpacing(6);
    // The menu starts without options, since the countries load separately. setCountries() fills
    // it later and selects m_country again.
    m_countryField = new TlComboField(QString(), {}, m_country.value_or(QString()), TlComboField::Density::form);
    m_countryField->setLabel(QString());
    m_countryField->setAccessibleName(l10n.deskCpsFCountry());
    m_countryField->setFixedWidth(320);
    connect(m_countryField, &TlComboField::changed, this, [this](const QString& code) { chooseCountry(code); });
    column->addWidget(m_countryField);
    m_stateBox = new QWidget;
    auto* stateColumn = new QVBoxLayout(m_stateBox);
    stateColumn->setContentsMargins(0, 14, 0, 0);
    stateColumn->setSpacing(6);
    stateColumn->addWidget(fieldLabel(l10n.deskAcState()));
    m_stateField = new TlComboField(QString(), {}, m_state.value_or(QString()), TlComboField::Density::form);
    m_stateField->setAccessibleName(l10n.deskAcState());
    m_stateField->setFixedWidth(320);
    connect(m_stateField, &TlComboField::changed, this, [this](const QString& code) { chooseState(code); });
    stateColumn->addWidget(m_stateField);
    column->addWidget(m_stateBox);
    // The state menu stays hidden until showStates() finds that the chosen country has states.
    m_stateBox->hide();
    column->addSpacing(14);
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(10);
    m_switch = new TlSwitch;
    m_switch->setValue(m_auto);
    m_switch->setAccessibleName(l10n.deskAcAutoSync());
    connect(m_switch, &TlSwitch::changeRequested, this, [this](bool value) {
        // The switch only asks for a change, so the handler records the value and sets it on the
        // switch itself. Nothing is sent before save().
        m_auto = value;
        m_switch->setValue(value);
    });
    switchRow->addWidget(m_switch);
    auto* syncText = new TlLabel(l10n.deskAcAutoSync());
    syncText->setStyleRole(&TlTextTheme::body, &TlColors::text);
    switchRow->addWidget(syncText);
    switchRow->addStretch(1);
    column->addLayout(switchRow);
    column->addSpacing(12);
    m_save = new TlButton(l10n.deskAcSaveHolidays(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskFinCard(l10n.deskAcHolidays(), body));
}

void DeskAdminHolidaysCard::setCountries(const QList<HolidayCountry>& countries) {
    // The page calls this on each of its passes, so an equal list must leave the open menus alone.
    // It also makes the empty list passed before the countries arrive a no-op on a new card.
    if (countries == m_countries) return;
    m_countries = countries;
    QList<TlComboOption> options;
    for (const HolidayCountry& country : countries) options.append({country.code, country.name});
    m_countryField->setOptions(options);
    m_countryField->setCurrent(m_country.value_or(QString()));
    showStates();
}

void DeskAdminHolidaysCard::chooseCountry(const QString& code) {
    // Picking the current country again must not reach the reset below, or it would clear the
    // chosen state.
    if (code.isEmpty() || m_country == code) return;
    m_country = code;
    // A state code belongs to its country, so the old one must not be saved together with the new
    // country.
    m_state.reset();
    showStates();
}

void DeskAdminHolidaysCard::chooseState(const QString& code) {
    if (code.isEmpty()) m_state.reset();
    else m_state = code;
}

void DeskAdminHolidaysCard::showStates() {
    // The pointer refers into m_countries, which nothing changes before this method returns. It
    // stays null when no country is chosen or the list does not contain it.
    const HolidayCountry* country = nullptr;
    for (const HolidayCountry& entry : m_countries)
        if (m_country && entry.code == *m_country) country = &entry;
    const bool hasStates = country && !country->states.isEmpty();
    m_stateBox->setVisible(hasStates);
    // Hiding the box leaves m_state untouched, so a stored state survives while the country list
    // is still empty, and a save made then still sends it.
    if (!hasStates) return;
    QList<TlComboOption> options;
    for (const HolidayCountryState& state : country->states) options.append({state.code, state.name});
    m_stateField->setOptions(options);
    m_stateField->setCurrent(m_state.value_or(QString()));
}

void DeskAdminHolidaysCard::save() {
    if (m_saving) return;
    // Only the country is required. The state may be absent, as some countries have none.
    if (!m_country) {
        TlMessenger::of(this).show(tlCatalogue(this).deskAcPickCountry(), {.kind = TlNoticeKind::error});
        return;
    }
    const auto api = m_container.read(adminCenterApiProvider);
    runBusyWrite(
        this, saveHolidaysCall(api, HolidaySettings{m_auto, m_country, m_state}),
        [this](bool busy) {
            m_saving = busy;
            m_save->setLoading(busy);
        },
        [this] {
            m_container.invalidate(holidaySettingsProvider);
            TlMessenger::of(this).success(tlCatalogue(this).deskAcHolidaysSaved());
        });
}

DeskAdminSettingsPage::DeskAdminSettingsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DeskFinHeader(l10n.deskUtilizationSettings(), l10n.deskAcSettingsSubtitle(), {}));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    QVBoxLayout* column = deskFormColumn(content);
    m_scheduleArea = new QStackedWidget;
    m_holidaysArea = new QStackedWidget;
    column->addWidget(m_scheduleArea);
    column->addWidget(m_holidaysArea);
    tlSetScrollContent(scroll, content);
    layout->addWidget(scroll, 1);
    // rebuild() uses both areas and m_watcher, so the areas are created and the member is assigned
    // before the first pass is started.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// An area of the page: its card once the value is there (made once, so what was chosen stays through
// reloads), else the error view with its retry or the loading rows.
template <class T, class Card>
void DeskAdminSettingsPage::showArea(QStackedWidget* area, Card*& card, const FutureProvider<T>& provider) {
    // Watching comes before the early return, so the provider is watched on each pass, also after
    // its card was made.
    const AsyncValue<T> value = m_watcher->watch(provider);
    if (card) return;
    if (const T* loaded = value.valueOrNull()) {
        // card is a reference to the page's own pointer member, so this assignment is what makes
        // later passes stop at the check above.
        card = new Card(m_container, *loaded);
        setArea(area, card);
    } else if (value.hasError()) {
        auto* error = new TlErrorState(value.error(), true);
        // The handler keeps a reference to the provider and not a copy, so showArea() must be
        // given a provider that outlives the error view.
        connect(error, &TlErrorState::retry, this, [this, &provider] { m_container.invalidate(provider); });
        setArea(area, error);
    } else if (!area->findChild<TlSkeletonList*>()) {
        // Reached only when the area holds no loading rows yet, so further passes during one load
        // do not replace them.
        setArea(area, new TlSkeletonList(3));
    }
}

void DeskAdminSettingsPage::rebuild() {
    showArea(m_scheduleArea, m_schedule, workScheduleProvider);
    showArea(m_holidaysArea, m_holidays, holidaySettingsProvider);
    // showArea() may have created the card a moment ago, and it then gets its countries in the
    // same pass. Without the card the countries are not watched at all.
    if (m_holidays) {
        const AsyncValue<QList<HolidayCountry>> countries = m_watcher->watch(countriesProvider);
        m_holidays->setCountries(countries.valueOrNull() ? *countries.valueOrNull() : QList<HolidayCountry>());
    }
}

}  // namespace tallowen

#include "moc_desk_admin_settings_page.cpp"
