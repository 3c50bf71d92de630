#pragma once
// The team menu: a dialog with the user's teams and a search field, the pending invitations into other
// teams, and (for owners and administrators) the way to invite people. Choosing another team switches to
// it; the window stays where it was unless the location names a record of the old team, in which case it
// moves up to the nearest location without one (teamSafeLocation).
//
//   showDeskTeamMenu(this, container);
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/widgets/tl_keyed.h"
#include "features/teams/data/team.h"

class QAbstractButton;

namespace tallowen {

class Container;
class DeskSearchField;
class StateWatcher;
class TlButton;
class TlLabel;
class Team;
struct DeskRouteTable;

// Opens the team menu over `context`'s window.
void showDeskTeamMenu(QWidget* context, Container& container);

// `path` without the records it names: cut before the first segment that the route matching it takes as a
// parameter ("/projects/42/tasks/7" gives "/projects", "/reporting/analytics/custom/9" gives "/reporting/analytics");
// when what is left names no route and is no area, it moves up further. A path of no route is cut before its
// first UUID-shaped segment. A path without records stays as it is.
QString teamSafeLocation(const QString& path, const DeskRouteTable& table);

// The dialog's body (for tests).
class DeskTeamMenu : public QWidget {
    Q_OBJECT
public:
    explicit DeskTeamMenu(Container& container, QWidget* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& text);
    DeskSearchField* searchField() const { return m_search; }
    // The team tiles shown, in order.
    QList<QAbstractButton*> tiles() const;
    TlButton* inviteButton() const { return m_invite; }
    QWidget* invitationsBlock() const { return m_invitations; }
    QWidget* noMatchLabel() const { return m_noMatch; }

    // Switches to `team` as a click on its tile does.
    void switchTo(const Team& team);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher;
    QString m_query;
    DeskSearchField* m_search;
    QWidget* m_invitations;
    TlLabel* m_invitationsHeading;
    QWidget* m_invitationsLine;
    TlKeyedList<TeamInvite, QWidget>* m_invites;
    QPointer<TlKeyedList<Team, QWidget>> m_tiles;  // in the teams view's box
    QWidget* m_list;
    QWidget* m_teams;
    QWidget* m_noMatch;
    TlButton* m_invite;
    bool m_busy = false;
};

}  // namespace tallowen
