/*
 * Shows the pull requests, branches and commits linked to a task in a card, and lets someone with
 * edit rights remove links and create a branch. The state watcher drives it: each change of the
 * provider's value runs rebuild(), which draws a progress bar or an error itself and hands a
 * loaded reply to showReply(). The last drawn reply is remembered so that an equal one is not
 * drawn twice, and code that needs a redraw clears it first. Removing a link or creating a branch
 * never edits the rows; it invalidates the provider, and the reload brings the new list.
 */
#include "features/tasks/presentation/panel/desk_task_development.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/github/application/task_development.h"
#include "features/github/data/github_api.h"
#include "features/tasks/presentation/widgets/development_link.h"
#include "features/tasks/presentation/widgets/github_dialogs.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kMergeIcon{0xe252};       // merge type
constexpr TlIcon kBranchIcon{0xe0b6};      // call split
constexpr TlIcon kCommitIcon{0xeaf5};      // commit
constexpr TlIcon kCodeIcon{0xe86f};        // code
constexpr TlIcon kDeleteOutline{0xe92e};   // delete outline

// The removal of a link after the person confirmed: the section's value reloads on success.
QCoro::Task<> removeDevelopmentLink(std::shared_ptr<GithubApi> api, Container* container, TaskKey key,
                                    QString linkId, TlMessenger messenger,
                                    std::shared_ptr<const AppLocalizations> l10n) {
    // All parameters are copies or shared handles, so the removal can finish and report after the
    // section that asked for it is gone.
    try {
        co_await api->removeTaskLink(key.taskId, linkId);
    } catch (const CancelledException&) {
        // A cancelled request is passed on and not reported as a failed removal; this handler must
        // stand before the general one, which would catch it too.
        throw;
    } catch (...) {
        messenger.show(l10n->ghDevelopmentRemoveFailed(), {.kind = TlNoticeKind::error});
        // After a failure the link still exists, so the list is left as it is and not reloaded.
        co_return;
    }
    container->invalidate(*githubTaskDevelopmentProvider(key));
    messenger.success(l10n->ghDevelopmentRemoveSuccess());
}

}  // namespace

// The order of the tests is the order of precedence. A merged pull request shows as merged even
// though it is no longer open, and an approved draft still shows as draft; the review counts only
// for one that is open and ready.
PullRequestPill pullRequestPill(const GithubPullRequest& pr) {
    if (pr.merged) return PullRequestPill::merged;
    if (!pr.isOpen) return PullRequestPill::closed;
    if (pr.isDraft) return PullRequestPill::draft;
    if (pr.review == GithubReviewState::approved) return PullRequestPill::approved;
    if (pr.review == GithubReviewState::changesRequested) return PullRequestPill::changesRequested;
    return PullRequestPill::open;
}

