// Tests of the decisions: the group's left fold with not, the death decisions' side effect, and
// the idle test's exact class.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "combat/AI_IsAttackState.h"
#include "combat/AI_IsDeadState.h"
#include "combat/AI_IsIdleState.h"
#include "combat/Actor.h"
#include "combat/AnimationStates.h"
#include "combat/Brain.h"
#include "combat/DecisionGroup.h"
#include "combat/IHealthComponent.h"
#include "combat/IStateComponent.h"
#include "content/CharacterFixture.h"
#include "platform/engine/scene/Engine.h"

namespace Game::Combat {
namespace {

// Checks decisions by themselves and against a real character. A decision with a fixed answer
// counts how often it is asked, so the group tests can see both the result and whether an operand
// was skipped. The actor tests step one frame to bring the character into its default state, then
// set health or state and ask real decisions, some of which write to the actor as well as read it.
// The last test builds brain data and reads it back.
class Fixed : public Decision {
  public:
    explicit Fixed(bool a) : answer(a) {}
    bool Decide(IActor*) const override {
        ++calls;
        return answer;
    }
    bool answer;
    mutable int calls = 0;
};

using Op = ::EDecisionOperator;

struct FoldCase {
    bool a, b, c;
};

class DecisionGroupFoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(DecisionGroupFoldTest, FoldsLeftToRightAskingEveryDecision) {
    const FoldCase& p = GetParam();
    auto a = std::make_shared<Fixed>(p.a);
    auto b = std::make_shared<Fixed>(p.b);
    auto c = std::make_shared<Fixed>(p.c);
    const DecisionGroup plain({{a, Op::None, false}, {b, Op::And, false}, {c, Op::Or, false}});
    const DecisionGroup negated({{a, Op::None, false}, {b, Op::And, true}, {c, Op::Or, false}});
    // The grouping matters when a is false and c is true: (false && b) || true is true, while a &&
    // (b || c) would be false.
    EXPECT_EQ(plain.Decide(nullptr), (p.a && p.b) || p.c);
    EXPECT_EQ(negated.Decide(nullptr), (p.a && !p.b) || p.c);
    // Two groups each ask every decision once. The count holds even where a is false and b can no
    // longer matter, so a fold that stops early would fail here.
    EXPECT_EQ(a->calls, 2);
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(c->calls, 2);
}

INSTANTIATE_TEST_SUITE_P(
    AllAnswers, DecisionGroupFoldTest,
    ::testing::Values(FoldCase{false, false, false}, FoldCase{false, false, true},
                      FoldCase{false, true, false}, FoldCase{false, true, true},
                      FoldCase{true, false, false}, FoldCase{true, false, true},
                      FoldCase{true, true, false}, FoldCase{true, true, true}));

TEST(DecisionGroup, EdgeShapes) {
    auto yes = std::make_shared<Fixed>(true);
    // The fold starts from false, so And on the first entry gives false && true, and the second
    // And cannot recover it.
    EXPECT_FALSE(DecisionGroup({{yes, Op::And, false}, {yes, Op::And, false}}).Decide(nullptr));
    EXPECT_FALSE(DecisionGroup().Decide(nullptr));
    EXPECT_TRUE(DecisionGroup({{yes, Op::None, false}, {yes, static_cast<Op>(7), true}})
                    .Decide(nullptr));  // an unknown operator leaves the result
    // Two groups of two entries make four calls; the empty group asks nothing, and the entry with
    // the unknown operator is still asked.
    EXPECT_EQ(yes->calls, 4);
    EXPECT_THROW(DecisionGroup({{nullptr, Op::None, false}}).Decide(nullptr), std::logic_error);
}

class ActorDecisionTest : public ::testing::Test {
  protected:
    // The constructor body runs after the members are initialised, so the actor already exists
    // when this frame is stepped.
    ActorDecisionTest() { engine.Step(1.0 / 60.0); }
    Engine engine;
    Actor* actor = CharacterFixture::Create();
};

TEST_F(ActorDecisionTest, DeathIsMarkedWhenAskedAndStays) {
    for (const Decision* d :
         std::initializer_list<const Decision*>{new AI_IsDeadState, new AI_IsAttackState}) {
        // Takes ownership of the raw pointer from the list, so each decision is freed at the end
        // of its pass.
        std::unique_ptr<const Decision> owned(d);
        // The first pass leaves the actor marked as dead, and the mark does not clear itself, so
        // the second pass has to reset it.
        actor->IsDie(false);
        actor->HealthComponent()->CurrentHealth(10.0f);
        EXPECT_FALSE(d->Decide(actor));
        EXPECT_FALSE(actor->IsDie());
        actor->HealthComponent()->CurrentHealth(-3.0f);
        EXPECT_FALSE(actor->IsDie());  // nothing marks it until asked
        EXPECT_TRUE(d->Decide(actor));
        EXPECT_TRUE(actor->IsDie());
        // Health is positive again, yet the answer stays true because the mark made by the
        // previous call remains.
        actor->HealthComponent()->CurrentHealth(5.0f);
        EXPECT_TRUE(d->Decide(actor));
    }
}

TEST_F(ActorDecisionTest, GroupMarksDeathEvenWhenALaterOperatorDecides) {
    actor->HealthComponent()->CurrentHealth(0.0f);
    auto no = std::make_shared<Fixed>(false);
    const DecisionGroup group(
        {{std::make_shared<AI_IsDeadState>(), Op::None, false}, {no, Op::And, false}});
    // The fold gives true && false, so the group says no although its first decision has already
    // marked the actor.
    EXPECT_FALSE(group.Decide(actor));
    EXPECT_TRUE(actor->IsDie());
}

TEST_F(ActorDecisionTest, IdleMeansExactlyIdleState) {
    const AI_IsIdleState idle;
    EXPECT_FALSE(idle.Decide(actor));  // StateDefault plays Idle but is another class
    actor->StateComponent()->ChangeState<IdleState>();
    EXPECT_TRUE(idle.Decide(actor));
}

TEST(BrainData, TransitionsNameTheirStates) {
    auto yes = std::make_shared<Fixed>(true);
    // A transition may leave one outcome without a state; here a false answer names none.
    const Transition t(yes, StateTypeOf<IdleState>(), std::nullopt);
    const Brain brain({t}, {TransitionByState(StateTypeOf<MoveState>(), {t, t})});
    EXPECT_EQ(brain.CoreTransitions().at(0).TrueState(), StateTypeOf<IdleState>());
    EXPECT_FALSE(brain.CoreTransitions().at(0).FalseState().has_value());
    // Comparing the shared pointers checks that the transition holds the very same decision
    // object.
    EXPECT_EQ(brain.CoreTransitions().at(0).Decision(), yes);
    EXPECT_EQ(brain.Localtransitions().at(0).StateType(), StateTypeOf<MoveState>());
    EXPECT_EQ(brain.Localtransitions().at(0).Transitions().size(), 2u);
}

}  // namespace
}  // namespace Game::Combat
