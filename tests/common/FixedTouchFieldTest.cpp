// The touch field over a full-screen UI rectangle: notifications, drag distance, pinch and
// scroll zoom, driven through the host's pointer events and the UI dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FixedTouchField.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/input/HostInput.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace {

// Reads the press flag that handlers see.
class ProbeField : public FixedTouchField {
  public:
    bool pressed() const { return Pressed; }
};

class FixedTouchFieldTest : public ::testing::Test {
  protected:
    FixedTouchFieldTest() {
        GameObject* root = GameObject::CreateUI("Canvas");
        root->AddComponent<Canvas>();
        GameObject* area = GameObject::CreateUI("TouchField", root->transform());
        area->rectTransform()->anchorMin(Vector2(0, 0));
        area->rectTransform()->anchorMax(Vector2(1, 1));
        area->rectTransform()->sizeDelta(Vector2(0, 0));
        area->AddComponent<Image>()->color(Color::clear());
        field_ = area->AddComponent<ProbeField>();
        field_->pointerDown.Add([this] { log_.push_back(field_->pressed() ? "down+" : "down-"); });
        field_->pointerUp.Add([this] { log_.push_back("up"); });
        field_->pointerHold.Add([this] { log_.push_back("hold"); });
        host_.Step();
    }

    Host host_;
    ProbeField* field_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(FixedTouchFieldTest, IdleFramesReadNoDragAndTheWheelAsZoom) {
    host_.Step(2);
    EXPECT_EQ(field_->TouchDist(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(field_->TouchZoom(), 0.0f);
    HostInput::Scroll(host_, 0.5f);
    EXPECT_EQ(field_->TouchDist(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(field_->TouchZoom(), 50.0f);
    EXPECT_TRUE(log_.empty());
}

TEST_F(FixedTouchFieldTest, MouseDragReadsTheMovementOfEachFrame) {
    host_.PointerDown(Input::kMouseLeftId, Vector2(100, 100));
    host_.Step();
    EXPECT_EQ(log_, (std::vector<std::string>{"down-", "hold"}));  // handlers run first
    EXPECT_TRUE(field_->pressed());
    host_.PointerMove(Input::kMouseLeftId, Vector2(130, 90));
    host_.Step();
    EXPECT_EQ(field_->TouchDist(), Vector2(30, -10));
    EXPECT_EQ(field_->LastTouchDist(), Vector2(30, -10));
    host_.Step();
    EXPECT_EQ(field_->TouchDist(), Vector2(0, 0));
    EXPECT_EQ(field_->LastTouchDist(), Vector2(0, 0));
    host_.PointerUp(Input::kMouseLeftId, Vector2(130, 90));
    host_.Step();
    EXPECT_FALSE(field_->pressed());
    EXPECT_EQ(log_.back(), "up");
}

TEST_F(FixedTouchFieldTest, PinchOfTheLatestFingerReadsAsZoom) {
    host_.PointerDown(0, Vector2(400, 500));
    host_.Step();
    host_.PointerMove(0, Vector2(410, 500));
    host_.Step();
    ASSERT_EQ(field_->TouchDist(), Vector2(10, 0));
    host_.PointerDown(1, Vector2(600, 500));
    host_.Step();
    host_.PointerMove(1, Vector2(620, 500));  // the fingers spread by 20 pixels
    host_.Step();
    EXPECT_FLOAT_EQ(field_->TouchZoom(), 20.0f);
    EXPECT_EQ(field_->TouchDist(), Vector2(10, 0));  // kept from the single-finger frame
    EXPECT_EQ(field_->LastTouchDist(), Vector2(10, 0));

    // Lifting either finger ends the press.
    host_.PointerUp(1, Vector2(620, 500));
    host_.Step();
    host_.Step();
    EXPECT_FALSE(field_->pressed());
    EXPECT_EQ(field_->TouchDist(), Vector2(0, 0));
}

// A listener hears where the press it is told of went down, also for a second finger while
// the first rests (the mouse position follows the first finger then).
TEST_F(FixedTouchFieldTest, ListenersReadWhereTheirPressWentDown) {
    std::vector<Vector2> heard;
    field_->pointerDown.Add([this, &heard] { heard.push_back(field_->PressPosition()); });
    host_.PointerDown(0, Vector2(100, 200));
    host_.Step();
    host_.PointerDown(1, Vector2(700, 900));
    host_.Step();
    EXPECT_EQ(Input::mousePosition().x, 100.0f);
    EXPECT_EQ(heard, (std::vector<Vector2>{{100, 200}, {700, 900}}));
}

TEST_F(FixedTouchFieldTest, ListenersComeAndGo) {
    int calls = 0;
    auto count = [&calls] { ++calls; };
    Action<> handler(count);
    field_->pointerDown.Add(handler);
    HostInput::Swipe(host_, Vector2(50, 50), Vector2(50, 50));
    field_->pointerDown.Remove(handler);
    HostInput::Swipe(host_, Vector2(50, 50), Vector2(50, 50));
    EXPECT_EQ(calls, 1);
}

}  // namespace
