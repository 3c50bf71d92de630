#pragma once
// Downloads one file from an address (a short-lived download address the service handed out) into a
// temporary file, with progress and cancel. It sends no session cookies or headers of the service: such
// addresses carry their own grant and often live on other hosts. Only http and https are fetched.
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace tallowen {

class FileDownload : public QObject {
    Q_OBJECT
public:
    enum class State { running, finished, failed, cancelled };

    // Starts at once; `suffix` (such as "pdf") ends the temporary file's name, so players and readers that
    // look at it see the right kind. The file is removed with this object.
    FileDownload(const QUrl& url, const QString& suffix, QObject* parent = nullptr);
    ~FileDownload() override;

    State state() const { return m_state; }
    qint64 received() const { return m_received; }
    // -1 while the size is not known.
    qint64 total() const { return m_total; }
    // 0 to 1, or -1 while the size is not known.
    double fraction() const;
    // The downloaded file once finished, else empty.
    QString filePath() const;

    // Aborts a running download (state `cancelled`, no signal but `cancelled`).
    void cancel();

signals:
    void progress(qint64 received, qint64 total);
    void finished();
    void failed();
    void cancelled();

private:
    void fail();
    void readSome();
    void done();

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    State m_state = State::running;
    qint64 m_received = 0;
    qint64 m_total = -1;
};

}  // namespace tallowen
