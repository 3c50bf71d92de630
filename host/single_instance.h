#pragma once
// One running client per user. The first launch listens on a local socket in a private per-user folder;
// a later launch hands its links to it over that socket and ends.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLockFile;

namespace tallowen {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,    // this process is the running instance (listening when the folder could be used)
        HandedOff,  // the running instance took the links: this process ends
        Failed,     // another instance runs but did not answer: this process ends with an error
    };

    // `directory` holds the socket and its lock; it is created private to the user when missing, and not
    // used when someone else can enter it.
    explicit SingleInstance(QString directory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/tallowen", or a folder of the user's own in the temporary folder.
    static QString defaultDirectory();

    // Hands the links (none: just a request to come to the front) to a running instance over the socket,
    // waiting at most `timeoutMs` for it, or else claims the place of the running instance. Needs no
    // QCoreApplication, so a later launch ends before it brings up the toolkit.
    Role start(const QStringList& links, int timeoutMs = 1500);
    // After a Primary start, once the application exists: listens for later launches.
    void listen();
    // Stops listening and removes the socket.
    void close();

    QString socketPath() const;
    bool isListening() const;

    // Largest message taken from a later launch.
    static constexpr qsizetype kMaxMessage = 64 * 1024;

signals:
    // Links that a later launch handed over, in order.
    void linksReceived(const QStringList& links);
    // A later launch without links asks for the window.
    void activationRequested();

private:
    bool prepareDirectory() const;
    void accept();

    QString directory_;
    std::unique_ptr<QLockFile> lock_;  // held from a Primary start until listening
    QLocalServer* server_ = nullptr;
};

}  // namespace tallowen
