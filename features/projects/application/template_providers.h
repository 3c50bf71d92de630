#pragma once
// The template lists and details as loaded values; each is dropped when nothing watches it, and the screens
// invalidate them after their writes.
#include <QHashFunctions>
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/projects/data/project_template.h"
#include "features/projects/data/task_template.h"

namespace tallowen {

// A template of either kind: a library template (`isCustom`) or a built-in one.
struct TemplateKey {
    QString id;
    bool isCustom = false;

    bool operator==(const TemplateKey&) const = default;
    friend size_t qHash(const TemplateKey& key, size_t seed = 0) { return qHashMulti(seed, key.id, key.isCustom); }
};

extern const FutureProvider<QList<ProjectTemplate>> tallowenTemplatesProvider;
TALLOWEN_EXTERN_FUTURE(tallowenTemplatesProvider);
extern const FutureProvider<QList<ProjectTemplate>> libraryTemplatesProvider;
TALLOWEN_EXTERN_FUTURE(libraryTemplatesProvider);
extern const FutureProviderFamily<TemplatePreview, TemplateKey> templateDetailProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(templateDetailProvider);
// By library template id.
extern const FutureProviderFamily<LibrarySettings, QString> librarySettingsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(librarySettingsProvider);
extern const FutureProvider<QList<TaskTemplateSummary>> taskTemplatesProvider;
TALLOWEN_EXTERN_FUTURE(taskTemplatesProvider);

}  // namespace tallowen
