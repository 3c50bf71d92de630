#include "desktop/pages/docs/desk_team_docs_page.h"

#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/docs/desk_docs.h"

namespace tallowen {

namespace {

const QString kTeamDocsPath = QStringLiteral("/projects/docs");

}  // namespace

DeskTeamDocsPage::DeskTeamDocsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const std::shared_ptr<DeskRouter> router = container.read(deskRouterProvider);
    std::optional<QString> doc;
    if (router && router->match().path == kTeamDocsPath) doc = router->match().queryParam(QStringLiteral("doc"));
    m_docs = new DeskDocs(
        container, std::nullopt, doc,
        [&container](const std::optional<QString>& id) {
            // The id travels as a query value, encoded.
            QUrl location(kTeamDocsPath);
            if (id) {
                QUrlQuery query;
                query.addQueryItem(QStringLiteral("doc"), QString::fromLatin1(QUrl::toPercentEncoding(*id)));
                location.setQuery(query);
            }
            container.read(deskRouterProvider)->go(location.toString(QUrl::FullyEncoded));
        },
        {}, this);
    column->addWidget(m_docs);
}

void DeskTeamDocsPage::setRoute(const DeskRouteMatch& match) { m_docs->setDoc(match.queryParam(QStringLiteral("doc"))); }

}  // namespace tallowen
