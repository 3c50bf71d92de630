#pragma once
// "/settings/integrations": Slack and GitHub with their connection state, connected in the system browser
// and disconnected by the owner and the administrators; the team's Slack channel links with a switch and a
// remove button each; and three integrations that are coming.
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/widgets/tl_keyed.h"
#include "features/auth/application/social_sign_in.h"
#include "features/settings/data/integrations_api.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskFinCard;
class DeskSetFrame;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPill;
class TlSwitch;

// A linked Slack channel's row: the project and channel, its switch and its remove button.
class SlackChannelRow : public QWidget {
public:
    TlLabel* text = nullptr;
    TlSwitch* active = nullptr;
};

// Fetches an installation address and hands it to the browser: only a web address goes there, and a
// refused or failed opening fails with the link error.
QCoro::Task<> openInstallPage(std::function<QCoro::Task<QString>()> fetch, BrowserOpener open);

class DeskSetIntegrationsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetIntegrationsPage(Container& container, QWidget* parent = nullptr);

    void connectSlack();
    void connectGithub();
    void check();
    bool showsCheckNotice() const;
    TlButton* slackButton() const { return m_slack.button; }
    TlButton* githubButton() const { return m_github.button; }
    TlButton* refreshButton() const { return m_refresh; }
    TlButton* syncButton() const { return m_sync; }
    QString slackStatusText() const;
    QString githubStatusText() const;
    bool showsManagersNote() const;
    // The channel links shown: their texts and switches, in order.
    QList<std::pair<QString, TlSwitch*>> channelRows() const;

private:
    struct Card {
        DeskFinCard* card = nullptr;
        TlPill* pill = nullptr;
        TlLabel* status = nullptr;
        TlButton* button = nullptr;
        bool connected = false;
    };
    SlackChannelRow* channelRow(const QString& id);

    void rebuild();
    // The content's parts, in their order on the page.
    QWidget* makeContent(const AppLocalizations& l10n);
    QWidget* makeNotice(const AppLocalizations& l10n);
    QWidget* makeSlackCard(const AppLocalizations& l10n);
    QWidget* makeGithubCard(const AppLocalizations& l10n);
    QWidget* makeComingSoon(const AppLocalizations& l10n);
    Card makeCard(const QString& name, const QString& description, QVBoxLayout* column, QWidget*& buttons);
    void setCard(Card& card, bool connected, bool enabled, const QString& status);
    void updateChannels(bool shown);
    void launch(std::function<QCoro::Task<QString>()> fetch);
    void disconnectService(const QString& name, std::function<QCoro::Task<>()> call);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskSetFrame* m_frame = nullptr;
    bool m_checkNotice = false;
    QWidget* m_notice = nullptr;
    Card m_slack;
    Card m_github;
    TlButton* m_refresh = nullptr;
    TlButton* m_sync = nullptr;
    TlLabel* m_managersNote = nullptr;
    QWidget* m_channels = nullptr;
    TlLabel* m_noChannels = nullptr;
    TlKeyedList<SlackChannelConfig, SlackChannelRow>* m_channelList = nullptr;
};

}  // namespace tallowen
