/*
 * Lays out one person as a row and offers it to screen readers as a single list item. The
 * constructor sets what stays fixed, while retranslate() fills in the texts that follow the
 * language. The accessible name is put together from the texts on show, so what is read out
 * matches what is seen.
 */
#include "features/home/presentation/team_person_row.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The row as one element: its parts are not read out one by one.
class PersonRowAccessible : public QAccessibleWidget {
public:
    explicit PersonRowAccessible(TeamPersonRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<TeamPersonRow*>(widget())->accessibleNameText();
        return QAccessibleWidget::text(t);
    }
    // These four overrides agree that there are no children, so the labels and the pill are not
    // reached on their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

}  // namespace

TeamPersonRow::TeamPersonRow(const HomePerson& person, QWidget* parent)
    : QWidget(parent), m_person(person), m_name(new TlLabel(shownName(person))), m_subtitle(new TlLabel) {
    tlEnsureAccessibility();
    setMinimumHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    auto* avatar = new TlAvatar(shownName(person), 36);
    avatar->setImageUrl(person.avatarUrl);
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name->setStyleRole(&TlTextTheme::section, &TlColors::text);
    m_name->setMinimumWidth(0);
    texts->addWidget(m_name);
    m_subtitle->setStyleRole(&TlTextTheme::bodySmall);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    // Pending wins over the role, so an invited admin gets the amber pill. Its text is translated
    // and comes from retranslate(); a role is shown as it was given.
    if (person.pending) {
        m_pill = new TlPill(QString(), TlTone::amber);
    } else if (!person.role.isEmpty()) {
        m_pill = new TlPill(person.role, roleTone(person.role));
    }
    if (m_pill) row->addWidget(m_pill, 0, Qt::AlignVCenter);
    tlBindTexts(this, [this](const AppLocalizations&) { retranslate(); });
}

QString TeamPersonRow::shownName(const HomePerson& person) {
    return person.name.isEmpty() ? person.email : person.name;
}

TlTone TeamPersonRow::roleTone(const QString& role) {
    // Case is ignored for the tone only: "OWNER" turns blue but keeps its spelling on the pill.
    const QString lower = role.toLower();
    if (lower == QLatin1String("owner")) return TlTone::blue;
    if (lower == QLatin1String("admin")) return TlTone::violet;
    return TlTone::gray;
}

void TeamPersonRow::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_subtitle->setText(m_person.pending ? l10n.invitationSent() : m_person.jobTitle);
    // A joined person without a job title has no second line, and hiding the label frees its
    // space.
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    if (m_pill && m_person.pending) m_pill->setLabel(l10n.deskFiStPending());
}

QString TeamPersonRow::subtitle() const {
    return m_subtitle->text();
}

QString TeamPersonRow::pillText() const {
    return m_pill ? m_pill->label() : QString();
}

QString TeamPersonRow::accessibleNameText() const {
    // A person named Ann with the job title Designer and the role Admin reads as "Ann, Designer,
    // Admin"; empty parts are left out together with their comma.
    QStringList parts{shownName(m_person)};
    if (!subtitle().isEmpty()) parts << subtitle();
    if (!pillText().isEmpty()) parts << pillText();
    return parts.join(QStringLiteral(", "));
}

QAccessibleInterface* TeamPersonRow::createAccessibleInterface() {
    return new PersonRowAccessible(this);
}

}  // namespace tallowen
