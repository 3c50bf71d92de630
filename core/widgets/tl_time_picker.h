#pragma once
// The time picker of the desktop: a dialog with the hour and the minute, each typed or stepped with the
// arrow keys (wrapping around), that completes with the picked time of day or nothing when cancelled.
//
//   const std::optional<QTime> picked = co_await showTlTimePicker(this, QTime(9, 30), l10n.logStart());
#include <QCoro/QCoroTask>
#include <QString>
#include <QTime>
#include <QWidget>
#include <optional>

class QSpinBox;

namespace tallowen {

// The picker's content: two fields, "HH" : "MM".
class TlTimeFields : public QWidget {
public:
    explicit TlTimeFields(QTime initial, QWidget* parent = nullptr);
    QTime time() const;
    QSpinBox* hours() const { return m_hours; }
    QSpinBox* minutes() const { return m_minutes; }

private:
    QSpinBox* m_hours;
    QSpinBox* m_minutes;
};

QCoro::Task<std::optional<QTime>> showTlTimePicker(QWidget* context, QTime initial, QString title);

}  // namespace tallowen
