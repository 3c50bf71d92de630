#pragma once
// The add-client wizard: one client user, either with a new client organization (whose first user is its
// Client Admin) or for an organization that exists, with the projects the user may open and, by default,
// the invitation sent. `showAddClientDialog` reports the outcome and, when the invitation e-mail could not
// be sent, offers the sign-in link. Also the two pickers of its steps that other portal dialogs share: the
// choice card and the check row.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button_base.h"
#include "features/portal/data/portal_clients_api.h"

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlCheckBox;
class TlComboField;
class TlLabel;
class TlSearchField;
class TlTextField;
class TlTween;

// A bordered card that is one button: an optional icon, a bold title over a muted body, and a check mark
// while selected (filled with the primary's soft colour and bordered in the primary then).
class DeskCpChoiceCard : public TlButtonBase {
    Q_OBJECT
public:
    DeskCpChoiceCard(const TlIcon& icon, const QString& title, const QString& body, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setTexts(const QString& title, const QString& body);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QString accessibleNameText() const override;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Space chooses the card; Return chooses it and goes on, as the dialog's primary button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TlIcon m_icon;
    QString m_title;
    QString m_body;
    bool m_selected = false;
    TlTween* m_fill;
};

// A check box row: the box in front, a title and an optional second line; the whole row toggles.
class DeskCpCheckRow : public TlButtonBase {
    Q_OBJECT
public:
    DeskCpCheckRow(const QString& title, const QString& detail, bool checked, bool boldTitle = false,
                   QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void setTexts(const QString& title, const QString& detail);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleNameText() const override { return m_title; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_detail;
    bool m_checked;
    bool m_bold;
};

// The name of a client role as the wizard and its notices say it ("Client Admin", ...).
QString deskCpRoleName(const AppLocalizations& l10n, ClientRole role);
// The wizard's e-mail rule: two or more characters after the last dot.
bool deskCpWizardEmailOk(const QString& text);
// The notice after a wizard closed with `result`, and whether the link dialog follows.
struct DeskCpAddOutcome {
    QString text;
    bool success = true;
    bool offerLink = false;
};
DeskCpAddOutcome deskCpAddOutcome(const AppLocalizations& l10n, const NewClientResult& result, ClientRole role);

class DeskCpAddClientDialog : public QWidget {
    Q_OBJECT
public:
    enum class Method { undecided, fresh, existing };
    // `added` hears of the client once the service added it, also when the dialog was closed meanwhile.
    using Added = std::function<void(const NewClientResult& result, ClientRole role)>;
    DeskCpAddClientDialog(Container& container, std::optional<std::pair<QString, QString>> organization,
                          Added added = {}, QWidget* parent = nullptr);
    ~DeskCpAddClientDialog() override;

    int step() const { return m_step; }
    Method method() const { return m_method; }
    void setMethod(Method method);
    void setOrganization(const QString& id);
    void setRole(ClientRole role);
    void toggleProject(const PickableProject& project);
    const QList<QString>& selectedProjects() const { return m_projects; }
    bool canContinue() const;
    // Continue on steps 1 and 2, the add request on step 3.
    void next();
    void back();
    // What the add request would carry now.
    NewClientInput input() const;
    ClientRole effectiveRole() const;
    bool isBusy() const { return m_busy; }

    TlLabel* titleLabel() const { return m_title; }
    TlLabel* stepLabel() const { return m_stepLabel; }
    TlButton* primaryButton() const { return m_primary; }
    TlButton* secondaryButton() const { return m_secondary; }
    TlTextField* organizationNameField() const { return m_orgName; }
    TlComboField* organizationField() const { return m_orgField; }
    TlTextField* firstNameField() const { return m_first; }
    TlTextField* lastNameField() const { return m_last; }
    TlTextField* emailField() const { return m_email; }
    TlTextField* phoneField() const { return m_phone; }
    TlTextField* jobField() const { return m_job; }
    DeskCpCheckRow* inviteRow() const { return m_invite; }
    QList<DeskCpChoiceCard*> methodCards() const { return {m_newCard, m_existingCard}; }
    QList<DeskCpChoiceCard*> roleCards() const { return m_roleCards; }
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void refreshProjects();
    QWidget* buildMethod();
    QWidget* buildDetails();
    QWidget* buildAccess();
    QString organizationNameFor(const QString& id) const;

    Container& m_container;
    Added m_added;
    std::optional<std::pair<QString, QString>> m_given;
    int m_step;
    Method m_method;
    std::optional<std::pair<QString, QString>> m_organization;
    ClientRole m_role = ClientRole::member;
    QList<QString> m_projects;
    bool m_sendInvitation = true;
    bool m_busy = false;
    QString m_projectSearch;
    QList<ClientOrganization> m_loadedOrgs;

    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlLabel* m_stepLabel;
    QStackedWidget* m_steps;
    TlButton* m_secondary;
    TlButton* m_primary;
    DeskCpChoiceCard* m_newCard = nullptr;
    DeskCpChoiceCard* m_existingCard = nullptr;
    TlTextField* m_orgName = nullptr;
    TlComboField* m_orgField = nullptr;
    TlLabel* m_noOrgs = nullptr;
    TlTextField* m_first = nullptr;
    TlTextField* m_last = nullptr;
    TlTextField* m_email = nullptr;
    TlTextField* m_phone = nullptr;
    TlTextField* m_job = nullptr;
    QWidget* m_firstUserBox = nullptr;
    QWidget* m_roleBlock = nullptr;
    QList<DeskCpChoiceCard*> m_roleCards;
    TlLabel* m_accessHint = nullptr;
    TlSearchField* m_search = nullptr;
    QStackedWidget* m_projectArea = nullptr;
    TlLabel* m_projectNote = nullptr;
    QVBoxLayout* m_projectRows = nullptr;
    QList<std::pair<QString, DeskCpCheckRow*>> m_projectRowsById;
    QList<TlLabel*> m_summary;
    DeskCpCheckRow* m_invite = nullptr;
};

// Opens the wizard over `context` (for `organization`, an (id, name), when given); true once a client
// user was added. The outcome is shown as a notice, and `added` runs, once the service added the user, also
// when the wizard was closed meanwhile.
QCoro::Task<bool> showAddClientDialog(QWidget* context, Container& container,
                                      std::optional<std::pair<QString, QString>> organization = std::nullopt,
                                      std::function<void()> added = {});

}  // namespace tallowen
