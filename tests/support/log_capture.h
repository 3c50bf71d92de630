#pragma once
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tallowen::test {

// Collects the messages written through Qt's logging while it lives (they are not printed).
// One at a time; restores the previous handler when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };

    // Lines may come from worker threads; these return a copy taken under the lock.
    QList<Line> lines() const;
    // The messages alone, in order.
    QStringList messages() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace tallowen::test
