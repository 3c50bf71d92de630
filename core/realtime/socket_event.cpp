/*
 * Turns an event into its wire text and back, with compile-time checks that hold the enum's
 * numbering in place.
 */
#include "core/realtime/socket_event.h"

namespace tallowen {

static_assert(static_cast<int>(SocketEvent::taskDevelopmentUpdated) == socketEventCount - 1);
// Inserting or removing an entry earlier in the enum shifts these positions and stops the build.
static_assert(static_cast<int>(SocketEvent::projectCategoryChange) == 37);
static_assert(static_cast<int>(SocketEvent::projectDataChange) == 54);
static_assert(static_cast<int>(SocketEvent::taskDueTimeChange) == 84);

QString wire(SocketEvent event) {
    return QString::number(static_cast<int>(event));
}

std::optional<SocketEvent> socketEventFromWire(const QString& text) {
    // At most three digits, so the sum stays below 1000 and cannot overflow.
    if (text.isEmpty() || text.size() > 3) return std::nullopt;
    int position = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        position = position * 10 + (c.unicode() - u'0');
    }
    // Each event has one spelling: "0" passes, "07" does not.
    if (text.size() > 1 && text.front() == u'0') return std::nullopt;
    if (position >= socketEventCount) return std::nullopt;
    return static_cast<SocketEvent>(position);
}

}  // namespace tallowen
