// SafeAreaController: on the root canvas, fits the canvases below it and the scene's cameras
// into the screen's safe area (the part notches and rounded corners leave free), with an
// optional bottom inset for the system navigation bar. When it updates is a set of flags.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/Canvas.h"

enum AreaUpdateTiming : std::int32_t {
    OnReciveMessage = 1,
    AtCreation = 2,
    WhenEnabled = 4,
    AtStart = 8,
    EachFrame = 16,
    EachPhysicsStep = 32,
};

class SafeAreaController : public Component {
  public:
    bool addSoftkeyArea = false;
    std::int32_t UpdateTimming = AtCreation;
    float offsetBottom = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void UpdateSafeArea();

    // The looked-up height; the system's UI thread writes it once, the frame thread reads it.
    static int navigationBarHeightValue() {
        return navigationBarHeight.load(std::memory_order_relaxed);
    }
    // For a new run in the same process (tests): back to "not looked up".
    static void ResetNavigationBar() { navigationBarHeight.store(0, std::memory_order_relaxed); }

  private:
    // Left, top, right and bottom insets in pixels, as x, y, width and height.
    Rect Offset() const;
    void UpdateSubCanvasProperty();
    void UpdateCameraProperty();
    void LookUpNavigationBar();
    bool Has(AreaUpdateTiming flag) const { return (UpdateTimming & flag) != 0; }

    Ref<Canvas> _mainCanvas;
    // Atomic so the write from the other thread is not a data race; still no lock.
    static inline std::atomic<int> navigationBarHeight{0};
};
