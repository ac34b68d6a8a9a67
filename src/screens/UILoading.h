// The loading screen: loads the game scene in the background, fills its bar on a fixed timer
// (the bar shows time, not loading progress) and lets the game scene take over once a minimum
// time has passed and the load has finished.
#pragma once

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/engine/ui/Image.h"

class UILoading : public Component {
  public:
    // The scene the loading screen opens.
    static inline const std::string kSceneName = "SampleScene";
    // The bar fills over this long; the game scene may take over after kHoldSeconds.
    static constexpr float kBarSeconds = 6.0f;
    static constexpr float kHoldSeconds = 3.0f;

    // The bar: a picture whose fill fraction shows how far the timer has got.
    Ref<Image> imgProgessBar;

  protected:
    void Start() override;

  private:
    // The bar's value; writing it sets the bar's fill.
    float RunDoTween() const { return curValue; }
    void RunDoTween(float value);
    FrameTask Load();

    AsyncOperation async;
    float curValue = 0.0f;
};
