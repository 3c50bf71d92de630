/*
 * Builds the integrations part of a project's settings: a Slack row made once and, below it,
 * either the GitHub panel or a short note for a project that is not software. Both sections watch
 * providers through a StateWatcher, and their rebuild() turns the watched value and a few local
 * flags into keyed parts, so a part whose key stays the same is kept. Actions run through runFor
 * as a service call; linking, unlinking and a new base branch then call reload(), while a status
 * change is shown from a local copy before the service answers. Repository cards pass their clicks
 * on to the panel.
 */
#include "desktop/pages/project/settings/desk_github_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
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

// The api comes in by value as a shared pointer, so the coroutine holds it alive while the address
// is fetched. If installUrl() throws, the exception leaves here before anything is opened and
// reaches the caller's error handler. Without an opener the task still ends normally.
QCoro::Task<> openInstallPage(std::shared_ptr<GithubApi> api, BrowserOpener open, QString projectId) {
    const QUrl url = co_await api->installUrl(projectId);
    // Whether a browser came up is the system's business; the address was handed on.
    if (open) open(url);
}

}  // namespace

// ---- GitHub panel ----

// One linked repository: its name and marks, the base branch, and the three transitions' statuses.
class DeskGithubRepoCard : public QWidget {
public:
    // Builds the widgets once, with empty texts and no status choices; setRepo() fills them in.
    // The two rights differ: canManage alone gives the unlink button, while mayManage, which also
    // needs a connected account, gives the branch edit button and enabled pickers. So a manager
    // can still unlink a repository after the account was disconnected.
    DeskGithubRepoCard(DeskGithubProjectPanel* panel, const GithubLinkedRepo& repo, bool canManage, bool mayManage)
        : m_panel(panel), m_repo(repo) {
        const AppLocalizations& l10n = tlCatalogue(panel);
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        auto* names = new QWidget;
        auto* wrap = new TlWrapLayout(names, 8, 4);
        wrap->setContentsMargins(0, 0, 0, 0);
        m_name = psText(QString(), tlTextRoles().bodyStrong);
        wrap->addWidget(m_name);
        m_private = new TlPill(l10n.deskCrPrivate(), TlTone::gray);
        wrap->addWidget(m_private);
        m_unavailable = new TlPill(l10n.ghProjectUnavailable(), TlTone::amber);
        wrap->addWidget(m_unavailable);
        top->addWidget(names, 1);
        if (canManage) {
            auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.ghProjectUnlinkAria(repo.fullName), 28);
            remove->setIconSize(18);
            remove->setIconColorRole(&TlColors::redText);
            remove->setObjectName(QStringLiteral("github-unlink-") + repo.id);
            // m_repo is read at the click, so the panel gets the record last given to setRepo(),
            // not the one the card was made from. The button sits inside this card and goes with
            // it, which ends the connection before the captured `this` could dangle.
            connect(remove, &TlIconButton::clicked, panel, [this] { m_panel->unlink(m_repo); });
            top->addWidget(remove, 0, Qt::AlignTop);
        }
        column->addLayout(top);
        auto* branchRow = new QHBoxLayout;
        branchRow->setSpacing(6);
        branchRow->addWidget(psMuted(l10n.ghProjectBaseBranch() + QStringLiteral(": "), tlTextRoles().caption));
        m_branch = psText(QString(), tlTextRoles().captionEmphasis, &TlColors::text2);
        m_branch->setFont(QFont(QStringLiteral("monospace")));
        branchRow->addWidget(m_branch);
        if (mayManage) {
            auto* edit = new TlIconButton(TlIcons::edit, l10n.ghProjectEditBaseBranch(), 24);
            edit->setIconSize(15);
            edit->setObjectName(QStringLiteral("github-branch-") + repo.id);
            connect(edit, &TlIconButton::clicked, panel, [this] { m_panel->editBaseBranch(m_repo); });
            branchRow->addWidget(edit);
        }
        branchRow->addStretch(1);
        column->addLayout(branchRow);
        column->addSpacing(4);
        column->addWidget(psText(l10n.ghProjectAutomationTitle(), tlTextRoles().bodyStrong));
        column->addWidget(psMuted(l10n.ghProjectAutomationDescription(), tlTextRoles().caption));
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
            box->setEnabled(mayManage);
            // The handler runs long after this constructor, so it needs its own copy of the
            // transition; the array the loop walks is a local that is gone by then.
            const GithubTransition t = transition;
            // An id of nullopt means the "no change" entry was picked. The whole m_value goes
            // along with the repository because the panel builds its local copy from the complete
            // value, not from one repository.
            connect(box, &PlanningChoiceBox::chosen, panel, [this, t](const std::optional<QString>& id) {
                m_panel->setStatus(m_value, m_repo, t, id);
            });
            auto* labelled = planningLabelled(label, box);
            picks->addWidget(labelled);
            m_boxes.append({transition, box, labelled});
        }
        column->addWidget(picksHolder);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PsBox(inner, 12));
    }

    // Brings an existing card up to date without making new widgets, so focus and an open list
    // survive a rebuild. Both records are copied: `value` is a local of the panel's rebuild(),
    // while the click handlers need the data much later.
    void setRepo(const GithubProjectRepos& value, const GithubLinkedRepo& repo) {
        const AppLocalizations& l10n = tlCatalogue(m_panel);
        m_value = value;
        m_repo = repo;
        m_name->setText(repo.fullName);
        m_private->setVisible(repo.isPrivate);
        m_unavailable->setVisible(!repo.isAvailable);
        m_branch->setText(repo.baseBranch);
        // The first entry carries nullopt, the same value `current` takes when statusMap has no
        // entry for the transition. An unmapped transition therefore shows as "no change" and
        // needs no case of its own.
        QList<PlanningChoice> choices{{l10n.ghProjectAutomationNoChange(), std::nullopt}};
        for (const GithubStatusOption& status : value.statuses) choices.append({status.name, status.id});
        for (const auto& [transition, box, labelled] : std::as_const(m_boxes)) {
            const std::optional<QString> current =
                repo.statusMap.contains(transition) ? std::optional<QString>(repo.statusMap.value(transition)) : std::nullopt;
            // An open list keeps its entries while only the choice shown changes.
            if (!(box->choices() == choices)) box->setChoices(choices, current);
            else box->showId(current);
            // Measured after the choices are set, because a longer status name can widen the box.
            // 150 is the floor: a size hint of 120 gives 150, a hint of 210 gives 210. The wrap
            // layout works from these widths when it decides whether the pickers fit on one line.
            labelled->setMinimumWidth(qMax(150, box->sizeHint().width()));
        }
    }

