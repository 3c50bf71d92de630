#include "desktop/pages/project/settings/desk_github_panel.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/settings/desk_slack_project_dialog.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "features/auth/application/social_sign_in.h"
#include "features/github/data/github_api.h"
#include "features/projects/application/project_actions.h"
#include "features/settings/data/integrations_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

QCoro::Task<> openInstallPage(std::shared_ptr<GithubApi> api, BrowserOpener open, QString projectId) {
    const QUrl url = co_await api->installUrl(projectId);
    // Whether a browser came up is the system's business; the address was handed on.
    if (open) open(url);
}

}  // namespace

// ---- GitHub panel ----

DeskGithubProjectPanel::DeskGithubProjectPanel(Container& container, QString projectId, std::optional<QString> projectKey,
                                               bool canManage, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_key(std::move(projectKey)),
      m_canManage(canManage) {
    auto* inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PsBox(inner, 16));
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskGithubProjectPanel::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<GithubProjectRepos> loaded = m_watcher->watch(githubProjectReposProvider(m_projectId));
    const QString pickerText = m_picker ? m_picker->currentText() : QString();
    tlClearLayout(m_column);
    m_picker = nullptr;

    auto* header = new QWidget;
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(10);
    auto* codeIcon = new TlIconButton(psicon::code, QStringLiteral("GitHub"), 24);
    codeIcon->setFocusPolicy(Qt::NoFocus);
    headRow->addWidget(codeIcon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(psText(QStringLiteral("GitHub"), 14, 700));
    titles->addWidget(psMuted(l10n.ghProjectSubtitle(), 12));
    headRow->addLayout(titles, 1);
    m_column->addWidget(header);

    std::optional<GithubProjectRepos> value = m_local;
    if (!value && loaded.hasValue()) value = loaded.value();
    if (!value) {
        if (loaded.hasError()) {
            auto* retry = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
            retry->setCompact(true);
            connect(retry, &TlButton::clicked, this, [this] { m_container.invalidate(*githubProjectReposProvider(m_projectId)); });
            m_column->addWidget(new PsNotice(TlTone::red, TlIcons::errorOutline, QString(), l10n.ghErrorsLoadFailed(), retry));
        } else {
            auto* spinner = new TlSpinner;
            m_column->addWidget(spinner, 0, Qt::AlignHCenter);
        }
        return;
    }
    if (!value->configured) {
        m_column->addWidget(new PsNotice(TlTone::blue, psicon::info, l10n.ghNotConfiguredTitle(), l10n.ghNotConfiguredDescription()));
        return;
    }
    const bool mayManage = m_canManage && value->connected;
    if (!value->connected) {
        QString prompt = value->canConnect ? l10n.ghProjectConnectPrompt()
                         : value->ownerName  ? l10n.ghProjectAskOwnerNamed(*value->ownerName)
                                             : l10n.ghProjectAskOwner();
        auto* text = psMuted(prompt, 13);
        text->setAlignment(Qt::AlignHCenter);
        m_column->addWidget(text);
        auto* connectButton = new TlButton(l10n.ghConnectButton(), TlButtonVariant::primary);
        connectButton->setObjectName(QStringLiteral("github-connect"));
        connectButton->setLeadingIcon(psicon::code);
        connectButton->setEnabled(value->canConnect && !m_connecting);
        connectButton->setLoading(m_connecting);
        connect(connectButton, &TlButton::clicked, this, &DeskGithubProjectPanel::connectGithub);
        m_column->addWidget(connectButton, 0, Qt::AlignHCenter);
        if (m_awaitingBrowser) {
            auto* check = new TlButton(l10n.deskSiCheck(), TlButtonVariant::primary);
            check->setCompact(true);
            connect(check, &TlButton::clicked, this, [this] {
                m_awaitingBrowser = false;
                reload();
            });
            m_column->addWidget(new PsNotice(TlTone::blue, psicon::openInBrowser, QString(), l10n.deskSiBrowserHint(), check));
        }
        if (!value->linked.isEmpty())
            m_column->addWidget(new PsNotice(TlTone::amber, psicon::warning, QString(), l10n.ghProjectDisconnectedLinks()));
    }
    if (mayManage) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // An editable list that finds a repository by any part of its name.
        m_picker = new QComboBox;
        m_picker->setObjectName(QStringLiteral("github-picker"));
        m_picker->setEditable(true);
        m_picker->setInsertPolicy(QComboBox::NoInsert);
        m_picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_picker->setMinimumHeight(36);
        if (value->available.isEmpty()) {
            m_picker->lineEdit()->setPlaceholderText(l10n.ghProjectNoRepositories());
            m_picker->setEnabled(false);
        } else {
            m_picker->lineEdit()->setPlaceholderText(l10n.ghProjectSelectPlaceholder());
            for (const GithubAvailableRepo& repo : value->available)
                m_picker->addItem((repo.isPrivate ? QStringLiteral("🔒 ") : QString()) + repo.fullName, repo.id);
            int current = -1;
            for (int i = 0; i < m_picker->count(); ++i)
                if (m_selected && m_picker->itemData(i).toString() == *m_selected) current = i;
            m_picker->setCurrentIndex(current);
            if (current < 0) m_picker->setEditText(pickerText);
            m_picker->completer()->setFilterMode(Qt::MatchContains);
            m_picker->completer()->setCompletionMode(QCompleter::PopupCompletion);
            m_picker->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        }
        m_picker->setAccessibleName(l10n.ghProjectSelectPlaceholder());
        connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
            const std::optional<QString> chosen =
                index >= 0 ? std::optional<QString>(m_picker->itemData(index).toString()) : std::nullopt;
            if (chosen == m_selected) return;
            m_selected = chosen;
            m_watcher->rebuild();
        });
        line->addWidget(m_picker, 1);
        auto* linkButton = new TlButton(l10n.ghProjectLink(), TlButtonVariant::primary);
        linkButton->setObjectName(QStringLiteral("github-link"));
        linkButton->setLeadingIcon(TlIcons::add);
        linkButton->setCompact(true);
        linkButton->setEnabled(m_selected.has_value() && !m_linking);
        linkButton->setLoading(m_linking);
        connect(linkButton, &TlButton::clicked, this, &DeskGithubProjectPanel::link);
        line->addWidget(linkButton);
        m_column->addWidget(row);
    }
    if (value->connected && value->linked.isEmpty()) {
        auto* empty = psMuted(m_canManage ? l10n.ghProjectEmptyManage() : l10n.ghProjectEmpty(), 13);
        empty->setAlignment(Qt::AlignHCenter);
        m_column->addWidget(empty);
    }
    for (const GithubLinkedRepo& repo : value->linked) m_column->addWidget(repoCard(*value, repo, mayManage));
    if (value->connected) {
        const QString example = m_key.value_or(QStringLiteral("KEY")) + QStringLiteral("-12");
        m_column->addWidget(new PsNotice(TlTone::blue, psicon::info, QString(), l10n.ghProjectHowItWorks(example)));
    }
}

