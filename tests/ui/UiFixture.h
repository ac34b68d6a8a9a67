// A deterministic host with a screen-space canvas of 1080 x 1920 pixels, for the UI toolkit's
// tests: buttons are pressed through the real pointer dispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/input/Host.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Screen::SetResolution(1080, 1920);
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A picture that catches pointers, `size` canvas units, its bottom-left corner at `at`.
    GameObject* MakeTarget(const std::string& name, Vector2 at, Vector2 size = {200, 200}) {
        GameObject* go = GameObject::CreateUI(name, canvas->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->anchoredPosition(at);
        rt->sizeDelta(size);
        go->AddComponent<Image>();
        return go;
    }

    int Frames(double seconds) const { return static_cast<int>(seconds * 60.0 + 0.5); }

    Host host;
    GameObject* canvas = nullptr;
};

inline void ExpectVec3(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << where;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << where;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << where;
}
