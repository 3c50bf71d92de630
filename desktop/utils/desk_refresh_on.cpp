#include "desktop/utils/desk_refresh_on.h"

#include <vector>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"

namespace tallowen {

namespace {

class RefreshOn final : public QObject {
public:
    RefreshOn(QObject* owner, Container& container, const QList<SocketEvent>& kinds, std::function<void()> callback)
        : QObject(owner), callback_(std::make_shared<std::function<void()>>(std::move(callback))) {
        entries_.resize(kinds.size());
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            Entry& entry = entries_[i];
            // The stream of the kind; a new socket gives a new stream, which is listened to instead.
            entry.stream = container.listen(
                socketEventProvider(kinds[i]),
                [&entry, callback = callback_](const std::shared_ptr<SocketEventStream>*,
                                               const std::shared_ptr<SocketEventStream>& stream) {
                    entry.listening = SocketEventStream::listen(stream, [callback](const OrderedJson&) { (*callback)(); });
                },
                true);
        }
    }
    ~RefreshOn() override {
        // The streams first, so no event reaches a callback whose owner is going.
        entries_.clear();
    }

private:
    struct Entry {
        Subscription stream;
        SocketEventStream::Listening listening;
    };
    std::shared_ptr<std::function<void()>> callback_;
    std::vector<Entry> entries_;
};

}  // namespace

QObject* deskRefreshOn(QObject* owner, Container& container, const QList<SocketEvent>& kinds,
                       std::function<void()> callback) {
    return new RefreshOn(owner, container, kinds, std::move(callback));
}

}  // namespace tallowen
