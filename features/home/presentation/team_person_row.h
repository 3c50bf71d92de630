#pragma once
// One person of the team cards and the team members sheet: avatar, name, a line below (an open invitation
// or the job title) and a pill with the role.
#include <QString>
#include <QWidget>

#include "core/utils/tl_tone.h"
#include "core/widgets/tl_accessible.h"

namespace tallowen {

class TlLabel;
class TlPill;

// A person as the team cards show them.
struct HomePerson {
    QString avatarUrl;
    QString email;
    QString id;
    bool pending = false;  // invited, has not joined yet
    QString jobTitle;
    QString name;
    QString role;  // as the service names it ("Owner", "admin", ...); empty for none

    friend bool operator==(const HomePerson&, const HomePerson&) = default;
};

class TeamPersonRow : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit TeamPersonRow(const HomePerson& person, QWidget* parent = nullptr);

    // The name shown: the person's name, or the e-mail when the name is empty.
    static QString shownName(const HomePerson& person);
    // The tone of a role's pill: blue for an owner, violet for an admin, gray for any other role.
    static TlTone roleTone(const QString& role);

    QString subtitle() const;
    // The pill's text, empty when there is no pill.
    QString pillText() const;
    TlPill* pill() const { return m_pill; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleNameText() const override;
    QAccessibleInterface* createAccessibleInterface() override;

private:
    void retranslate();

    HomePerson m_person;
    TlLabel* m_name;
    TlLabel* m_subtitle;
    TlPill* m_pill = nullptr;
};

}  // namespace tallowen
