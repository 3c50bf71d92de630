/*
 * Holds two dialogs around a task's GitHub link: one creates a branch, the other shows the state
 * of the event sync and retries failed events. The create dialog keeps its state in members, and
 * refresh copies that state into the widgets after each change; once a branch exists, the form
 * gives way to a result view for good. The sync dialog watches a provider and rebuilds its body
 * whenever a different status arrives. Writes go through runDialogWrite, whose landing callbacks
 * are written to work without the dialog, so that closing it early loses no update.
 */
#include "features/tasks/presentation/widgets/github_dialogs.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_components.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "features/tasks/presentation/widgets/development_link.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

// Empty parts are left out, so no hyphen stands alone at either end: key "T-12" with slug
// "fix-login" gives "T-12-fix-login", an empty slug gives "T-12", and two empty parts give an
// empty proposal. The prefix is not part of the result; submit puts it in front.
QString proposedBranchName(const QString& taskKey, const QString& taskName) {
    QStringList parts;
    if (!taskKey.isEmpty()) parts.append(taskKey);
    const QString slug = slugifyForBranch(taskName);
    if (!slug.isEmpty()) parts.append(slug);
    return parts.join(u'-');
}

// The first entry is the one a new dialog starts with, so the list must not be empty. Each entry
// brings its own slash, because submit joins prefix and name with nothing in between.
QStringList branchPrefixes() {
    return {QStringLiteral("feature/"), QStringLiteral("bugfix/"), QStringLiteral("hotfix/"), QStringLiteral("chore/")};
}

QString branchFailureText(const AppLocalizations& l10n, GithubBranchFailure failure) {
    // The switch has no default, so a compiler can warn when a new failure is added without a
    // text. The return after it covers a value outside the enum.
    switch (failure) {
    case GithubBranchFailure::exists:
        return l10n.ghDevelopmentCreateBranchErrorsExists();
    case GithubBranchFailure::baseMissing:
        return l10n.ghDevelopmentCreateBranchErrorsBaseMissing();
    case GithubBranchFailure::permission:
        return l10n.ghDevelopmentCreateBranchErrorsPermission();
    case GithubBranchFailure::generic:
        return l10n.ghDevelopmentCreateBranchErrorsGeneric();
    }
    return l10n.ghDevelopmentCreateBranchErrorsGeneric();
}

QStringList matchingBranches(const QStringList& branches, const QString& typed) {
    // Both sides are lowered, so case does not matter, and the match may sit anywhere in the name:
    // "MAIN" finds "main" and "feature/main-menu" but not "dev". The order of the input is kept,
    // and an empty text lets every branch through.
    const QString needle = typed.toLower();
    QStringList out;
    for (const QString& branch : branches)
        if (needle.isEmpty() || branch.toLower().contains(needle)) out.append(branch);
    return out;
}

