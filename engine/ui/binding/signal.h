/*
 * Delivers callbacks through a shared state block, which the signal owns strongly and its
 * connections hold weakly. Connect adds a slot and returns the handle that removes it, so dropping
 * that handle unsubscribes at once. Emit walks the slots; while a raise is running, new
 * subscribers wait in `pending` and removed ones are only marked dead. The outermost raise then
 * applies both through Settle, so the slot vector never grows or shrinks under a running loop.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalStateBase {
    virtual ~SignalStateBase() = default;
    virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

/// Keeps one subscription alive; disconnects when destroyed or reset. Safe to outlive the
/// signal it came from.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    // Zeroing the source's id leaves it empty, so its destructor does not disconnect the moved
    // subscription.
    Connection(Connection&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) { o.id_ = 0; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            // The subscription held so far ends before the new one is taken over.
            Disconnect();
            state_ = std::move(o.state_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id_ != 0)
            if (auto s = state_.lock())
                s->Disconnect(id_);
        id_ = 0;
        state_.reset();
    }
    bool connected() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::SignalStateBase> state_;
    uint64_t id_ = 0;
};

/// A multicast callback. Subscribers run synchronously in subscription order; they may
/// connect or disconnect (themselves included) while it is being raised: a subscriber added
/// during a raise first runs at the next one.
template <class... Args>
class Signal {
public:
    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        const uint64_t id = state_->next++;
        Slot slot{id, std::move(fn), true};
        if (state_->emitting > 0)
            state_->pending.push_back(std::move(slot));
        else
            state_->slots.push_back(std::move(slot));
        return Connection(state_, id);
    }

    void Emit(Args... args) const {
        // A subscriber may destroy the signal itself; this extra owner keeps the slots and the
        // counter alive until the raise ends.
        std::shared_ptr<State> keep = state_;
        ++keep->emitting;
        for (size_t i = 0; i < keep->slots.size(); ++i)
            if (keep->slots[i].live)
                keep->slots[i].fn(args...);
        if (--keep->emitting == 0)
            keep->Settle();
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (auto& s : state_->slots)
            n += s.live ? 1 : 0;
        return n + state_->pending.size();
    }

private:
    struct Slot {
        uint64_t id;
        std::function<void(Args...)> fn;
        bool live;
    };
    struct State : detail::SignalStateBase {
        std::vector<Slot> slots;
        std::vector<Slot> pending;
        int emitting = 0;
        // Ids start at 1 because a Connection uses 0 for "not connected".
        uint64_t next = 1;

        void Disconnect(uint64_t id) override {
            for (auto it = pending.begin(); it != pending.end(); ++it)
                if (it->id == id) {
                    pending.erase(it);
                    return;
                }
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if (it->id == id) {
                    // Erasing here would shift the slots under Emit's index and could destroy the
                    // callback that is now running.
                    if (emitting > 0)
                        it->live = false;  // erased once the raise is over
                    else
                        slots.erase(it);
                    return;
                }
        }
        void Settle() {
            std::erase_if(slots, [](const Slot& s) { return !s.live; });
            for (auto& p : pending)
                slots.push_back(std::move(p));
            pending.clear();
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
