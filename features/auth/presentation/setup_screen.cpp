#include "features/auth/presentation/setup_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/account_setup_api.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Free mail services: an address there says nothing about the organisation.
bool isPublicMailDomain(const QString& domain) {
    static const QSet<QString> domains = {
        "gmail.com",      "googlemail.com", "yahoo.com",   "yahoo.co.uk", "yahoo.de",    "yahoo.fr",
        "ymail.com",      "hotmail.com",    "hotmail.de",  "hotmail.co.uk", "outlook.com", "outlook.de",
        "live.com",       "msn.com",        "aol.com",     "icloud.com",  "me.com",      "mac.com",
        "proton.me",      "protonmail.com", "pm.me",       "gmx.de",      "gmx.net",     "gmx.com",
        "web.de",         "mail.com",       "mail.ru",     "yandex.com",  "yandex.ru",   "zoho.com",
        "t-online.de",    "fastmail.com",   "tutanota.com",
    };
    return domains.contains(domain);
}

}  // namespace

QString suggestedOrganizationName(const QString& email, const QString& name) {
    static const QRegularExpression shape(QStringLiteral("^([^@]+)@([^@]+)$"));
    const auto match = shape.match(email);
    if (!match.hasMatch()) return name;
    const QString domain = match.captured(2).toLower();
    if (isPublicMailDomain(domain)) return name;
    const QString first = domain.section(QLatin1Char('.'), 0, 0);
    if (first.size() < 2) return name;
    return first.left(1).toUpper() + first.mid(1);
}

SetupScreen::SetupScreen(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    QString name;
    const auto user = container.read(authControllerProvider);
    if (user.hasValue() && user.value()) {
        m_email = (*user.value())->email;
        name = (*user.value())->name;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    m_stepLabel = new TlLabel;
    m_stepLabel->setStyleRole(&TlTextTheme::labelMedium);
    column->addWidget(m_stepLabel);

    auto* stepsHost = new QWidget;
    stepsHost->setMaximumWidth(560);
    m_steps = new QStackedLayout(stepsHost);
    m_steps->addWidget(buildOrgStep());
    m_steps->addWidget(buildProjectStep());
    m_steps->addWidget(buildMembersStep());
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->addStretch();
    centreRow->addWidget(stepsHost, 1);
    centreRow->addStretch();
    scroll->setWidget(centre);
    column->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout;
    m_back = new TlButton(QString(), TlButtonVariant::secondary);
    m_skip = new TlButton(QString(), TlButtonVariant::ghost);
    m_continue = new TlButton(QString(), TlButtonVariant::primary);
    m_continue->setCompact(true);
    bottom->addWidget(m_back);
    bottom->addStretch();
    bottom->addWidget(m_skip);
    bottom->addWidget(m_continue);
    column->addLayout(bottom);
    connect(m_back, &TlButton::clicked, this, &SetupScreen::back);
    connect(m_skip, &TlButton::clicked, this, [this] { next(true); });
    connect(m_continue, &TlButton::clicked, this, [this] { next(false); });

    m_org->setText(suggestedOrganizationName(m_email, name));
    m_prefilledShown = suggestedOrganizationName(m_email, name) != name;
    authBindTexts(this, [this](const AppLocalizations&) { retranslate(); });
    refresh();
}

QWidget* SetupScreen::buildOrgStep() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < 2; ++i) m_headings.push_back(i == 0 ? makeAuthTitle() : makeAuthSubtitle(&TlTextTheme::bodyLarge));
    column->addWidget(m_headings[0]);
    column->addWidget(m_headings[1]);
    m_org = new TlTextField(QString());
    m_org->lineEdit()->setMaxLength(kMaxOrgLength);
    m_org->setAutofocus(true);
    column->addWidget(m_org);
    m_counter = new TlLabel;
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setStyleRole(&TlTextTheme::labelSmall);
    column->addWidget(m_counter);
    m_prefilled = new TlLabel;
    m_prefilled->setWordWrap(true);
    m_prefilled->setStyleRole(&TlTextTheme::bodySmall);
    column->addWidget(m_prefilled);
    column->addStretch();
    connect(m_org, &TlTextField::edited, this, &SetupScreen::refresh);
    connect(m_org, &TlTextField::submitted, this, [this] { next(); });
    return page;
}

