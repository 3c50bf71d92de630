/*
 * Hosts the documents view and ties it to the location and to a task panel at the side. Choosing a
 * document does not set it here but sends the router to a location that names it; the constructor
 * and setRoute() hand the "doc" value to the view. A task opened from a document goes through
 * openTask(), which replaces the panel shown before, and closeTask() clears both the panel and the
 * stored ids.
 */
#include "desktop/pages/docs/desk_team_docs_page.h"

#include <QApplication>
#include <QPointer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_sheet.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/docs/desk_docs.h"
#include "desktop/utils/desk_task_side.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"

namespace tallowen {

namespace {

// Used both to recognise the page's own location and to build new ones, so the two stay in step.
const QString kTeamDocsPath = QStringLiteral("/projects/docs");

}  // namespace

DeskTeamDocsPage::DeskTeamDocsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const std::shared_ptr<DeskRouter> router = container.read(deskRouterProvider);
    std::optional<QString> doc;
    // The router may stand at another path while this page is built, and a "doc" value there would
    // not be meant for it.
    if (router && router->match().path == kTeamDocsPath) doc = router->match().queryParam(QStringLiteral("doc"));
    m_docs = new DeskDocs(
        container, std::nullopt, doc,
        [&container](const std::optional<QString>& id) {
            // The id travels as a query value, encoded.
            QUrl location(kTeamDocsPath);
            if (id) {
                QUrlQuery query;
                // Encoded beforehand because QUrlQuery expects its delimiters to be encoded
                // already: "a&b" goes in as "a%26b" and stays one value instead of being split at
                // the "&".
                query.addQueryItem(QStringLiteral("doc"), QString::fromLatin1(QUrl::toPercentEncoding(*id)));
                location.setQuery(query);
            }
            container.read(deskRouterProvider)->go(location.toString(QUrl::FullyEncoded));
        },
        [this](const QString& projectId, const QString& taskId) { openTask(projectId, taskId); }, this);
    column->addWidget(m_docs);
}

void DeskTeamDocsPage::setRoute(const DeskRouteMatch& match) { m_docs->setDoc(match.queryParam(QStringLiteral("doc"))); }

}  // namespace tallowen

namespace tallowen {

void DeskTeamDocsPage::openTask(const QString& projectId, const QString& taskId) {
    m_panel = std::pair(projectId, taskId);
    if (m_sidePanel) {
        // Hidden first, since deleteLater acts only once the event loop runs again and both panels
        // would show until then. The delay matters too: when a subtask is opened, this call comes
        // from a callback of the old panel. The QPointer is null if that panel is already gone.
        m_sidePanel->hide();
        m_sidePanel->deleteLater();
    }
    // No neighbouring tasks: the panel offers no previous and next. A subtask opened from it stays in the
    // first task's project.
    m_sidePanel = showDeskTaskSide(this, m_container,
                                   {.task = {projectId, taskId},
                                    .open = [this](const TaskKey& next) { openTask(next.projectId, next.taskId); },
                                    .close = [this] { closeTask(); }})
                      .side;
}

void DeskTeamDocsPage::closeTask() {
    m_panel.reset();
    if (m_sidePanel) {
        m_sidePanel->hide();
        m_sidePanel->deleteLater();
    }
    // The QPointer would clear itself only when the deletion happens; until then sidePanel() would
    // still return the closing panel.
    m_sidePanel = nullptr;
}

}  // namespace tallowen

#include "moc_desk_team_docs_page.cpp"