// Closed and draft share gray, so only the text tells them apart.
TlTone pullRequestPillTone(PullRequestPill pill) {
    switch (pill) {
    case PullRequestPill::merged:
        return TlTone::violet;
    case PullRequestPill::closed:
    case PullRequestPill::draft:
        return TlTone::gray;
    case PullRequestPill::approved:
        return TlTone::green;
    case PullRequestPill::changesRequested:
        return TlTone::amber;
    case PullRequestPill::open:
        return TlTone::blue;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new pill is not handled.
    return TlTone::blue;
}

QString pullRequestPillText(const AppLocalizations& l10n, PullRequestPill pill) {
    switch (pill) {
    case PullRequestPill::merged:
        return l10n.ghDevelopmentPrMerged();
    case PullRequestPill::closed:
        return l10n.ghDevelopmentPrClosed();
    case PullRequestPill::draft:
        return l10n.ghDevelopmentPrDraft();
    case PullRequestPill::approved:
        return l10n.ghDevelopmentPrApproved();
    case PullRequestPill::changesRequested:
        return l10n.ghDevelopmentPrChangesRequested();
    case PullRequestPill::open:
        return l10n.ghDevelopmentPrOpen();
    }
    return QString();
}

// "a1b2c3d4e5" becomes "a1b2c3d"; a hash of seven characters or fewer stays whole.
QString shortSha(const QString& sha) {
    return sha.size() <= 7 ? sha : sha.left(7);
}

// "Fix login\n\nDetails" gives "Fix login"; a message without a line break is its own title.
QString commitTitle(const QString& message) {
    const qsizetype end = message.indexOf(u'\n');
    return end < 0 ? message : message.left(end);
}

// ---- a row ----

DevelopmentRow::DevelopmentRow(const TlIcon& icon, TlColorRole iconColor, const QString& title,
                               const QString& subtitle, const QString& url, const QList<QWidget*>& trailing,
                               QWidget* parent)
    : QWidget(parent), m_icon(icon), m_iconColor(iconColor), m_title(title), m_subtitle(subtitle) {
    auto* row = new QHBoxLayout(this);
    // The left margin leaves room for the painted icon: 12 before it, 18 for its width and 10
    // after it, so the texts start at 40. The first two numbers must match the rectangle in
    // paintEvent().
    row->setContentsMargins(12 + 18 + 10, 8, 8, 8);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Without an address the title is a plain label and m_link is not set here.
    if (!url.isEmpty()) {
        m_link = new DevelopmentLink(title, url);
        m_link->setAccessibleName(title);
        texts->addWidget(m_link);
    } else {
        auto* label = new TlLabel(title);
        label->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        texts->addWidget(label);
    }
    // An empty subtitle gets no label, which would otherwise add an empty line to the row's
    // height.
    if (!subtitle.isEmpty()) {
        auto* sub = new TlLabel(subtitle);
        sub->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    // Adding the widgets to the layout makes them children of the row, which then owns them;
    // callers pass them in without a parent.
    for (QWidget* widget : trailing) row->addWidget(widget, 0, Qt::AlignVCenter);
    // A row keeps the height of its texts; the list around it scrolls instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Measured last, when the texts and the trailing widgets are all in the layout.
    setMinimumHeight(row->sizeHint().height());
}

void DevelopmentRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    // Half a pixel inwards, so the 1 px border is drawn fully inside the row.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    p.drawPath(tlRoundedPath(box, 10));
    // The icon is centred by height: in a row 48 high it starts at (48 - 18) / 2 = 15. A null
    // colour role means the third text colour.
    m_icon.paint(p, QRectF(12, (height() - 18) / 2.0, 18, 18), 18,
                 c.*(m_iconColor ? m_iconColor : &TlColors::text3));
}

// ---- the section ----

DeskTaskDevelopment::DeskTaskDevelopment(TaskKey key, QString taskKeyText, bool canEdit, Container& container,
                                         QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_key(std::move(key)),
      m_taskKeyText(std::move(taskKeyText)),
      m_canEdit(canEdit) {
    auto* card = new TlCard;
    auto* inside = new QWidget;
    m_column = new QVBoxLayout(inside);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_heading = new TlLabel;
    m_heading->setStyleRole(&TlTextTheme::titleSmall);
    tlSetAccessibleRole(m_heading, QAccessible::Heading);
    m_create = new TlButton(QString(), TlButtonVariant::secondary);
    m_create->setCompact(true);
    m_create->setLeadingIcon(TlIcons::add);
    // Stays hidden until a reply shows that there is a repository to create a branch in.
    m_create->hide();
    connect(m_create, &TlButton::clicked, this, [this] { openCreateBranch(); });
    header->addWidget(m_heading, 1);
    header->addWidget(m_create);
    m_column->addLayout(header);
    card->setChild(inside);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_heading->setText(l10n.ghDevelopmentTitle());
        m_create->setText(l10n.ghDevelopmentCreateBranchTitle());
        // Without this showReply() would take the unchanged reply as already drawn and leave the
        // rows in the former language.
        m_shown.reset();  // the rows' texts are in the language too
        // The watcher is made further down, so a run of this callback before that has only the
        // heading and the button to fill.
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Empty while the rows or the progress bar are shown; only the error and the empty state have a
// message.
QString DeskTaskDevelopment::messageText() const {
    return m_message ? m_message->text() : QString();
}

QList<QWidget*> DeskTaskDevelopment::removeButtons() const {
    QList<QWidget*> out;
    // The name tested here is the one showReply() gives to its remove buttons, so the two must
    // change together.
    for (TlIconButton* button : findChildren<TlIconButton*>())
        if (button->objectName() == QStringLiteral("removeLink")) out.append(button);
    return out;
}

void DeskTaskDevelopment::setShowAllCommits(bool all) {
    if (m_showAll == all) return;
    m_showAll = all;
    // A copy, because the next line clears the remembered reply; clearing it is what makes
    // showReply() draw an equal reply again.
    const std::optional<GithubTaskDevelopment> reply = m_shown;
    m_shown.reset();
    // The list is made anew under the button that asked for it: the focus goes to the button made in its place.
    const bool focused = m_showAllButton && m_showAllButton->hasFocus();
    if (reply) showReply(*reply);
    // By now m_showAllButton points to the new button, or is null if the redraw made none.
    if (focused && m_showAllButton) m_showAllButton->setFocus(Qt::OtherFocusReason);
}

// Runs when the watched provider changes, and also on a change of language.
void DeskTaskDevelopment::rebuild() {
    if (!m_watcher) return;
    const AsyncValue<GithubTaskDevelopment> value = m_watcher->watch(githubTaskDevelopmentProvider(m_key));
    // The value is tested before the error, so a state that has a value shows its rows.
    if (value.hasValue()) return showReply(value.value());
    // The body is about to be replaced, so the next reply has to be drawn even if it equals the
    // last one.
    m_shown.reset();
    m_create->hide();
    tlDiscard(m_body);
    // The rows, buttons and message belonged to the discarded body, so no pointer to them may
    // remain.
    m_rows.clear();
    m_showAllButton = nullptr;
    m_retry = nullptr;
    m_message = nullptr;
    m_body = new QWidget;
    auto* body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    // Neither a value nor an error means that the first load is still running, which the other
    // branch shows as a progress bar.
    if (value.hasError()) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* icon = new TlLabel;
        icon->setFixedStyle(tlTextRoles().title.withWeight(400).withHeight(1.0), &TlColors::red);
        icon->setFont(QFont(tlIconFontFamily(), 18));
        icon->setText(QString(QChar(char16_t(TlIcons::errorOutline.codepoint))));
        m_message = new TlLabel(l10n.ghDevelopmentLoadFailed());
        m_message->setWrapping(true);
        m_retry = new TlButton(l10n.tryAgain(), TlButtonVariant::ghost);
        m_retry->setCompact(true);
        // Invalidating makes the provider load again, and the watcher then leads back to
        // rebuild().
        connect(m_retry, &TlButton::clicked, this,
                [this] { m_container.invalidate(*githubTaskDevelopmentProvider(m_key)); });
        body->addWidget(icon);
        body->addWidget(m_message, 1);
        body->addWidget(m_retry);
    } else {
        body->addWidget(new TlProgressBar(0.35, 3));
    }
    m_column->addWidget(m_body);
}

// Needs m_body to have its layout already, so showReply() creates both before the first group.
void DeskTaskDevelopment::addGroup(const QString& caption) {
    auto* label = new TlLabel(caption);
    label->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
    m_body->layout()->addWidget(label);
}

void DeskTaskDevelopment::showReply(const GithubTaskDevelopment& reply) {
    // An equal reply after a reload leaves the widgets alone, so focus and pending clicks are not
    // disturbed.
    if (m_shown && *m_shown == reply) return;
    // Remembered before drawing; openCreateBranch() takes the repositories and the task's name
    // from here, and setShowAllCommits() draws from it again.
    m_shown = reply;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Creating a branch takes both the right to edit and at least one repository.
    m_create->setVisible(m_canEdit && !reply.repositories.isEmpty());
    // The body can hold the control whose own click led here ("Show all commits"): it leaves on the next turn.
    tlDiscard(m_body);
    m_rows.clear();
    m_showAllButton = nullptr;
    m_retry = nullptr;
    m_message = nullptr;
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    m_column->addWidget(m_body);

    // With nothing linked the body holds only an icon and a message. The message names the task's
    // key if repositories are linked, and otherwise says that there are none.
    if (reply.pullRequests.isEmpty() && reply.branches.isEmpty() && reply.commits.isEmpty()) {
        auto* icon = new TlLabel;
        icon->setFont(QFont(tlIconFontFamily(), 28));
        icon->setText(QString(QChar(char16_t(kCodeIcon.codepoint))));
        icon->setFixedStyle(tlTextRoles().figureLarge.withWeight(400).withHeight(1.0), &TlColors::text3);
        icon->setAlignment(Qt::AlignCenter);
        // The key given to the section comes first here, with the reply's as the fallback.
        const QString key = m_taskKeyText.isEmpty() ? reply.taskKey : m_taskKeyText;
        m_message = new TlLabel(reply.hasLinkedRepositories ? l10n.ghDevelopmentEmpty(key)
                                                            : l10n.ghDevelopmentNoRepositories());
        m_message->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        m_message->setWrapping(true);
        m_message->setAlignment(Qt::AlignCenter);
        body->addWidget(icon);
        body->addWidget(m_message);
        return;
    }

    // The catalogue is captured by reference because this helper is used only during showReply().
    // The click handler outlives that, so it holds copies of the id and the two finished texts.
    const auto removeButton = [this, &l10n](const QString& linkId, const QString& title, const QString& message) {
        auto* button = new TlIconButton(kDeleteOutline, l10n.ghDevelopmentRemoveButton(), 30);
        button->setObjectName(QStringLiteral("removeLink"));
        button->setIconColorRole(&TlColors::red);
        connect(button, &TlIconButton::clicked, this,
                [this, linkId, title, message] { removeLink(linkId, title, message); });
        return button;
    };

    if (!reply.pullRequests.isEmpty()) {
        addGroup(l10n.ghDevelopmentPullRequests());
        for (const GithubPullRequest& pr : reply.pullRequests) {
            const PullRequestPill pill = pullRequestPill(pr);
            QList<QWidget*> trailing{new TlPill(pullRequestPillText(l10n, pill), pullRequestPillTone(pill))};
            // Without a login there is no avatar; with a login but no picture the avatar is made
            // from the login alone.
            if (pr.authorLogin) {
                auto* avatar = new TlAvatar(*pr.authorLogin, 22);
                if (pr.authorAvatar) avatar->setImageUrl(*pr.authorAvatar);
                avatar->setToolTip(*pr.authorLogin);
                trailing.append(avatar);
            }
            // The number goes in first and the title last, so a title that contains "%1" is not
            // taken for a placeholder. Number 42 with the title "Fix login" gives "#42 Fix login".
            const QString item = QStringLiteral("#%1 %2").arg(pr.number).arg(pr.title);
            if (m_canEdit)
                trailing.append(removeButton(pr.linkId, l10n.ghDevelopmentRemovePullRequestTitle(),
                                             l10n.ghDevelopmentRemovePullRequestDescription(item)));
            // The repository stands alone when the head branch is not known.
            const QString subtitle =
                pr.headBranch ? pr.repository + QStringLiteral(" · ") + *pr.headBranch : pr.repository;
            // Only a merged pull request has a coloured icon; null leaves the row its default
            // colour.
            auto* row = new DevelopmentRow(kMergeIcon, pr.merged ? &TlColors::violetText : nullptr, item,
                                           subtitle, pr.url, trailing);
            m_rows.append(row);
            body->addWidget(row);
        }
    }
    if (!reply.branches.isEmpty()) {
        addGroup(l10n.ghDevelopmentBranches());
        for (const GithubBranch& branch : reply.branches) {
            QList<QWidget*> trailing;
            // A deleted branch stays in the list with a pill, so its link can still be removed.
            if (branch.isDeleted) trailing.append(new TlPill(l10n.ghDevelopmentBranchDeleted(), TlTone::gray));
            if (m_canEdit)
                trailing.append(removeButton(branch.linkId, l10n.ghDevelopmentRemoveBranchTitle(),
                                             l10n.ghDevelopmentRemoveBranchDescription(branch.name)));
            auto* row = new DevelopmentRow(kBranchIcon, nullptr, branch.name, branch.repository, branch.url,
                                           trailing);
            m_rows.append(row);
            body->addWidget(row);
        }
    }
    if (!reply.commits.isEmpty()) {
        addGroup(l10n.ghDevelopmentCommits());
        // Read once, so the ages of all commits are measured from the same moment.
        const QDateTime now = m_container.read(clockProvider)->now();
        // While collapsed the count is the smaller of the limit and the size, so the loop never
        // reads past a short list.
        const int shown = m_showAll ? int(reply.commits.size())
                                    : std::min<int>(kCollapsedCommits, int(reply.commits.size()));
        for (int i = 0; i < shown; ++i) {
            const GithubCommit& commit = reply.commits.at(i);
            // Only the known parts are joined: with both, the author and the age stand around a
            // dot, and with neither the text is empty and the row leaves the line out.
            QStringList subtitle;
            if (commit.author) subtitle.append(*commit.author);
            if (commit.committedAt) subtitle.append(relativeTime(l10n, *commit.committedAt, now, tlLocale(this)));
            QWidget* sha = nullptr;
            // In a commit row the short hash carries the link. The row itself gets an empty
            // address below, so its title is plain text.
            if (commit.url) {
                sha = new DevelopmentLink(shortSha(commit.sha), *commit.url, true);
            } else {
                auto* plain = new TlLabel(shortSha(commit.sha));
                plain->setFont(developmentLinkFont(true));
                sha = plain;
            }
            QList<QWidget*> trailing{sha};
            if (m_canEdit)
                trailing.append(removeButton(commit.linkId, l10n.ghDevelopmentRemoveCommitTitle(),
                                             l10n.ghDevelopmentRemoveCommitDescription(shortSha(commit.sha))));
            // Only the first line of the message is shown, so a long message does not stretch the
            // row.
            auto* row = new DevelopmentRow(kCommitIcon, nullptr, commitTitle(commit.message),
                                           subtitle.join(QStringLiteral(" · ")), QString(), trailing);
            m_rows.append(row);
            body->addWidget(row);
        }
        // The test looks at the total and not at the number shown, so the button is still there in
        // the expanded state to fold the list again.
        if (reply.commits.size() > kCollapsedCommits) {
            m_showAllButton = new TlButton(m_showAll ? l10n.ghDevelopmentShowFewer()
                                                     : l10n.ghDevelopmentShowAll(tlLocale(this).toString(int(reply.commits.size()))),
                                           TlButtonVariant::ghost);
            m_showAllButton->setCompact(true);
            // The flag is read at the click, so the same handler serves both directions.
            connect(m_showAllButton, &TlButton::clicked, this, [this] { setShowAllCommits(!m_showAll); });
            body->addWidget(m_showAllButton, 0, Qt::AlignLeft);
        }
    }
}

// Asks first and removes only after a yes. What the removal needs is copied up front, because the
// answer comes later and the removal may outlast the section.
void DeskTaskDevelopment::removeLink(const QString& linkId, const QString& title, const QString& message) {
    const AppLocalizations& l10n = tlCatalogue(this);
    Container* container = &m_container;
    const TaskKey key = m_key;
    const TlMessenger messenger = TlMessenger::of(this);
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    runFor(this, showTlConfirm(this, l10n.remove(), title, {.message = message, .destructive = true}),
           [container, key, linkId, messenger, texts](bool confirmed) {
               if (!confirmed) return;
               // Launched on its own and not bound to the section as the question is; the result
               // arrives through the messenger and the reloaded provider.
               launch("github", removeDevelopmentLink(container->read(githubApiProvider), container, key, linkId,
                                                      messenger, texts));
           });
}

void DeskTaskDevelopment::openCreateBranch() {
    // The remembered reply is empty while loading and after an error, and then there is no list of
    // repositories to offer.
    if (!m_shown || m_shown->repositories.isEmpty()) return;
    // Here the reply's key comes first and the section's own is the fallback, the reverse of the
    // empty message.
    const QString taskKey = !m_shown->taskKey.isEmpty() ? m_shown->taskKey : m_taskKeyText;
    Container* container = &m_container;
    const TaskKey key = m_key;
    // The callback holds the container and the key and not the section, so it can ask for the
    // reload even when the section has closed in the meantime.
    openCreateBranchDialog(this, m_container, m_key.taskId, taskKey, m_shown->taskName, m_shown->repositories,
                           [container, key] { container->invalidate(*githubTaskDevelopmentProvider(key)); });
}

}  // namespace tallowen
