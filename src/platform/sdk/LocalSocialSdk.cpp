// LocalSocialSdk: a component on a keep-alive object answers the pending Inits in its first tick.
#include "platform/sdk/LocalSocialSdk.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

struct LocalSocialSdk::State {
    std::shared_ptr<EventLog> log;
    bool initialized = false;
    std::vector<Action<>> pending;
    Action<bool> onHide;
    Ref<GameObject> answerer;

    void Answer() {
        initialized = true;
        answerer = Ref<GameObject>();  // an Init from here on needs an answerer of its own
        auto handlers = std::move(pending);
        pending.clear();
        for (const auto& handler : handlers) handler();
    }
};

namespace {

// Lives one frame: its first tick is the frame after the Init that made it.
class SocialSdkAnswerer : public Component {
  public:
    std::weak_ptr<LocalSocialSdk::State> state;

    void Update() override {
        if (auto s = state.lock()) s->Answer();
        GameObject::Destroy(gameObject());
    }
};

}  // namespace

LocalSocialSdk::LocalSocialSdk(std::shared_ptr<EventLog> log) : state_(std::make_shared<State>()) {
    state_->log = std::move(log);
}

LocalSocialSdk::~LocalSocialSdk() = default;

bool LocalSocialSdk::IsInitialized() const {
    return state_->initialized;
}

void LocalSocialSdk::Init(Action<> onInitComplete, Action<bool> onHideUnity) {
    if (!Engine::TryCurrent())
        throw std::logic_error("LocalSocialSdk::Init: no engine runs the frames");
    state_->pending.push_back(std::move(onInitComplete));
    state_->onHide = std::move(onHideUnity);
    if (state_->answerer) return;
    GameObject* go = GameObject::Create("SocialSdk");
    GameObject::DontDestroyOnLoad(go);
    go->AddComponent<SocialSdkAnswerer>()->state = state_;
    state_->answerer = go;
}

void LocalSocialSdk::ActivateApp() {
    state_->log->Append(kActivateEvent, Json::Object());
}

void LocalSocialSdk::CoverGame(bool covered) {
    state_->onHide(!covered);
}
