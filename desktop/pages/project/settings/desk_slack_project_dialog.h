#pragma once
// Connects one Slack channel to a project: the workspace's channels (fetched again from Slack on
// request), the kinds of activity to post, and one saved channel configuration.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "features/settings/data/integrations_api.h"

namespace tallowen {

class Container;
class PlanningChoiceBox;
class TlButton;
class TlChip;
class TlLabel;

// The notification types in the order the dialog lists and sends them.
QStringList slackNotificationTypes();
// The chosen types in table order.
QStringList slackTypesInOrder(const QSet<QString>& chosen);

class DeskSlackProjectDialog : public QWidget {
    Q_OBJECT
public:
    DeskSlackProjectDialog(Container& container, QString projectId, std::optional<QString> projectName,
                           QWidget* parent = nullptr);

    void setChosen(const QSet<QString>& types);
    void selectChannel(const std::optional<QString>& id);
    void add();
    void refresh();
    QString errorText() const { return m_error; }
    const QList<SlackChannelOption>& channels() const { return m_channels; }
    PlanningChoiceBox* channelBox() const { return m_box; }
    TlButton* addButton() const { return m_add; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void sync();

    Container& m_container;
    QString m_projectId;
    QList<SlackChannelOption> m_channels;
    std::optional<QString> m_selected;
    QSet<QString> m_chosen;
    bool m_loading = true;
    bool m_started = false;
    bool m_refreshing = false;
    bool m_saving = false;
    QString m_error;
    PlanningChoiceBox* m_box;
    TlButton* m_refresh;
    QList<TlChip*> m_chips;
    TlLabel* m_errorLabel;
    TlButton* m_cancel;
    TlButton* m_add;
};

}  // namespace tallowen
