// Tests of the event bus: one object per event class, listener order and identity, dispatch
// over a copy of the list, exceptions, HadListener.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Events.h"
#include "common/Server.h"

using namespace Game::Common;

namespace {

// Stands for the UI mask: adds its handler when enabled, removes a newly made one when disabled.
struct MaskListener {
    std::vector<bool> seen;
    void OnEnable() { Server::Get<OnOpacityMaskChanged>()->AddListener({this, &MaskListener::On}); }
    void OnDisable() {
        Server::Get<OnOpacityMaskChanged>()->RemoveListener({this, &MaskListener::On});
    }
    void On(bool value) { seen.push_back(value); }
};

// The two pointers have unrelated types, so they are cast to their common base before they can be
// compared.
TEST(Server, OneObjectPerEventClass) {
    EXPECT_EQ(Server::Get<OnStarChanged>(), Server::Get<OnStarChanged>());
    EXPECT_NE(static_cast<IBaseEvent*>(Server::Get<OnStarChanged>()),
              static_cast<IBaseEvent*>(Server::Get<OnScoreBestChanged>()))
        << "same argument types, different classes";
}

// Fetching an event creates it, and that alone makes HadListener true. The first check needs
// OnScoreChanged not to have been fetched earlier in the same process, and the last one needs the
// same for OnTestApp.
TEST(Server, HadListenerAnswersForFetchedEventsOnly) {
    EXPECT_FALSE(Server::HadListener<OnScoreChanged>());
    Server::Get<OnScoreChanged>();
    EXPECT_TRUE(Server::HadListener<OnScoreChanged>()) << "fetched, no handler ever added";
    EXPECT_FALSE(Server::HadListener<OnTestApp>());
}

// The bus outlives the local mask and its handler points at it, so OnDisable must run before the
// mask goes out of scope.
TEST(BaseEvent, MaskListenerStopsHearingOnceDisabled) {
    MaskListener mask;
    mask.OnEnable();
    Server::Get<OnOpacityMaskChanged>()->Dispatch(true);
    mask.OnDisable();
    Server::Get<OnOpacityMaskChanged>()->Dispatch(false);
    EXPECT_EQ(mask.seen, std::vector<bool>{true});
}

// Each removal takes out one entry, and the last match goes first: from A, B, A it leaves A, B,
// which is why A2 comes before B2. The empty handler adds no call.
TEST(BaseEvent, AddedTwiceCalledTwiceUntilRemovedOnce) {
    std::vector<std::string> log;
    struct L {
        std::vector<std::string>* log;
        void A(int s) { log->push_back("A" + std::to_string(s)); }
        void B(int s) { log->push_back("B" + std::to_string(s)); }
    } l{&log};
    OnScoreToDayChanged ev;  // a private object; the bus's one is not needed here
    ev.AddListener({&l, &L::A});
    ev.AddListener({&l, &L::B});
    ev.AddListener({&l, &L::A});
    ev.AddListener({});
    ev.Dispatch(1);
    ev.RemoveListener({&l, &L::A});
    ev.Dispatch(2);
    ev.RemoveListener({&l, &L::A});
    ev.RemoveListener({&l, &L::A});  // not there any more: nothing happens
    ev.Dispatch(3);
    ev.RemoveListener({&l, &L::B});
    ev.Dispatch(4);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A1", "A2", "B2", "B3"}));
}

TEST(BaseEvent, ChangesDuringDispatchCountFromTheNextOne) {
    OnMergeToo ev;
    std::vector<std::string> log;
    Action<> added([&] { log.push_back("added"); });
    Action<> second([&] { log.push_back("second"); });
    Action<> first;
    // Declared empty and assigned afterwards, so that the body can name the handler it belongs to.
    // The capture by reference sees the assigned value when the handler runs.
    first = Action<>([&] {
        log.push_back("first");
        ev.RemoveListener(second);
        ev.RemoveListener(first);
        ev.AddListener(added);
    });
    ev.AddListener(first);
    ev.AddListener(second);
    // This dispatch still reaches the second handler, though the first has just removed it, and
    // does not reach the added one. The next dispatch calls the added one alone.
    ev.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    ev.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

// The exception passes through Dispatch to the caller. Handlers before the throwing one have done
// their work, and those after it are not called.
TEST(BaseEvent, ThrowingHandlerEndsTheDispatch) {
    BaseEvent<int, std::string, float> ev;
    std::vector<std::string> log;
    ev.AddListener([&](int i, std::string s, float f) {
        log.push_back(std::to_string(i) + s + std::to_string(static_cast<int>(f)));
    });
    ev.AddListener([](int, std::string, float) { throw std::runtime_error("boom"); });
    ev.AddListener([&](int, std::string, float) { log.push_back("never"); });
    EXPECT_THROW(ev.Dispatch(1, "x", 2.0f), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"1x2"});
}

}  // namespace
