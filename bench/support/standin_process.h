#pragma once
// A stand-in of the benchmark's own: node standin/server.js on a free port with the test seed (fixed ids and
// clock). The including target defines TALLOWEN_SOURCE_DIR.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <optional>

namespace tallowen::bench {

// Starts `process` as the stand-in and gives its address ("http://127.0.0.1:<port>"), or none when it did not
// start or named no port within 15 s.
inline std::optional<QString> startStandin(QProcess& process) {
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("node"), {QStringLiteral(TALLOWEN_SOURCE_DIR "/standin/server.js"),
                                           QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"),
                                           QStringLiteral("test")});
    if (!process.waitForStarted(10000)) return std::nullopt;
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && waited.elapsed() < 15000) process.waitForReadyRead(100);
    bool ok = false;
    const int port = process.readLine().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

}  // namespace tallowen::bench
