#pragma once
// The development card of a software task: what GitHub knows about the task (pull requests, branches,
// commits), with removal of a link and the creation of a branch for those who may edit tasks. It follows
// GitHub activity by itself while it is on screen (githubTaskDevelopmentProvider).
//
//   new DeskTaskDevelopment(key, detail->key, permissions->canEditTasks, container);
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/tl_tone.h"
#include "core/widgets/tl_button_base.h"
#include "features/github/data/github_records.h"
#include "features/tasks/data/task_key.h"
#include "features/tasks/presentation/widgets/development_link.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlLabel;

// The status pill of a pull request: merged, closed, draft, approved, changes requested, else open.
enum class PullRequestPill { merged, closed, draft, approved, changesRequested, open };
PullRequestPill pullRequestPill(const GithubPullRequest& pr);
TlTone pullRequestPillTone(PullRequestPill pill);
QString pullRequestPillText(const AppLocalizations& l10n, PullRequestPill pill);

// A commit's short sha: the whole sha up to 7 characters, else its first 7.
QString shortSha(const QString& sha);
// The first line of a commit message.
QString commitTitle(const QString& message);
// One pull request, branch or commit: a bordered box with the icon (in `iconColor` of the palette, text3
// without one), the title over the subtitle, and the trailing controls.
class DevelopmentRow : public QWidget {
    Q_OBJECT
public:
    DevelopmentRow(const TlIcon& icon, TlColorRole iconColor, const QString& title, const QString& subtitle,
                   const QString& url, const QList<QWidget*>& trailing, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    // The title's link; null when the row opens nothing.
    DevelopmentLink* link() const { return m_link; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlIcon m_icon;
    TlColorRole m_iconColor;
    QString m_title;
    QString m_subtitle;
    DevelopmentLink* m_link = nullptr;
};

class DeskTaskDevelopment : public QWidget {
    Q_OBJECT
public:
    // At most this many commits are listed until the user asks for all.
    static constexpr int kCollapsedCommits = 5;

    // `taskKeyText` is the task's key ("PRJ-12"), empty when unknown; `canEdit` allows creating branches and
    // removing links.
    DeskTaskDevelopment(TaskKey key, QString taskKeyText, bool canEdit, Container& container,
                        QWidget* parent = nullptr);

    bool showsAllCommits() const { return m_showAll; }
    void setShowAllCommits(bool all);
    // Asks to remove a link from the task (confirmation first).
    void removeLink(const QString& linkId, const QString& title, const QString& message);
    void openCreateBranch();

    TlButton* createBranchButton() const { return m_create; }
    const QList<DevelopmentRow*>& rows() const { return m_rows; }
    TlButton* showAllButton() const { return m_showAllButton; }
    TlButton* retryButton() const { return m_retry; }
    // The text of the empty state or of the failure; empty when neither shows.
    QString messageText() const;
    QList<QWidget*> removeButtons() const;

private:
    void rebuild();
    void showReply(const GithubTaskDevelopment& reply);
    void addGroup(const QString& caption);

    Container& m_container;
    TaskKey m_key;
    QString m_taskKeyText;
    bool m_canEdit;
    bool m_showAll = false;
    std::optional<GithubTaskDevelopment> m_shown;
    TlLabel* m_heading;
    TlButton* m_create;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
    QList<DevelopmentRow*> m_rows;
    TlButton* m_showAllButton = nullptr;
    TlButton* m_retry = nullptr;
    TlLabel* m_message = nullptr;
    StateWatcher* m_watcher = nullptr;
};

}  // namespace tallowen
