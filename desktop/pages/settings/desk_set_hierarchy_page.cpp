/*
 * Shows the team as cards of people, one for each group, under four figures and a search field.
 * rebuild watches the member list, organises it into groups once per list read, filters the groups
 * by the search text and gives each card its matches through TlKeyedChildren. A HierarchyCard
 * shows or hides its parts for the group it gets, and its HierarchyPeople widgets paint the rows
 * themselves. Typing only runs setSearch and rebuild on members already loaded, so the groups and
 * the cards are kept between keystrokes.
 */
#include "desktop/pages/settings/desk_set_hierarchy_page.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_accessible.h"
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

// People of a card as painted rows, each an avatar, the name over the email, and the role's pill. A team of
// hundreds made a dozen widgets a person, and every keystroke in the search made them again (5 s a keystroke
// over 5,000 members); rows are drawn only where they are in view. Assistive technology reads one item a
// person: name, email and role.
class HierarchyPeople final : public QWidget, public TlAccessibleControl, public TlAccessibleItems {
public:
    explicit HierarchyPeople(bool leads, QWidget* parent = nullptr) : QWidget(parent), m_leads(leads) {
        tlEnsureAccessibility();
        // The height follows from the number of people, so the layout may neither stretch nor
        // squeeze it; row positions are computed as index times row height from the top.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The new rows are compared with the shown ones, translated roles included. An equal list
    // costs no repaint, and a list of the same length repaints without a new layout; going from 12
    // people to 3 also changes the height.
    void setPeople(const AppLocalizations& l10n, const QList<HierarchyMember>& people) {
        QList<Person> shown;
        shown.reserve(people.size());
        for (const HierarchyMember& member : people)
            shown.append({member.name, member.email, deskHierarchyRole(l10n, member.role)});
        if (shown == m_people) return;
        // The sizes are compared before the move, which replaces the old list.
        const bool resized = shown.size() != m_people.size();
        m_people = std::move(shown);
        if (resized) updateGeometry();
        update();
    }
    qsizetype count() const { return m_people.size(); }

    QSize sizeHint() const override { return QSize(320, int(m_people.size()) * rowHeight()); }
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return int(m_people.size()); }
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::ListItem; }
    // The index must lie between 0 and accessibleItemCount() - 1; the list access does not
    // tolerate any other.
    QString accessibleItemName(int index) const override {
        const Person& person = m_people.at(index);
        return QStringList{person.name, person.email, person.role}.join(QStringLiteral(", "));
    }
    void accessibleItemState(int, QAccessible::State& state) const override { state.readOnly = true; }
    QRect accessibleItemRect(int index) const override { return QRect(0, index * rowHeight(), width(), rowHeight()); }
    void pressAccessibleItem(int) override {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_people.isEmpty()) return;
        const TlColors& c = TlContext::tl(this);
        const TlTextTheme& roles = tlTextRoles();
        const QFont nameFont = (m_leads ? roles.section : roles.heading).font();
        const QFont emailFont = roles.caption.font();
        const QFontMetricsF nameMetrics(nameFont), emailMetrics(emailFont);
        const TlPillColors pill = tlPillColorsIn(this, TlTone::gray);
        const int row = rowHeight();
        const qreal avatar = avatarSize();
        const qreal nameHeight = lineOf(m_leads ? roles.section : roles.heading);
        const qreal textsHeight = nameHeight + 1 + lineOf(roles.caption);
        // Only the rows that touch the exposed rectangle are painted. With rows of 50 px and a
        // rectangle from y 120 to 259, 120 / 50 gives 2 and 259 / 50 gives 5, so rows 2 to 5 are
        // drawn. The end is capped at the last person; an area wholly below the list makes `last`
        // smaller than `first`, and nothing is drawn.
        const int first = std::max(0, event->rect().top() / row);
        const int last = std::min(int(m_people.size()) - 1, event->rect().bottom() / row);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool mirrored = isRightToLeft();
        // The row is laid out from left to right and each rectangle is flipped here for
        // right-to-left languages: in a width of 400, an avatar at 0 to 32 moves to 368 to 400. A
        // rectangle that bypasses this would overlap the others in a mirrored row.
        const auto place = [this, mirrored](const QRectF& r) {
            return mirrored ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r;
        };
        const Qt::Alignment start = mirrored ? Qt::AlignRight : Qt::AlignLeft;
        for (int i = first; i <= last; ++i) {
            const Person& person = m_people.at(i);
            const qreal top = qreal(i) * row + kRowMargin;
            // The row without its upper and lower margin; the avatar and the two text lines are
            // each centred in it.
            const qreal inner = row - 2 * kRowMargin;
            tlPaintAvatar(p, place(QRectF(0, top + (inner - avatar) / 2, avatar, avatar)), person.name,
                          TlAvatar::colorFor(person.name), QImage());
            // The pill gets at most half the width, so a long role can't crowd out the name.
            const qreal pillWidth = std::min<qreal>(tlPillWidth(person.role), width() / 2.0);
            const qreal textLeft = avatar + kSpacing;
            // At a width of 300 with an avatar of 32 and the pill at its limit of 150, 300 - 42 -
            // 10 - 150 leaves 98 for the texts. At 80 the sum would be negative, so it stops at 0.
            const qreal textWidth = std::max<qreal>(0, width() - textLeft - kSpacing - pillWidth);
            const qreal textTop = top + (inner - textsHeight) / 2;
            p.setFont(nameFont);
            p.setPen(c.text);
            p.drawText(place(QRectF(textLeft, textTop, textWidth, nameHeight)), start | Qt::AlignVCenter,
                       nameMetrics.elidedText(person.name, Qt::ElideRight, textWidth));
            p.setFont(emailFont);
            p.setPen(c.text3);
            p.drawText(place(QRectF(textLeft, textTop + nameHeight + 1, textWidth, textsHeight - nameHeight - 1)),
                       start | Qt::AlignVCenter, emailMetrics.elidedText(person.email, Qt::ElideRight, textWidth));
            tlPaintPill(p, place(QRectF(width() - pillWidth, top, pillWidth, inner)), person.role, pill, start);
        }
    }

