#pragma once
// The administration centre's settings ("/admin-center/settings"): the organisation's working week
// (which days are working days, how many hours a working day has) and its holidays (the country, and
// where it has them the state, whose official holidays count, kept in sync or not). Each card loads and
// saves on its own; what a person chose on a card stays through its reloads.
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/settings/data/admin_center_api.h"

class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlChip;
class TlComboField;
class TlLabel;
class TlSwitch;
class TlTextField;

// The seven day names the service stores, Monday first.
const QStringList& adminDayNames();
// What the schedule card saves: the chosen days among the seven, Monday to Sunday, and the hours when
// the text (spaces around it allowed) is a whole number from 1 to 24; none sends nothing.
std::optional<WorkSchedule> adminScheduleToSave(const QSet<QString>& days, const QString& hoursText);

class DeskAdminScheduleCard : public QWidget {
    Q_OBJECT
public:
    DeskAdminScheduleCard(Container& container, const WorkSchedule& schedule, QWidget* parent = nullptr);
    void save();
    void toggleDay(const QString& day);
    QSet<QString> days() const { return m_days; }
    TlTextField* hoursField() const { return m_hours; }
    TlButton* saveButton() const { return m_save; }
    const QList<TlChip*>& chips() const { return m_chips; }

private:
    Container& m_container;
    QSet<QString> m_days;
    QList<TlChip*> m_chips;
    TlTextField* m_hours;
    TlButton* m_save;
    bool m_saving = false;
};

class DeskAdminHolidaysCard : public QWidget {
    Q_OBJECT
public:
    DeskAdminHolidaysCard(Container& container, const HolidaySettings& settings, QWidget* parent = nullptr);
    // The countries arrived (or changed): the menus offer them, the chosen country and state kept.
    void setCountries(const QList<HolidayCountry>& countries);
    void chooseCountry(const QString& code);
    void chooseState(const QString& code);
    void save();
    std::optional<QString> country() const { return m_country; }
    std::optional<QString> state() const { return m_state; }
    TlComboField* countryField() const { return m_countryField; }
    TlComboField* stateField() const { return m_stateField; }
    TlButton* saveButton() const { return m_save; }

private:
    void showStates();

    Container& m_container;
    std::optional<QString> m_country;
    std::optional<QString> m_state;
    bool m_auto;
    bool m_saving = false;
    QList<HolidayCountry> m_countries;
    TlComboField* m_countryField;
    QWidget* m_stateBox;
    TlComboField* m_stateField;
    TlSwitch* m_switch;
    TlButton* m_save;
};

class DeskAdminSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAdminSettingsPage(Container& container, QWidget* parent = nullptr);
    DeskAdminScheduleCard* scheduleCard() const { return m_schedule; }
    DeskAdminHolidaysCard* holidaysCard() const { return m_holidays; }

private:
    void rebuild();
    template <class T, class Card>
    void showArea(QStackedWidget* area, Card*& card, const FutureProvider<T>& provider);

    Container& m_container;
    StateWatcher* m_watcher;
    QStackedWidget* m_scheduleArea;
    QStackedWidget* m_holidaysArea;
    DeskAdminScheduleCard* m_schedule = nullptr;
    DeskAdminHolidaysCard* m_holidays = nullptr;
};

}  // namespace tallowen
