// FrameTask: the engine's coroutine for work that spans frames (Unity's IEnumerator routines).
//
//   FrameTask Blink(Ref<GameObject> go) {
//       co_await WaitForSeconds{0.5f};
//       if (go) go->SetActive(false);
//   }
//   component->StartTask(Blink(obj));
//
// What a task can co_await, and which clock each wait reads:
//   NextFrame{} / nullptr       the next frame's task phase.
//   WaitForSeconds{s}           scaled game time: started at frame time T (Time::time() of the
//                               frame it was awaited in), it resumes in the task phase of the
//                               first later frame whose Time::time() >= T + s. Never ends while
//                               timeScale is 0 (for s > 0).
//   WaitForSecondsRealtime{s}   the same rule on Time::unscaledTime(); ignores timeScale.
//   WaitForEndOfFrame{}         after drawing of this frame (the next one when awaited from an
//                               end-of-frame resumption).
//   WaitUntil{pred} / WaitWhile{pred}, or any object with `bool keepWaiting()`: polled once per
//                               frame in the task phase, from the next frame on.
//   another FrameTask           runs it nested, at once, and resumes when it has finished.
// Every wait but WaitForEndOfFrame lasts at least until the next frame. Times compare with a
// tolerance of Time::kEpsilon (10 us) so float durations land on the frame they name at a
// fixed step (0.15 s at 1/60 s is exactly 9 frames).
//
// Pass what a task needs as parameters (they live in the coroutine frame). A coroutine lambda's
// captures live in the lambda object, which must then outlive the task.
//
// A task belongs to the component that started it (Component::StartTask) and ends, frame freed
// and never resumed again, when that component is disabled or destroyed or its object
// deactivated. An exception escaping a task, or thrown by the condition it waits on, ends it
// and propagates out of Engine::Step once (or out of StartTask, when it happens before the
// first wait).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

struct NextFrame {};
struct WaitForEndOfFrame {};
// Take any arithmetic duration: WaitForSeconds{0.5f}, WaitForSeconds(delay) with a double...
struct WaitForSeconds {
    double seconds = 0.0;
    WaitForSeconds() = default;
    explicit WaitForSeconds(double s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    double seconds = 0.0;
    WaitForSecondsRealtime() = default;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool keepWaiting() { return !predicate(); }
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool keepWaiting() { return predicate(); }
};

template <class T>
concept KeepWaitingObject = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

// What a suspended task waits for; written by the innermost running task into the root.
struct TaskWait {
    enum Kind : std::uint8_t { kNone, kNextFrame, kScaled, kRealtime, kEndOfFrame, kPoll };
    Kind kind = kNone;
    std::int64_t frame = 0;  // frame in which the wait began
    double until = 0.0;      // for kScaled / kRealtime
    void* object = nullptr;  // for kPoll
    bool (*poll)(void*) = nullptr;
};

class FrameTask {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type* root = this;
        Handle leaf;  // on the root: the innermost task, the one to resume
        std::coroutine_handle<> continuation;
        TaskWait wait;
        bool done = false;
        std::exception_ptr error;

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = Handle::from_address(p.continuation.address());
                    return p.continuation;
                }
                p.done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Records the wait on the root; the scheduler reads it when the resume returns.
        struct WaitAwaiter {
            TaskWait wait;
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept {
                promise_type* r = h.promise().root;
                r->leaf = h;
                r->wait = wait;
            }
            void await_resume() noexcept {}
        };
        template <class T>
        struct PollAwaiter {
            T object;
            std::int64_t frame;
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept {
                promise_type* r = h.promise().root;
                r->leaf = h;
                r->wait = TaskWait{};
                r->wait.kind = TaskWait::kPoll;
                r->wait.frame = frame;
                r->wait.object = this;
                r->wait.poll = [](void* self) -> bool {
                    return static_cast<PollAwaiter*>(self)->object.keepWaiting();
                };
            }
            void await_resume() noexcept {}
        };

        WaitAwaiter await_transform(NextFrame) { return {{TaskWait::kNextFrame, CurrentFrame()}}; }
        WaitAwaiter await_transform(std::nullptr_t) {
            return {{TaskWait::kNextFrame, CurrentFrame()}};
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) {
            return {{TaskWait::kEndOfFrame, CurrentFrame()}};
        }
        WaitAwaiter await_transform(WaitForSeconds w) {
            return {{TaskWait::kScaled, CurrentFrame(), ScaledNow() + w.seconds}};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {{TaskWait::kRealtime, CurrentFrame(), RealtimeNow() + w.seconds}};
        }
        template <KeepWaitingObject T>
        PollAwaiter<T> await_transform(T&& object) {
            return PollAwaiter<T>{std::forward<T>(object), CurrentFrame()};
        }
        FrameTask&& await_transform(FrameTask&& nested) { return std::move(nested); }
        FrameTask& await_transform(FrameTask& nested) { return nested; }
    };

    FrameTask() = default;
    FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.promise().done; }

    // co_await of a task inside another: runs it nested and resumes the caller when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.promise().done; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            promise_type& c = child.promise();
            c.root = parent.promise().root;
            c.continuation = parent;
            c.root->leaf = child;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    NestedAwaiter operator co_await() & { return {handle_}; }
    NestedAwaiter operator co_await() && { return {handle_}; }

    // For the scheduler: resumes the innermost task; returns when it waits again or ends.
    void Resume();
    const TaskWait& wait() const { return handle_.promise().wait; }
    std::exception_ptr error() const;

    // Clock reads for the waits; they need a current Engine (std::logic_error otherwise).
    static std::int64_t CurrentFrame();
    static double ScaledNow();
    static double RealtimeNow();

  private:
    explicit FrameTask(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};
