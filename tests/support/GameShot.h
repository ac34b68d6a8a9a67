// The authored game screen in an in-process sim, and its picture drawn the way `brimly shot`
// draws it: the fixture of the tests that probe what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sim/Simulator.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Support {

class GameShot : public ::testing::Test {
  protected:
    // The sim at `level` (seed 1) on a width x height screen, half a second in.
    void Start(int level, int width, int height) {
        Sim::SimOptions options;
        options.seed = 1;
        options.level = level;
        std::string error;
        sim_ = Sim::Simulator::Create(options, error);
        ASSERT_TRUE(sim_) << error;
        Screen::SetResolution(width, height);
        width_ = width;
        fonts_ = Sdl::FontLibrary::Open(Sdl::FontLibrary::DefaultDirectory(), error);
        sim_->Wait(0.5);
    }

    // A click on the named button, then time for what it opens to pop in.
    void Press(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name << " is not shown";
        go->GetComponent<Button>()->Press();
        sim_->Wait(0.5);
    }

    void Draw() {
        std::string error;
        picture_ = Sdl::Screenshot::Capture(fonts_.get(), error);
        ASSERT_EQ(picture_.width, width_) << error;
    }

    std::unique_ptr<Sim::Simulator> sim_;
    std::unique_ptr<Sdl::FontLibrary> fonts_;
    Sdl::Picture picture_;

  private:
    int width_ = 0;
};

}  // namespace Brimly::Support
