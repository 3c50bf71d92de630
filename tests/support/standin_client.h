#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace tallowen::test {

// One request as the stand-in received it (its request log).
struct StandinRequest {
    qint64 seq = 0;
    QByteArray method;
    QByteArray path;                                   // as received, still percent-encoded
    QByteArray query;                                  // raw, without "?"
    QList<std::pair<QByteArray, QByteArray>> headers;  // in order, names as sent
    QByteArray body;
    QString fault;  // id of the fault applied, "down", or empty

    // First value of a header, names compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// A failure to inject: for `times` matching requests (or until cleared when `sticky`), reply with
// `status` and an envelope, or with `rawBody`, or with invalid JSON, or drop the connection; a delay
// holds the reply back first (alone, the request then goes on as usual).
struct StandinFault {
    QByteArray method = "*";
    QString path{};  // pattern: "*" within a segment, "**" across segments, ":name" one segment
    int status = 0;
    QString message{};     // the envelope's message; default "Injected fault: <status>"
    QByteArray rawBody{};  // sent as is (application/json) when not empty
    bool malformed = false;
    bool drop = false;
    bool dropSockets = false;  // with drop: also disconnect every realtime socket
    int delayMs = 0;
    int times = 1;
    bool sticky = false;
};

struct StandinReply {
    int status = 0;  // 0 when there was no reply
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool timedOut = false;
};

// Drives a stand-in: the test program's own, leased from the hub that the CTest fixture "standin" starts for
// the run (its state directory is given as TALLOWEN_STANDIN_STATE; tests/support/standin_lease.h). Every call
// runs a local event loop until the reply or a time-out; control calls that fail are reported as test
// failures and return false or an empty value.
class StandinClient {
public:
    // The stand-in of this test program, or none: when the environment names no fixture (the test skips), or,
    // after a fatal test failure that says why, when the run has no stand-in for it.
    static std::optional<StandinClient> fromEnvironment();
    explicit StandinClient(QUrl baseUrl);
    ~StandinClient();
    StandinClient(StandinClient&&) noexcept;
    StandinClient& operator=(StandinClient&&) noexcept;

    QUrl baseUrl() const { return base_; }
    // Base URL joined with a path that starts with "/" and may hold a query.
    QUrl url(const QString& pathAndQuery) const;

    bool reset();

    QList<StandinRequest> requests(const QString& pathPattern = {}, const QByteArray& method = {},
                                   qint64 sinceSeq = -1);
    bool clearRequests();

    QString addFault(const StandinFault& fault);  // the fault's id, empty on failure
    bool removeFault(const QString& id);
    bool clearFaults();
    bool setDown(bool down);
    bool disconnectSockets();
    // Refuses the next single-task edit sent over the realtime channel (routes/tasks_panel.js).
    bool refuseNextTaskWrite();

    QDateTime clock();
    bool setClock(const QDateTime& now);
    bool advanceClock(qint64 ms);

    // A plain HTTP call to the stand-in, for tests of the stand-in itself and for preparing data; it gives up
    // after `timeoutMs` times the wait scale (tests/support/wait_scale.h).
    StandinReply send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                      const QList<std::pair<QByteArray, QByteArray>>& headers = {}, int timeoutMs = 10000);

private:
    QUrl base_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace tallowen::test
