#include "desktop/pages/settings/desk_set_hierarchy_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

QWidget* memberRow(const AppLocalizations& l10n, const HierarchyMember& member, bool lead) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    line->addWidget(new TlAvatar(member.name, lead ? 40 : 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new TlLabel(member.name);
    name->setFixedStyle((lead ? tlTextRoles().section : tlTextRoles().heading), &TlColors::text);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    auto* email = new TlLabel(member.email);
    email->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(email);
    line->addLayout(texts, 1);
    line->addWidget(new TlPill(deskHierarchyRole(l10n, member.role), TlTone::gray), 0, Qt::AlignVCenter);
    return row;
}

TlLabel* heading(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    return label;
}

QWidget* groupCard(const AppLocalizations& l10n, const HierarchyGroup& group) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool team = group.type == HierarchyGroupType::team;
    const QString description = team ? l10n.deskStHierTeamDesc()
                                : group.type == HierarchyGroupType::management ? l10n.deskStHierManagementDesc()
                                                                               : l10n.deskStHierUnassignedDesc();
    auto* text = new TlLabel(description);
    text->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    text->setWrapping(true);
    column->addWidget(text);
    if (team && group.lead) {
        column->addSpacing(10);
        column->addWidget(memberRow(l10n, *group.lead, true));
    }
    if (team && !group.members.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(heading(l10n.deskStHierDirect() + QStringLiteral(" · ") + QString::number(group.members.size())));
    }
    for (const HierarchyMember& member : group.members) column->addWidget(memberRow(l10n, member, false));
    if (!group.indirect.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(
            heading(l10n.deskStHierIndirect() + QStringLiteral(" · ") + QString::number(group.indirect.size())));
        for (const HierarchyMember& member : group.indirect) column->addWidget(memberRow(l10n, member, false));
    }
    return new DeskFinCard(deskHierarchyTitle(l10n, group), body);
}

}  // namespace

QString deskHierarchyTitle(const AppLocalizations& l10n, const HierarchyGroup& group) {
    switch (group.type) {
    case HierarchyGroupType::management:
        return l10n.deskStHierManagement();
    case HierarchyGroupType::team:
        return l10n.deskStHierTeamOf(group.lead ? group.lead->name : QString());
    case HierarchyGroupType::unassigned:
        return l10n.deskStHierUnassigned();
    }
    return QString();
}

QString deskHierarchyRole(const AppLocalizations& l10n, const QString& role) {
    if (role == u"Owner") return l10n.deskRoleOwner();
    if (role == u"Admin") return l10n.deskAcRoleAdmin();
    if (role == u"Team Lead") return l10n.roleTeamLead();
    if (role == u"Member") return l10n.inviteRoleMember();
    return role;
}

DeskSetHierarchyPage::DeskSetHierarchyPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, true, 6, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskTeamHierarchy, &AppLocalizations::deskStHierSubtitle));
    start();
}

void DeskSetHierarchyPage::setSearch(const QString& text) {
    m_search = text;
    watcher()->rebuild();
}

QWidget* DeskSetHierarchyPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(0);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    m_counts = {new DeskKpiCard(l10n.deskStHierTotal(), QStringLiteral("0"), &TlColors::text),
                new DeskKpiCard(l10n.deskStHierLeads(), QStringLiteral("0"), &TlColors::primaryText),
                new DeskKpiCard(l10n.deskStHierAssigned(), QStringLiteral("0"), &TlColors::greenText),
                new DeskKpiCard(l10n.deskStHierUnassigned(), QStringLiteral("0"), &TlColors::amberText)};
    for (DeskKpiCard* card : m_counts) figures->addWidget(card, 1);
    column->addLayout(figures);
    column->addSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    m_field = new DeskSearchField(l10n.deskStHierSearch(), m_search, 360);
    connect(m_field, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    searchRow->addWidget(m_field);
    column->addLayout(searchRow);
    column->addSpacing(12);
    m_cards = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(16);
    m_empty = new TlStatePart;
    m_cardsLayout->addWidget(m_empty);
    m_cardParts = new TlKeyedChildren(m_cardsLayout, 0);
    column->addWidget(m_cards);
    column->addStretch(1);
    return content;
}

void DeskSetHierarchyPage::rebuild() {
    const AsyncValue<QList<HierarchyMember>> value = watcher()->watch(teamHierarchyProvider);
    const QList<HierarchyMember>* members =
        showValue(value, [this] { container().invalidate(teamHierarchyProvider); });
    if (!members) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const HierarchyCounts counts = hierarchy::counts(*members);
    m_counts[0]->setValue(QString::number(counts.total));
    m_counts[1]->setValue(QString::number(counts.leads));
    m_counts[2]->setValue(QString::number(counts.assigned));
    m_counts[3]->setValue(QString::number(counts.unassigned));

    const QList<HierarchyGroup> groups = hierarchy::_organize(*members);
    const QList<HierarchyGroup> shown = hierarchy::search(
        groups, m_search, [&l10n](const HierarchyGroup& group) { return deskHierarchyTitle(l10n, group); });
    // A card's place is kept by its group (a team by its lead); the card holds no input and is shown again.
    QList<TlKeyedPart> parts;
    for (const HierarchyGroup& group : shown) {
        const QString key = QString::number(int(group.type)) + u':' + (group.lead ? group.lead->id : QString());
        parts.append(tlShownPart(key, [&l10n, group] { return groupCard(l10n, group); }));
    }
    m_cardParts->setParts(parts);
    if (shown.isEmpty())
        m_empty->showEmpty(groups.isEmpty() ? l10n.deskStHierEmpty() : l10n.deskStHierNoMatch(),
                           {.icon = TlIcons::accountTree, .compact = true});
    else
        m_empty->clear();
}

QStringList DeskSetHierarchyPage::cardTitles() const {
    QStringList titles;
    if (!m_cards) return titles;
    // A part's card replaced in this pass stands hidden until it is deleted.
    for (const QWidget* holder : m_cardParts->widgets())
        for (const DeskFinCard* card : holder->findChildren<DeskFinCard*>(Qt::FindDirectChildrenOnly))
            if (card->isVisibleTo(holder)) titles.append(card->titleLabel()->text());
    return titles;
}

QString DeskSetHierarchyPage::emptyTitle() const {
    if (!m_cards) return QString();
    const auto* empty = qobject_cast<const TlEmptyState*>(m_empty->view());
    return empty ? empty->title() : QString();
}

}  // namespace tallowen

#include "moc_desk_set_hierarchy_page.cpp"
