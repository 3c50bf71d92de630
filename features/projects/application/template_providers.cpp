/*
 * Five loaders of one shape: each watches the provider of its API object, awaits one request and
 * passes the result on unchanged. The four project-template values share one API object, while the
 * task templates use another. Nothing is caught here, so a failed request leaves the loader as an
 * exception.
 */
#include "features/projects/application/template_providers.h"

#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/task_templates_api.h"

namespace tallowen {

const FutureProvider<QList<ProjectTemplate>> tallowenTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectTemplate>> {
        const auto api = ref.watch(projectTemplatesApiProvider);
        co_return co_await api->tallowen();
    },
    ProviderOptions{true, "tallowenTemplatesProvider"});

const FutureProvider<QList<ProjectTemplate>> libraryTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectTemplate>> {
        const auto api = ref.watch(projectTemplatesApiProvider);
        co_return co_await api->library();
    },
    ProviderOptions{true, "libraryTemplatesProvider"});

// The id alone does not name a template: {"7", true} and {"7", false} are unequal keys, so they
// load and are invalidated apart. A caller must pass the right isCustom to reach the entry it
// means.
const FutureProviderFamily<TemplatePreview, TemplateKey> templateDetailProvider(
    [](Ref ref, TemplateKey key) -> QCoro::Task<TemplatePreview> {
        const auto api = ref.watch(projectTemplatesApiProvider);
        co_return co_await api->detail(key.id, key.isCustom);
    },
    ProviderOptions{true, "templateDetailProvider"});

const FutureProviderFamily<LibrarySettings, QString> librarySettingsProvider(
    [](Ref ref, QString id) -> QCoro::Task<LibrarySettings> {
        const auto api = ref.watch(projectTemplatesApiProvider);
        co_return co_await api->librarySettings(id);
    },
    ProviderOptions{true, "librarySettingsProvider"});

const FutureProvider<QList<TaskTemplateSummary>> taskTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<TaskTemplateSummary>> {
        const auto api = ref.watch(taskTemplatesApiProvider);
        co_return co_await api->list();
    },
    ProviderOptions{true, "taskTemplatesProvider"});

}  // namespace tallowen