QWidget* SetupScreen::buildProjectStep() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < 2; ++i) m_headings.push_back(i == 0 ? makeAuthTitle() : makeAuthSubtitle(&TlTextTheme::bodyLarge));
    column->addWidget(m_headings[2]);
    column->addWidget(m_headings[3]);
    m_project = new TlTextField(QString());
    column->addWidget(m_project);
    auto* chipRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* chip = new TlChip(QString());
        m_chips.push_back(chip);
        chipRow->addWidget(chip);
        connect(chip, &TlChip::clicked, this, [this, chip] {
            m_project->setText(chip->text());
            refresh();
        });
    }
    chipRow->addStretch();
    column->addLayout(chipRow);
    column->addStretch();
    connect(m_project, &TlTextField::edited, this, &SetupScreen::refresh);
    connect(m_project, &TlTextField::submitted, this, [this] { next(); });
    return page;
}

QWidget* SetupScreen::buildMembersStep() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < 2; ++i) m_headings.push_back(i == 0 ? makeAuthTitle() : makeAuthSubtitle(&TlTextTheme::bodyLarge));
    column->addWidget(m_headings[4]);
    column->addWidget(m_headings[5]);
    m_memberRows = new QVBoxLayout;
    m_memberRows->setSpacing(8);
    column->addLayout(m_memberRows);
    m_addAnother = new TlTextButton(QString(), 13);
    connect(m_addAnother, &TlTextButton::clicked, this, &SetupScreen::addEmail);
    column->addWidget(m_addAnother, 0, Qt::AlignLeft);
    column->addStretch();
    addEmail();
    return page;
}

void SetupScreen::addEmail() {
    if (static_cast<int>(m_members.size()) >= kMaxMembers) return;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* field = new TlTextField(QString());
    field->setInputHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    field->setHint(tlCatalogue(this).emailHint());
    auto* remove = new TlButton(QStringLiteral("×"), TlButtonVariant::ghost);
    remove->setCompact(true);
    line->addWidget(field, 1);
    line->addWidget(remove);
    m_members.push_back(field);
    m_memberRowWidgets.push_back(row);
    m_memberRows->addWidget(row);
    connect(field, &TlTextField::edited, this, &SetupScreen::refresh);
    // Return in the last valid field opens the next one.
    connect(field, &TlTextField::submitted, this, [this, field] {
        if (m_members.back() != field || !Validators::isEmail(field->text().trimmed())) return;
        if (static_cast<int>(m_members.size()) >= kMaxMembers) return;
        addEmail();
        m_members.back()->setFocus();
    });
    connect(remove, &TlButton::clicked, this, [this, row] {
        for (size_t i = 0; i < m_memberRowWidgets.size(); ++i)
            if (m_memberRowWidgets[i] == row) removeEmail(static_cast<int>(i));
    });
    refresh();
}

void SetupScreen::removeEmail(int index) {
    if (m_members.size() < 2 || index < 0 || index >= static_cast<int>(m_members.size())) return;
    QWidget* row = m_memberRowWidgets[index];
    m_members.erase(m_members.begin() + index);
    m_memberRowWidgets.erase(m_memberRowWidgets.begin() + index);
    row->deleteLater();
    row->hide();
    refresh();
}

bool SetupScreen::canContinue() const {
    if (m_busy) return false;
    switch (m_step) {
        case 0:
            return m_org->text().trimmed().size() >= 2;
        case 1:
            return !m_project->text().trimmed().isEmpty();
        default:
            for (const TlTextField* field : m_members)
                if (Validators::isEmail(field->text().trimmed())) return true;
            return false;
    }
}

void SetupScreen::next(bool skip) {
    if (m_busy) return;
    if (!skip && !canContinue()) return;
    if (m_step < 2) {
        m_step += 1;
        refresh();
        if (m_step == 1) m_project->setFocus();
        if (m_step == 2 && !m_members.empty()) m_members.front()->setFocus();
        return;
    }
    finish(skip);
}

