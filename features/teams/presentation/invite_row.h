#pragma once
// A pending invitation into a team, with its answer: the owner's avatar (or the team's), the team's name,
// "Invited by …" when the owner is known, and Accept. Accepting joins the team without switching to it; the
// row reports the outcome and can be pressed again after a failure.
#include <QWidget>

#include "features/teams/data/team.h"

namespace tallowen {

class Container;
class TlButton;

class InviteRow : public QWidget {
    Q_OBJECT
public:
    InviteRow(Container& container, const TeamInvite& invite, QWidget* parent = nullptr);

    const TeamInvite& invite() const { return m_invite; }
    TlButton* acceptButton() const { return m_accept; }
    void accept();

private:
    Container& m_container;
    TeamInvite m_invite;
    TlButton* m_accept;
};

}  // namespace tallowen
