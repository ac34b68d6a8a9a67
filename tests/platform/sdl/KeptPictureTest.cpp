// The kept picture: after any change (a move, a colour, a picture's pixels, a thing added,
// hidden or drawn in another order) the picture redrawn only where it changed is the picture
// drawn whole; a frame in which nothing changed draws nothing; a small change redraws a small
// rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/SoftwareSurface.h"

namespace {

constexpr int kW = 200, kH = 320;

using Surface = SoftwareSurface<kW, kH>;

class KeptPictureTest : public ::testing::Test {
  protected:
    KeptPictureTest() {
        Screen::SetResolution(kW, kH);
        GameObject* go = GameObject::Create("camera");
        go->transform()->position(Vector3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        camera->orthographic(true);
        camera->orthographicSize(1.6f);  // 100 pixels per unit
        camera->backgroundColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
        // An opaque backdrop over the whole screen (drawn as a copy scaled once), under it all.
        backdrop = std::make_shared<Texture2D>(20, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 20; ++x)
                backdrop->SetPixel(
                    x, y,
                    Color(0.05f * static_cast<float>(x), 0.03f * static_cast<float>(y),
                          (x + y) % 3 == 0 ? 0.9f : 0.4f, 1.0f));
        auto* back = GameObject::Create("backdrop")->AddComponent<SpriteRenderer>();
        back->sprite(Sprite::Create(backdrop));
        back->sortingOrder(-1);
        back->transform()->localScale(Vector3(10, 10, 1));
        picture = std::make_shared<Texture2D>(8, 8);
        picture->Fill(Color(0.9f, 0.6f, 0.2f, 0.8f));
        for (int i = 0; i < 3; ++i) {
            sprites[i] = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
            sprites[i]->sprite(Sprite::Create(picture));
            sprites[i]->sortingOrder(i);
            sprites[i]->color(Color(1.0f, 1.0f - 0.3f * static_cast<float>(i), 1.0f, 0.7f));
            sprites[i]->transform()->position(
                Vector3(-0.3f + 0.25f * static_cast<float>(i), 0.2f * static_cast<float>(i), 0));
            sprites[i]->transform()->localScale(Vector3(0.8f, 0.8f, 1));
        }
        glass = GameObject::Create("glass")->AddComponent<MeshRenderer>();
        glass->shape(MeshRenderer::Shape::Tube);
        glass->size(Vector2(0.5f, 1.4f));
        glass->transform()->position(Vector3(0.4f, -0.6f, 0));
        glass->sortingOrder(5);
        canvas = GameObject::CreateUI("canvas")->AddComponent<Canvas>();
        for (int i = 0; i < 2; ++i) {
            GameObject* ui = GameObject::CreateUI("image", canvas->transform());
            ui->rectTransform()->sizeDelta(Vector2(60, 40));
            ui->rectTransform()->anchoredPosition(Vector2(-30.0f + 25.0f * static_cast<float>(i),
                                                          -100.0f + 20.0f * static_cast<float>(i)));
            images[i] = ui->AddComponent<Image>();
            images[i]->color(i == 0 ? Color(0.2f, 0.9f, 0.3f, 0.6f)
                                    : Color(0.9f, 0.1f, 0.5f, 0.5f));
        }
        engine.Step(0.01);
    }

    // Pixels of the whole frame drawn afresh.
    std::vector<std::uint8_t> Whole(bool pictureGlass = true) {
        Surface s;
        Brimly::Sdl::SdlRenderer r(s.renderer, nullptr);
        r.drawer().pictureGlass(pictureGlass);
        r.DrawFrame();
        return s.Pixels();
    }

    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<Texture2D> backdrop, picture;
    SpriteRenderer* sprites[3] = {};
    MeshRenderer* glass = nullptr;
    Canvas* canvas = nullptr;
    Image* images[2] = {};
};

// Channels apart by more than one step of 255, and where.
std::string Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 1) {
            if (count++ == 0)
                first = " first at x " + std::to_string(i / 4 % kW) + ", y " +
                        std::to_string(i / 4 / kW);
        }
    return count == 0 ? "" : std::to_string(count) + " channels differ;" + first;
}