private:
    static constexpr int kRowMargin = 6;
    static constexpr int kSpacing = 10;

    // Holds just what a row paints, so that comparing two lists tells whether anything visible
    // changed. A field painted later has to be added here, or its change would not repaint.
    struct Person {
        QString name;
        QString email;
        QString role;
        bool operator==(const Person&) const = default;
    };

    // Line heights are rounded up so that fractional font metrics don't cut a line off.
    static qreal lineOf(const TlTextStyle& style) { return std::ceil(style.lineHeight()); }
    qreal avatarSize() const { return m_leads ? 40 : 32; }
    // The tallest of the avatar, the two text lines with 1 px between them and the pill sets the
    // height, plus both margins. For a lead with lines of 24 and 16, the texts need 41 against the
    // avatar's 40; if the pill is no higher, the row is 41 + 12 = 53. Painting, size hint and
    // accessible rectangles all use this value and must go on sharing it, or rows would be read
    // out at other places than they are drawn.
    int rowHeight() const {
        const TlTextTheme& roles = tlTextRoles();
        const qreal texts = lineOf(m_leads ? roles.section : roles.heading) + 1 + lineOf(roles.caption);
        return int(std::ceil(std::max({avatarSize(), texts, kTlPillHeight}))) + 2 * kRowMargin;
    }

    bool m_leads;
    QList<Person> m_people;
};

TlLabel* heading() {
    auto* label = new TlLabel(QString());
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    return label;
}

// A group's card, made once for its key and handed each search's people: the description, the lead, the
// direct and the indirect reports with their counts.
class HierarchyCard final : public DeskFinCard {
public:
    explicit HierarchyCard(QWidget* body) : DeskFinCard(QString(), body) {}

