#include "core/utils/debouncer.h"

#include <utility>

namespace tallowen {

Debouncer::Debouncer(Clock& clock, qint64 quietMs) : m_clock(clock), m_quietMs(quietMs) {}

void Debouncer::call(std::function<void()> action) {
    m_action = std::move(action);
    m_timer = m_clock.singleShot(m_quietMs, [this] { fire(); });
}

void Debouncer::cancel() {
    m_timer.cancel();
    m_action = nullptr;
}

void Debouncer::fire() {
    // Take the action out first: it may call the debouncer again, or destroy it.
    auto action = std::exchange(m_action, nullptr);
    m_timer.cancel();
    if (action) action();
}

Ticker::Ticker(Clock& clock, qint64 periodMs) : m_clock(clock), m_periodMs(periodMs) {}

void Ticker::start(Callback onTick) {
    m_onTick = std::move(onTick);
    m_timer = m_clock.repeating(m_periodMs, [this] { tick(); });
    tick();
}

void Ticker::stop() {
    m_timer.cancel();
    m_onTick = nullptr;
}

void Ticker::tick() {
    // A copy: the callback may stop or restart this ticker, which replaces m_onTick.
    auto onTick = m_onTick;
    if (onTick) onTick(m_clock.now());
}

}  // namespace tallowen
