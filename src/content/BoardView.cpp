// Rows of tubes and the camera that frames them.
#include "content/BoardView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ProceduralPictures.h"
#include "content/SlotLayout.h"
#include "content/TubeTemplate.h"
#include "core/GameSetting.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "ui/CanvasScalerProfile.h"
#include "ui/SafeAreaController.h"

namespace Brimly::Content {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Bounds {
    float l = kInf, b = kInf, r = -kInf, t = -kInf;
    void Add(Vector2 p) {
        l = std::min(l, p.x), r = std::max(r, p.x);
        b = std::min(b, p.y), t = std::max(t, p.y);
    }
    bool empty() const { return l > r; }
    Rect rect() const { return empty() ? Rect() : Rect(l, b, r - l, t - b); }
};

// A tube whose root stands at `root`, its glass turned by `degrees` about the mouth.
void AddTube(Bounds& out, Vector2 root, float degrees) {
    constexpr float w = TubeTemplate::kGlassWidth / 2.0f, h = TubeTemplate::kGlassHeight;
    const Vector2 pivot = root + Vector2(0, h / 2.0f);
    const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    // The glass below the mouth and the cork over it, relative to the mouth.
    const Vector2 corners[] = {{-w, -h}, {w, -h}, {-w, 0}, {w, 0}, {-0.35f, 0.3f}, {0.35f, 0.3f}};
    for (Vector2 p : corners) out.Add(pivot + Vector2(p.x * c - p.y * s, p.x * s + p.y * c));
}

// Counts per row, as even as they go, the longer rows first.
std::vector<int> RowCounts(int count, int rows) {
    std::vector<int> out(static_cast<std::size_t>(rows), count / rows);
    for (int i = 0; i < count % rows; ++i) ++out[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace

BoardView* BoardView::Current() {
    return GameObject::FindObjectOfType<BoardView>();
}

void BoardView::Awake() {
    Engine& e = Engine::Current();
    inputHook_ = e.AddPhaseHook(Phase::Input, [this] { Refresh(); });
    drawHook_ = e.AddPhaseHook(Phase::Draw, [this] { Refresh(); });
}

void BoardView::OnDestroy() {
    if (Engine* e = Engine::TryCurrent()) {
        e->RemovePhaseHook(inputHook_);
        e->RemovePhaseHook(drawHook_);
    }
}

Rect BoardView::Extent(const std::vector<Vector2>& places) const {
    Bounds box;
    const float offset = setting ? setting->xAdjusted : 0.4f;
    std::vector<float> tilts{0.0f};
    if (setting)
        for (float d : setting->popDegrees) {
            // The glass sweeps through every angle on its way to the steepest.
            for (float a = 0.0f; std::abs(a) < std::abs(d); a += (d < 0 ? -5.0f : 5.0f))
                tilts.push_back(a);
            tilts.push_back(d);
        }
    for (Vector2 p : places) {
        AddTube(box, p, 0.0f);
        AddTube(box, p + Vector2(0, kLift), 0.0f);
        // Poured into: the source stands over it on the side of the board's middle, its
        // glass leaning away from the target, towards the middle.
        const float side = Colvane::Gameplay::Water::Collections::PourSide(p.x, 0.0f);
        for (float a : tilts) AddTube(box, p + Vector2(side * offset, kLift), side < 0 ? a : -a);
    }
    return box.rect();
}

BoardView::Layout BoardView::Choose(int count, Vector2 area, float largest) const {
    Layout best;
    if (count <= 0) return best;
    for (int rows = 1; rows <= std::min(count, 3); ++rows) {
        Layout l;
        l.rows = rows;
        const std::vector<int> counts = RowCounts(count, rows);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < counts[static_cast<std::size_t>(r)]; ++k)
                l.places.emplace_back(
                    slotSpacing *
                        (static_cast<float>(k) -
                         0.5f * static_cast<float>(counts[static_cast<std::size_t>(r)] - 1)),
                    -rowSpacing * (static_cast<float>(r) - 0.5f * static_cast<float>(rows - 1)));
        l.extent = Extent(l.places);
        l.unitsPerPixel = std::max({l.extent.width / std::max(area.x, 1.0f),
                                    l.extent.height / std::max(area.y, 1.0f), largest});
        // More rows only for tubes clearly larger.
        if (best.rows == 0 || l.unitsPerPixel < best.unitsPerPixel * 0.98f) best = l;
    }
    return best;
}

int BoardView::ShownCount(std::vector<Transform*>* slots, std::vector<bool>* active) const {
    auto* game = GetComponent<Colvane::Gameplay::Gameplay>();
    if (!game) return 0;
    int shown = 0;
    for (const auto& slot : game->spawnPositions) {
        Transform* t = slot.Get();
        const bool on = t && t->gameObject()->activeSelf() && t->parent() &&
                        t->parent()->gameObject()->activeSelf();
        if (slots) slots->push_back(t);
        if (active) active->push_back(on);
        shown += on ? 1 : 0;
    }
    return shown;
}

BoardView::Key BoardView::Current(int shown) const {
    return {Screen::width(), Screen::height(), Screen::safeArea(), shown};
}

void BoardView::Refresh() {
    if (!gameObject()->activeInHierarchy()) return;
    if (Current(ShownCount()) == last_) return;
    Arrange();
}

Rect BoardView::FreeArea(float& canvasScale) const {
    const Rect safe = Screen::safeArea();
    Canvas::UpdateAllLayouts();
    canvasScale = 1.0f;
    for (const auto& r : above)
        if (RectTransform* rt = r.Get())
            if (Canvas* c = rt->gameObject()->GetComponentInParent<Canvas>()) {
                canvasScale = c->rootCanvas()->scaleFactor();
                break;
            }
    // At least a little of the screen's short side, for a landscape screen's small canvas scale.
    const float m = std::max(margin * canvasScale, 0.011f * std::min(safe.width, safe.height));
    float top = safe.yMax(), bottom = safe.yMin();
    // Each with what it carries (the badges on the buttons), whether or not the screen holding
    // it shows now: the win card hides the bars while Next builds the level they come back to.
    const auto corners = [](const Ref<RectTransform>& r, auto&& use) {
        RectTransform* rt = r.Get();
        if (!rt || !rt->gameObject()->activeSelf()) return;
        for (auto* part : rt->gameObject()->GetComponentsInChildren<RectTransform>(true)) {
            bool shown = true;
            for (const Transform* t = part; t && shown && t != rt; t = t->parent())
                shown = t->gameObject()->activeSelf();
            if (shown)
                for (const Vector3& c : part->GetWorldCorners()) use(c.y);
        }
    };
    for (const auto& r : above) corners(r, [&](float y) { top = std::min(top, y); });
    for (const auto& r : below) corners(r, [&](float y) { bottom = std::max(bottom, y); });
    Rect free(safe.xMin() + m, bottom + m, safe.width - 2 * m, top - bottom - 2 * m);
    // A screen too small for the bars keeps the safe area.
    if (free.width < 1 || free.height < 1) free = safe;
    return free;
}

void BoardView::Arrange() {
    std::vector<Transform*> slots;
    std::vector<bool> active;
    const int shown = ShownCount(&slots, &active);
    // A screen change also refits what is fitted only at start: the safe-area canvases and
    // the canvas's aspect profile.
    const bool newScreen = last_.width != Screen::width() || last_.height != Screen::height() ||
                           !(last_.safe == Screen::safeArea());
    if (newScreen) {
        for (auto* c : GameObject::FindObjectsOfType<SafeAreaController>()) c->UpdateSafeArea();
        for (auto* p : GameObject::FindObjectsOfType<Framework::UI::CanvasScalerProfile>())
            if (!p->profiles.empty()) p->Fix();
    }
    // A slot shown beside tubes already standing is an added tube: the view glides with them.
    // A level being built has no tubes yet while its slots are shown.
    auto* controller = GetComponent<Colvane::Gameplay::Gameplay>();
    const Key now = Current(shown);
    const bool glide = last_.width == now.width && last_.height == now.height &&
                       last_.safe == now.safe && controller && !controller->collections.empty() &&
                       shown > last_.shown;
    last_ = now;
    if (newScreen) ++arrangement_;

    float canvasScale = 1.0f;
    const Rect free = FreeArea(canvasScale);
    // A landscape screen's canvas is scaled by its small height, which would keep the tubes
    // tiny: there a glass may take up to two fifths of the free height instead.
    float largest = largestScale / canvasScale;
    if (free.width > free.height)
        largest = std::min(largest, TubeTemplate::kGlassHeight / (0.4f * free.height));
    // The first hidden slot stands where it will once shown, so a tube placed on it as it
    // appears is in its place at once.
    const Layout layout = Choose(shown, free.size(), largest);
    const Layout next = Choose(shown + 1, free.size(), largest);

    auto* game = GetComponent<Colvane::Gameplay::Gameplay>();
    std::vector<Vector3> before;
    if (game)
        for (const auto& c : game->collections)
            before.push_back(c ? c->transform()->position() : Vector3());
    int placed = 0;
    bool nextDone = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Transform* slot = slots[i];
        if (!slot) continue;
        Vector2 p;
        if (active[i] && placed < static_cast<int>(layout.places.size())) {
            p = layout.places[static_cast<std::size_t>(placed++)];
        } else if (!active[i] && !nextDone) {
            nextDone = true;
            p = next.places.back();
        } else {
            continue;
        }
        const Vector3 world = transform()->TransformPoint(Vector3(p.x, p.y, 0));
        slot->position(Vector3(world.x, world.y, slot->position().z));
    }
    // Only an added tube glides the tubes; a new level or a new screen puts them in place at
    // once (a glide there would hold a tube tapped in its first moments off its slot).
    if (glide) Glide(before);

    Camera* camera = view.Get();
    if (!camera || shown == 0) return;
    const float u = layout.unitsPerPixel;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector2 middle = layout.extent.center();
    const Vector3 board = transform()->position() + Vector3(middle.x, middle.y, 0);
    const Vector2 shift = (free.center() - Vector2(w / 2.0f, h / 2.0f)) * u;
    Transform* eye = camera->transform();
    const Vector3 to(board.x - shift.x, board.y - shift.y, eye->position().z);
    const float toSize = u * h / 2.0f;
    auto& tweens = TweenEngine::Instance();
    tweens.KillTweensOf(this);
    // A tube added (or a row gone) glides the view with the tubes; a new screen or a new level
    // takes its view at once.
    if (!glide || !fitted_) {
        Frame(to, toSize);
        fitted_ = true;
        return;
    }
    const Vector3 from = eye->position();
    const float fromSize = camera->orthographicSize();
    tweens.To(
        this, [] { return 0.0f; },
        [this, from, fromSize, to, toSize](float t) {
            Frame(from + (to - from) * t, fromSize + (toSize - fromSize) * t);
        },
        1.0f, kGlideTime);
}

void BoardView::Frame(Vector3 at, float size) {
    Camera* camera = view.Get();
    if (!camera) return;
    camera->orthographicSize(size);
    camera->transform()->position(at);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float viewW = size * 2.0f * w / h, viewH = size * 2.0f;
    if (Transform* b = backdrop.Get()) {
        // Covers the view whatever its shape, at a power of two (exact corners), never smaller
        // than authored.
        const float cover = std::max(viewH / ProceduralPictures::kBackdropHeight,
                                     viewW / ProceduralPictures::kBackdropWidth);
        const float s =
            std::max(ProceduralPictures::kBackdropScale, std::exp2(std::ceil(std::log2(cover))));
        b->position(Vector3(at.x, at.y, b->position().z));
        b->localScale(Vector3(s, s, 1));
    }
    for (const auto& e : topEffects)
        if (Transform* t = e.Get())
            t->position(Vector3(at.x, at.y + viewH / 2.0f + 0.6f, t->position().z));
    for (const auto& e : bottomEffects)
        if (Transform* t = e.Get())
            t->position(Vector3(at.x, at.y - viewH / 2.0f - 0.6f, t->position().z));
    for (const auto& e : boardEffects)
        if (Transform* t = e.Get())
            t->position(
                Vector3(transform()->position().x, transform()->position().y, t->position().z));
}

// Tubes at rest glide from where they stood to their slot; a tube lifted meanwhile (or busy
// otherwise) is left to its own moves.
void BoardView::Glide(const std::vector<Vector3>& before) {
    auto* game = GetComponent<Colvane::Gameplay::Gameplay>();
    if (!game) return;
    for (std::size_t i = 0; i < game->collections.size() && i < before.size(); ++i) {
        auto* tube = game->collections[i].Get();
        // Its own slot: the first level's tutorial turns the list round.
        const Transform* slot = tube ? tube->slot() : nullptr;
        if (!tube || !slot || tube->busy()) continue;
        const Vector3 to = slot->position();
        if (to == before[i]) continue;
        Transform* t = tube->transform();
        t->position(before[i]);
        const Ref<Colvane::Gameplay::Water::Collections> self(tube);
        const Ref<BoardView> board(this);
        // From where it stood: the tween reads its start at its first step, after the tube's
        // own tick has put it on its slot. A new screen (the phone turned) puts the tube on its
        // slot there: the glide leaves it.
        TweenEngine::Instance().To(
            tube, [from = before[i]] { return from; },
            [self, t, board, made = arrangement_](Vector3 p) {
                if (self && !self->busy() && board && board->arrangement_ == made) t->position(p);
            },
            to, kGlideTime);
    }
}

}  // namespace Brimly::Content
