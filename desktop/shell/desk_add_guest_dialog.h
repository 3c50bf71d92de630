#pragma once
// The add-guest dialog: invites one or more people from outside the team by e-mail into one project. The
// invitations go out one after another; those that fail stay in the field to be corrected and sent again.
// The outcome is reported also when the dialog was closed while they were being sent.
//
//   showAddGuestDialog(this, container);                          // any project
//   showAddGuestDialog(this, container, user->teamMemberId);      // only projects this member manages
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

class Container;
class TlButton;
class TlLabel;
class TlTextArea;

// The addresses of a text: split on every run of commas, semicolons and white space, each piece trimmed,
// empty pieces dropped, each address kept once at the place where it first occurs.
QStringList deskGuestAddresses(const QString& text);

// A project the dialog invites into.
struct DeskGuestProject {
    QString id;
    QString name;
};

// Sends one invitation into the project; fails with an AppException.
using DeskGuestInviter = std::function<QCoro::Task<>(QString projectId, QString email)>;
extern const Provider<DeskGuestInviter> deskGuestInviterProvider;
TALLOWEN_EXTERN_PROVIDER(deskGuestInviterProvider);

// Lets the user pick a project (marking `currentId`; only projects managed by `managedBy` when given) and
// gives the choice, or none.
using DeskProjectPicker = std::function<void(QWidget* context, Container& container, std::optional<QString> currentId,
                                             std::optional<QString> managedBy,
                                             std::function<void(std::optional<DeskGuestProject>)> done)>;
extern const Provider<DeskProjectPicker> deskProjectPickerProvider;
TALLOWEN_EXTERN_PROVIDER(deskProjectPickerProvider);

// Opens the dialog over `context`'s window.
void showAddGuestDialog(QWidget* context, Container& container, std::optional<QString> managedBy = std::nullopt);

class DeskAddGuestDialog : public QWidget {
    Q_OBJECT
public:
    DeskAddGuestDialog(Container& container, std::optional<QString> managedBy, QWidget* parent = nullptr);

    std::optional<DeskGuestProject> project() const { return m_project; }
    void setProject(const DeskGuestProject& project);
    TlTextArea* addressField() const { return m_field; }
    TlButton* projectButton() const { return m_projectButton; }
    TlButton* inviteButton() const { return m_invite; }
    TlButton* cancelButton() const { return m_cancel; }
    bool isBusy() const { return m_busy; }
    // The error under the field; empty when none.
    QString errorText() const;

    // The primary button's steps.
    void invite();
    void pickProject();

    QSize sizeHint() const override;

private:
    void setBusy(bool busy);
    void setError(const QString& text);

    Container& m_container;
    std::optional<QString> m_managedBy;
    std::optional<DeskGuestProject> m_project;
    TlButton* m_projectButton;
    TlTextArea* m_field;
    TlLabel* m_error;
    TlButton* m_cancel;
    TlButton* m_invite;
    bool m_busy = false;
};

}  // namespace tallowen
