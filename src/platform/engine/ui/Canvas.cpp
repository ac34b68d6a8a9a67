// How a root canvas is fitted to its screen area, and the per-engine hook that keeps every
// root fitted before drawing.
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"

namespace {
// Screen size, safe area or scaler values may change at any time; fitting the roots once
// before drawing keeps what the backend reads in step with them. The canvases come from their
// registry (in the order they were enabled), so an idle frame does not search the scene.
struct CanvasLayout : Engine::Subsystem {
    explicit CanvasLayout(Engine& e) {
        e.AddPhaseHook(Phase::Draw, [] { Canvas::UpdateAllLayouts(); });
    }
};

std::vector<Canvas*> ActiveCanvases() {
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    return ComponentRegistry<Canvas>::Of(*e).Snapshot();
}
struct Sorted {
    Canvas::DrawItem item;
    std::tuple<int, int, int, int> key;  // mode, sorting order, canvas age, depth
};

void Walk(Transform* t, int mode, int order, int group, int& depth, int& groups,
          std::vector<Sorted>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        auto* canvas = dynamic_cast<Canvas*>(c.get());
        if (canvas && canvas->enabled() && canvas->overrideSorting() && !canvas->isRootCanvas()) {
            order = canvas->sortingOrder();
            group = groups++;
        }
    }
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        int d = depth++;
        out.push_back({{g, order, d}, {mode, order, group, d}});
    }
    // By index, read afresh at each step: nothing drawn may change the tree, but a stale view
    // must not crash either (and a copy of every child list in every frame costs more).
    for (std::size_t i = 0; i < t->children().size(); ++i)
        Walk(t->children()[i], mode, order, group, depth, groups, out);
}
}  // namespace

std::vector<Canvas::DrawItem> Canvas::DrawOrder() {
    std::vector<Sorted> found;
    int groups = 0;
    for (Canvas* c : ActiveCanvases()) {
        if (!c->isRootCanvas()) continue;
        if (c->renderMode() == RenderMode::WorldSpace) continue;
        c->UpdateLayout();
        int mode = c->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        int depth = 0;
        int group = groups++;
        Walk(c->transform(), mode, c->sortingOrder(), group, depth, groups, found);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
    std::vector<DrawItem> out;
    out.reserve(found.size());
    for (const Sorted& s : found) out.push_back(s.item);
    return out;
}

Camera* Canvas::worldCamera() const {
    return worldCamera_.Get();
}

void Canvas::worldCamera(Camera* c) {
    worldCamera_ = Ref<Camera>(c);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

Rect Canvas::screenArea() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera) {
        if (Camera* cam = root->worldCamera()) return cam->pixelRect();
    }
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    for (CanvasScaler* s : root->gameObject()->GetComponents<CanvasScaler>())
        if (s->enabled()) return s->ScaleFor(root->screenArea().size());
    return 1.0f;
}

void Canvas::UpdateLayout() {
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt || rt->parentRect()) return;
    const Rect area = screenArea();
    const float s = scaleFactor();
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta({area.width / s, area.height / s});
    rt->rotation(Quaternion::identity());
    Vector3 inherited = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    rt->localScale({s / inherited.x, s / inherited.y, s / inherited.z});
    Vector2 c = area.center();
    rt->position({c.x, c.y, 0.0f});
}

void Canvas::UpdateAllLayouts() {
    if (Engine* e = Engine::TryCurrent())
        ComponentRegistry<Canvas>::Of(*e).ForEach([](Canvas* c) { c->UpdateLayout(); });
}

void Canvas::Awake() {
    Engine::Current().GetSubsystem<CanvasLayout>();
}

void Canvas::OnEnable() {
    UpdateLayout();
}
