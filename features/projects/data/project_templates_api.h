#pragma once
// The client of the project templates: the built-in ones the service offers every team, and the library of
// the user's team. Lists, previews, full definitions, stored settings, saving an edited definition, making a
// library template from a project, making projects from either kind, and renaming, sharing, duplicating
// and deleting library templates.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/json_map.h"
#include "core/state/providers.h"
#include "features/projects/data/project_template.h"
#include "features/projects/data/template_definition.h"

namespace tallowen {

class HttpClient;

// Named flags in the order a dialog lists them ("statuses": true, "phases": false, ...).
using IncludeFlags = QList<std::pair<QString, bool>>;

// Stateless, like every API class: one request per operation through the shared client, failures as
// AppException (a refused envelope: RequestException), replies that do not read as JsonError.
class ProjectTemplatesApi {
public:
    explicit ProjectTemplatesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<ProjectTemplate>> tallowen() const;
    QCoro::Task<QList<ProjectTemplate>> library() const;
    // `isCustom`: a library template, else a built-in one.
    QCoro::Task<TemplatePreview> detail(QString id, bool isCustom) const;
    QCoro::Task<TemplateDefinition> definition(QString id, bool isCustom) const;
    QCoro::Task<LibrarySettings> librarySettings(QString id) const;

    // Saves a library template in place.
    QCoro::Task<> updateDefinition(QString id, TemplateDefinition definition) const;
    // Saves an edited built-in template as a new library template.
    QCoro::Task<> copyFromTallowen(QString tallowenTemplateId, TemplateDefinition definition) const;
    // A library template from a project: what of the project, of its settings and of its tasks it carries.
    QCoro::Task<> createFromProject(QString templateName, QString projectId, IncludeFlags projectIncludes,
                                    IncludeFlags projectSettingsIncludes, IncludeFlags taskIncludes) const;

    // A project from a built-in template (a blank name lets the service choose); the new project's id.
    QCoro::Task<QString> createFromTallowen(QString templateId, QString colorCode, QString projectName) const;
    // A project from a library template; `settingsOverrides` from librarySettingsOverrides(), none or
    // empty sends none. The new project's id.
    QCoro::Task<QString> createFromLibrary(QString templateId, QString colorCode, QString projectName,
                                           std::optional<JsonMap> settingsOverrides, QDate startDate) const;

    QCoro::Task<> rename(QString id, QString name) const;
    // kTemplateScopeOrganization shares, kTemplateScopeTeam unshares.
    QCoro::Task<> setScope(QString id, QString scope) const;
    QCoro::Task<> duplicate(QString id) const;
    QCoro::Task<> deleteTemplate(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<ProjectTemplatesApi>> projectTemplatesApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectTemplatesApiProvider);

}  // namespace tallowen
