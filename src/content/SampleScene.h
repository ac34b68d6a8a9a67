// The game scene "SampleScene": camera, touch field, row anchors and tube slots, the data
// manager, the gameplay controller with its tube template, and the game screen.
#pragma once

namespace Brimly::Content {

class SampleScene {
  public:
    static constexpr const char* kName = "SampleScene";
    static constexpr int kRows = 3;
    static constexpr int kSlotsPerRow = 5;
    // World placement of the playfield, seen through an orthographic camera of size 8.
    static constexpr float kCameraSize = 8.0f;
    static constexpr float kSlotSpacing = 1.8f;
    // Shown rows are centred on kPlayfieldY (a little above the middle: the buttons below take
    // more room than the level label above), shown slots in their row.
    static constexpr float kRowSpacing = 3.9f;
    static constexpr float kPlayfieldY = 0.4f;

    // Registers the scene builder (with the tube and mask templates, and the loading scene that
    // opens this one) with the engine.
    static void Register();
    // Builds the scene's objects into the active scene.
    static void Build();
};

}  // namespace Brimly::Content
