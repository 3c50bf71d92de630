#pragma once
// Inviting up to ten people at a time into the active team by e-mail, all with one role. Addresses typed
// or pasted into one field turn into chips; the service mails each a link to the invitation page.
//
//   showInviteTeamSheet(this, container);    // as a sheet (over the team switcher)
//   showInviteTeamDialog(this, container);   // as a dialog (the shell's menus, the home and team pages)
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "features/teams/data/team.h"

class QAbstractButton;

namespace tallowen {

class Container;
class TlButton;
class TlLabel;
class TlSegmented;
class TlOverlayRoute;

// The outcome of turning typed text into chips.
struct InviteChipsTake {
    QStringList chips;  // every chip after the take, in order
    QString remainder;  // what stays in the field
    bool limitReached = false;
    // The distinct addresses the limit refused and dropped (while typing); a commit keeps them in the field.
    int leftOut = 0;
};

// Splits `text` at every run of white space, commas and semicolons. Without `all` the last piece is the
// remainder and stays unprocessed. Each processed piece is trimmed and put in lower case; empty pieces and
// existing chips are skipped; invalid addresses become chips too. At `limit` chips the take stops: the
// pieces before it stay chips. While typing the refused pieces are dropped (and counted in `leftOut`) and
// the last piece stays; a commit (`all`) keeps the text from the first refused piece on in the field, so
// nothing typed is lost.
InviteChipsTake takeInviteChips(const QStringList& chips, const QString& text, bool all, int limit = 10);

// An address the service takes: the trimmed text matches "^[^\s@]+@[^\s@]+\.[^\s@]{2,}$".
bool isInviteAddress(const QString& address);

class InviteTeamForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLimit = 10;

    InviteTeamForm(Container& container, bool asDialog, QWidget* parent = nullptr);

    const QStringList& chips() const { return m_chips; }
    TeamRole role() const { return m_role; }
    bool isBusy() const { return m_busy; }
    QLineEdit* field() const { return m_field; }
    TlButton* sendButton() const { return m_send; }
    TlSegmented* roleChoice() const { return m_roles; }
    TlLabel* hintLabel() const { return m_hint; }
    // The remove buttons of the chips, in chip order.
    QList<QAbstractButton*> removeButtons() const;

    void take(const QString& text, bool all);
    void removeChip(const QString& address);
    void setRole(TeamRole role);
    void send();
    // The number the send button counts: the chips, and one more while the field holds text.
    int pendingCount() const;

private:
    void refresh();
    void rebuildChips();
    void setBusy(bool busy);

    Container& m_container;
    bool m_asDialog;
    QStringList m_chips;
    TeamRole m_role = TeamRole::member;
    bool m_busy = false;
    QWidget* m_box;
    QLineEdit* m_field;
    TlLabel* m_hint;
    TlSegmented* m_roles;
    TlLabel* m_roleHint;
    TlButton* m_send;
    TlButton* m_cancel = nullptr;
};

// Shows the form as a sheet titled "Invite to <team>"; completes when it closes.
void showInviteTeamSheet(QWidget* context, Container& container);
// Shows the form as a dialog at most 480 wide; its route closes with the dialog.
TlOverlayRoute* showInviteTeamDialog(QWidget* context, Container& container);

}  // namespace tallowen