namespace {

// The branch list of a repository, or none when it could not be loaded.
QCoro::Task<std::optional<GithubRepoBranches>> branchesOrNone(std::shared_ptr<GithubApi> api, QString taskId,
                                                              QString repositoryId) {
    // Turns a failed load into an empty result, so that loadBranches handles both endings in one
    // callback. Cancellation has to be caught before the general case and passed on; otherwise a
    // cancelled request would look like a list that could not be loaded.
    try {
        co_return co_await api->repositoryBranches(taskId, repositoryId);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Either created holds the branch, or failure says why there is none; failure means nothing while
// created is set. A default-made outcome is therefore a generic failure.
struct BranchOutcome {
    std::optional<GithubCreatedBranch> created;
    GithubBranchFailure failure = GithubBranchFailure::generic;
};

// The parameters are taken by value because the coroutine is suspended while the request runs,
// when references to the caller's temporaries would no longer hold.
QCoro::Task<BranchOutcome> createOutcome(std::shared_ptr<GithubApi> api, QString taskId, QString base, QString name,
                                         QString repositoryId) {
    try {
        // Named before it goes into the outcome: GCC 12 destroys a value awaited inside an initializer twice.
        GithubCreatedBranch created = co_await api->createBranch(taskId, base, name, repositoryId);
        co_return BranchOutcome{std::move(created)};
    } catch (const GithubBranchException& error) {
        // A refusal with a known reason becomes an ordinary outcome, so the dialog can show it
        // inside the form. Other errors end as the generic failure below, and only cancellation
        // leaves this function as an exception.
        co_return BranchOutcome{std::nullopt, error.failure()};
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        co_return BranchOutcome{};
    }
}

// Both dialogs sit on the dialog theme's rounded surface.
void paintDialogSurface(QWidget* dialog) {
    QPainter p(dialog);
    p.setRenderHint(QPainter::Antialiasing);
    const TlDialogTheme& theme = TlTheme::of(dialog).components().dialog;
    // The path is rounded and the corners outside it are left unpainted.
    p.fillPath(tlRoundedPath(QRectF(dialog->rect()), theme.radius), theme.background);
}

TlLabel* dialogLabel(const QString& text = {}) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    return label;
}

// Made without a text: both dialogs fill it in their text binding, which also serves a later
// change of language.
TlLabel* dialogTitle() {
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::titleMedium);
    tlSetAccessibleRole(title, QAccessible::Heading);
    return title;
}

}  // namespace

// ---- create branch ----

