#pragma once
// The administration centre's first page ("/admin-center/overview"): the organisation's profile (logo,
// name, owner and contact number) with renaming and the logo's upload, change and removal, the
// calculation method, and the administrators with the owner marked.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "core/utils/picked_file.h"
#include "core/widgets/tl_keyed.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/admin_center_api.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class DeskFinCard;
class TlButton;
class TlIconButton;
class TlLabel;
class TlSegmented;
class TlStatePart;
class TlTextField;

// Why a picked logo is refused, in the order the checks run.
enum class AdminLogoRefusal { badType, tooBig, tooSmall, tooLarge };

// A picked file checked as the organisation's logo: its ending (png, jpg, jpeg, webp, in any letter case),
// its length before anything is read (at most 5,242,880 bytes), its width and height from the picture's
// header (200 to 800 by 60 to 240 pixels). The data address to upload, or why it is refused.
std::variant<QString, AdminLogoRefusal> adminLogoCheck(const PickedFile& file);

class DeskAdminOverviewPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskAdminOverviewPage(Container& container, QWidget* parent = nullptr);

    void startEditing();
    void cancelEditing();
    void saveName();
    void setManDays(bool manDays);
    void pickLogo();
    void removeLogo();
    bool isEditing() const { return m_editing; }
    // Editing, with a name typed that differs from the organisation's.
    bool hasUnsavedName() const;
    bool isBusy() const { return m_busy; }
    TlTextField* nameField() const { return m_nameField; }
    TlButton* uploadButton() const { return m_upload; }
    TlButton* removeButton() const { return m_remove; }
    TlIconButton* saveNameButton() const { return m_saveName; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cards of the content and the profile's larger parts.
    QWidget* buildProfileCard();
    QWidget* buildLogoColumn();
    QWidget* buildNameStack();
    QWidget* buildMethodCard();
    QWidget* buildAdminsCard();

    // Runs one write with the busy flag set; on success reloads the organisation and says `success`.
    void run(std::function<QCoro::Task<>()> action, QString success, std::function<void(bool)> after = {});
    // A checked logo: uploaded, or its refusal shown.
    void takeLogo(const std::variant<QString, AdminLogoRefusal>& checked);
    void setBusy(bool busy);
    void updateButtons();
    void showLogo();
    void showAdmins();
    // The page's leave guard while the name is edited: asks before an unsaved name is dropped.
    bool askBeforeLeaving(std::function<void()> proceed);

    bool m_editing = false;
    bool m_nameTried = false;  // a save was asked for with a blank name: its error shows while blank
    bool m_busy = false;
    bool m_asking = false;
    std::optional<OrgProfile> m_profile;
    QLabel* m_logoPicture = nullptr;
    TlLabel* m_noLogo = nullptr;
    TlButton* m_upload = nullptr;
    TlButton* m_remove = nullptr;
    QStackedWidget* m_nameStack = nullptr;
    TlLabel* m_nameText = nullptr;
    TlTextField* m_nameField = nullptr;
    TlIconButton* m_saveName = nullptr;
    TlLabel* m_ownerName = nullptr;
    TlLabel* m_ownerEmail = nullptr;
    TlLabel* m_contact = nullptr;
    TlSegmented* m_method = nullptr;
    TlLabel* m_methodNote = nullptr;
    QWidget* adminRow(const OrgAdmin& admin);

    QVBoxLayout* m_adminRows = nullptr;
    TlStatePart* m_adminState = nullptr;
    TlKeyedList<OrgAdmin>* m_adminList = nullptr;
};

}  // namespace tallowen
