#pragma once
// The editable content of one project template. Unlike the records, a definition is a mutable object: the
// template editor owns the one it loaded, changes it in place and drops it when it closes.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// Every item of a definition has a key ("k" and a number, unique within the run): it identifies the item
// while editing, links a sub-task to its parent and goes to the service as the task's id.
struct TemplatePhase {
    QString key;
    QString name;
    QString colorCode = QStringLiteral("#722ed1");
};

struct TemplateLabel {
    QString key;
    QString name;
    QString colorCode = QStringLiteral("#13c2c2");
};

// A status has no colour of its own: its category places it in the workflow.
struct TemplateStatus {
    QString key;
    QString name;
    QString categoryId;  // empty: none
    double sortOrder = 0;
};

// A task names its status, priority and phase exactly as they are written (empty: none), and its parent
// by key. Fields the service sent that the editor does not know are kept, in their order, and sent back.
struct TemplateDefTask {
    QString key;
    QString name;
    QString statusName;
    QString priorityName;
    QString phaseName;
    std::optional<QString> parentKey;
    QString description;
    qint64 totalMinutes = 0;  // the time estimate
    QList<std::pair<QString, QByteArray>> extraFields;  // key and compact JSON of the value
};

class TemplateDefinition {
public:
    QString name;
    QString phaseLabel = QStringLiteral("Phase");  // the word the template's projects use for "phase"
    QString colorCode = QStringLiteral("#1890ff");
    QString notes;
    QList<TemplatePhase> phases;
    QList<TemplateStatus> statuses;
    QList<TemplateLabel> labels;
    QList<TemplateDefTask> tasks;  // every task, sub-tasks included, in one list
    // The service's "includes" and "settings", kept unread (compact JSON) and sent back; none when null.
    std::optional<QByteArray> includes;
    std::optional<QByteArray> settings;

    // Reads the JSON object of a template. Lenient about missing or mistyped fields; fails (JsonError)
    // only when a task without "phase_name" has a "phases" list whose first element is not a map.
    static TemplateDefinition fromJson(const JsonValue& json);

    // The template payload of the save requests. Items with a blank name are left out; a task's parent is
    // its nearest ancestor that is sent, or null.
    JsonObjectWriter toPayload() const;

    // The next key of the run.
    static QString newKey();

    // New items as the editor adds them, each with a new key. A status takes the default category and
    // sorts after the statuses there are; a task takes the first non-blank status and phase of the
    // definition and the given priority (the team's first).
    TemplatePhase newPhase() const;
    TemplateLabel newLabel() const;
    TemplateStatus newStatus(const QString& defaultCategoryId) const;
    TemplateDefTask newTask(const QString& firstPriorityName) const;

    // Editing. Comparisons are exact; an item that is not in the definition changes only the tasks that
    // match it by key or name.
    // Its sub-tasks become top-level tasks.
    void removeTask(const TemplateDefTask& task);
    // The tasks with its name lose their status.
    void removeStatus(const TemplateStatus& status);
    // The tasks with its current name (trimmed; none while the row has no name) follow the new one.
    void renameStatus(const TemplateStatus& status, const QString& newName);
    void removePhase(const TemplatePhase& phase);
    void renamePhase(const TemplatePhase& phase, const QString& newName);
    // Statuses without a category get `categoryId` (the team's first), when it is not empty.
    void fillMissingCategories(const QString& categoryId);

    // The task of `key` and every task below it.
    QSet<QString> subtreeKeys(const QString& key) const;
    // The tasks a task may hang under: every named task but itself and its descendants, in order.
    QList<const TemplateDefTask*> parentChoices(const QString& key) const;
    // Whether following the parents from some task comes back to it.
    bool hasParentCycle() const;

    enum class Problem { none, nameRequired, statusCategoryRequired, parentCycle };
    // Why the definition cannot be saved: no name, a named status without a category, or tasks that are
    // each other's parents.
    Problem problem() const;
};

// The name of a copy of a template among `existingNames`: "Copy of " and the name without earlier
// "Copy of " beginnings and " (n)" endings, then " (2)", " (3)", ... until it is new (letter case ignored).
QString allocateCopyName(const QString& name, const QStringList& existingNames);

}  // namespace tallowen
