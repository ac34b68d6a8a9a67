// The per-type registries: membership follows enable / disable / activation / destruction, in
// the order components became enabled, and a walk survives the changes its callback makes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/ui/Canvas.h"

namespace {
// Checks which components a type's registry holds, and in what order, as they are enabled,
// disabled, deactivated and destroyed. Make creates labelled probes, which join the registry on
// being enabled, and Labels reads it back in order. Probes also note whether they were members
// when their own enable and disable hooks ran. The walk tests change the registry from inside
// ForEach, then read it again to see that no gap or stale entry remains.
constexpr double kStep = 1.0 / 60.0;

class Tagged : public Component {};

// Membership follows the Registries alias and not the base class: a Probe is a Tagged, yet it
// joins only the Probe registry.
class Probe : public Tagged {
  public:
    using Registries = ComponentRegistries<Probe>;
    explicit Probe(std::string label) : label(std::move(label)) {}
    std::string label;
    // Both flags start at the opposite of what the tests expect, so a hook that never ran would
    // fail the check too.
    bool inRegistryAtOnEnable = false;
    bool inRegistryAtOnDisable = true;
    // The component has to be in the registry before this hook runs, and out of it before
    // OnDisable runs.
    void OnEnable() override {
        inRegistryAtOnEnable = ComponentRegistry<Probe>::Of().Contains(this);
    }
    void OnDisable() override {
        inRegistryAtOnDisable = ComponentRegistry<Probe>::Of().Contains(this);
    }
};

// Belongs to two registries at once.
class TaggedProbe : public Probe {
  public:
    using Registries = ComponentRegistries<Probe, Tagged>;
    using Probe::Probe;
};

std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (Probe* p : ComponentRegistry<Probe>::Of().Snapshot()) out.push_back(p->label);
    return out;
}

using Names = std::vector<std::string>;

// The label names both the object and the probe. With a parent given, the probe's activity also
// depends on that parent's.
Probe* Make(const std::string& label, Transform* parent = nullptr) {
    return GameObject::Create(label, parent)->AddComponent<Probe>(label);
}

TEST(ComponentRegistry, HoldsEnabledComponentsInTheOrderTheyWereEnabled) {
    Engine engine;
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c", b->transform());
    EXPECT_EQ(Labels(), (Names{"a", "b", "c"}));
    EXPECT_TRUE(a->inRegistryAtOnEnable);

    a->enabled(false);
    EXPECT_FALSE(a->inRegistryAtOnDisable);
    EXPECT_EQ(Labels(), (Names{"b", "c"}));
    a->enabled(true);  // back at the end
    EXPECT_EQ(Labels(), (Names{"b", "c", "a"}));

    // The order before this is b, c, a. Deactivating b removes b and c, and activating it again
    // appends the parent and then the child behind a.
    b->gameObject()->SetActive(false);  // takes its child along
    EXPECT_EQ(Labels(), (Names{"a"}));
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Labels(), (Names{"a", "b", "c"}));

    GameObject::Destroy(c->gameObject());
    EXPECT_EQ(ComponentRegistry<Probe>::Of().size(), 3u);  // destruction waits for the frame end
    engine.Step(kStep);
    EXPECT_EQ(Labels(), (Names{"a", "b"}));
}

TEST(ComponentRegistry, DisabledAndInactiveComponentsNeverJoin) {
    Engine engine;
    GameObject* off = GameObject::Create("off");
    // The object is inactive before the component is added, so the probe is never enabled at all.
    off->SetActive(false);
    off->AddComponent<Probe>("hidden");
    Probe* disabled = Make("disabled");
    disabled->enabled(false);
    // Read after the first disable, which was a real change. The repeated one below must leave the
    // count as it is.
    const std::uint64_t changes = ComponentRegistry<Probe>::Of().changeCount();
    disabled->enabled(false);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(ComponentRegistry<Probe>::Of().changeCount(), changes);  // nothing moved
}

TEST(ComponentRegistry, AWalkSkipsWhatItsCallbackRemovesAndLeavesAdditionsForTheNext) {
    Engine engine;
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    Probe* added = nullptr;
    std::vector<std::string> seen;
    // A walk visits those who were members when it began and have stayed so. Here b leaves, a
    // leaves, d joins, and c leaves and rejoins as a new entry behind d, so this walk sees only a.
    ComponentRegistry<Probe>::Of().ForEach([&](Probe* p) {
        seen.push_back(p->label);
        if (p == a) {
            b->enabled(false);  // not reached yet: skipped
            a->enabled(false);  // itself: the walk goes on
            added = Make("d");  // waits for the next walk
            c->gameObject()->SetActive(false);
            c->gameObject()->SetActive(true);  // re-enabled: now after d
        }
    });
    EXPECT_EQ(seen, (Names{"a"}));
    EXPECT_EQ(Labels(), (Names{"d", "c"}));
    ASSERT_NE(added, nullptr);

    // A fresh walk takes in the entries that the first one left out, in their new order.
    seen.clear();
    ComponentRegistry<Probe>::Of().ForEach([&](Probe* p) { seen.push_back(p->label); });
    EXPECT_EQ(seen, (Names{"d", "c"}));
}

