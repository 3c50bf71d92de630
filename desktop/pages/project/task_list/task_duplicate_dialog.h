#pragma once
// Before a task is duplicated: which of its parts the copy takes over. The keys are the names the service
// expects in the duplicate request's "options".
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

namespace tallowen {

using DuplicateOptions = QList<std::pair<QString, bool>>;

// The eight option keys, in the order the dialog shows them.
const QStringList& duplicateOptionKeys();

// Shows the dialog for the task `name`; the chosen options (every key, in order) when the person confirms,
// nothing when they cancel or dismiss it.
QCoro::Task<std::optional<DuplicateOptions>> showDuplicateTaskDialog(QWidget* context, QString name);

}  // namespace tallowen
