#pragma once
// The network's transport, counting the requests sent and those still under way: a screen session and a
// stand-in scope wait on it for a quiet moment (nothing under way) instead of for a span of time.
#include <memory>

#include "core/network/http_transport.h"
#include "core/utils/clock.h"

namespace tallowen::test {

class CountingTransport final : public HttpTransport {
public:
    CountingTransport() : inner_(std::make_unique<NetworkTransport>(Clock::system())) {}

    QCoro::Task<TransportReply> send(const HttpRequest& request, TransportTimeouts timeouts) override {
        ++sent_;
        ++pending_;
        struct Done {
            int& pending;
            ~Done() { --pending; }
        } done{pending_};
        co_return co_await inner_->send(request, timeouts);
    }
    void close() override { inner_->close(); }

    int sent() const { return sent_; }
    int pending() const { return pending_; }

private:
    std::unique_ptr<NetworkTransport> inner_;
    int sent_ = 0;
    int pending_ = 0;
};

}  // namespace tallowen::test