private:
    // Ties a transition to its picker and to the labelled wrapper around it. The wrapper is the
    // item in the wrap layout, so it gets the minimum width, while choices and the current status
    // go to the picker.
    struct Box {
        GithubTransition transition;
        PlanningChoiceBox* box;
        QWidget* labelled;
    };
    DeskGithubProjectPanel* m_panel;
    // The panel's whole value as last shown, with all repositories and statuses, kept only to be
    // handed to setStatus().
    GithubProjectRepos m_value;
    GithubLinkedRepo m_repo;
    TlLabel* m_name;
    TlPill* m_private;
    TlPill* m_unavailable;
    TlLabel* m_branch;
    QList<Box> m_boxes;
};

DeskGithubProjectPanel::DeskGithubProjectPanel(Container& container, QString projectId, std::optional<QString> projectKey,
                                               bool canManage, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_key(std::move(projectKey)),
      m_canManage(canManage) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_parts = new TlKeyedChildren(column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PsBox(inner, 16));
    // The order counts here: rebuild() calls m_watcher->watch() and fills m_parts, so both must be
    // assigned before the first rebuild is asked for.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QWidget* DeskGithubProjectPanel::header() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* header = new QWidget;
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(10);
    auto* codeIcon = new TlIconButton(psicon::code, QStringLiteral("GitHub"), 24);
    // The icon is a button for its look only. Nothing is connected to its click, and without a
    // focus policy the Tab key passes over it.
    codeIcon->setFocusPolicy(Qt::NoFocus);
    headRow->addWidget(codeIcon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(psText(QStringLiteral("GitHub"), tlTextRoles().heading));
    titles->addWidget(psMuted(l10n.ghProjectSubtitle(), tlTextRoles().caption));
    headRow->addLayout(titles, 1);
    return header;
}

// Makes the row without any options; showPicker() fills it in. As a side effect it sets m_picker
// and m_linkButton, which point into a part held by m_parts, so rebuild() has to clear both
// whenever it leaves that part out.
QWidget* DeskGithubProjectPanel::makePicker() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // An editable list that finds a repository by any part of its name.
    m_picker = new TlComboField(l10n.ghProjectSelectPlaceholder(), {}, QString(), TlComboField::Density::dense);
    m_picker->setObjectName(QStringLiteral("github-picker"));
    m_picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_picker, &TlComboField::changed, this, [this](const QString& id) {
        // An empty id from the box means no choice and is stored as nullopt. m_selected thus has
        // one form for "nothing chosen", which the has_value() checks here and in showPicker()
        // depend on.
        const std::optional<QString> chosen = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        if (chosen == m_selected) return;
        m_selected = chosen;
        // Only the Link button follows the choice: the box keeps the focus and what is typed in it.
        m_linkButton->setEnabled(m_selected.has_value() && !m_linking);
    });
    line->addWidget(m_picker, 1);
    m_linkButton = new TlButton(l10n.ghProjectLink(), TlButtonVariant::primary);
    m_linkButton->setObjectName(QStringLiteral("github-link"));
    m_linkButton->setLeadingIcon(TlIcons::add);
    m_linkButton->setCompact(true);
    connect(m_linkButton, &TlButton::clicked, this, &DeskGithubProjectPanel::link);
    line->addWidget(m_linkButton);
    return row;
}

