#pragma once
// The client of the task templates: list, read, create, update, import into a project, duplicate, share
// and delete.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/providers.h"
#include "features/projects/data/task_template.h"

namespace tallowen {

class HttpClient;

// Stateless, like every API class.
class TaskTemplatesApi {
public:
    explicit TaskTemplatesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Entries without an id are left out.
    QCoro::Task<QList<TaskTemplateSummary>> list() const;
    QCoro::Task<TaskTemplateContent> detail(QString id) const;
    QCoro::Task<> create(QString name, QList<TemplateTask> tasks) const;
    QCoro::Task<> update(QString id, QString name, QList<TemplateTask> tasks) const;
    // The tasks go as a bare array, as detail() gave them.
    QCoro::Task<> importInto(QString projectId, QString templateId, QList<TemplateTask> tasks) const;
    QCoro::Task<> duplicate(QString id) const;
    QCoro::Task<> setScope(QString id, QString scope) const;
    QCoro::Task<> deleteTemplate(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TaskTemplatesApi>> taskTemplatesApiProvider;
TALLOWEN_EXTERN_PROVIDER(taskTemplatesApiProvider);

}  // namespace tallowen
