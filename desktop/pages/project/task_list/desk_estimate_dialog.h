#pragma once
// The estimate of a task as whole hours and minutes. The dialog sends nothing: the caller stores the
// duration it returns.
#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

class QWidget;

namespace tallowen {

// The most digits either field takes.
inline constexpr int kEstimateFieldDigits = 5;

// The duration the two fields give: each read as a decimal number (0 when empty or unreadable, at most
// five digits), minutes past 59 carried into the hours.
std::chrono::minutes estimateFromFields(const QString& hours, const QString& minutes);
// What the fields show for `estimate`: its whole hours and the minutes beyond them.
std::pair<QString, QString> estimateFields(std::chrono::minutes estimate);

// Shows the dialog over `context` starting at `current`; the new duration when the person saves, nothing
// when they cancel or dismiss it.
QCoro::Task<std::optional<std::chrono::minutes>> showEstimateDialog(QWidget* context, std::chrono::minutes current);

}  // namespace tallowen
