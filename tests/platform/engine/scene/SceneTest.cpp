// Scene loading: immediate and background loads, held activation with progress,
// DontDestroyOnLoad, and templates from Resources.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/SceneManager.h"

namespace {
// Runs scene loads, templates, application events and frame stepping through a Host and compares
// the calls they cause with an expected order. The two scenes set up here each create one object
// whose Recorder writes into the test's CallLog. The lambdas keep the log by pointer, so a test
// declares the log before the Host that runs the scenes. Scenes are registered before
// Host("SceneA") is built, since that start already needs the name. Tests clear the log once the
// start-up calls are in it, so the lists they compare hold just the calls under test.
void RegisterTwoScenes(CallLog* log) {
    SceneManager::RegisterScene(
        "SceneA", [log] { GameObject::Create("a")->AddComponent<Recorder>(log, "a"); });
    SceneManager::RegisterScene(
        "SceneB", [log] { GameObject::Create("b")->AddComponent<Recorder>(log, "b"); });
}

TEST(Scene, LoadReplacesTheActiveSceneAndKeepsDontDestroyOnLoad) {
    CallLog log;
    RegisterTwoScenes(&log);
    Host host("SceneA");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneA");
    GameObject* keep = GameObject::Create("keeper");
    GameObject::Create("keeperChild", keep->transform());
    GameObject::DontDestroyOnLoad(keep);
    // A Ref can be asked after the object is gone: it turns false once the load below destroys
    // "a".
    Ref<GameObject> a = GameObject::Find("a");
    // One frame runs first so that a.Start and the update calls are over and cleared. No frame
    // runs after the load, which is why b.Start is missing from the expected list.
    host.Step();
    log.entries.clear();

    SceneManager::LoadScene("SceneB");  // outside a frame: at once
    EXPECT_FALSE(a);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    // Finding the child by its path shows that keeping a root keeps its children too.
    EXPECT_NE(GameObject::Find("keeper/keeperChild"), nullptr);
    EXPECT_EQ(keep->scene().handle, Engine::kDontDestroyOnLoadScene);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneB");
    // The one root is "b"; "keeper" counts under its own scene and not under SceneB.
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
    EXPECT_THROW(SceneManager::LoadScene("NoSuchScene"), std::invalid_argument);
}

TEST(Scene, LoadInsideAFrameHappensAtItsEnd) {
    CallLog log;
    RegisterTwoScenes(&log);
    Host host("SceneA");
    // Asks for the load in the middle of a frame. It sits on SceneA's object and goes down with
    // it, so the request is not repeated in SceneB.
    struct Loader : Component {
        void Update() override { SceneManager::LoadScene("SceneB"); }
    };
    GameObject* a = GameObject::Find("a");
    a->AddComponent<Loader>();
    // Drops a.Awake and a.OnEnable from the start of the Host; a.Start is still to come in the
    // first step.
    log.entries.clear();
    host.Step();
    // SceneA's object ticked through the whole frame, then went down, then SceneB came up.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                        "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    host.Step();
    EXPECT_EQ(log.entries.back(), "b.LateUpdate");
}

TEST(Scene, BackgroundLoadWaitsForActivationAndReportsProgress) {
    CallLog log;
    RegisterTwoScenes(&log);
    Host host("SceneA");
    host.engine().asyncLoadFrames(3);
    AsyncOperation op = SceneManager::LoadSceneAsync("SceneB");
    // Held before the first step, so the load cannot activate however soon it is ready.
    op.allowSceneActivation(false);
    bool completed = false;
    op.completed([&] { completed = true; });
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    std::vector<float> progress;
    // Six steps are three more than the load needs. Each loading frame adds 0.9 / 3 = 0.3, giving
    // 0.3, 0.6 and 0.9, and the last three steps show that progress stays at 0.9 while activation
    // is held.
    for (int i = 0; i < 6; ++i) {
        host.Step();
        progress.push_back(op.progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(progress[static_cast<std::size_t>(i)], 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneA");
    // SceneB's objects do not exist yet, even though loading has got as far as it can without
    // activation.
    EXPECT_EQ(log.Count("b.Awake"), 0);

    op.allowSceneActivation(true);
    host.Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneB");
    EXPECT_EQ(log.Count("a.OnDestroy"), 1);
    EXPECT_EQ(log.Count("b.Awake"), 1);
}

// Remembers the colour that Awake saw. The start values tell the cases apart: -1 means Awake never
// ran, 0 that it ran before the template set the colour, 3 that it ran after.
class Tube : public Component {
  public:
    int colour = 0;
    int colourAtAwake = -1;
    void Awake() override { colourAtAwake = colour; }
};

TEST(Resources, TemplatesInstantiateUnderAParentAndClone) {
    Host host;
    Resources::Register("Popups/Tube", [](Transform* parent) {
        GameObject* go = GameObject::Create("Tube", parent);
        GameObject::Create("Cork", go->transform());
        go->AddComponent<Tube>()->colour = 3;
        return go;
    });
    // Loading an unknown path does not throw; it gives an empty template, and the error comes when
    // that is instantiated.
    EXPECT_FALSE(Resources::Load("Popups/Missing"));
    EXPECT_THROW(Instantiate(Resources::Load("Popups/Missing")), std::invalid_argument);

    ObjectTemplate t = Resources::Load("Popups/Tube");
    ASSERT_TRUE(t);
    GameObject* parent = GameObject::Create("Group");
    Tube* tube = t.Instantiate<Tube>(parent->transform());
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->colourAtAwake, 3);  // fields set by the template are in place at Awake
    EXPECT_EQ(tube->transform()->parent(), parent->transform());
    EXPECT_NE(tube->transform()->Find("Cork"), nullptr);

    // A position the template never sets, so finding it on the clone shows that the live object
    // was copied and not built afresh.
    tube->transform()->localPosition({1, 2, 3});
    GameObject* clone = Instantiate(tube->gameObject(), nullptr);
    EXPECT_NE(clone, tube->gameObject());
    EXPECT_EQ(clone->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(clone->GetComponent<Tube>()->colour, 3);
    // "Group" was made directly and not from a template, and cloning it is refused.
    EXPECT_THROW(Instantiate(parent, nullptr), std::logic_error);
}

TEST(Application, PauseQuitAndOpenURLAreObservable) {
    CallLog log;
    Host host;
    GameObject::Create("g")->AddComponent<Recorder>(&log, "r");
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::platform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    host.engine().SetPaused(true);
    host.engine().SetPaused(true);  // no change, no second call
    EXPECT_TRUE(Application::isPaused());
    std::string opened;
    Application::SetURLOpener([&](const std::string& u) { opened = u; });
    Application::OpenURL("market://details?id=" + Application::identifier());
    // The address is both recorded in the list and handed to the opener.
    EXPECT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(opened, "market://details?id=com.brimly.game");
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // Two SetPaused(true) calls and two Quit calls reach the component once each.
    EXPECT_EQ(log.Count("r.Pause"), 1);
    EXPECT_EQ(log.Count("r.Quit"), 1);
}

TEST(Host, AdvanceStepsWholeFramesAtTheFixedStep) {
    Host host;
    // The frame length is 1/60 s, so half a second is 30 frames. Below, 0.001 s is far less than a
    // frame and still runs one whole frame.
    EXPECT_EQ(host.Advance(0.5), 30);
    EXPECT_EQ(host.frame(), 30);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_EQ(host.Advance(0.001), 1);
    int n = 0;
    EXPECT_TRUE(host.StepUntil([&] { return ++n == 5; }));
    // Input given between frames is seen by the next Step, so it is checked after that step.
    host.PointerDown(0, {10, 20});
    host.KeyDown(KeyCode::Escape);
    host.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_THROW(host.step(0.0), std::invalid_argument);
    EXPECT_THROW(host.engine().Step(-1.0), std::invalid_argument);
}
}  // namespace
