#include "tests/support/log_capture.h"

namespace tallowen::test {

namespace {
LogCapture* g_active = nullptr;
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

QStringList LogCapture::messages() const {
    QStringList result;
    for (const Line& line : m_lines) result << line.message;
    return result;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_active) g_active->m_lines.append({type, QString::fromUtf8(context.category), message});
}

}  // namespace tallowen::test