// Puts a new value into the picker that is already there. The options go in first, then the choice
// is checked against them, and only then is the box told its current entry, so it is not given an
// id that is no longer offered.
void DeskGithubProjectPanel::showPicker(const GithubProjectRepos& value) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QStringList ids;
    for (const GithubAvailableRepo& repo : value.available) ids.append(repo.id);
    // New repositories to offer replace the entries in place: what is typed and an open list stay.
    QList<TlComboOption> options;
    for (const GithubAvailableRepo& repo : value.available)
        options.append({repo.id, (repo.isPrivate ? QStringLiteral("🔒 ") : QString()) + repo.fullName});
    m_picker->setOptions(options);
    // The chosen repository may have left the list since, for example because it was just linked.
    // With "r2" chosen and only "r1" and "r3" offered now, the choice is dropped, the box is
    // emptied and the Link button goes off below.
    if (m_selected && !ids.contains(*m_selected)) m_selected.reset();
    // Called only when the two differ, so an ordinary rebuild does not set the box again while
    // someone is typing in it.
    if (m_picker->current() != m_selected.value_or(QString())) m_picker->setCurrent(m_selected.value_or(QString()));
    m_picker->setEnabled(!value.available.isEmpty());
    m_picker->setHint(value.available.isEmpty() ? l10n.ghProjectNoRepositories() : l10n.ghProjectSelectPlaceholder());
    // The same condition stands in the picker's changed handler, which sets the button without a
    // rebuild. A change to one has to be made in the other.
    m_linkButton->setEnabled(m_selected.has_value() && !m_linking);
    m_linkButton->setLoading(m_linking);
}

