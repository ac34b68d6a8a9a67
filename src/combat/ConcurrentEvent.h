// ConcurrentEvent: a multicast handler list whose add and remove may race with each other
// without losing a change, for notifications that other threads may subscribe to.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/base/Action.h"

namespace ConcurrentEventDetail {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;
#else
// libc++ (the WebAssembly build) has no atomic<shared_ptr>: the two operations the event needs,
// under a lock.
template <class T>
class AtomicShared {
  public:
    explicit AtomicShared(std::shared_ptr<T> value) : value_(std::move(value)) {}
    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(mutex_);
        if (value_ == expected) {
            value_ = std::move(desired);
            return true;
        }
        expected = value_;
        return false;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};
#endif

}  // namespace ConcurrentEventDetail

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

    ConcurrentEventDetail::AtomicShared<const List> handlers_;
};
