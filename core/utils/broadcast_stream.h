#pragma once
// A broadcast stream of values of one kind: listeners get every value added while they listen.
//
//   auto stream = std::make_shared<BroadcastStream<Payload>>();
//   auto listening = BroadcastStream<Payload>::listen(stream, [](const Payload& p) { ... });
//   stream->add(payload);  // listening ends when `listening` is dropped
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tallowen {

template <class T>
class BroadcastStream {
public:
    using Listener = std::function<void(const T&)>;

    // A listener registration; dropping it removes the listener.
    class [[nodiscard]] Listening {
    public:
        Listening() = default;
        Listening(std::weak_ptr<BroadcastStream> stream, quint64 id) : stream_(std::move(stream)), id_(id) {}
        Listening(Listening&& other) noexcept : stream_(std::move(other.stream_)), id_(other.id_) {}
        Listening& operator=(Listening&& other) noexcept {
            if (this != &other) {
                cancel();
                stream_ = std::move(other.stream_);
                id_ = other.id_;
            }
            return *this;
        }
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening() { cancel(); }
        void cancel() {
            if (auto stream = stream_.lock()) stream->listeners_.erase(id_);
            stream_.reset();
        }

    private:
        std::weak_ptr<BroadcastStream> stream_;
        quint64 id_ = 0;
    };

    // `self` is the shared pointer that owns this stream; a closed stream registers nothing.
    static Listening listen(const std::shared_ptr<BroadcastStream>& self, Listener listener) {
        if (self->closed_) return {};
        const quint64 id = self->nextId_++;
        self->listeners_.emplace(id, std::move(listener));
        return Listening(self, id);
    }

    // Delivers a value to every listener (none after close). A listener removed by an earlier one is
    // skipped; one added meanwhile gets the next value.
    void add(const T& value) {
        if (closed_) return;
        std::vector<quint64> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_) ids.push_back(entry.first);
        for (const quint64 id : ids) {
            const auto it = listeners_.find(id);
            if (it == listeners_.end()) continue;
            Listener listener = it->second;  // a copy: the listener may remove itself
            listener(value);
        }
    }
    // Ends the stream: listeners are dropped and nothing is delivered any more.
    void close() {
        closed_ = true;
        listeners_.clear();
    }
    bool closed() const { return closed_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::map<quint64, Listener> listeners_;
    quint64 nextId_ = 1;
    bool closed_ = false;
};

}  // namespace tallowen