    // The base class needs the body at construction, so the body and its column are made first and
    // the parts are added afterwards. All parts are made here, also those a group may not need;
    // setGroup decides which are visible.
    static HierarchyCard* make() {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* card = new HierarchyCard(body);
        card->m_description = new TlLabel(QString());
        card->m_description->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
        card->m_description->setWrapping(true);
        column->addWidget(card->m_description);
        // The gaps are widgets and not layout spacing, so each can be hidden together with the
        // part below it and leaves no empty strip.
        card->m_leadSpace = spacer(10);
        column->addWidget(card->m_leadSpace);
        card->m_lead = new HierarchyPeople(true);
        column->addWidget(card->m_lead);
        card->m_directSpace = spacer(12);
        column->addWidget(card->m_directSpace);
        card->m_direct = heading();
        column->addWidget(card->m_direct);
        card->m_directPeople = new HierarchyPeople(false);
        column->addWidget(card->m_directPeople);
        card->m_indirectSpace = spacer(12);
        column->addWidget(card->m_indirectSpace);
        card->m_indirect = heading();
        column->addWidget(card->m_indirect);
        card->m_indirectPeople = new HierarchyPeople(false);
        column->addWidget(card->m_indirectPeople);
        return card;
    }

    // The same card is filled again for each search, so every part's visibility is set on every
    // call and nothing of the earlier result stays.
    void setGroup(const AppLocalizations& l10n, const HierarchyGroup& group) {
        titleLabel()->setText(deskHierarchyTitle(l10n, group));
        const bool team = group.type == HierarchyGroupType::team;
        m_description->setText(team ? l10n.deskStHierTeamDesc()
                               : group.type == HierarchyGroupType::management ? l10n.deskStHierManagementDesc()
                                                                              : l10n.deskStHierUnassignedDesc());
        const bool lead = team && group.lead;
        m_leadSpace->setVisible(lead);
        // Without a lead the list is emptied as well as hidden, so the widget keeps no one from an
        // earlier call.
        m_lead->setPeople(l10n, lead ? QList<HierarchyMember>{*group.lead} : QList<HierarchyMember>());
        m_lead->setVisible(lead);
        // The heading for direct reports belongs to teams only. Management and unassigned people
        // are listed right under the description, so their rows depend just on there being
        // members.
        const bool direct = team && !group.members.isEmpty();
        m_directSpace->setVisible(direct);
        m_direct->setVisible(direct);
        // The number counts the people handed in, which during a search are the ones left in the
        // group: with 4 of them the heading ends in " · 4".
        if (direct)
            m_direct->setText(l10n.deskStHierDirect() + QStringLiteral(" · ") + QString::number(group.members.size()));
        m_directPeople->setPeople(l10n, group.members);
        m_directPeople->setVisible(!group.members.isEmpty());
        const bool indirect = !group.indirect.isEmpty();
        m_indirectSpace->setVisible(indirect);
        m_indirect->setVisible(indirect);
        if (indirect)
            m_indirect->setText(l10n.deskStHierIndirect() + QStringLiteral(" · ") + QString::number(group.indirect.size()));
        m_indirectPeople->setPeople(l10n, group.indirect);
        m_indirectPeople->setVisible(indirect);
    }

private:
    static QWidget* spacer(int height) {
        auto* space = new QWidget;
        space->setFixedHeight(height);
        return space;
    }

    TlLabel* m_description = nullptr;
    QWidget* m_leadSpace = nullptr;
    HierarchyPeople* m_lead = nullptr;
    QWidget* m_directSpace = nullptr;
    TlLabel* m_direct = nullptr;
    HierarchyPeople* m_directPeople = nullptr;
    QWidget* m_indirectSpace = nullptr;
    TlLabel* m_indirect = nullptr;
    HierarchyPeople* m_indirectPeople = nullptr;
};

}  // namespace

// Besides heading the card, this title is passed to the search in rebuild, so a change of wording
// also changes what a search can match. A team without a lead gets the team text with an empty
// name.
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

