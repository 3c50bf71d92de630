#pragma once
// The desktop team members card: the first people of the active team, "View team", and for owners and
// admins "Invite Member" in the card's menu.
#include <QWidget>
#include <functional>
#include <memory>

#include "features/home/data/home_api.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskHomeCard;
class StateWatcher;
struct DeskWidgetMenuActions;
template <class T>
class DeskHomeStates;

// The line under a person's name: the open invitation, else the job title, else the role, else "Member".
QString deskTeamPersonLine(const AppLocalizations& l10n, const TeamPerson& person);

class DeskTeamMembersWidget : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> viewTeam;
        std::function<void()> invite;  // none: the member may not invite
    };
    DeskTeamMembersWidget(Container& container, HomeColumn column, Actions actions, DeskWidgetMenuActions menu,
                          QWidget* parent = nullptr);
    ~DeskTeamMembersWidget() override;

    DeskHomeCard* card() const { return m_card; }
    DeskHomeStates<TeamPage>* states() const { return m_states; }

private:
    QWidget* build(const TeamPage& page);

    Actions m_actions;
    StateWatcher* m_watcher = nullptr;
    DeskHomeCard* m_card;
    DeskHomeStates<TeamPage>* m_states;
};

}  // namespace tallowen
