// The item-stack tube: pieces on slots, the complete-tube refusal, the flights through the exit
// point, and recycling through the pool.
#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "common/ObjectPool.h"
#include "core/stack/Collections.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

using Colvane::Gameplay::Collections;
using Colvane::Gameplay::GameItem;

// GoogleTest builds a new fixture object for each test, so every test gets its own Host and no
// flight carries over from one to the next. Tubes and pieces are put together by hand here instead
// of coming from a scene, and host_.Step is what moves a piece along its flight.
class StackCollectionsTest : public ::testing::Test {
  protected:
    // A tube at x with `slots` slots one unit apart and its exit point above them.
    Collections* MakeTube(float x, int slots) {
        GameObject* go = GameObject::Create("ItemTube");
        go->transform()->position(Vector3(x, 0, 0));
        auto* tube = go->AddComponent<Collections>();
        // Slots go in bottom first, so index i of stackTransform is the slot at local height i.
        // SlotPos and the expected positions in the tests rely on that order.
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = GameObject::Create("Slot", go->transform());
            slot->transform()->localPosition(Vector3(0, static_cast<float>(i), 0));
            tube->stackTransform.emplace_back(slot->transform());
        }
        GameObject* exit = GameObject::Create("Out", go->transform());
        // With 4 slots at heights 0 to 3 the exit point is at 5, two units above the top slot, so
        // it can't be mistaken for a slot position.
        exit->transform()->localPosition(Vector3(0, static_cast<float>(slots) + 1, 0));
        tube->outPoint = exit->transform();
        return tube;
    }
    GameItem* MakeItem(int color) {
        GameObject* go = GameObject::Create("Piece");
        auto* item = go->AddComponent<GameItem>();
        // The renderer is assigned before SetColor so that the colour has a material to go to.
        // Colour id 1 gives a red of 0.1, which the first test reads back.
        item->_renderer = go->AddComponent<MeshRenderer>();
        item->SetColor(color, Color(0.1f * color, 0, 0));
        return item;
    }
    Vector3 SlotPos(Collections* tube, int i) { return tube->stackTransform[i]->position(); }

    Host host_;
};

TEST_F(StackCollectionsTest, InitPlacesPiecesOnTheNextSlot) {
    Collections* tube = MakeTube(0, 4);
    for (int i = 0; i < 3; ++i) {
        GameItem* item = MakeItem(i);
        tube->Init(item);
        EXPECT_EQ(item->transform()->position(), SlotPos(tube, i));
        EXPECT_EQ(item->CurrentCollection(), tube);
        EXPECT_EQ(item->transform()->parent(), tube->transform());
    }
    EXPECT_EQ(tube->stack.size(), 3u);
    EXPECT_EQ(tube->stack[1]->colorId(), 1);
    EXPECT_EQ(tube->stack[1]->_renderer->material().color(), Color(0.1f, 0, 0));
    // Three pieces in four slots leave the tube neither full nor empty, so it can both take a
    // piece and give one.
    EXPECT_TRUE(tube->CheckInStack());
    EXPECT_TRUE(tube->CheckOutStack());
}

TEST_F(StackCollectionsTest, CompleteTubeRefusesWhateverRoomIsLeft) {
    struct Case {
        std::vector<int> pieces;
        int slots;
        bool accepts;
    };
    // The first row still has two free slots, so its refusal comes from the four equal pieces and
    // not from lack of room. Three equal pieces, or four with an odd one among them, don't count
    // as complete.
    const Case cases[] = {
        {{2, 2, 2, 2}, 6, false},
        {{2, 2, 2}, 6, true},
        {{2, 2, 3, 2}, 6, true},
        {{1, 2, 3}, 3, false},  // no free slot
    };
    for (const Case& c : cases) {
        Collections* tube = MakeTube(0, c.slots);
        for (int id : c.pieces) tube->Init(MakeItem(id));
        bool same = false;
        int total = 0;
        // Check answers through its arguments. Only the total is compared here, with the number of
        // pieces put in.
        tube->Check(same, total);
        EXPECT_EQ(total, static_cast<int>(c.pieces.size()));
        GameItem* extra = MakeItem(7);
        EXPECT_EQ(tube->PushStack(extra, {}), c.accepts);
        // The stack grows as soon as PushStack accepts, with no frame stepped, and a refused piece
        // leaves it as it was.
        EXPECT_EQ(tube->stack.size(), c.pieces.size() + (c.accepts ? 1u : 0u));
    }
}

TEST_F(StackCollectionsTest, PieceFliesThroughTheExitPoint) {
    Collections* from = MakeTube(-3, 4);
    Collections* to = MakeTube(3, 4);
    from->Init(MakeItem(5));
    GameItem* piece = from->PopStack();
    ASSERT_EQ(piece->colorId(), 5);
    EXPECT_TRUE(from->stack.empty());  // at once; the flight follows
    int landed = 0;
    ASSERT_TRUE(to->PushStack(piece, [&landed] { ++landed; }));
    EXPECT_EQ(to->stack.size(), 1u);
    // The piece belongs to the target from the push on, although its transform still has the whole
    // way to go.
    EXPECT_EQ(piece->CurrentCollection(), to);
    // The flight has two legs of 15 frames, first to the target's exit point and then down to the
    // slot. The callback runs only at the end of the second.
    host_.Step(15);
    EXPECT_EQ(piece->transform()->position(), to->outPoint->position());
    EXPECT_EQ(landed, 0);
    host_.Step(15);
    EXPECT_EQ(piece->transform()->position(), SlotPos(to, 0));
    EXPECT_EQ(landed, 1);
}

TEST_F(StackCollectionsTest, PieceAtTheExitPointOnlyDrops) {
    Collections* to = MakeTube(0, 4);
    GameItem* piece = MakeItem(1);
    // Starting at the exit point leaves out the first leg, so the piece lands after 15 frames
    // instead of 30.
    piece->transform()->position(to->outPoint->position());
    int landed = 0;
    ASSERT_TRUE(to->PushStack(piece, [&landed] { ++landed; }));
    host_.Step(15);
    EXPECT_EQ(piece->transform()->position(), SlotPos(to, 0));
    EXPECT_EQ(landed, 1);
}

TEST_F(StackCollectionsTest, DeactiveReturnsPiecesTopDownThenTheTube) {
    const std::type_index itemKey(typeid(GameItem));
    const std::type_index tubeKey(typeid(Collections));
    // The pool is reached through static calls and may still hold objects from elsewhere. Each Get
    // takes one out, so these loops empty it and the checks below see only what Deactive returned.
    while (ObjectPool::Get<GameItem>(itemKey)) {
    }
    while (ObjectPool::Get<Collections>(tubeKey)) {
    }
    Collections* tube = MakeTube(0, 4);
    GameItem* bottom = MakeItem(1);
    GameItem* top = MakeItem(2);
    tube->Init(bottom);
    tube->Init(top);
    tube->Deactive();
    EXPECT_TRUE(tube->stack.empty());
    EXPECT_FALSE(tube->gameObject()->activeSelf());
    EXPECT_FALSE(top->gameObject()->activeSelf());
    // The top piece must come out of the pool before the bottom one. A change in the order of
    // release, or in the order the pool hands out, shows up here.
    EXPECT_EQ(ObjectPool::Get<GameItem>(itemKey).Get(), top);
    EXPECT_EQ(ObjectPool::Get<GameItem>(itemKey).Get(), bottom);
    EXPECT_EQ(ObjectPool::Get<Collections>(tubeKey).Get(), tube);
}

}  // namespace
