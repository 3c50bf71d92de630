#pragma once
// The client portal's Settings at "/client-portal/settings": six sections chosen in a left column. Company
// Details, Branding and Invoice Template edit the older settings map; Sharing & Visibility, Client Roles
// and Notifications edit the v2 record. Every edit stays in the page until one Save writes it: the logo
// upload, then the settings map, then the v2 record, one after another ("Use organization logo", which
// saves the map at once, waits for a save under way and a save for it); Discard restores what was last
// loaded or saved without asking.
//
// Nothing is locked while a save runs: what is changed meanwhile stays an edit of its own, so only what
// was sent counts as saved, and a switch flipped or a logo picked during the save is still unsaved after it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

#include "core/json/json_map.h"
#include "core/state/state.h"
#include "features/portal/data/portal_settings_api.h"

class QScrollArea;

namespace tallowen {

class DeskCpsNavItem;
class DeskCpsSection;
class DeskFinHeader;
class StateWatcher;
class TlButton;
class TlStateLayout;
class TlTextField;
struct PickedFile;

// The sections, in the order of the left column.
enum class DeskCpsSectionId { company, branding, invoice, sharing, roles, notifications };

// A logo chosen in Branding and not yet uploaded.
struct DeskCpsPickedLogo {
    QByteArray bytes;
    QString type;  // "png", "jpeg" or "webp"
};

class DeskCpSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpSettingsPage(Container& container, QWidget* parent = nullptr);
    ~DeskCpSettingsPage() override;

    // ---- What the sections use ----
    // The text form of the working map's value under `key`; "" when absent or null.
    QString text(const QString& key) const;
    // Stores `value` (a text, a boolean, or null) under `key` in the working map.
    void set(const QString& key, const QVariant& value);
    // The key's text field, made on first use holding text(key); every typed change goes to set().
    TlTextField* field(const QString& key, const QString& label, const QString& hint = {},
                       Qt::InputMethodHints hints = Qt::ImhNone);
    // Puts `text` into the key's field (a swatch picked) without sending it through set().
    void setFieldText(const QString& key, const QString& text);
    // Keeps `change` of the shown record as the edited record.
    void change(const std::function<PortalSettingsV2(const PortalSettingsV2&)>& build, const PortalSettingsV2& shown);

    // ---- State ----
    DeskCpsSectionId section() const { return m_section; }
    void selectSection(DeskCpsSectionId section);
    bool isSaving() const { return m_saving; }
    bool isLegacyDirty() const;
    bool isV2Dirty() const;
    bool isDirty() const { return isLegacyDirty() || isV2Dirty(); }
    const std::optional<JsonMap>& savedMap() const { return m_saved; }
    const JsonMap& workingMap() const { return m_working; }
    const std::optional<PortalSettingsV2>& editedRecord() const { return m_edited; }
    // The loaded v2 settings; none while they are absent.
    std::optional<PortalSettingsV2> savedV2() const;
    // The v2 record the sections show: the edited one, else the loaded one; none before it loads.
    std::optional<PortalSettingsV2> shownV2() const;
    const std::optional<PortalSettingsBundle>& v2Bundle() const { return m_bundle; }
    const std::optional<DeskCpsPickedLogo>& pickedLogo() const { return m_picked; }
    bool removesLogo() const { return m_removeLogo; }
    bool hasColorError() const { return m_colorError; }
    bool hasPhoneError() const { return m_phoneError; }
    // The roles list as last watched (Client Roles shown).
    AsyncValue<QList<PortalRoleDefinition>> roles() const { return m_roles; }
    AsyncValue<PortalSettingsBundle> v2Value() const { return m_v2; }

    // ---- Actions ----
    void save();
    void discard();
    void pickLogo();
    // Takes a picked file as the new logo (the checks of the open panel's answer).
    void takeLogoFile(const PickedFile& file);
    void keepLogo();
    void removeLogo();
    void useOrganizationLogo();
    // The brand colour typed or picked.
    void typeColor(const QString& text);
    void pickSwatch(const QString& color);
    void typePhone(const QString& text);

    // ---- For tests and the renderer ----
    DeskFinHeader* header() const { return m_header; }
    DeskCpsNavItem* navItem(DeskCpsSectionId section) const;
    QWidget* saveBar() const { return m_saveBar; }
    TlButton* saveButton() const { return m_saveButton; }
    TlButton* discardButton() const { return m_discardButton; }
    // The state view shown in place of the columns (loading, error), or null.
    QWidget* stateView() const;
    // The body of a section once it was shown.
    DeskCpsSection* sectionBody(DeskCpsSectionId section) const { return m_bodies.value(int(section)); }
    TlTextField* existingField(const QString& key) const { return m_fields.value(key); }
    QScrollArea* scrollArea() const { return m_scroll; }
    Container& container() const { return m_container; }

    // Refreshes what is shown from the state (the sections update their controls in place).
    void refresh();

private:
    void rebuild();
    void showSection();
    void finishSave(const std::optional<QString>& notice);
    void refusePhone();
    // The writes of the settings map (the save and "Use organization logo") run one after another, in the
    // order asked: `start` runs when the writes before it have ended, and ends with mapWriteEnded().
    void queueMapWrite(std::function<void()> start);
    void nextMapWrite();
    void mapWriteEnded();
    void saveLegacyPart(bool thenV2);
    void sendLegacy(const QVariant& logo, bool thenV2);
    void saveV2Part();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskFinHeader* m_header = nullptr;
    TlStateLayout* m_body = nullptr;
    QWidget* m_columns = nullptr;
    QList<DeskCpsNavItem*> m_nav;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sectionHost = nullptr;
    QWidget* m_saveBar = nullptr;
    TlButton* m_saveButton = nullptr;
    TlButton* m_discardButton = nullptr;
    QHash<int, DeskCpsSection*> m_bodies;
    enum class Face { none, loading, error, main };
    Face m_face = Face::none;

    DeskCpsSectionId m_section = DeskCpsSectionId::company;
    bool m_saving = false;
    std::optional<JsonMap> m_saved;
    JsonMap m_working;
    std::optional<PortalSettingsV2> m_edited;
    // What the last v2 save sent, shown and compared with until the reloaded record arrives.
    std::optional<PortalSettingsV2> m_v2Stored;
    std::optional<DeskCpsPickedLogo> m_picked;
    bool m_removeLogo = false;
    bool m_colorError = false;
    bool m_phoneError = false;
    // Counts the changes of the picked logo and the removal, so a save clears only what it sent.
    int m_logoChanges = 0;
    int m_logoChangesSent = 0;
    QHash<QString, TlTextField*> m_fields;
    std::deque<std::function<void()>> m_mapWrites;
    bool m_mapWriting = false;

    bool m_wantsV2 = false;
    bool m_wantsRoles = false;
    AsyncValue<PortalSettingsBundle> m_v2 = AsyncValue<PortalSettingsBundle>::loading();
    std::optional<PortalSettingsBundle> m_bundle;
    AsyncValue<QList<PortalRoleDefinition>> m_roles = AsyncValue<QList<PortalRoleDefinition>>::loading();
};

// A section's body: built once, then brought up to date in place on every change of the page.
class DeskCpsSection : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpsSection(DeskCpSettingsPage& page, QWidget* parent = nullptr) : QWidget(parent), m_page(page) {}
    virtual void sync() = 0;

protected:
    DeskCpSettingsPage& m_page;
};

// Makes the body of a section (settings/sections.cpp).
DeskCpsSection* makeDeskCpsSection(DeskCpsSectionId section, DeskCpSettingsPage& page);

}  // namespace tallowen