CreateBranchDialog::CreateBranchDialog(Container& container, QString taskId, QString taskKey, QString taskName,
                                       QList<GithubTaskRepository> repositories, std::function<void()> created,
                                       QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_taskId(std::move(taskId)),
      m_repositories(std::move(repositories)),
      m_onCreated(std::move(created)),
      m_prefix(branchPrefixes().first()) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setMaximumWidth(520);
    // The first repository is chosen at the start. Without repositories the id stays empty, the
    // chip has no name to show, and no branches are requested at the end of the constructor.
    if (!m_repositories.isEmpty()) m_repositoryId = m_repositories.first().repositoryId;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 22, 24, 20);
    outer->setSpacing(14);
    m_title = dialogTitle();
    outer->addWidget(m_title);

    m_form = new QWidget;
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    m_failureLabel = new TlLabel;
    m_failureLabel->setFixedStyle(tlTextRoles().bodyEmphasis.withHeight(1.4), &TlColors::redText);
    m_failureLabel->setWrapping(true);
    m_failureLabel->hide();
    form->addWidget(m_failureLabel);

    auto* repositoryLabel = dialogLabel();
    form->addWidget(repositoryLabel);
    // Both chips start without choices; refresh gives them their entries and rebuilds these
    // whenever the selection changes, so that the mark moves along.
    m_repositoryChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    form->addWidget(m_repositoryChip, 0, Qt::AlignLeft);

    form->addSpacing(6);
    auto* nameLabel = dialogLabel();
    form->addWidget(nameLabel);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_prefixChip = new DeskMenuChip(m_prefix, TlIcon(), false, {});
    m_name = new TlTextField(QString());
    m_name->setText(proposedBranchName(taskKey, taskName));
    // Stays silent until the first attempt to submit sets m_showErrors, so nobody is corrected
    // while still typing the first version. After that each edit validates again, and the message
    // goes as soon as the name is valid.
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        if (!m_showErrors || isValidGithubBranchName(text.trimmed())) return std::nullopt;
        return tlCatalogue(this).ghDevelopmentCreateBranchInvalidName();
    });
    connect(m_name, &TlTextField::edited, this, [this] {
        if (m_showErrors) m_name->validate();
    });
    nameRow->addWidget(m_prefixChip, 0, Qt::AlignVCenter);
    nameRow->addWidget(m_name, 1);
    form->addLayout(nameRow);

    form->addSpacing(6);
    // Any branch name may be typed; the repository's branches are offered as suggestions.
    m_base = new TlComboField(QString(), {}, m_repositories.isEmpty() ? QString() : m_repositories.first().baseBranch);
    m_base->setFreeText(true);
    m_base->textField()->setValidator([this](const QString& text) -> std::optional<QString> {
        if (!m_showErrors || isValidGithubBranchName(text.trimmed())) return std::nullopt;
        return tlCatalogue(this).ghDevelopmentCreateBranchInvalidName();
    });
    connect(m_base, &TlComboField::changed, this, [this] {
        if (m_showErrors) m_base->textField()->validate();
    });
    form->addWidget(m_base);
    // Shown when the branch list could not be loaded. The form stays usable then, because the base
    // branch can be typed without suggestions.
    m_note = new TlLabel;
    m_note->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_note->setWrapping(true, 2);
    m_note->hide();
    form->addWidget(m_note);
    outer->addWidget(m_form);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new TlButton(QString(), TlButtonVariant::ghost);
    m_cancel->setCompact(true);
    // Closing does not call off a creation that is already running; its outcome still reaches
    // m_onCreated.
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_createButton = new TlButton(QString(), TlButtonVariant::primary);
    m_createButton->setCompact(true);
    connect(m_createButton, &TlButton::clicked, this, [this] { submit(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_createButton);
    outer->addLayout(buttons);

    // The binding ends with refresh because some texts depend on state as well as language: the
    // base field's hint differs while branches load, and a failure already on show has to be
    // worded again.
    tlBindTexts(this, [this, repositoryLabel, nameLabel](const AppLocalizations& texts) {
        m_title->setText(texts.ghDevelopmentCreateBranchTitle());
        repositoryLabel->setText(texts.ghDevelopmentCreateBranchRepository());
        nameLabel->setText(texts.ghDevelopmentCreateBranchName());
        m_name->setHint(texts.ghDevelopmentCreateBranchName());
        m_name->lineEdit()->setAccessibleName(texts.ghDevelopmentCreateBranchName());
        m_prefixChip->setAccessibleName(texts.ghDevelopmentCreateBranchPrefix());
        m_base->setLabel(texts.ghProjectBaseBranch());
        m_note->setText(texts.ghDevelopmentCreateBranchBranchesFailed());
        m_cancel->setText(texts.cancel());
        m_createButton->setText(texts.ghDevelopmentCreateBranchTitle());
        refresh();
    });
    Q_UNUSED(l10n);
    // Comes last because loadBranches calls refresh at once, and refresh touches widgets created
    // throughout the constructor.
    if (!m_repositoryId.isEmpty()) loadBranches(m_repositoryId);
}

CreateBranchDialog::~CreateBranchDialog() = default;

QSize CreateBranchDialog::sizeHint() const {
    // The width is fixed at 480, within the maximum of 520; only the height comes from the layout.
    return QSize(480, QWidget::sizeHint().height());
}

void CreateBranchDialog::paintEvent(QPaintEvent*) {
    paintDialogSurface(this);
}

void CreateBranchDialog::refresh() {
    // Once the branch exists the form is hidden for good, so a late branch list or a change of
    // language has nothing to update here. Otherwise this is the one way from state to screen:
    // methods set their members first and then call it.
    if (m_created) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskChoice> repositories;
    QString chosenName;
    for (const GithubTaskRepository& repository : m_repositories) {
        const QString id = repository.repositoryId;
        if (id == m_repositoryId) chosenName = repository.fullName;
        // The handler keeps its own copy of the id, since it runs long after this loop has ended.
        repositories.append(DeskChoice{repository.fullName, id == m_repositoryId, [this, id] { pickRepository(id); }});
    }
    m_repositoryChip->setLabel(chosenName);
    m_repositoryChip->setChildren(repositories);
    m_repositoryChip->setAccessibleName(l10n.ghDevelopmentCreateBranchRepository());
    QList<DeskChoice> prefixes;
    for (const QString& prefix : branchPrefixes())
        prefixes.append(DeskChoice{prefix, prefix == m_prefix, [this, prefix] { setPrefix(prefix); }});
    m_prefixChip->setLabel(m_prefix);
    m_prefixChip->setChildren(prefixes);
    m_base->setHint(m_loadingBranches ? l10n.ghDevelopmentCreateBranchLoadingBranches()
                                      : l10n.ghDevelopmentCreateBranchSelectBranch());
    m_note->setVisible(m_branchesFailed);
    // The label follows m_failure in both directions: submit empties the member before a new
    // attempt, and the next refresh hides the old message.
    m_failureLabel->setVisible(m_failure.has_value());
    if (m_failure) m_failureLabel->setText(branchFailureText(l10n, *m_failure));
    m_createButton->setLoading(m_submitting);
    QList<TlComboOption> branches;
    for (const QString& branch : m_branches) branches.append({branch, branch});
    m_base->setOptions(branches);
}

void CreateBranchDialog::setPrefix(const QString& prefix) {
    m_prefix = prefix;
    refresh();
}

void CreateBranchDialog::pickRepository(const QString& id) {
    // Choosing the current repository again does nothing, which keeps a base branch already typed
    // and avoids a second request.
    if (id.isEmpty() || id == m_repositoryId) return;
    for (const GithubTaskRepository& repository : m_repositories) {
        if (repository.repositoryId != id) continue;
        m_repositoryId = id;
        // The base belongs to the repository, so a typed one is replaced too. It is set before the
        // branches load, so the reply finds a filled field and leaves it alone; the repository's
        // default branch steps in only when this value is blank.
        m_base->setCurrent(repository.baseBranch);
        break;
    }
    // An id that is not in the list has changed nothing above, and no request is sent for it.
    if (m_repositoryId != id) return;
    loadBranches(id);
}

void CreateBranchDialog::loadBranches(const QString& repositoryId) {
    // The flags change before the request starts, so the hint says that branches are loading and
    // an earlier failure note disappears right away.
    m_loadingBranches = true;
    m_branchesFailed = false;
    refresh();
    runFor(this, branchesOrNone(m_container.read(githubApiProvider), m_taskId, repositoryId),
           [this, repositoryId](const std::optional<GithubRepoBranches>& reply) {
               // An answer for a repository that is no longer chosen is dropped, also its loading flag: the
               // newer request still runs.
               if (repositoryId != m_repositoryId) return;
               // With repository A chosen and then B, the reply for A fails the comparison above
               // and only the reply for B gets here.
               if (reply) {
                   m_branches = reply->branches;
                   // Only a blank field is filled: whatever was typed or preset while the request
                   // ran takes precedence.
                   if (m_base->current().trimmed().isEmpty()) m_base->setCurrent(reply->defaultBranch);
               } else {
                   // Without this the suggestions of the repository chosen before would stay on
                   // offer.
                   m_branches.clear();
                   m_branchesFailed = true;
               }
               m_loadingBranches = false;
               refresh();
           });
}

void CreateBranchDialog::submit() {
    // A second click during the request, or one after success, must not ask for another branch.
    if (m_submitting || m_created) return;
    // Has to come before the two validations, since both validators accept anything while this
    // flag is off. The results are stored first and tested together so that both fields show their
    // message; joining the calls with && would skip the second when the first fails.
    m_showErrors = true;
    const bool nameValid = m_name->validate();
    const bool baseValid = m_base->textField()->validate();
    if (!nameValid || !baseValid) return;
    m_failure.reset();
    // The branch is made whatever becomes of the dialog meanwhile; its opener hears of it then, and the
    // dialog, while open, shows it (or why it was refused).
    runDialogWrite<BranchOutcome>(
        this,
        createOutcome(m_container.read(githubApiProvider), m_taskId, m_base->current().trimmed(),
                      m_prefix + m_name->text().trimmed(), m_repositoryId),
        {.busy =
             [this](bool busy) {
                 // m_submitting drives the button's spinner through refresh and also backs the
                 // guard at the top of submit.
                 m_submitting = busy;
                 refresh();
             },
         .landed =
             [created = m_onCreated, dialog = QPointer(this)](const BranchOutcome& outcome) {
                 // The opener is told before the dialog is looked at, so it hears of the new
                 // branch even when the dialog has been closed. That is why the callback is
                 // captured as a copy and not read from the dialog.
                 if (outcome.created && created) created();
                 if (!dialog) return;
                 if (!outcome.created) {
                     // Only stored here; refresh is what puts the text on screen. The form keeps
                     // its content, so the user can correct the name and try again.
                     dialog->m_failure = outcome.failure;
                     return;
                 }
                 // Must be set before showCreated, which reads the name, link and command from it.
                 dialog->m_created = outcome.created;
                 dialog->showCreated();
             },
         .closeWith = std::nullopt});
}

void CreateBranchDialog::showCreated() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The form and its buttons are hidden but not deleted, because the text binding from the
    // constructor still writes to them when the language changes.
    m_form->hide();
    m_cancel->hide();
    m_createButton->hide();
    m_createdView = new QWidget;
    auto* column = new QVBoxLayout(m_createdView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* done = new QHBoxLayout;
    done->setSpacing(8);
    auto* check = new TlLabel(QString(QChar(char16_t(TlIcons::checkCircle.codepoint))));
    check->setFont(QFont(tlIconFontFamily(), 20));
    check->setFixedStyle(tlTextRoles().headline.withWeight(400).withHeight(1.0), &TlColors::green);
    // The icon font goes on after the style, so that the label ends up with the font that has the
    // glyph.
    check->setFont(QFont(tlIconFontFamily(), 20));
    auto* doneText = new TlLabel(l10n.ghDevelopmentCreateBranchCreated());
    doneText->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    done->addWidget(check);
    done->addWidget(doneText, 1);
    column->addLayout(done);
    column->addWidget(new DevelopmentLink(m_created->name, m_created->url));
    auto* hint = new TlLabel(l10n.ghDevelopmentCreateBranchCheckoutHint());
    hint->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
    hint->setWrapping(true);
    column->addWidget(hint);
    auto* commandBox = new QWidget;
    commandBox->setAutoFillBackground(true);
    QPalette shade = commandBox->palette();
    shade.setColor(QPalette::Window, TlContext::tl(this).muted);
    commandBox->setPalette(shade);
    auto* commandRow = new QHBoxLayout(commandBox);
    commandRow->setContentsMargins(10, 6, 6, 6);
    // A plain label: the command is selectable and wraps whole, in the theme's text colour.
    auto* command = new QLabel(m_created->checkoutCommand);
    QFont mono = tlTextRoles().body.font();
    mono.setFamilies({QStringLiteral("DejaVu Sans Mono")});
    mono.setStyleHint(QFont::Monospace);
    command->setFont(mono);
    command->setWordWrap(true);
    QPalette ink = command->palette();
    ink.setColor(QPalette::WindowText, TlContext::tl(this).text);
    command->setPalette(ink);
    // The command is shown exactly as it is: left to itself, QLabel would guess the format and
    // could read angle brackets as markup.
    command->setTextFormat(Qt::PlainText);
    command->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* copy = new TlIconButton(TlIcon(0xe14d), l10n.ghDevelopmentCreateBranchCopy(), 30);  // content copy
    // The handler holds its own copy of the command, so what is copied is the text that was put
    // into the label.
    const QString text = m_created->checkoutCommand;
    connect(copy, &TlIconButton::clicked, this, [this, text] {
        QGuiApplication::clipboard()->setText(text);
        TlMessenger::of(this).success(tlCatalogue(this).ghDevelopmentCreateBranchCopied());
    });
    commandRow->addWidget(command, 1);
    commandRow->addWidget(copy);
    column->addWidget(commandBox);
    auto* finish = new TlButton(l10n.ghDevelopmentCreateBranchDone(), TlButtonVariant::primary);
    finish->setCompact(true);
    connect(finish, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    column->addWidget(finish, 0, Qt::AlignRight);
    // The cast relies on the constructor having installed a QVBoxLayout. Index 1 is the place
    // right below the title, where the hidden form was.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_createdView);
    // The button that had just been pressed is hidden now, so the focus is given a new place and
    // the keyboard can close the dialog.
    finish->setFocus();
}

TlOverlayRoute* openCreateBranchDialog(QWidget* context, Container& container, const QString& taskId,
                                       const QString& taskKey, const QString& taskName,
                                       const QList<GithubTaskRepository>& repositories, std::function<void()> created) {
    return tlOpenDeskDialog(context,
                            new CreateBranchDialog(container, taskId, taskKey, taskName, repositories, std::move(created)));
}

// ---- sync status ----

GithubSyncStatusDialog::GithubSyncStatusDialog(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setMaximumWidth(600);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 20, 20);
    outer->setSpacing(14);
    m_header = new QWidget;
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    auto* title = dialogTitle();
    title->setWrapping(true, 2);
    m_refresh = new TlButton(QString(), TlButtonVariant::secondary);
    m_refresh->setCompact(true);
    m_refresh->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Nothing is fetched here directly: invalidating the provider makes the watcher run rebuild,
    // which also shows the progress on this button.
    connect(m_refresh, &TlButton::clicked, this, [this] { m_container.invalidate(githubSyncStatusProvider); });
    auto* close = new TlIconButton(TlIcons::close, QString(), 34);
    connect(close, &TlIconButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    header->addWidget(title, 1);
    header->addWidget(m_refresh);
    header->addWidget(close);
    outer->addWidget(m_header);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    m_content = content;
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    tlSetScrollContent(scroll, content);
    outer->addWidget(scroll, 1);

    tlBindTexts(this, [this, title, close](const AppLocalizations& l10n) {
        title->setText(l10n.ghSyncTitle());
        m_refresh->setText(l10n.ghSyncRefresh());
        close->setToolTip(l10n.deskClose());
        close->setAccessibleName(l10n.deskClose());
        // Forgetting the shown status forces a full rebuild in the new language; showStatus would
        // otherwise see an equal status and keep the old texts. The watcher is created after this
        // binding, hence the check for null.
        m_shown.reset();
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize GithubSyncStatusDialog::sizeHint() const {
    return QSize(580, heightForWidth(580));
}

int GithubSyncStatusDialog::heightForWidth(int width) const {
    // Repeats the constructor's margins and spacing and has to change with them. A width of 580
    // leaves 536 inside; a header of 34 and content of 200 give 20 + 34 + 14 + 200 + 20 + 4 = 292.
    // Content lower than 60 counts as 60.
    const int inner = width - 24 - 20;
    const QLayout* body = m_content->layout();
    const int content = body->hasHeightForWidth() ? body->heightForWidth(inner) : body->sizeHint().height();
    const int header = m_header->hasHeightForWidth() ? m_header->heightForWidth(inner) : m_header->sizeHint().height();
    return 20 + header + 14 + std::max(content, 60) + 20 + 4;
}

void GithubSyncStatusDialog::paintEvent(QPaintEvent*) {
    paintDialogSurface(this);
}

QString GithubSyncStatusDialog::stateText() const {
    // Empty while the spinner shows, as there is no state label then.
    return m_state ? m_state->text() : QString();
}

void GithubSyncStatusDialog::rebuild() {
    if (!m_watcher) return;
    const AsyncValue<GithubSyncStatus> value = m_watcher->watch(githubSyncStatusProvider);
    m_refresh->setLoading(!value.hasValue() || value.isRefreshing());
    // A value at hand is shown even while a newer one is being fetched, so a refresh does not
    // blank the dialog.
    if (value.hasValue()) return showStatus(value.value());
    // The widgets of the last status are deleted next, so it must not count as shown any more; an
    // equal status arriving later would otherwise build nothing.
    m_shown.reset();
    // Deleting the body takes its child widgets with it and removes it from the column. The lists
    // and pointers below refer to those children and have to be emptied in the same step.
    delete m_body;
    m_figures.clear();
    m_retryButtons.clear();
    m_state = nullptr;
    m_noFailures = false;
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 12, 0, 12);
    if (value.hasError()) {
        m_state = new TlLabel(tlCatalogue(this).ghSyncLoadFailed());
        m_state->setFixedStyle(tlTextRoles().leadEmphasis.withHeight(1.4), &TlColors::redText);
        body->addWidget(m_state);
    } else {
        body->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
    }
    m_column->addWidget(m_body);
}

void GithubSyncStatusDialog::showStatus(const GithubSyncStatus& status) {
    // An equal status keeps the widgets, and with them the scroll position and focus. Only the
    // spinners are brought up to date, by matching the event id that each button carries as its
    // object name.
    if (m_shown && *m_shown == status) {
        for (TlButton* button : m_retryButtons) button->setLoading(m_retrying && *m_retrying == button->objectName());
        return;
    }
    m_shown = status;
    const AppLocalizations& l10n = tlCatalogue(this);
    delete m_body;
    m_figures.clear();
    m_retryButtons.clear();
    m_state = nullptr;
    m_noFailures = false;
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);
    m_column->addWidget(m_body);
    // Without a connection a single line is the whole body; the figures and retry buttons stay
    // empty lists.
    if (!status.connected) {
        m_state = new TlLabel(l10n.ghSyncNotConnected());
        m_state->setStyleRole(&TlTextTheme::lead, &TlColors::text3);
        m_state->setAlignment(Qt::AlignCenter);
        body->addWidget(m_state);
        return;
    }
    // Read once, so that all relative times in this body are counted from the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    const QLocale locale = tlLocale(this);
    m_state = new TlLabel(status.lastEventAt ? l10n.ghSyncLastEvent(relativeTime(l10n, *status.lastEventAt, now, locale))
                                             : l10n.ghSyncNever());
    m_state->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    m_state->setWrapping(true);
    body->addWidget(m_state);

    auto* figures = new QWidget;
    auto* wrap = new TlWrapLayout(figures, 28, 12);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, int>> stats = {{l10n.ghSyncProcessed(), status.processed},
                                                  {l10n.ghSyncPending(), status.pending},
                                                  {l10n.ghSyncIgnored(), status.ignored},
                                                  {l10n.ghSyncFailed(), status.failedCount}};
    for (int i = 0; i < stats.size(); ++i) {
        auto* stat = new QWidget;
        auto* column = new QVBoxLayout(stat);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* label = new TlLabel(stats.at(i).first);
        label->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
        auto* number = new TlLabel(locale.toString(stats.at(i).second));
        // Index 3 is the failed count, so this test depends on the order of stats above. Two
        // failures are shown in red and none in the normal colour, while a high pending count
        // never turns red.
        const bool alarming = i == 3 && stats.at(i).second > 0;
        number->setStyleRole(&TlTextTheme::figure, alarming ? &TlColors::redText : &TlColors::text);
        column->addWidget(label);
        column->addWidget(number);
        wrap->addWidget(stat);
        m_figures.append(number);
    }
    body->addWidget(figures);

    auto* failedHeading = new TlLabel(l10n.ghSyncFailedEvents());
    failedHeading->setStyleRole(&TlTextTheme::titleSmall);
    tlSetAccessibleRole(failedHeading, QAccessible::Heading);
    body->addWidget(failedHeading);
    // The list of events decides between notice and table, while the figure above comes from
    // failedCount.
    if (status.failed.isEmpty()) {
        m_noFailures = true;
        auto* notice = new QWidget;
        notice->setAutoFillBackground(true);
        QPalette soft = notice->palette();
        soft.setColor(QPalette::Window, TlContext::tl(this).greenSoft);
        notice->setPalette(soft);
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        auto* check = new TlLabel(QString(QChar(char16_t(TlIcons::checkCircle.codepoint))));
        check->setFixedStyle(tlTextRoles().title.withWeight(400).withHeight(1.0), &TlColors::greenText);
        check->setFont(QFont(tlIconFontFamily(), 18));
        auto* text = new TlLabel(l10n.ghSyncNoFailures());
        text->setFixedStyle(tlTextRoles().bodyEmphasis.withHeight(1.4), &TlColors::greenText);
        text->setWrapping(true);
        row->addWidget(check);
        row->addWidget(text, 1);
        body->addWidget(notice);
        body->addStretch(1);
        return;
    }
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const QStringList headers = {l10n.ghSyncEvent(), l10n.ghSyncError(), l10n.ghSyncReceived(), QString()};
    for (int c = 0; c < headers.size(); ++c) grid->addWidget(dialogLabel(headers.at(c)), 0, c);
    // The error column takes the spare width, as its texts are the ones that wrap. The fourth
    // header is empty because that column holds only buttons.
    grid->setColumnStretch(1, 1);
    // Row 0 holds the headers.
    int r = 1;
    for (const GithubFailedEvent& event : status.failed) {
        auto* type = new TlLabel(event.eventType);
        type->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        auto* error = new TlLabel(event.error.value_or(QStringLiteral("-")));
        error->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        error->setWrapping(true, 3);
        auto* received = new TlLabel(event.receivedAt ? relativeTime(l10n, *event.receivedAt, now, locale) : QString());
        received->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        auto* retryButton = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
        retryButton->setCompact(true);
        // The id travels with the button, so that retry and showStatus can find the right one
        // without knowing its row.
        retryButton->setObjectName(event.id);
        // A status that arrives during a retry rebuilds the table; the new button for that event
        // has to start with its spinner on.
        retryButton->setLoading(m_retrying && *m_retrying == event.id);
        const QString id = event.id;
        connect(retryButton, &TlButton::clicked, this, [this, id] { retry(id); });
        grid->addWidget(type, r, 0);
        grid->addWidget(error, r, 1);
        grid->addWidget(received, r, 2);
        grid->addWidget(retryButton, r, 3);
        m_retryButtons.append(retryButton);
        ++r;
    }
    body->addWidget(table);
    body->addStretch(1);
}

void GithubSyncStatusDialog::retry(const QString& eventId) {
    // One retry runs at a time: until it ends, clicks on any row are ignored.
    if (m_retrying) return;
    // The landing callback may run after the dialog is gone, so it gets the container itself and
    // not this. The container therefore has to outlive the request.
    Container* container = &m_container;
    // The status's refresh and the notice follow the retry, also when the dialog was closed meanwhile.
    runDialogWrite<void>(this, m_container.read(githubApiProvider)->retryEvent(eventId),
                         {.busy =
                              [this, eventId](bool busy) {
                                  // Remembered as an id and not as a button, because a rebuild may
                                  // replace the buttons before the retry ends.
                                  if (busy) m_retrying = eventId;
                                  else m_retrying.reset();
                                  for (TlButton* button : m_retryButtons)
                                      button->setLoading(busy && button->objectName() == eventId);
                              },
                          .landed = [container] { container->invalidate(githubSyncStatusProvider); },
                          .notice = [](const AppLocalizations& l10n) { return l10n.ghSyncRetried(); },
                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) {
                              return l10n.ghSyncRetryFailed();
                          },
                          .closeWith = std::nullopt});
}

}  // namespace tallowen
