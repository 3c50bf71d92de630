#pragma once
// The two dialogs of the GitHub integration: creating a branch for a task (the task panel's development
// card opens it) and the processing state of the team's GitHub events with a retry of failed ones (the
// integration settings open it).
//
//   openCreateBranchDialog(this, container, taskId, "PRJ-12", "Fix login", repositories, [this] { reload(); });
//   tlOpenDeskDialog(this, new GithubSyncStatusDialog(container));
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/github/data/github_api.h"
#include "features/github/data/github_records.h"

class QVBoxLayout;

namespace tallowen {

class TlComboField;

class AppLocalizations;
class Container;
class DeskMenuChip;
class StateWatcher;
class TlButton;
class TlLabel;
class TlOverlayRoute;
class TlTextField;

// The branch name proposed for a task: its key and the slug of its name, joined with "-", leaving out
// whichever is empty ("PRJ-12-fix-login-fails-on-safari"). The prefix is chosen apart.
QString proposedBranchName(const QString& taskKey, const QString& taskName);
// The prefixes offered, the first being the default.
QStringList branchPrefixes();
// The text shown for a failed creation.
QString branchFailureText(const AppLocalizations& l10n, GithubBranchFailure failure);
// The branch names that hold the typed text in any case (all of them for an empty text), in the given order.
QStringList matchingBranches(const QStringList& branches, const QString& typed);

class CreateBranchDialog : public QWidget {
    Q_OBJECT
public:
    CreateBranchDialog(Container& container, QString taskId, QString taskKey, QString taskName,
                       QList<GithubTaskRepository> repositories, std::function<void()> created,
                       QWidget* parent = nullptr);
    ~CreateBranchDialog() override;

    const QString& repositoryId() const { return m_repositoryId; }
    const QString& prefix() const { return m_prefix; }
    const QStringList& branches() const { return m_branches; }
    bool isLoadingBranches() const { return m_loadingBranches; }
    bool branchesFailed() const { return m_branchesFailed; }
    bool isSubmitting() const { return m_submitting; }
    std::optional<GithubBranchFailure> failure() const { return m_failure; }
    const std::optional<GithubCreatedBranch>& created() const { return m_created; }

    void pickRepository(const QString& id);
    void setPrefix(const QString& prefix);
    void submit();

    TlTextField* nameField() const { return m_name; }
    TlComboField* baseField() const { return m_base; }
    TlLabel* failureLabel() const { return m_failureLabel; }
    TlLabel* branchesNote() const { return m_note; }
    TlButton* createButton() const { return m_createButton; }
    QWidget* form() const { return m_form; }
    QWidget* createdView() const { return m_createdView; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadBranches(const QString& repositoryId);
    void refresh();
    void showCreated();

    Container& m_container;
    QString m_taskId;
    QList<GithubTaskRepository> m_repositories;
    std::function<void()> m_onCreated;
    QString m_repositoryId;
    QString m_prefix;
    QStringList m_branches;
    bool m_loadingBranches = false;
    bool m_branchesFailed = false;
    bool m_submitting = false;
    bool m_showErrors = false;
    std::optional<GithubBranchFailure> m_failure;
    std::optional<GithubCreatedBranch> m_created;

    QWidget* m_form;
    QWidget* m_createdView = nullptr;
    TlLabel* m_title;
    TlLabel* m_failureLabel;
    DeskMenuChip* m_repositoryChip;
    DeskMenuChip* m_prefixChip;
    TlTextField* m_name;
    TlComboField* m_base;
    TlLabel* m_note;
    TlButton* m_cancel;
    TlButton* m_createButton;
};

// Opens the dialog over the context's window.
TlOverlayRoute* openCreateBranchDialog(QWidget* context, Container& container, const QString& taskId,
                                       const QString& taskKey, const QString& taskName,
                                       const QList<GithubTaskRepository>& repositories, std::function<void()> created);

class GithubSyncStatusDialog : public QWidget {
    Q_OBJECT
public:
    explicit GithubSyncStatusDialog(Container& container, QWidget* parent = nullptr);
    // As tall as the body needs at that width (the overlay keeps it inside the window; the body scrolls).
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    std::optional<QString> retrying() const { return m_retrying; }
    void retry(const QString& eventId);

    TlButton* refreshButton() const { return m_refresh; }
    // The figures by their order: processed, pending, ignored, failed.
    QList<TlLabel*> figures() const { return m_figures; }
    QList<TlButton*> retryButtons() const { return m_retryButtons; }
    // The one-line state of the body ("not connected", "load failed", the last event); empty otherwise.
    QString stateText() const;
    bool showsNoFailures() const { return m_noFailures; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showStatus(const GithubSyncStatus& status);

    Container& m_container;
    std::optional<QString> m_retrying;
    std::optional<GithubSyncStatus> m_shown;
    TlButton* m_refresh;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
    QWidget* m_content;
    QWidget* m_header;
    TlLabel* m_state = nullptr;
    QList<TlLabel*> m_figures;
    QList<TlButton*> m_retryButtons;
    bool m_noFailures = false;
    StateWatcher* m_watcher = nullptr;
};

}  // namespace tallowen
