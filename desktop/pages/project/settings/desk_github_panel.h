#pragma once
// The integrations section of the project settings: the Slack row (the project's active channels; a tap
// opens the channel dialog once the workspace is connected) and, for a software project, the GitHub panel:
// connect the team's account, link repositories, set each one's base branch and map GitHub activity to
// task statuses.
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "features/github/data/github_records.h"


class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class TlComboField;

class Container;
class DeskGithubRepoCard;
class StateWatcher;
class TlButton;
class TlPill;

class DeskGithubProjectPanel : public QWidget {
    Q_OBJECT
public:
    DeskGithubProjectPanel(Container& container, QString projectId, std::optional<QString> projectKey, bool canManage,
                           QWidget* parent = nullptr);

    // Maps a transition of a linked repository; shown at once, put back when the service refuses.
    void setStatus(const GithubProjectRepos& shown, const GithubLinkedRepo& repo, GithubTransition transition,
                   std::optional<QString> statusId);
    const std::optional<GithubProjectRepos>& localValue() const { return m_local; }
    TlComboField* picker() const { return m_picker; }

private:
    friend class DeskGithubRepoCard;
    void rebuild();
    QWidget* header();
    QWidget* makePicker();
    void showPicker(const GithubProjectRepos& value);
    void connectGithub();
    void reload();
    void link();
    void unlink(const GithubLinkedRepo& repo);
    void editBaseBranch(const GithubLinkedRepo& repo);

    Container& m_container;
    QString m_projectId;
    std::optional<QString> m_key;
    bool m_canManage;
    StateWatcher* m_watcher;
    TlKeyedChildren* m_parts;
    std::optional<GithubProjectRepos> m_local;
    std::optional<QString> m_selected;
    bool m_linking = false;
    bool m_connecting = false;
    bool m_awaitingBrowser = false;
    TlComboField* m_picker = nullptr;
    TlButton* m_linkButton = nullptr;
};

class DeskProjectIntegrationsSection : public QWidget {
    Q_OBJECT
public:
    DeskProjectIntegrationsSection(Container& container, QString projectId, bool canManage, QWidget* parent = nullptr);
    // The Slack row's tap: checks the workspace, then opens the channel dialog.
    void openSlack();

private:
    void rebuild();
    QWidget* slackRow();

    Container& m_container;
    QString m_projectId;
    bool m_canManage;
    StateWatcher* m_watcher;
    QWidget* m_pills = nullptr;
    TlKeyedList<QString, TlPill>* m_channels = nullptr;
    TlKeyedChildren* m_parts = nullptr;
};

}  // namespace tallowen
