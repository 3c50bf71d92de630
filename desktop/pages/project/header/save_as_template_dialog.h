#pragma once
// Saving a project as a library template of the team: the template's name and, in three groups, which
// parts of the project, of its settings and of its tasks the template keeps.
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "features/projects/data/project_templates_api.h"

class QWidget;

namespace tallowen {

class AppLocalizations;
class Container;

// One choice of the dialog. Its id is the key alone in the group "project", else "<group>:<key>".
struct SaveTemplateItem {
    QString group;  // "project", "settings" or "task"
    QString key;
    bool initial = false;
    bool locked = false;

    QString id() const;
};

// The 23 items: the project's, then the settings', then the tasks', each in the dialog's order.
const QList<SaveTemplateItem>& saveTemplateItems();

// By item id; a missing id counts as off, a locked item is on whatever the map says.
using SaveTemplateSelection = QHash<QString, bool>;
bool saveTemplateItemOn(const SaveTemplateItem& item, const SaveTemplateSelection& selection);
SaveTemplateSelection initialTemplateSelection();
enum class TemplateQuickSelect { all, essential, none };
SaveTemplateSelection quickTemplateSelection(TemplateQuickSelect rule);
int templateItemsOn(const SaveTemplateSelection& selection, const QString& group = {});

// The name rule on the trimmed name: none when it may be saved, else the message.
std::optional<QString> validateTemplateName(const AppLocalizations& l10n, const QString& name);
// "<project> - MMM d" with the date in US English whatever the interface language, trimmed.
QString defaultTemplateName(const QString& projectName, const QDateTime& now);

// What the request carries: every project and settings item, every task item but the name and the priority.
struct SaveTemplateIncludes {
    IncludeFlags project;
    IncludeFlags settings;
    IncludeFlags task;
};
SaveTemplateIncludes saveTemplateIncludes(const SaveTemplateSelection& selection);

// Shows the dialog for the project; it closes itself after saving or on Cancel.
QCoro::Task<> showSaveAsTemplateDialog(QWidget* context, Container& container, QString projectId);

}  // namespace tallowen
