#pragma once
// An awaitable that resumes a coroutine when a network reply has finished.
#include <QNetworkReply>
#include <coroutine>

namespace tallowen {

// Resumes the coroutine when the reply has finished (at once when it already has).
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply* reply) : reply_(reply) {}
    bool await_ready() const noexcept { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        connection_ = QObject::connect(reply_, &QNetworkReply::finished, reply_, [this, waiting] {
            QObject::disconnect(connection_);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    QNetworkReply* reply_;
    QMetaObject::Connection connection_;
};

}  // namespace tallowen