TEST(ComponentRegistry, DestroyingAnObjectDuringAWalkRemovesItAtTheFrameEnd) {
    Engine engine;
    Probe* a = Make("a");
    Make("b");
    Make("c");
    ComponentRegistry<Probe>::Of().ForEach([&](Probe* p) {
        // The object destroyed here has already been visited and is not the one being walked over;
        // it leaves the registry only in the step below.
        if (p->label == "b") GameObject::Destroy(a->gameObject());
    });
    engine.Step(kStep);
    EXPECT_EQ(Labels(), (Names{"b", "c"}));
}

TEST(ComponentRegistry, NestedWalksAndAThrowingCallbackLeaveNoGaps) {
    Engine engine;
    Probe* a = Make("a");
    Probe* b = Make("b");
    Make("c");
    auto& reg = ComponentRegistry<Probe>::Of();
    int inner = 0;
    reg.ForEach([&](Probe* p) {
        // Only the outer visit to a starts an inner walk. The outer walk later returns at once for
        // c, so inner counts a single nested run.
        if (p != a) return;
        reg.ForEach([&](Probe* q) {
            ++inner;
            // Removes an entry that both walks still have ahead of them, so neither may reach it
            // and the list must close up once they end.
            if (q == a) b->enabled(false);
        });
    });
    EXPECT_EQ(inner, 2);  // a and c: b went during the inner walk
    EXPECT_EQ(Labels(), (Names{"a", "c"}));

    EXPECT_THROW(reg.ForEach([&](Probe* p) {
        // Disables the first member, a, before throwing, so the exception leaves the walk with a
        // removal just made.
        p->enabled(false);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(Labels(), (Names{"c"}));
    EXPECT_EQ(reg.size(), 1u);
    // Joining again after the exception shows that the registry still accepts entries and appends
    // them at the end.
    b->enabled(true);
    EXPECT_EQ(Labels(), (Names{"c", "b"}));
}

TEST(ComponentRegistry, ATypeMayBelongToSeveralRegistries) {
    Engine engine;
    GameObject* go = GameObject::Create("m");
    Probe* plain = go->AddComponent<Probe>("plain");
    auto* both = go->AddComponent<TaggedProbe>("both");
    go->AddComponent<Tagged>();  // Tagged itself lists no registry
    EXPECT_EQ(Labels(), (Names{"plain", "both"}));
    // Plain derives from Tagged as well, but its type does not list that registry, so only both is
    // found here.
    EXPECT_EQ(ComponentRegistry<Tagged>::Of().Snapshot(), std::vector<Tagged*>{both});
    // Disabling must take both out of its two registries, and enabling it later has to bring it
    // back into the Tagged one.
    plain->enabled(false);
    both->enabled(false);
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(ComponentRegistry<Tagged>::Of().empty());
    both->enabled(true);
    EXPECT_EQ(ComponentRegistry<Tagged>::Of().Snapshot(), std::vector<Tagged*>{both});
}

// The engine's own drawable and audible kinds are found through their registries.
TEST(ComponentRegistry, RenderersParticlesAudioAndCanvasesAreRegistered) {
    Engine engine;
    GameObject* go = GameObject::Create("all");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* mesh = go->AddComponent<MeshRenderer>();
    auto* liquid = go->AddComponent<LiquidRenderer>();
    auto* particles = go->AddComponent<ParticleSystem>();
    auto* audio = go->AddComponent<AudioSource>();
    // The canvas sits on an object of its own, so deactivating the other object below does not
    // touch it.
    auto* canvas = GameObject::CreateUI("ui")->AddComponent<Canvas>();
    // The three kinds share one registry under their base type, in the order they were added.
    EXPECT_EQ(ComponentRegistry<Renderer>::Of().Snapshot(),
              (std::vector<Renderer*>{sprite, mesh, liquid}));
    EXPECT_EQ(ComponentRegistry<ParticleSystem>::Of().Snapshot(),
              std::vector<ParticleSystem*>{particles});
    EXPECT_EQ(ComponentRegistry<AudioSource>::Of().Snapshot(), std::vector<AudioSource*>{audio});
    EXPECT_EQ(ComponentRegistry<Canvas>::Of().Snapshot(), std::vector<Canvas*>{canvas});
    // A single deactivation has to empty the registries of every component on the object, whatever
    // their type.
    go->SetActive(false);
    EXPECT_TRUE(ComponentRegistry<Renderer>::Of().empty());
    EXPECT_TRUE(ComponentRegistry<ParticleSystem>::Of().empty());
    EXPECT_TRUE(ComponentRegistry<AudioSource>::Of().empty());
}

}  // namespace
