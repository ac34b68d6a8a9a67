// BoardView: lays the shown tube slots out in rows and fits the camera to them, so that the
// whole board (every tube at rest, lifted, or tilted over any other tube while pouring) stands
// inside the screen's safe area, between the level label and gear above and the button row
// below, with a margin, on any screen from a small phone to a tall one, a landscape phone or a
// desktop window. The number of rows is the one that gives the largest tubes (so a landscape
// screen takes one long row, a tall one several short ones), the rows hold counts that differ
// by one at most (six tubes are three and three, never five and one), and tubes are never drawn
// larger than on the reference phone (on a landscape screen, than two fifths of the free height).
//
// It sits on the playfield (the gameplay controller's object). The layout is done again when a
// slot is shown or hidden (SlotLayout calls Arrange) and at the start of the frame and before
// drawing whenever the screen's size or safe area has changed. Tubes at rest glide to their
// new places; the backdrop and the win effects follow the camera.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class Camera;
class RectTransform;
class Transform;
namespace Colvane::Gameplay {
class GameSetting;
}

namespace Brimly::Content {

class BoardView : public Component {
  public:
    // World units between neighbouring slots and rows.
    float slotSpacing = 1.8f;
    float rowSpacing = 3.9f;
    // Screen pixels of margin round the board, per canvas unit of the reference layout.
    float margin = 12.0f;
    // World units the camera shows per reference-canvas unit at most (the reference phone's
    // view: 16 units over 1920), so a level of two tubes is not blown up.
    float largestScale = 16.0f / 1920.0f;

    Ref<Camera> view;
    std::shared_ptr<Colvane::Gameplay::GameSetting>
        setting;                            // the tubes' tilt angles and pour offset
    std::vector<Ref<RectTransform>> above;  // the board stays below these (label, gear)
    std::vector<Ref<RectTransform>> below;  // and above these (the button row)
    Ref<Transform> backdrop;
    std::vector<Ref<Transform>> topEffects, bottomEffects, boardEffects;

    // Seconds a tube at rest takes to glide to its new place.
    static constexpr float kGlideTime = 0.3f;
    // How high a tube rises when lifted (its first lift after set-up is the highest).
    static constexpr float kLift = 1.5f;

    void Awake() override;
    void OnDestroy() override;

    // Lays the board out again now (slots, camera, backdrop, effects).
    void Arrange();
    // Lays it out again only when the screen or the shown slots changed since the last time.
    void Refresh();

    // The board view of the scene, or nullptr.
    static BoardView* Current();

    // A layout: per shown slot (in slot order) its place in the playfield's units.
    struct Layout {
        int rows = 0;
        std::vector<Vector2> places;
        Rect extent;  // everything a tube can cover, in the playfield's units
        float unitsPerPixel = 0;
    };
    // The best layout of `count` tubes for a free area of `area` (width, height) pixels, with
    // the tubes drawn at most `largest` units per pixel.
    Layout Choose(int count, Vector2 area, float largest) const;
    // The bounds of what a tube can cover, given the places of all tubes.
    Rect Extent(const std::vector<Vector2>& places) const;

  private:
    struct Key {
        int width = 0, height = 0;
        Rect safe;
        int shown = -1;
        bool operator==(const Key&) const = default;
    };
    Key Current(int shown) const;
    int ShownCount(std::vector<Transform*>* slots = nullptr,
                   std::vector<bool>* active = nullptr) const;
    // The free area of the screen in pixels.
    Rect FreeArea(float& canvasScale) const;
    void Glide(const std::vector<Vector3>& before);
    // Puts the camera at `at` with orthographic size `size`, and the backdrop and the effects
    // with it.
    void Frame(Vector3 at, float size);

    Key last_;
    // Counts the screens laid out for: a glide toward the places on an older one stops writing.
    int arrangement_ = 0;
    bool fitted_ = false;
    int inputHook_ = -1, drawHook_ = -1;
};

}  // namespace Brimly::Content
