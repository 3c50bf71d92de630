/*
 * Decides which columns a project's task table shows and in which order. Visibility comes from two
 * places, split by keptOnService: some columns are settings on the service, the others a list of
 * keys in the local preferences, and build merges both into one set. A toggle changes the state
 * first and then writes to the place that owns the column; a refused service write is taken back,
 * a failed local one is logged. The order is a separate, purely local list, which orderedColumnIds
 * reconciles with the columns that exist now.
 */
#include "features/tasks/application/task_columns_controller.h"

#include <QHash>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

// Returns a changed copy and leaves the given state alone, so callers can keep that one for a
// rollback.
TaskColumnsState withColumn(const TaskColumnsState& state, TaskColumn column, bool visible) {
    return state.copyWith([&](TaskColumnsStateFields& f) {
        if (visible) {
            f.visible.insert(column);
        } else {
            f.visible.remove(column);
        }
    });
}

// A preference write whose outcome nobody waits on: a failure is only logged.
QCoro::Task<> storeList(std::shared_ptr<Preferences> preferences, QString key, QStringList value) {
    try {
        co_await preferences->setStringList(key, value);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& e) {
        logLine("tasks", QStringLiteral("column preference not stored: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

// The prefix is part of the stored key: changing it would leave the choices saved so far unread.
// The order has a prefix of its own, so the two lists of a project never overwrite each other.
QString localColumnsKey(const QString& projectId) {
    return QStringLiteral("task_columns:") + projectId;
}

QString columnOrderKey(const QString& projectId) {
    return QStringLiteral("task_column_order:") + projectId;
}

const AsyncNotifierProviderFamily<TaskColumnsController, QString> taskColumnsProvider(
    ProviderOptions{.name = "taskColumnsProvider"});

QCoro::Task<TaskColumnsState> TaskColumnsController::build() {
    const Ref ref = this->ref();
    const QString projectId = projectId_;
    const auto api = ref.watch(tasksApiProvider);
    // Read once and not watched, as toggles write to it themselves.
    const std::shared_ptr<Preferences> preferences = ref.read(sharedPreferencesProvider);
    const QList<TaskColumnSetting> settings = co_await api->columns(projectId);

    QHash<TaskColumn, bool> noted;
    std::optional<TaskColumnSetting> phase;
    for (const TaskColumnSetting& setting : settings) {
        if (!setting->key) continue;
        // The first phase setting supplies the label, even if the key comes up again.
        if (*setting->key == taskColumnKey(TaskColumn::phase) && !phase) phase = setting;
        const std::optional<TaskColumn> column = taskColumnFromWire(*setting->key);
        // Columns kept locally are ignored here even when the service lists them. For a repeated
        // key the last setting wins.
        if (column && keptOnService(*column)) noted.insert(*column, setting->pinned);
    }
    TaskColumnsStateFields state;
    for (const TaskColumn column : allTaskColumns()) {
        // The service's setting wins over the default, which counts only for columns it did not
        // mention.
        if (keptOnService(column) && noted.value(column, shownByDefault(column))) state.visible.insert(column);
    }
    // Falls back to the setting's name; without a phase setting the label stays unset.
    if (phase) state.phaseLabel = (*phase)->phaseLabel ? (*phase)->phaseLabel : (*phase)->name;
    const std::optional<QStringList> local = preferences->getStringList(localColumnsKey(projectId));
    for (const QString& key : local.value_or(QStringList())) {
        // A stored key that matches no column is skipped.
        if (const std::optional<TaskColumn> column = taskColumnFromWire(key)) state.visible.insert(*column);
    }
    co_return TaskColumnsState(std::move(state));
}

QCoro::Task<> TaskColumnsController::setVisible(TaskColumn column, bool visible) {
    auto edit = this->edit();
    const TaskColumnsState* loaded = edit.state().valueOrNull();
    // Already as wished, or nothing loaded: no write.
    if (!loaded || (*loaded)->visible.contains(column) == visible) co_return;
    // Kept to tell after the wait whether the build that this toggle started from still lives.
    const Ref build = this->ref();
    // The whole value is copied before the change, so that the rollback can restore precisely it.
    const AsyncValue<TaskColumnsState> held = edit.state();
    const TaskColumnsState next = withColumn(*loaded, column, visible);
    edit.setData(next);
    Container& scope = container();
    if (!keptOnService(column)) {
        // The preference holds the full list, so it is collected anew from the new state, with the
        // toggled column already in or out.
        QStringList keys;
        for (const TaskColumn shown : next->visible) {
            if (!keptOnService(shown)) keys.push_back(taskColumnKey(shown));
        }
        const std::shared_ptr<Preferences> preferences = scope.read(sharedPreferencesProvider);
        const QString key = localColumnsKey(projectId_);
        // A failed write does not undo the toggle: the column stays as chosen until the next
        // build.
        co_await storeList(preferences, key, keys);
        co_return;
    }
    const auto api = scope.read(tasksApiProvider);
    try {
        co_await api->setColumn(projectId_, column, visible);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // Exactly the state before, when nothing else changed it; else only this column goes back. A reload
        // meanwhile owns the state.
        if (build.mounted()) {
            if (edit.current()) {
                // Nothing else has touched the state, so the saved value goes back whole.
                edit.setState(held);
            } else if (const TaskColumnsState* current = edit.state().valueOrNull();
                       current && (*current)->visible.contains(column) == visible) {
                // Reached if the column still has the value set here; a later toggle of the same
                // column is left standing, as are changes to other columns.
                edit.setData(withColumn(*current, column, !visible));
            }
        }
        // The caller learns of the failure whether or not there was a state to put back.
        throw;
    }
}

QCoro::Task<> TaskColumnsController::reset() {
    auto edit = this->edit();
    if (!edit.state().hasValue()) co_return;
    const Ref build = this->ref();
    // One column after the other, each awaited. Columns already at their default cost no write,
    // and an error stops the loop with the earlier columns already reset.
    for (const TaskColumn column : allTaskColumns()) {
        // A rebuild during a write ends the reset, since the new build has loaded its own state.
        if (!build.mounted()) co_return;
        co_await setVisible(column, shownByDefault(column));
    }
}

const NotifierProviderFamily<TaskColumnOrderController, QString> taskColumnOrderProvider(
    ProviderOptions{.name = "taskColumnOrderProvider"});

QList<QString> TaskColumnOrderController::build() {
    const std::shared_ptr<Preferences> preferences = ref().read(sharedPreferencesProvider);  // the build's own
    return preferences->getStringList(columnOrderKey(projectId_)).value_or(QStringList());
}

QCoro::Task<> TaskColumnOrderController::set(QList<QString> order) {
    const std::shared_ptr<Preferences> preferences = ref().read(sharedPreferencesProvider);
    const QString key = columnOrderKey(projectId_);
    // The new order shows at once. If storing it fails, the error reaches the caller and the order
    // shown stays.
    setState(order);
    co_await preferences->setStringList(key, order);
}

// Merges the saved order with the columns that exist now: saved ids come first, without unknown
// ones and repeats, then each remaining id goes in right after its left neighbour in `current`.
// With current [a, b, c, d] and stored [c, a, x], the first pass gives [c, a]; b goes after a, d
// after c, and the result is [c, d, a, b].
QList<QString> orderedColumnIds(const QList<QString>& current, const QList<QString>& stored) {
    QList<QString> result;
    for (const QString& id : stored) {
        if (current.contains(id) && !result.contains(id)) result.push_back(id);
    }
    // Must run from left to right: each id placed can then be the neighbour of the next, so a run
    // of new columns keeps its order.
    for (qsizetype i = 0; i < current.size(); ++i) {
        const QString& id = current[i];
        if (result.contains(id)) continue;
        // Stays 0 for an id with nothing to its left, so a new first column goes to the front.
        qsizetype at = 0;
        for (qsizetype j = i - 1; j >= 0; --j) {
            const qsizetype placed = result.indexOf(current[j]);
            if (placed >= 0) {
                at = placed + 1;
                break;
            }
        }
        result.insert(at, id);
    }
    return result;
}

}  // namespace tallowen
