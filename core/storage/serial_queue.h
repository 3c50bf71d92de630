#pragma once
// Runs asynchronous operations one after another, in the order they asked for their turn:
//
//   auto turn = co_await queue.turn();   // waits until every earlier turn has ended
//   co_await keychain.write(...);        // nothing else of this queue runs meanwhile
//                                        // the turn ends when `turn` goes out of scope
#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace tallowen {

class SerialQueue {
    struct State {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    class [[nodiscard]] Turn {
    public:
        Turn() = default;
        explicit Turn(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Turn(Turn&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
        Turn& operator=(Turn&& other) noexcept {
            if (this != &other) {
                release();
                state_ = std::exchange(other.state_, nullptr);
            }
            return *this;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { release(); }

        // Ends the turn; the next waiting operation goes on at once.
        void release() {
            auto state = std::exchange(state_, nullptr);
            if (!state) return;
            if (state->waiting.empty()) {
                state->busy = false;
                return;
            }
            auto next = state->waiting.front();
            state->waiting.pop_front();
            next.resume();  // the queue stays busy: the turn passes to `next`
        }

    private:
        std::shared_ptr<State> state_;
    };

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool await_ready() {
            if (state_->busy) return false;
            state_->busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { state_->waiting.push_back(handle); }
        Turn await_resume() { return Turn(state_); }

    private:
        std::shared_ptr<State> state_;
    };

    Awaiter turn() { return Awaiter(state_); }
    bool busy() const { return state_->busy; }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tallowen
