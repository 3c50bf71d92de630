#pragma once
// "/settings/profile": the display name, the profile photo (picked, cropped to a square and uploaded as
// PNG, or removed) and the sign-in e-mail address, which cannot be changed here.
#include <QString>
#include <QWidget>
#include <optional>

namespace tallowen {

class Container;
class DeskSetFrame;
class StateWatcher;
class TlAvatar;
class TlButton;
class TlLabel;
class TlTextField;

class DeskSetProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetProfilePage(Container& container, QWidget* parent = nullptr);

    // The typed name is dirty: trimmed it is not empty and differs from the stored name.
    static bool nameIsDirty(const QString& typed, const QString& stored);

    void save();
    // Picks a picture, crops it and uploads it; every failure on the way shows a notice.
    void pickPhoto();
    void removePhoto();
    bool isBusy() const { return m_busy; }

    TlTextField* nameField() const { return m_name; }
    TlButton* saveButton() const { return m_save; }
    TlButton* photoButton() const { return m_photo; }
    TlButton* removeButton() const { return m_remove; }

private:
    void rebuild();
    void applyTexts();
    void updateControls();
    void setBusy(bool busy);
    void upload(const QByteArray& png);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskSetFrame* m_frame;
    TlAvatar* m_avatar;
    TlButton* m_photo;
    TlButton* m_remove;
    TlLabel* m_photoHint;
    TlTextField* m_name;
    TlLabel* m_emailLabel;
    TlLabel* m_email;
    TlLabel* m_emailNote;
    TlButton* m_save;
    QString m_storedName;
    bool m_hasPhoto = false;
    bool m_nameRead = false;
    bool m_busy = false;
};

}  // namespace tallowen