// Lists the parts to show now, in order, and hands them to m_parts. The cases go from least known
// to most: no value yet, GitHub not configured, account not connected, connected; the first two
// return early. A part without an updater keeps the content it was made with, so its key has to
// change whenever that content would.
void DeskGithubProjectPanel::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watched on each pass, also while m_local is what gets shown, so the panel stays subscribed
    // to the provider and hears of a fresh value after reload().
    const AsyncValue<GithubProjectRepos> loaded = m_watcher->watch(githubProjectReposProvider(m_projectId));
    QList<TlKeyedPart> parts{{QStringLiteral("header"), [this] { return header(); }}};
    // The local copy wins over the loaded value. setStatus() sets it, and it stays in front until
    // reload() clears it.
    std::optional<GithubProjectRepos> value = m_local;
    if (!value && loaded.hasValue()) value = loaded.value();
    const auto notice = [&parts](const QString& key, std::function<QWidget*()> make) { parts.append({key, std::move(make)}); };
    if (!value) {
        // Looked at only when there is no value at all. If a refresh fails while an earlier value
        // is still held, the panel goes on showing that value and not the error.
        if (loaded.hasError()) {
            notice(QStringLiteral("failed"), [this, &l10n] {
                auto* retry = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
                retry->setCompact(true);
                connect(retry, &TlButton::clicked, this,
                        [this] { m_container.invalidate(*githubProjectReposProvider(m_projectId)); });
                return new PsNotice(TlTone::red, TlIcons::errorOutline, QString(), l10n.ghErrorsLoadFailed(), retry);
            });
        } else {
            notice(QStringLiteral("loading"), [] {
                auto* box = new QWidget;
                auto* row = new QHBoxLayout(box);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(new TlSpinner, 0, Qt::AlignHCenter);
                return box;
            });
        }
        // The picker row is not among these parts. Its pointers are cleared before setParts()
        // drops it, so neither picker() nor a later call can reach a deleted widget.
        m_picker = nullptr, m_linkButton = nullptr;
        m_parts->setParts(parts);
        return;
    }
    if (!value->configured) {
        notice(QStringLiteral("not-configured"), [&l10n] {
            return new PsNotice(TlTone::blue, psicon::info, l10n.ghNotConfiguredTitle(), l10n.ghNotConfiguredDescription());
        });
        m_picker = nullptr, m_linkButton = nullptr;
        m_parts->setParts(parts);
        return;
    }
    // Managing needs both the right and a connected account. When the account is disconnected the
    // repository cards remain, but the picker row is left out and the status boxes are disabled.
    const bool mayManage = m_canManage && value->connected;
    if (!value->connected) {
        // Someone who can connect is asked to do so; anyone else is pointed to the owner, by name
        // when the name is known.
        const QString prompt = value->canConnect ? l10n.ghProjectConnectPrompt()
                               : value->ownerName ? l10n.ghProjectAskOwnerNamed(*value->ownerName)
                                                  : l10n.ghProjectAskOwner();
        // The prompt is part of the key because this part has no updater. When the text changes,
        // for example once the owner's name is known, the key changes too and a new label is made.
        notice(QStringLiteral("prompt:") + prompt, [prompt] {
            auto* text = psMuted(prompt, tlTextRoles().body);
            text->setAlignment(Qt::AlignHCenter);
            return text;
        });
        parts.append({QStringLiteral("connect"),
                      [this, &l10n] {
                          auto* box = new QWidget;
                          auto* row = new QHBoxLayout(box);
                          row->setContentsMargins(0, 0, 0, 0);
                          auto* connectButton = new TlButton(l10n.ghConnectButton(), TlButtonVariant::primary);
                          connectButton->setObjectName(QStringLiteral("github-connect"));
                          connectButton->setLeadingIcon(psicon::code);
                          connect(connectButton, &TlButton::clicked, this, &DeskGithubProjectPanel::connectGithub);
                          row->addWidget(connectButton, 0, Qt::AlignHCenter);
                          return box;
                      },
                      [this, canConnect = value->canConnect](QWidget* box) {
                          // The button itself is made once; this step only follows canConnect and
                          // m_connecting on each rebuild. It takes the first TlButton found in the
                          // box, so a second one added there could be picked up instead.
                          auto* connectButton = box->findChild<TlButton*>();
                          connectButton->setEnabled(canConnect && !m_connecting);
                          connectButton->setLoading(m_connecting);
                      }});
        // The connection is completed in the browser, outside this widget, so the user says when
        // to look again. The flag is cleared before reload(), so the rebuild that reload() asks
        // for no longer lists the hint.
        if (m_awaitingBrowser) {
            notice(QStringLiteral("browser"), [this, &l10n] {
                auto* check = new TlButton(l10n.deskSiCheck(), TlButtonVariant::primary);
                check->setCompact(true);
                connect(check, &TlButton::clicked, this, [this] {
                    m_awaitingBrowser = false;
                    reload();
                });
                return new PsNotice(TlTone::blue, psicon::openInBrowser, QString(), l10n.deskSiBrowserHint(), check);
            });
        }
        // Linked repositories stay listed without a connection, and this warning stands above
        // their cards.
        if (!value->linked.isEmpty()) {
            notice(QStringLiteral("disconnected-links"), [&l10n] {
                return new PsNotice(TlTone::amber, psicon::warning, QString(), l10n.ghProjectDisconnectedLinks());
            });
        }
    }
    if (mayManage) {
        // This updater and the ones for the cards hold references to the local `value`. They are
        // good only during the setParts() call at the end of this function and must not be kept
        // for later.
        parts.append({QStringLiteral("picker"), [this] { return makePicker(); },
                      [this, &value](QWidget*) { showPicker(*value); }});
    }
    if (value->connected && value->linked.isEmpty()) {
        // m_canManage is not changed after the constructor, so this text is the same for the
        // panel's whole life. A plain key is enough, unlike for the prompt above.
        const QString empty = m_canManage ? l10n.ghProjectEmptyManage() : l10n.ghProjectEmpty();
        notice(QStringLiteral("empty"), [empty] {
            auto* text = psMuted(empty, tlTextRoles().body);
            text->setAlignment(Qt::AlignHCenter);
            return text;
        });
    }
    // mayManage is written into the key as 0 or 1. When the account gets connected, a manager's
    // card "r1" goes from "repo:r1:0" to "repo:r1:1" and is made anew, which is needed because
    // setRepo() cannot add the branch edit button or enable the pickers.
    for (const GithubLinkedRepo& repo : value->linked) {
        // A repository's card is made for the rights it was shown with; a new link or unlink keeps the others.
        parts.append({QStringLiteral("repo:%1:%2").arg(repo.id).arg(mayManage),
                      [this, &repo, mayManage] { return new DeskGithubRepoCard(this, repo, m_canManage, mayManage); },
                      [&value, &repo](QWidget* card) { static_cast<DeskGithubRepoCard*>(card)->setRepo(*value, repo); }});
    }
    if (value->connected) {
        // Shows the form of a task key with the project's own prefix: a project key "ABC" gives
        // "ABC-12", a project without a key gives "KEY-12". The example is in the part's key, so
        // another prefix makes a new notice.
        const QString example = m_key.value_or(QStringLiteral("KEY")) + QStringLiteral("-12");
        notice(QStringLiteral("how:") + example, [&l10n, example] {
            return new PsNotice(TlTone::blue, psicon::info, QString(), l10n.ghProjectHowItWorks(example));
        });
    }
    // Without the right to manage, the picker part was not listed above, so its pointers are
    // cleared here as in the early returns.
    if (!mayManage) m_picker = nullptr, m_linkButton = nullptr;
    m_parts->setParts(parts);
}

