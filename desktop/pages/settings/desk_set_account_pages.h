#pragma once
// The personal settings pages over the account: "/settings/password" (change the password, or set a
// first one after a Google sign-up), "/settings/account-deletion" (ask for the deletion once the word is
// typed) and "/settings/language-and-region" (interface language and time zone).
#include <QWidget>


namespace tallowen {

class Container;
class DeskSetFrame;
class FormErrorBanner;
class PasswordChecklist;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlTextField;

class DeskSetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetPasswordPage(Container& container, QWidget* parent = nullptr);

    // Checks the form; when it holds, sends the change.
    void save();
    bool isBusy() const { return m_busy; }

    TlTextField* currentField() const { return m_current; }
    TlTextField* newField() const { return m_new; }
    TlTextField* confirmField() const { return m_confirm; }
    PasswordChecklist* checklist() const { return m_checklist; }
    FormErrorBanner* errorBanner() const { return m_banner; }
    TlButton* updateButton() const { return m_update; }

private:
    void rebuild();
    void applyTexts();
    void setBusy(bool busy);
    void setError(const QString& error);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskSetFrame* m_frame;
    TlLabel* m_googleNote;
    TlTextField* m_current;
    TlTextField* m_new;
    PasswordChecklist* m_checklist;
    TlTextField* m_confirm;
    FormErrorBanner* m_banner;
    TlButton* m_update;
    TlLabel* m_devicesNote;
    bool m_google = false;
    bool m_busy = false;
};

class DeskSetDeletePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetDeletePage(Container& container, QWidget* parent = nullptr);

    void requestDeletion();
    bool isBusy() const { return m_busy; }
    TlTextField* confirmField() const { return m_field; }
    TlButton* deleteButton() const { return m_delete; }

private:
    void rebuild();
    void updateButton();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskSetFrame* m_frame;
    TlTextField* m_field = nullptr;
    TlButton* m_delete = nullptr;
    QString m_typed;
    bool m_busy = false;
};

class DeskSetLanguagePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetLanguagePage(Container& container, QWidget* parent = nullptr);

    TlComboField* languageMenu() const { return m_language; }
    TlComboField* timeZoneMenu() const { return m_timeZone; }
    // What choosing the entry at `index` of each menu does.
    void chooseLanguage(int index);
    void chooseTimeZone(int index);

private:
    void rebuild();
    void fillTimeZones();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskSetFrame* m_frame;
    TlComboField* m_language;
    TlComboField* m_timeZone;
    TlLabel* m_note;
    // What the time-zone menu was filled from: the user's zone and the number of listed zones.
    QString m_filledZone;
    qsizetype m_filledCount = -1;
    QString m_filledLocale;
};

}  // namespace tallowen
