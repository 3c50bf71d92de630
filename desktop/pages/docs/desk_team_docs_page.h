#pragma once
// The team docs page ("/projects/docs"): the documents of every project of the team, grouped by project,
// with the open page kept in the location's "doc" value.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>
#include "desktop/navigation/desk_route_page.h"

namespace tallowen {

class Container;
class DeskDocs;
class DeskSidePanel;

class DeskTeamDocsPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    explicit DeskTeamDocsPage(Container& container, QWidget* parent = nullptr);

    // Only the query changed: the docs page keeps its list and opens the page named by "doc".
    void setRoute(const DeskRouteMatch& match) override;
    DeskDocs* docs() const { return m_docs; }
    // The task shown in the side panel over the page (a task mention opened from a document).
    void openTask(const QString& projectId, const QString& taskId);
    const std::optional<std::pair<QString, QString>>& panel() const { return m_panel; }
    DeskSidePanel* sidePanel() const { return m_sidePanel; }

private:
    void closeTask();

    Container& m_container;
    DeskDocs* m_docs;
    std::optional<std::pair<QString, QString>> m_panel;
    QPointer<DeskSidePanel> m_sidePanel;
};

}  // namespace tallowen