void DeskGithubProjectPanel::setStatus(const GithubProjectRepos& shown, const GithubLinkedRepo& repo,
                                       GithubTransition transition, std::optional<QString> statusId) {
    // The changed repository is built first, then a full panel value around it, which becomes
    // m_local. The explicit rebuild shows it before the service has answered. A success needs no
    // further step: the local copy already holds the new mapping and stays in use.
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

// m_connecting blocks a second start and drives the button's loading state. It is a plain member
// that the watcher knows nothing of, so each change is followed by an explicit rebuild. Success
// means only that the install address was fetched, not that the account is connected, which is why
// m_awaitingBrowser is set then.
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

// The local copy goes first, since it would otherwise hide whatever the provider loads. The
// rebuild is asked for explicitly because clearing m_local is a change the watcher cannot notice.
void DeskGithubProjectPanel::reload() {
    m_local.reset();
    m_container.invalidate(*githubProjectReposProvider(m_projectId));
    m_watcher->rebuild();
}

// Returns quietly without a choice or while another link runs. On success the choice and the flag
// are cleared before reload(), so the rebuilt picker is empty and its button idle. On failure the
// choice stays, so the user can try again with one click.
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

// `repo` refers to the record inside the card, and that card may be updated or removed while the
// question is open. The handler therefore captures a copy.
void DeskGithubProjectPanel::unlink(const GithubLinkedRepo& repo) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlMessenger messenger = TlMessenger::of(this);
    auto handle = tlCatalogueHandle(this);
    runFor(this,
           showTlConfirm(this, l10n.ghProjectUnlink(), l10n.ghProjectUnlinkTitle(),
                         {.message = l10n.ghProjectUnlinkDescription(), .destructive = true}),
           [this, repo, messenger, handle](bool yes) {
               if (!yes) return;
               // Nothing on screen was changed ahead of the answer, so a failure needs only its
               // message, without a rebuild or a step back.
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
               // A cancelled dialog gives nullopt and an unedited one gives the old branch; both
               // end here without a request. After a successful save, reload() brings the new
               // branch to the card.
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
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(psText(l10n.deskIntegrations(), tlTextRoles().section));
    column->addWidget(psMuted(l10n.pdIntegrationsSectionDescription(), tlTextRoles().caption));
    // Has to come before the first rebuild(), which uses the m_channels and m_pills that
    // slackRow() sets.
    column->addWidget(slackRow());
    // The count is taken after the fixed widgets are in: heading, description and Slack row make
    // 3, so the keyed parts start below them at index 3.
    m_parts = new TlKeyedChildren(column, column->count());
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QWidget* DeskProjectIntegrationsSection::slackRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* slackInner = new QWidget;
    auto* slackRow = new QHBoxLayout(slackInner);
    slackRow->setContentsMargins(0, 0, 0, 0);
    auto* slackTexts = new QVBoxLayout;
    slackTexts->setSpacing(2);
    slackTexts->addWidget(psText(QStringLiteral("# ") + l10n.pdiSlackTitle(), tlTextRoles().bodyStrong));
    slackTexts->addWidget(psMuted(l10n.pdiSlackDescription(), tlTextRoles().caption));
    m_pills = new QWidget;
    auto* wrap = new TlWrapLayout(m_pills, 6, 6);
    wrap->setContentsMargins(0, 4, 0, 0);
    // The channel text is both key and content, so the pills need no updater: a renamed channel is
    // a new key and gets a new pill.
    m_channels = new TlKeyedList<QString, TlPill>(
        wrap, [](const QString& channel) { return channel; },
        [](const QString& channel) { return new TlPill(channel, TlTone::gray); });
    m_pills->hide();
    slackTexts->addWidget(m_pills);
    slackRow->addLayout(slackTexts, 1);
    auto* addSlack = new TlIconButton(TlIcons::add, l10n.pdiSlackQuickAddTitle(), 32);
    addSlack->setObjectName(QStringLiteral("slack-open"));
    connect(addSlack, &TlIconButton::clicked, this, &DeskProjectIntegrationsSection::openSlack);
    slackRow->addWidget(addSlack, 0, Qt::AlignVCenter);
    return new PsBox(slackInner, 12);
}

void DeskProjectIntegrationsSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    const AsyncValue<QList<SlackChannelConfig>> configs = m_watcher->watch(slackProjectChannelsProvider(m_projectId));
    // A detail without a value counts as not software, so the GitHub panel is made only once the
    // project type is known.
    const bool software = detail.hasValue() && detail.value()->projectType == QStringLiteral("software");
    const std::optional<QString> key = detail.hasValue() ? detail.value()->key : std::nullopt;
    QStringList channels;
    // Channels that are not active are left out. An active "dev" is shown as "#dev". While the
    // configs have no value the list is empty and the pills are hidden.
    for (const SlackChannelConfig& config : configs.hasValue() ? configs.value() : QList<SlackChannelConfig>())
        if (config.active) channels.append(QLatin1Char('#') + config.channelName);
    m_channels->setValues(channels);
    m_pills->setVisible(!channels.isEmpty());
    // The GitHub panel is made for a software project and its key, and keeps its state (the repository being
    // picked, a choice being linked, a local status map) while the Slack channels change.
    if (software) {
        // The panel takes the project key only in its constructor. A changed key therefore makes a
        // new panel, which starts without a local copy or a chosen repository.
        m_parts->setParts({{QStringLiteral("github:") + key.value_or(QString()),
                            [this, key] { return new DeskGithubProjectPanel(m_container, m_projectId, key, m_canManage); }}});
        return;
    }
    m_parts->setParts({{QStringLiteral("github-software-only"), [&l10n] {
                            auto* inner = new QWidget;
                            auto* row = new QHBoxLayout(inner);
                            row->setContentsMargins(0, 0, 0, 0);
                            auto* texts = new QVBoxLayout;
                            texts->setSpacing(2);
                            texts->addWidget(psText(QStringLiteral("GitHub"), tlTextRoles().bodyStrong));
                            texts->addWidget(psMuted(l10n.pdGithubDescription(), tlTextRoles().caption));
                            row->addLayout(texts, 1);
                            row->addWidget(new TlPill(l10n.pdGithubSoftwareOnly(), TlTone::gray), 0, Qt::AlignVCenter);
                            return new PsBox(inner, 12);
                        }}});
}

void DeskProjectIntegrationsSection::openSlack() {
    Container* container = &m_container;
    const QString projectId = m_projectId;
    // read() takes the detail as it is at the tap and does not subscribe to it. If it has not
    // loaded, the name stays nullopt and the dialog is opened without one.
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
            // The dialog's result is ignored, because the pills follow the channels provider that
            // rebuild() watches.
            runFor(this, showDeskDialog<bool>(this, new DeskSlackProjectDialog(*container, projectId, name)),
                   [](const std::optional<bool>&) {});
        },
        // A failed check is not a disconnected workspace: the failure itself is shown.
        [messenger](const AppException& error) { messenger.error(error); });
}

}  // namespace tallowen

#include "moc_desk_github_panel.cpp"
