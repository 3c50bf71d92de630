#pragma once
// "/settings/notifications": the four general notification switches, each saved at once, and the
// schedule of the three digest e-mails, saved together with a button.
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_switch.h"
#include "features/settings/data/digest_api.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
template <class T>
class AsyncValueView;
class NotificationSettings;

// The hour and minute a picker opens at for a time text: the numbers before and after the first ":",
// 9 and 0 where a part is not a number.
std::pair<int, int> digestPickerStart(const QString& time);

// Asks for a time of day on the 24-hour clock, starting at `start` ("HH:mm"); gives "HH:mm", or none
// when dismissed.
QCoro::Task<std::optional<QString>> pickTime24(QWidget* context, QString start);

class DeskSetNotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetNotificationsPage(Container& container, QWidget* parent = nullptr);

    // The digests as edited (none before the first load).
    const std::optional<DigestPrefs>& digests() const { return m_digests; }
    void editDigests(const DigestPrefs& prefs);
    void saveDigests();
    bool isSavingDigests() const { return m_saving; }
    TlButton* saveButton() const { return m_save.data(); }

private:
    void rebuild();
    QWidget* buildGeneral(const NotificationSettings& settings, QWidget* shown);
    QWidget* buildDigests(QWidget* shown);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    class DeskSetFrame* m_frame;
    AsyncValueView<NotificationSettings>* m_general = nullptr;
    AsyncValueView<DigestPrefs>* m_digestView = nullptr;
    std::optional<DigestPrefs> m_digests;
    // Each digest's switch and time, made with the card's body and handed every edit.
    struct DigestRow {
        QPointer<TlSwitchRow> toggle;
        QPointer<TlButton> time;
    };
    QList<DigestRow> m_digestRows;
    QPointer<TlButton> m_save;
    bool m_saving = false;
    // A new language builds the cards' bodies anew.
    int m_textsGeneration = 0;
    int m_generalBuilt = -1;
    int m_digestsBuilt = -1;
};

}  // namespace tallowen
