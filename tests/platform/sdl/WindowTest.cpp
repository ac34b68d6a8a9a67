// The window's start-up order: the first frame goes up before the sound device opens and
// before any sound is made; the sounds still to be made are made one a turn after it, and the
// window is not at rest until they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/sdl/Window.h"

namespace {

TEST(Window, SoundsAreMadeOneATurnAfterTheFirstFrame) {
    // Unseen, silent, and SDL's own renderer (the GL one's driver holds memory past the end).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    while (AudioClip::MakeOnePending()) {
    }
    Engine engine;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    std::string error;
    auto window = Brimly::Sdl::Window::Open({}, error);
    ASSERT_NE(window, nullptr) << error;
    int made = 0;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 2; ++i) {
        clips.push_back(AudioClip::Create("later", 100, 1, 1000));
        clips.back()->FillLater([&made] {
            ++made;
            return std::vector<float>(100, 0.25f);
        });
    }
    window->Begin(engine);
    ASSERT_TRUE(window->Frame(engine, false));
    EXPECT_EQ(window->framesDrawn(), 1);
    EXPECT_EQ(made, 0) << "the first frame waits for no sound";
    EXPECT_FALSE(window->atRest()) << "two sounds are still to be made";
    ASSERT_TRUE(window->Frame(engine, false));
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(window->atRest());
    ASSERT_TRUE(window->Frame(engine, false));
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(AudioClip::AnyPending());
    ASSERT_TRUE(window->Frame(engine, false));
    EXPECT_TRUE(window->atRest()) << "nothing moves and nothing is left to make";
    EXPECT_EQ(made, 2);
    window->End(engine);
}

}  // namespace
