/*
 * Lays out one invitation and runs its acceptance. A press marks the button as loading and
 * launches a free coroutine that holds copies of what it needs, so it can finish and report
 * without the row. The container is held by plain pointer and has to outlive the request.
 */
#include "features/teams/presentation/invite_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "features/teams/application/teams_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

InviteRow::InviteRow(Container& container, const TeamInvite& invite, QWidget* parent)
    : QWidget(parent), m_container(container), m_invite(invite) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    // An empty owner name is treated like a missing one, so the avatar falls back to the team's
    // name and the "invited by" line is left out.
    const std::optional<QString> owner =
        invite->teamOwner && !invite->teamOwner->isEmpty() ? invite->teamOwner : std::nullopt;
    row->addWidget(new TlAvatar(owner.value_or(invite->teamName), 40));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TlLabel(invite->teamName);
    name->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    texts->addWidget(name);
    if (owner) {
        auto* by = new TlLabel(l10n.invitedBy(*owner));
        by->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        texts->addWidget(by);
    }
    row->addLayout(texts, 1);
    m_accept = new TlButton(l10n.accept(), TlButtonVariant::primary);
    m_accept->setCompact(true);
    connect(m_accept, &QAbstractButton::clicked, this, &InviteRow::accept);
    row->addWidget(m_accept, 0, Qt::AlignVCenter);
}

namespace {

// The answer goes on, and is reported, also when the row is gone meanwhile (it leaves with the invitation).
QCoro::Task<> acceptInvite(Container* container, TeamInvite invite, QPointer<InviteRow> row, TlButton* button,
                           TlMessenger messenger, std::shared_ptr<const AppLocalizations> l10n) {
    try {
        co_await container->notifier(teamInvitesProvider).accept(invite);
        messenger.success(l10n->inviteAccepted(invite->teamName));
    } catch (const CancelledException&) {
        // Cancellation is passed on without a notice, as it is no failure to tell the user about.
        throw;
    } catch (...) {
        // The current exception exists only inside the handler, so it is handed over here.
        messenger.error(std::current_exception());
    }
    // The button is a child of the row, so the row's guarded pointer also tells whether the button
    // can still be touched.
    if (row) button->setLoading(false);
}

}  // namespace

void InviteRow::accept() {
    if (m_accept->isLoading()) return;
    // Set before the launch, so that a task finishing at once can still clear it. The messenger
    // and the catalogue handle are fetched now, while the row surely exists.
    m_accept->setLoading(true);
    launch("teams", acceptInvite(&m_container, m_invite, QPointer<InviteRow>(this), m_accept, TlMessenger::of(this),
                                 tlCatalogueHandle(this)));
}

}  // namespace tallowen