// Roles are compared exactly, case included. One that is not listed, such as a custom role or
// "owner" in lower case, is shown as it came.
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
    // The order matters: rebuild fills these cards by index, with total, leads, assigned and
    // unassigned.
    m_counts = {new DeskKpiCard(l10n.deskStHierTotal(), QStringLiteral("0"), &TlColors::text),
                new DeskKpiCard(l10n.deskStHierLeads(), QStringLiteral("0"), &TlColors::primaryText),
                new DeskKpiCard(l10n.deskStHierAssigned(), QStringLiteral("0"), &TlColors::greenText),
                new DeskKpiCard(l10n.deskStHierUnassigned(), QStringLiteral("0"), &TlColors::amberText)};
    for (DeskKpiCard* card : m_counts) figures->addWidget(card, 1);
    column->addLayout(figures);
    column->addSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    // The field is given the current search, so content built again agrees with the cards it
    // filters.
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
    // The figures count all members and not the matches, so they stand still while the user types.
    const HierarchyCounts counts = hierarchy::counts(*members);
    m_counts[0]->setValue(QString::number(counts.total));
    m_counts[1]->setValue(QString::number(counts.leads));
    m_counts[2]->setValue(QString::number(counts.assigned));
    m_counts[3]->setValue(QString::number(counts.unassigned));

    // The reporting lines are worked out once for the members read, not again for each keystroke.
    if (!m_organized.isSharedWith(*members)) {
        // isSharedWith compares the lists' storage and not their elements, so the test costs the
        // same for any team size. Keeping a copy also keeps that storage alive, so a later list
        // can't take its address and pass for the old one. The copy must not be modified: that
        // would detach it, and the groups would be worked out on every rebuild.
        m_organized = *members;
        m_groups = hierarchy::_organize(*members);
    }
    const QList<HierarchyGroup>& groups = m_groups;
    const QList<HierarchyGroup> shown = hierarchy::search(
        groups, m_search, [&l10n](const HierarchyGroup& group) { return deskHierarchyTitle(l10n, group); });
    // Every group keeps its card (a team by its lead), in the groups' order; a search hands each card the
    // people it leaves in it and hides the cards it leaves out, so typing makes no card again.
    const auto keyOf = [](const HierarchyGroup& group) {
        return QString::number(int(group.type)) + u':' + (group.lead ? group.lead->id : QString());
    };
    // The hash points into `shown`, which therefore must stay unchanged until the parts have been
    // set.
    QHash<QString, const HierarchyGroup*> found;
    found.reserve(shown.size());
    for (const HierarchyGroup& group : shown) found.insert(keyOf(group), &group);
    QList<TlKeyedPart> parts;
    parts.reserve(groups.size());
    for (const HierarchyGroup& group : groups) {
        // A group the search left out has no entry, and the lookup then gives null.
        const HierarchyGroup* match = found.value(keyOf(group));
        // The update callback holds a reference to the catalogue and a pointer into `shown`, so it
        // may only run while this rebuild does. The static cast relies on every part coming from
        // HierarchyCard::make.
        parts.append({keyOf(group), [] { return HierarchyCard::make(); }, [&l10n, match](QWidget* part) {
                          auto* card = static_cast<HierarchyCard*>(part);
                          if (match) card->setGroup(l10n, *match);
                          // A card without a match is only hidden; it keeps its old title and
                          // people until a later search finds its group.
                          card->setVisible(match != nullptr);
                      }});
    }
    m_cardParts->setParts(parts);
    // An empty team and a search without matches get different texts: the first has no groups at
    // all, the second has groups but none shown.
    if (shown.isEmpty())
        m_empty->showEmpty(groups.isEmpty() ? l10n.deskStHierEmpty() : l10n.deskStHierNoMatch(),
                           {.icon = TlIcons::accountTree, .compact = true});
    else
        m_empty->clear();
}

QStringList DeskSetHierarchyPage::cardTitles() const {
    QStringList titles;
    if (!m_cards) return titles;
    // The cast goes to DeskFinCard because HierarchyCard has no Q_OBJECT of its own to cast to.
    // isHidden tells whether the card itself was hidden, whereas isVisible would also be false
    // while the window is not shown.
    for (const QWidget* part : m_cardParts->widgets())
        if (const auto* card = qobject_cast<const DeskFinCard*>(part); card && !card->isHidden())
            titles.append(card->titleLabel()->text());
    return titles;
}

QString DeskSetHierarchyPage::emptyTitle() const {
    // m_empty is made together with m_cards in buildContent, so this one check covers both. With
    // cards on show there is no empty view, the cast gives null and the title is empty.
    if (!m_cards) return QString();
    const auto* empty = qobject_cast<const TlEmptyState*>(m_empty->view());
    return empty ? empty->title() : QString();
}

}  // namespace tallowen

#include "moc_desk_set_hierarchy_page.cpp"
