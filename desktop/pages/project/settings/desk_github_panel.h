#pragma once
// The integrations section of the project settings: the Slack row (the project's active channels; a tap
// opens the channel dialog once the workspace is connected) and, for a software project, the GitHub panel:
// connect the team's account, link repositories, set each one's base branch and map GitHub activity to
// task statuses.
#include <QString>
#include <QWidget>
#include <optional>

#include "features/github/data/github_records.h"

class QComboBox;

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;

class DeskGithubProjectPanel : public QWidget {
    Q_OBJECT
public:
    DeskGithubProjectPanel(Container& container, QString projectId, std::optional<QString> projectKey, bool canManage,
                           QWidget* parent = nullptr);

    // Maps a transition of a linked repository; shown at once, put back when the service refuses.
    void setStatus(const GithubProjectRepos& shown, const GithubLinkedRepo& repo, GithubTransition transition,
                   std::optional<QString> statusId);
    const std::optional<GithubProjectRepos>& localValue() const { return m_local; }
    QComboBox* picker() const { return m_picker; }

private:
    void rebuild();
    void connectGithub();
    void reload();
    void link();
    void unlink(const GithubLinkedRepo& repo);
    void editBaseBranch(const GithubLinkedRepo& repo);
    QWidget* repoCard(const GithubProjectRepos& value, const GithubLinkedRepo& repo, bool mayManage);

    Container& m_container;
    QString m_projectId;
    std::optional<QString> m_key;
    bool m_canManage;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    std::optional<GithubProjectRepos> m_local;
    std::optional<QString> m_selected;
    bool m_linking = false;
    bool m_connecting = false;
    bool m_awaitingBrowser = false;
    QComboBox* m_picker = nullptr;
};

class DeskProjectIntegrationsSection : public QWidget {
    Q_OBJECT
public:
    DeskProjectIntegrationsSection(Container& container, QString projectId, bool canManage, QWidget* parent = nullptr);
    // The Slack row's tap: checks the workspace, then opens the channel dialog.
    void openSlack();

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    bool m_canManage;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QString m_panelKey;
};

}  // namespace tallowen