QWidget* DeskGithubProjectPanel::repoCard(const GithubProjectRepos& value, const GithubLinkedRepo& repo, bool mayManage) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* names = new QWidget;
    auto* wrap = new TlWrapLayout(names, 8, 4);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(psText(repo.fullName, 13.5, 600));
    if (repo.isPrivate) wrap->addWidget(new TlPill(l10n.deskCrPrivate(), TlTone::gray));
    if (!repo.isAvailable) wrap->addWidget(new TlPill(l10n.ghProjectUnavailable(), TlTone::amber));
    top->addWidget(names, 1);
    if (m_canManage) {
        auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.ghProjectUnlinkAria(repo.fullName), 28);
        remove->setIconSize(18);
        remove->setIconColorRole(&TlColors::redText);
        remove->setObjectName(QStringLiteral("github-unlink-") + repo.id);
        connect(remove, &TlIconButton::clicked, this, [this, repo] { unlink(repo); });
        top->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    auto* branchRow = new QHBoxLayout;
    branchRow->setSpacing(6);
    branchRow->addWidget(psMuted(l10n.ghProjectBaseBranch() + QStringLiteral(": "), 12));
    auto* branch = psText(repo.baseBranch, 12, 500, &TlColors::text2);
    branch->setFont(QFont(QStringLiteral("monospace")));
    branchRow->addWidget(branch);
    if (mayManage) {
        auto* edit = new TlIconButton(TlIcons::edit, l10n.ghProjectEditBaseBranch(), 24);
        edit->setIconSize(15);
        edit->setObjectName(QStringLiteral("github-branch-") + repo.id);
        connect(edit, &TlIconButton::clicked, this, [this, repo] { editBaseBranch(repo); });
        branchRow->addWidget(edit);
    }
    branchRow->addStretch(1);
    column->addLayout(branchRow);
    column->addSpacing(4);
    column->addWidget(psText(l10n.ghProjectAutomationTitle(), 13, 600));
    column->addWidget(psMuted(l10n.ghProjectAutomationDescription(), 12));
    // The three pickers share a line while their texts fit, and wrap otherwise.
    auto* picksHolder = new QWidget;
    auto* picks = new TlWrapLayout(picksHolder, 12, 8);
    picks->setContentsMargins(0, 0, 0, 0);
    const std::pair<GithubTransition, QString> transitions[] = {
        {GithubTransition::branchCreated, l10n.ghProjectAutomationBranchCreated()},
        {GithubTransition::prOpened, l10n.ghProjectAutomationPrOpened()},
        {GithubTransition::prMerged, l10n.ghProjectAutomationPrMerged()}};
    for (const auto& [transition, label] : transitions) {
        auto* box = new PlanningChoiceBox(label);
        box->setObjectName(QStringLiteral("github-status-%1-%2").arg(repo.id).arg(int(transition)));
        QList<PlanningChoice> choices{{l10n.ghProjectAutomationNoChange(), std::nullopt}};
        for (const GithubStatusOption& status : value.statuses) choices.append({status.name, status.id});
        const std::optional<QString> current =
            repo.statusMap.contains(transition) ? std::optional<QString>(repo.statusMap.value(transition)) : std::nullopt;
        box->setChoices(choices, current);
        box->setEnabled(mayManage);
        const GithubTransition t = transition;
        connect(box, &PlanningChoiceBox::chosen, this, [this, value, repo, t](const std::optional<QString>& id) {
            setStatus(value, repo, t, id);
        });
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* labelled = planningLabelled(label, box);
        labelled->setMinimumWidth(qMax(150, box->sizeHint().width()));
        picks->addWidget(labelled);
    }
    column->addWidget(picksHolder);
    return new PsBox(inner, 12);
}

