/*
 * Lists the people of the active team in a Home card, each with an avatar, a name and a second
 * line. The watcher passes the value of teamPeopleProvider to m_states, which calls build() to
 * turn a page of people into rows. The card and its menu are made once in the constructor, and
 * later values change just the content. The states' first callback invalidates the same provider,
 * so that its value is loaded again.
 */
#include "features/home/presentation/desk_team_members_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "l10n/gen/app_localizations.h"
#include "core/state/state_watcher.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/desk_widget_menu.h"
#include "features/home/presentation/home_widget_helpers.h"

namespace tallowen {

namespace {

constexpr TlIcon kPersonAddIcon{0xe7fe};  // person_add

}  // namespace

// A pending invitation wins over the rest: someone pending with the job title "Designer" still
// gets the pending text. An empty title or role counts as missing and falls through to the next
// choice.
QString deskTeamPersonLine(const AppLocalizations& l10n, const TeamPerson& person) {
    if (person.isPending) return l10n.deskHwPending();
    if (person.jobTitle && !person.jobTitle->isEmpty()) return *person.jobTitle;
    if (person.role && !person.role->isEmpty()) return *person.role;
    return l10n.deskCpcRoleMember();
}

DeskTeamMembersWidget::DeskTeamMembersWidget(Container& container, HomeColumn column, Actions actions,
                                             DeskWidgetMenuActions menu, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The callback keeps a reference to the caller's container, which must therefore outlive this
    // widget.
    m_states = new DeskHomeStates<TeamPage>([&container] { container.invalidate(teamPeopleProvider); },
                                            [this](const TeamPage& page, QWidget*) { return build(page); });
    QList<DeskMenuEntry> entries;
    // Without an invite action the list stays empty, and the menu then shows no entries of the
    // card above its own.
    if (m_actions.invite) entries.push_back(DeskMenuEntry::item(kPersonAddIcon, l10n.deskHwInviteMember(), m_actions.invite));
    m_card = new DeskHomeCard(HomeWidgetId::teamMembers, column, l10n.deskHwTeamMembers(), std::nullopt,
                              std::move(entries), m_states, std::move(menu));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    // The callback uses m_states and m_watcher, so its first run waits until both are assigned.
    m_watcher = new StateWatcher(container, this, [this] { m_states->setValue(m_watcher->watch(teamPeopleProvider)); });
    m_watcher->rebuild();
}

DeskTeamMembersWidget::~DeskTeamMembersWidget() {
    // Deleted by hand so that no callback can run once the members it reads are gone.
    delete m_watcher;
    m_watcher = nullptr;
}

QWidget* DeskTeamMembersWidget::build(const TeamPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The action is looked up at the click, and an empty one makes the click do nothing.
    const auto viewTeam = [this] {
        if (m_actions.viewTeam) m_actions.viewTeam();
    };
    // An empty team gets a message with the same "View team" action in place of the list and its
    // link.
    if (page.people.isEmpty()) {
        return new DeskHomeMessage(l10n.deskHwNoTeam(), std::nullopt, DeskHomeMessage::Action{l10n.deskHwViewTeam(), viewTeam});
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const TeamPerson& person : page.people) {
        // A person without a name is shown by email, and the avatar, the label and the accessible
        // name all use that same text.
        const QString shown = person.name.isEmpty() ? person.email : person.name;
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* avatar = new TlAvatar(shown, 32);
        if (person.avatarUrl) avatar->setImageUrl(*person.avatarUrl);
        line->addWidget(avatar, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new TlLabel(shown);
        name->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        texts->addWidget(name);
        auto* second = new TlLabel(deskTeamPersonLine(l10n, person));
        second->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        texts->addWidget(second);
        line->addLayout(texts, 1);
        // Joins both lines for assistive technology, for example "Ana, Designer". Reading the
        // label's own text keeps the spoken line equal to the visible one.
        row->setAccessibleName(shown + QStringLiteral(", ") + second->text());
        column->addWidget(row);
    }
    column->addSpacing(4);
    column->addWidget(homeLink(l10n.deskHwViewTeam(), viewTeam), 0, Qt::AlignLeft);
    return list;
}

}  // namespace tallowen