void SetupScreen::back() {
    if (m_busy || m_step == 0) return;
    m_step -= 1;
    refresh();
}

void SetupScreen::finish(bool skip) {
    setBusy(true, skip);
    auto work = [](Container* container, QString org, QString project, QStringList members,
                   std::optional<QString> created, QPointer<SetupScreen> self) -> QCoro::Task<QString> {
        QString id;
        if (created) {
            id = *created;
        } else {
            auto api = container->read(accountSetupApiProvider);
            id = co_await api->setup(project, members, org);
            // Accepted by the service: a later attempt only reads the user again.
            if (self) self->m_createdProject = id;
        }
        co_await container->notifier(authControllerProvider).refresh();
        co_return id;
    };
    QStringList members;
    if (!skip)
        for (const TlTextField* field : m_members) {
            const QString address = field->text().trimmed();
            if (Validators::isEmail(address)) members << address;
        }
    runFor(
        this,
        work(&m_container, m_org->text().trimmed(), m_project->text().trimmed(), members, m_createdProject,
             QPointer<SetupScreen>(this)),
        [this](const QString& id) {
            setBusy(false, false);
            emit projectReady(id);
        },
        [this](const AppException& error) {
            showErrorSnack(this, error.toExceptionPtr());
            setBusy(false, false);
        });
}

void SetupScreen::setBusy(bool busy, bool skipping) {
    m_busy = busy;
    m_skipping = skipping;
    m_continue->setLoading(busy && !skipping);
    refresh();
}

void SetupScreen::refresh() {
    if (!m_continue) return;  // still building
    m_steps->setCurrentIndex(m_step);
    m_back->setVisible(m_step > 0);
    m_back->setEnabled(!m_busy);
    m_skip->setVisible(m_step == 2);
    m_skip->setEnabled(!m_busy);
    m_continue->setEnabled(canContinue() || (m_busy && !m_skipping));
    m_counter->setText(QStringLiteral("%1/%2").arg(m_org->text().size()).arg(kMaxOrgLength));
    for (TlChip* chip : m_chips) chip->setSelected(!chip->text().isEmpty() && chip->text() == m_project->text());
    m_addAnother->setVisible(static_cast<int>(m_members.size()) < kMaxMembers);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_stepLabel->setText(l10n.deskSetupStepOf(m_step + 1, 3));
}

void SetupScreen::retranslate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_headings[0]->setText(l10n.deskSetupOrgHeadline());
    m_headings[1]->setText(l10n.deskSetupOrgSub());
    m_headings[2]->setText(l10n.deskSetupProjectHeadline());
    m_headings[3]->setText(l10n.deskSetupProjectSub());
    m_headings[4]->setText(l10n.deskSetupMembersHeadline());
    m_headings[5]->setText(l10n.deskSetupMembersSub());
    m_org->setLabel(l10n.deskSetupOrgLabel());
    m_org->setHint(l10n.teamNameHint());
    m_prefilled->setText(l10n.deskSetupOrgPrefilled(m_email));
    m_prefilled->setVisible(m_prefilledShown);
    m_project->setLabel(l10n.deskSetupFromScratch());
    m_project->setHint(l10n.deskSetupProjectHint());
    const QString chipTexts[] = {l10n.deskSetupChipWebsite(), l10n.deskSetupChipMarketing(),
                                 l10n.deskSetupChipLaunch(), l10n.deskSetupChipOnboarding()};
    for (size_t i = 0; i < m_chips.size(); ++i) m_chips[i]->setText(chipTexts[i]);
    for (TlTextField* field : m_members) field->setHint(l10n.emailHint());
    m_addAnother->setText(l10n.deskSetupAddAnother());
    m_back->setText(l10n.back());
    m_skip->setText(l10n.deskSetupSkip());
    m_continue->setText(l10n.deskSetupContinue());
    refresh();
}

}  // namespace tallowen