void DeskGithubProjectPanel::setStatus(const GithubProjectRepos& shown, const GithubLinkedRepo& repo,
                                       GithubTransition transition, std::optional<QString> statusId) {
    const GithubLinkedRepo changed = repo.withStatus(transition, statusId);
    m_local = shown.withLink(changed);
    m_watcher->rebuild();
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    runFor(
        this, m_container.read(githubApiProvider)->setStatusMap(m_projectId, changed), [] {},
        [this, shown, messenger, l10n](const AppException&) {
            // The choice did not reach the service: the panel shows again what it showed before.
            m_local = shown;
            m_watcher->rebuild();
            messenger.show(l10n->ghProjectAutomationSaveFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
        });
}

void DeskGithubProjectPanel::connectGithub() {
    if (m_connecting) return;
    m_connecting = true;
    m_watcher->rebuild();
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    runFor(
        this,
        openInstallPage(m_container.read(githubApiProvider), m_container.read(browserOpenerProvider), m_projectId),
        [this] {
            m_connecting = false;
            m_awaitingBrowser = true;
            m_watcher->rebuild();
        },
        [this, messenger, l10n](const AppException&) {
            m_connecting = false;
            m_watcher->rebuild();
            messenger.show(l10n->ghErrorsConnectFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
        });
}

void DeskGithubProjectPanel::reload() {
    m_local.reset();
    m_container.invalidate(*githubProjectReposProvider(m_projectId));
    m_watcher->rebuild();
}

void DeskGithubProjectPanel::link() {
    if (!m_selected || m_linking) return;
    m_linking = true;
    m_watcher->rebuild();
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    runFor(
        this, m_container.read(githubApiProvider)->linkRepository(m_projectId, *m_selected),
        [this, messenger, l10n] {
            m_selected.reset();
            m_linking = false;
            reload();
            messenger.success(l10n->ghProjectLinked());
        },
        [this, messenger, l10n](const AppException&) {
            m_linking = false;
            m_watcher->rebuild();
            messenger.show(l10n->ghProjectLinkFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
        });
}

void DeskGithubProjectPanel::unlink(const GithubLinkedRepo& repo) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlMessenger messenger = TlMessenger::of(this);
    auto handle = tlCatalogueHandle(this);
    runFor(this,
           showTlConfirm(this, l10n.ghProjectUnlink(), l10n.ghProjectUnlinkTitle(),
                         {.message = l10n.ghProjectUnlinkDescription(), .destructive = true}),
           [this, repo, messenger, handle](bool yes) {
               if (!yes) return;
               runFor(
                   this, m_container.read(githubApiProvider)->unlinkRepository(m_projectId, repo.id),
                   [this, messenger, handle] {
                       reload();
                       messenger.success(handle->ghProjectUnlinked());
                   },
                   [messenger, handle](const AppException&) {
                       messenger.show(handle->ghProjectUnlinkFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
                   });
           });
}

void DeskGithubProjectPanel::editBaseBranch(const GithubLinkedRepo& repo) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlMessenger messenger = TlMessenger::of(this);
    auto handle = tlCatalogueHandle(this);
    runFor(this, showTlTextDialog(this, l10n.save(), l10n.ghProjectEditBaseBranch(), {.initial = repo.baseBranch}),
           [this, repo, messenger, handle](const std::optional<QString>& text) {
               if (!text || *text == repo.baseBranch) return;
               runFor(
                   this, m_container.read(githubApiProvider)->setBaseBranch(m_projectId, repo.id, *text),
                   [this] { reload(); },
                   [messenger, handle](const AppException&) {
                       messenger.show(handle->ghProjectUpdateFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
                   });
           });
}

// ---- integrations section ----

DeskProjectIntegrationsSection::DeskProjectIntegrationsSection(Container& container, QString projectId, bool canManage,
                                                               QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_canManage(canManage) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskProjectIntegrationsSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    const AsyncValue<QList<SlackChannelConfig>> configs = m_watcher->watch(slackProjectChannelsProvider(m_projectId));
    const bool software = detail.hasValue() && detail.value()->projectType == QStringLiteral("software");
    const std::optional<QString> key = detail.hasValue() ? detail.value()->key : std::nullopt;
    QStringList channels;
    for (const SlackChannelConfig& config : configs.hasValue() ? configs.value() : QList<SlackChannelConfig>())
        if (config.active) channels.append(QLatin1Char('#') + config.channelName);
    // The GitHub panel keeps its state (a choice being linked, a local status map) while only the Slack
    // pills change.
    const QString panelKey = (software ? QStringLiteral("s:") + key.value_or(QString()) : QStringLiteral("g")) +
                             channels.join(u'\n');
    if (panelKey == m_panelKey) return;
    m_panelKey = panelKey;
    tlClearLayout(m_column);
    m_column->addWidget(psText(l10n.deskIntegrations(), 15, 700));
    m_column->addWidget(psMuted(l10n.pdIntegrationsSectionDescription()));

    auto* slackInner = new QWidget;
    auto* slackRow = new QHBoxLayout(slackInner);
    slackRow->setContentsMargins(0, 0, 0, 0);
    auto* slackTexts = new QVBoxLayout;
    slackTexts->setSpacing(2);
    slackTexts->addWidget(psText(QStringLiteral("# ") + l10n.pdiSlackTitle(), 13.5, 600));
    slackTexts->addWidget(psMuted(l10n.pdiSlackDescription()));
    if (!channels.isEmpty()) {
        auto* pills = new QWidget;
        auto* wrap = new TlWrapLayout(pills, 6, 6);
        wrap->setContentsMargins(0, 4, 0, 0);
        for (const QString& channel : channels) wrap->addWidget(new TlPill(channel, TlTone::gray));
        slackTexts->addWidget(pills);
    }
    slackRow->addLayout(slackTexts, 1);
    auto* addSlack = new TlIconButton(TlIcons::add, l10n.pdiSlackQuickAddTitle(), 32);
    addSlack->setObjectName(QStringLiteral("slack-open"));
    connect(addSlack, &TlIconButton::clicked, this, &DeskProjectIntegrationsSection::openSlack);
    slackRow->addWidget(addSlack, 0, Qt::AlignVCenter);
    m_column->addWidget(new PsBox(slackInner, 12));

    if (software) {
        m_column->addWidget(new DeskGithubProjectPanel(m_container, m_projectId, key, m_canManage));
    } else {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(psText(QStringLiteral("GitHub"), 13.5, 600));
        texts->addWidget(psMuted(l10n.pdGithubDescription()));
        row->addLayout(texts, 1);
        row->addWidget(new TlPill(l10n.pdGithubSoftwareOnly(), TlTone::gray), 0, Qt::AlignVCenter);
        m_column->addWidget(new PsBox(inner, 12));
    }
}

void DeskProjectIntegrationsSection::openSlack() {
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const AsyncValue<ProjectDetail> detail = container->read(projectDetailProvider(projectId));
    const std::optional<QString> name = detail.hasValue() ? std::optional<QString>(detail.value()->name) : std::nullopt;
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    auto api = container->read(integrationsApiProvider);
    runFor(
        this, api->slackStatus(),
        [this, container, projectId, name, messenger, l10n](const SlackStatus& status) {
            if (!status.connected) {
                messenger.show(l10n->pdiSlackNotConnected(), TlNoticeOptions{.kind = TlNoticeKind::error});
                return;
            }
            runFor(this, showDeskDialog<bool>(this, new DeskSlackProjectDialog(*container, projectId, name)),
                   [](const std::optional<bool>&) {});
        },
        // A failed check is not a disconnected workspace: the failure itself is shown.
        [messenger](const AppException& error) { messenger.error(error); });
}

}  // namespace tallowen
