#pragma once
// The team docs page ("/projects/docs"): the documents of every project of the team, grouped by project,
// with the open page kept in the location's "doc" value.
#include <QWidget>
#include "desktop/navigation/desk_route_page.h"

namespace tallowen {

class Container;
class DeskDocs;

class DeskTeamDocsPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    explicit DeskTeamDocsPage(Container& container, QWidget* parent = nullptr);

    // Only the query changed: the docs page keeps its list and opens the page named by "doc".
    void setRoute(const DeskRouteMatch& match) override;
    DeskDocs* docs() const { return m_docs; }

private:
    Container& m_container;
    DeskDocs* m_docs;
};

}  // namespace tallowen