TEST_F(KeptPictureTest, RedrawingWhereItChangedGivesTheWholePicture) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a sprite moves", [&] { sprites[1]->transform()->position(Vector3(0.5f, 0.9f, 0)); }},
        {"a sprite turns", [&] { sprites[0]->transform()->localEulerAngles(Vector3(0, 0, 30)); }},
        {"a sprite grows by a fraction of a pixel",
         [&] { sprites[1]->transform()->localScale(Vector3(0.806f, 0.803f, 1)); }},
        {"a sprite pulses", [&] { sprites[1]->transform()->localScale(Vector3(0.93f, 0.87f, 1)); }},
        {"a colour changes", [&] { sprites[2]->color(Color(0.2f, 0.4f, 1.0f, 0.9f)); }},
        {"a picture's pixels change", [&] { picture->SetPixel(3, 3, Color::red()); }},
        {"the backdrop's pixels change", [&] { backdrop->SetPixel(10, 10, Color::white()); }},
        {"a thing is hidden", [&] { sprites[1]->gameObject()->SetActive(false); }},
        {"a thing comes back", [&] { sprites[1]->gameObject()->SetActive(true); }},
        {"two overlapping things swap order", [&] { sprites[0]->sortingOrder(9); }},
        {"the glass moves over the sprites",
         [&] { glass->transform()->position(Vector3(-0.1f, 0.1f, 0)); }},
        {"a UI image goes under the other", [&] { images[1]->transform()->SetAsFirstSibling(); }},
        {"a UI image grows", [&] { images[0]->rectTransform()->sizeDelta(Vector2(120, 90)); }},
        {"the background changes", [&] { camera->backgroundColor(Color(0.3f, 0.1f, 0.1f, 1.0f)); }},
    };
    Surface kept;
    ASSERT_NE(kept.renderer, nullptr) << SDL_GetError();
    Brimly::Sdl::SdlRenderer renderer(kept.renderer, nullptr);
    ASSERT_TRUE(renderer.keepsOutput());
    ASSERT_TRUE(renderer.Update());
    EXPECT_EQ(Differences(kept.Pixels(), Whole()), "");
    for (const auto& [what, change] : changes) {
        change();
        engine.Step(0.01);
        EXPECT_TRUE(renderer.Update()) << what;
        EXPECT_EQ(Differences(kept.Pixels(), Whole()), "") << what;
        EXPECT_FALSE(renderer.Update()) << what << ": nothing changed since";
    }
}

// An upright glass is drawn once into a picture and copied; wherever it falls between pixels
// and at any size, that is the glass its shapes draw in place, within a few steps of 255 (but
// for a pixel here and there where SDL breaks a tie on an edge otherwise).
TEST_F(KeptPictureTest, AGlassDrawnAsAPictureIsTheGlassDrawnAsShapes) {
    for (float x : {0.4f, 0.4037f, 0.4261f, 0.415f})
        for (float scale : {1.0f, 1.37f}) {
            glass->transform()->position(Vector3(x, -0.6f + 0.3f * (x - 0.4f), 0));
            glass->transform()->localScale(Vector3(scale, scale, 1));
            engine.Step(0.01);
            const auto shapes = Whole(false), picture = Whole(true);
            int off = 0, worst = 0;
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                const int d = std::abs(int(shapes[i]) - int(picture[i]));
                worst = std::max(worst, d);
                off += d > 4;
            }
            // A pixel at most where an edge of two shapes runs through its centre.
            EXPECT_LE(off, 4) << "x " << x << " scale " << scale << ": worst " << worst;
        }
}

TEST_F(KeptPictureTest, NothingChangedDrawsNothingAndASmallChangeASmallRectangle) {
    Surface kept;
    Brimly::Sdl::SdlRenderer renderer(kept.renderer, nullptr);
    ASSERT_TRUE(renderer.Update());
    ASSERT_EQ(renderer.redrawn().size(), 1u);
    EXPECT_EQ(renderer.redrawn()[0].pixels(), static_cast<long long>(kW) * kH);
    engine.Step(0.01);
    EXPECT_FALSE(renderer.Update());
    EXPECT_EQ(renderer.drawCalls(), 0);
    EXPECT_TRUE(renderer.redrawn().empty());

    // The top UI image (60 x 40) moves by 10 pixels each way: the rectangle round its old and
    // new places (70 x 50) and a pixel of margin on each side.
    images[1]->rectTransform()->anchoredPosition(Vector2(5.0f, -70.0f));
    engine.Step(0.01);
    ASSERT_TRUE(renderer.Update());
    long long pixels = 0;
    for (const auto& a : renderer.redrawn()) pixels += a.pixels();
    EXPECT_GE(pixels, 60 * 40);
    EXPECT_LE(pixels, 74 * 54);
    EXPECT_EQ(Differences(kept.Pixels(), Whole()), "");

    // Asked for everything (an exposed window), it redraws everything.
    renderer.Invalidate();
    ASSERT_TRUE(renderer.Update());
    EXPECT_EQ(renderer.redrawn()[0].pixels(), static_cast<long long>(kW) * kH);
}

}  // namespace
