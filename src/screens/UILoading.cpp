// The loading screen's one task: bar, background load, timer, activation.
#include "screens/UILoading.h"

#include "platform/engine/tween/TweenEngine.h"

void UILoading::Start() {
    StartTask(Load());
}

void UILoading::RunDoTween(float value) {
    curValue = value;
    if (imgProgessBar) imgProgessBar->fillAmount(value);
}

FrameTask UILoading::Load() {
    RunDoTween(0.0f);
    async = SceneManager::LoadSceneAsync(kSceneName);
    async.allowSceneActivation(false);
    TweenEngine::Instance().To(
        this, [this] { return RunDoTween(); }, [this](float v) { RunDoTween(v); }, 1.0f,
        kBarSeconds);
    co_await WaitForSeconds{kHoldSeconds};
    // The scene takes over as soon as its load has finished: at once if it already has.
    async.allowSceneActivation(true);
}
