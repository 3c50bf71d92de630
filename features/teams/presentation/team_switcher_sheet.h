#pragma once
// The team switcher: the pill that shows the user and opens it, and the sheet with the pending
// invitations into other teams, the user's teams (choosing one switches to it) and, for owners and
// administrators, the way to invite people.
//
//   header->addWidget(new TeamPill(container));
#include <QWidget>

#include "core/widgets/tl_button_base.h"
#include "features/teams/data/team.h"

namespace tallowen {

class AsyncValueViewBase;
class Container;
class StateWatcher;
class TlAvatar;
class TlButton;
class TlLabel;

// A stadium 44 high with a chevron and the user's avatar; one button named "Switch team, <team>".
class TeamPill : public TlButtonBase {
    Q_OBJECT
public:
    explicit TeamPill(Container& container, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleNameText() const override { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    Container& m_container;
    StateWatcher* m_watcher;
    TlAvatar* m_avatar;
    QString m_name;
};

// Opens the switcher as a sheet over `context`'s window.
void showTeamSwitcher(QWidget* context, Container& container);

class TeamSwitcherSheet : public QWidget {
    Q_OBJECT
public:
    explicit TeamSwitcherSheet(Container& container, QWidget* parent = nullptr);

    TlLabel* countLabel() const { return m_count; }
    // The invitations block with its captions; hidden without pending invitations.
    QWidget* invitationsBlock() const { return m_invitations; }
    AsyncValueViewBase* teamsView() const { return m_teamsView; }
    TlButton* inviteButton() const { return m_invite; }
    // The team rows shown, in order.
    QList<QAbstractButton*> teamRows() const;

    // What a tap on a team's row does; nothing while a switch runs.
    void switchTo(const Team& team);

    QSize sizeHint() const override;

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher;
    QWidget* m_list;
    TlLabel* m_count;
    QWidget* m_invitations;
    QWidget* m_invitationRows;
    AsyncValueViewBase* m_teamsView;
    TlButton* m_invite;
    QList<TeamInvite> m_shownInvites;
    bool m_switching = false;  // a switch runs: a tap on another row waits for it
};

}  // namespace tallowen
