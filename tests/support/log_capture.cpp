/*
 * Turns Qt's process-wide message handler into a recorder for the one live object, which the
 * static handler finds through an atomic pointer because Qt passes it no user argument.
 */
#include "tests/support/log_capture.h"

#include <atomic>

namespace tallowen::test {

namespace {
std::atomic<LogCapture*> g_active = nullptr;
}

LogCapture::LogCapture() {
    Q_ASSERT(!g_active);
    g_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

QList<LogCapture::Line> LogCapture::lines() const {
    const QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList LogCapture::messages() const {
    QStringList result;
    for (const Line& line : lines()) result << line.message;
    return result;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Loaded once, so the null test and the uses below see the same pointer.
    LogCapture* active = g_active;
    if (!active) return;
    const QMutexLocker lock(&active->m_mutex);
    active->m_lines.append({type, QString::fromUtf8(context.category), message});
}

}  // namespace tallowen::test
