// ConcurrentEvent: a multicast handler list whose add and remove may race with each other
// without losing a change, for notifications that other threads may subscribe to.
#pragma once

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/base/Action.h"

// Each add or remove builds a new list and swaps it in with compare-and-swap, retrying when
// another thread changed the list meanwhile. A dispatch calls the list it loaded when it began,
// so handlers added or removed during a dispatch take effect from the next one on. Remove takes
// off the most recently added equal handler, like Event.
template <class... Args>
class ConcurrentEvent {
  public:
    using Handler = Action<Args...>;

    ConcurrentEvent() : handlers_(std::make_shared<const List>()) {}
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    // Adding an empty handler changes nothing.
    void Add(const Handler& h) {
        if (!h) return;
        Swap([&](List& list) {
            list.push_back(h);
            return true;
        });
    }
    // True when a handler was taken off.
    bool Remove(const Handler& h) {
        return Swap([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == h) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    std::size_t Count() const { return handlers_.load()->size(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_.load();
        for (const auto& h : *snapshot) h(args...);
    }

  private:
    using List = std::vector<Handler>;

    // `change` edits a copy and says whether it changed anything; the copy then replaces the
    // list unless another thread replaced it first, in which case the edit is redone on theirs.
    template <class F>
    bool Swap(F&& change) {
        std::shared_ptr<const List> seen = handlers_.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            if (!change(*next)) return false;
            std::shared_ptr<const List> replacement = std::move(next);
            if (handlers_.compare_exchange_weak(seen, replacement)) return true;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};
