// Tests of ObjectPool: queue by type, stack by text, absent keys, destroyed and wrong objects.
#include <gtest/gtest.h>

#include "common/ObjectPool.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"

namespace {

// Puts components into the static pool under a type or a text key and takes them out again,
// checking order and what an empty or unsuitable entry gives. Entries under a type leave in the
// order they arrived, and entries under text leave in reverse. The two kinds of key live in
// separate maps that outlast a single test, while the engine and its objects are new for each one.
// A test therefore has to use keys that no other test fills.
constexpr double kStep = 1.0 / 60.0;

// The pool lives for the process, so each test keys its own classes.
struct TubeA : Component {};
struct TubeB : Component {};
struct TubeC : Component {};
struct TubeD : Component {};
struct Item : Component {};

template <class T>
T* Make(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// The test framework builds a new fixture for each test, so the engine exists before Make creates
// an object in it.
class Pool : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(Pool, ByTypeOldestFirst) {
    TubeA* a = Make<TubeA>("a");
    TubeA* b = Make<TubeA>("b");
    ObjectPool::Set(typeid(TubeA), a);
    ObjectPool::Set(typeid(TubeA), b);
    EXPECT_EQ(ObjectPool::Get<TubeA>(typeid(TubeA)).Get(), a);
    EXPECT_EQ(ObjectPool::Get<TubeA>(typeid(TubeA)).Get(), b);
    // Taking from an emptied queue gives an empty reference and does not throw.
    EXPECT_FALSE(ObjectPool::Get<TubeA>(typeid(TubeA)));
    EXPECT_EQ(ObjectPool::poolingMap.count(typeid(TubeA)), 1u) << "the emptied key stays";
}

// The pool does not filter duplicates: pushing a, b, b gives back b, b, a, and the fourth take is
// empty.
TEST_F(Pool, ByTextNewestFirstAndTwiceComesOutTwice) {
    Item* a = Make<Item>("a");
    Item* b = Make<Item>("b");
    ObjectPool::Set("items-lifo", a);
    ObjectPool::Set("items-lifo", b);
    ObjectPool::Set("items-lifo", b);
    EXPECT_EQ(ObjectPool::Get<Item>(std::string("items-lifo")).Get(), b);
    EXPECT_EQ(ObjectPool::Get<Item>(std::string("items-lifo")).Get(), b);
    EXPECT_EQ(ObjectPool::Get<Item>(std::string("items-lifo")).Get(), a);
    EXPECT_FALSE(ObjectPool::Get<Item>(std::string("items-lifo")));
}

// A lookup must not insert the key, as operator[] on a map would, so both maps are checked after
// the failed takes.
TEST_F(Pool, UnusedKeysGiveNothingAndAreNotMade) {
    EXPECT_FALSE(ObjectPool::Get<TubeB>(typeid(TubeB)));
    EXPECT_FALSE(ObjectPool::Get<TubeB>(std::string("never-used")));
    EXPECT_EQ(ObjectPool::poolingMap.count(typeid(TubeB)), 0u);
    EXPECT_EQ(ObjectPool::poolingMapStr.count("never-used"), 0u);
}

TEST_F(Pool, ObjectDestroyedWithItsSceneComesBackAbsent) {
    SceneManager::RegisterScene("PoolEmpty", [] {});
    TubeC* gone = Make<TubeC>("gone");
    ObjectPool::Set(typeid(TubeC), gone);
    SceneManager::LoadScene("PoolEmpty");
    // The step lets the scene change finish before the second object is made, so that one belongs
    // to the new scene and survives.
    engine.Step(kStep);
    TubeC* kept = Make<TubeC>("kept");
    ObjectPool::Set(typeid(TubeC), kept);
    // The pool does not skip destroyed entries. This take uses up the dead one, and the living
    // object comes only with the next take.
    const Ref<TubeC> first = ObjectPool::Get<TubeC>(typeid(TubeC));
    EXPECT_FALSE(first) << "taken, but reads as missing";
    EXPECT_TRUE(first == nullptr);
    EXPECT_EQ(ObjectPool::Get<TubeC>(typeid(TubeC)).Get(), kept);
}

// Set accepts an Item under the TubeD key, and the class is checked only on taking. The entry is
// removed before the exception leaves, so the next take reaches the tube and is not blocked by the
// bad entry.
TEST_F(Pool, WrongClassIsConsumedAndRefused) {
    Item* item = Make<Item>("item");
    TubeD* tube = Make<TubeD>("tube");
    ObjectPool::Set(typeid(TubeD), item);
    ObjectPool::Set(typeid(TubeD), tube);
    EXPECT_THROW(ObjectPool::Get<TubeD>(typeid(TubeD)), std::invalid_argument);
    EXPECT_EQ(ObjectPool::Get<TubeD>(typeid(TubeD)).Get(), tube);
    // Taking under a base class is fine.
    ObjectPool::Set(typeid(TubeD), tube);
    EXPECT_EQ(ObjectPool::Get<Component>(typeid(TubeD)).Get(), tube);
}

}  // namespace
