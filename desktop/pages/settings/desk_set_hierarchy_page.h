#pragma once
// "/settings/team-hierarchy": who reports to whom in the active team, read only: four counts, a search and
// one card for the management, one per team lead with the lead's direct and indirect reports, and one for
// the members who report to nobody.
#include <QString>

#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/teams_settings_api.h"

class QVBoxLayout;

namespace tallowen {

class DeskKpiCard;
class DeskSearchField;
class TlKeyedChildren;
class TlStatePart;

// A card's title as shown.
QString deskHierarchyTitle(const AppLocalizations& l10n, const HierarchyGroup& group);
// A role's label: the catalogue's for the four roles, any other name as it came.
QString deskHierarchyRole(const AppLocalizations& l10n, const QString& role);

class DeskSetHierarchyPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetHierarchyPage(Container& container, QWidget* parent = nullptr);

    void setSearch(const QString& text);
    // The cards shown: their titles, in order.
    QStringList cardTitles() const;
    QList<DeskKpiCard*> counts() const { return m_counts; }
    // The empty state's title, when it shows.
    QString emptyTitle() const;

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    QString m_search;
    QList<HierarchyMember> m_organized;  // the members m_groups were organised from
    QList<HierarchyGroup> m_groups;
    QList<DeskKpiCard*> m_counts;
    DeskSearchField* m_field = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    TlKeyedChildren* m_cardParts = nullptr;
    TlStatePart* m_empty = nullptr;
};

}  // namespace tallowen
