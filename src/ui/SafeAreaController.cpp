// When and how the safe-area controller fits the canvases below it and the scene's cameras.
#include "ui/SafeAreaController.h"

#include "platform/engine/scene/GameObject.h"
#include "ui/CameraPropertyOverrider.h"
#include "ui/CanvasPropertyOverrider.h"
#include "ui/SystemNavigationBar.h"

void SafeAreaController::Awake() {
    if (addSoftkeyArea) LookUpNavigationBar();
    _mainCanvas = GetComponent<Canvas>();
    if (Has(AtCreation)) UpdateSafeArea();
}

void SafeAreaController::OnEnable() {
    if (Has(WhenEnabled)) UpdateSafeArea();
}

void SafeAreaController::Start() {
    if (Has(AtStart)) UpdateSafeArea();
    // Cameras once more in every case: one that came to life after the controller is fitted too.
    UpdateCameraProperty();
    // A still scene runs nothing of ours; the flags are read at start.
    if (!Has(EachFrame) && !Has(EachPhysicsStep)) tickEnabled(false);
}

void SafeAreaController::Update() {
    if (Has(EachFrame)) UpdateSafeArea();
}

void SafeAreaController::FixedUpdate() {
    if (Has(EachPhysicsStep)) UpdateSafeArea();
}

void SafeAreaController::UpdateSafeArea() {
    UpdateSubCanvasProperty();
    UpdateCameraProperty();
}

Rect SafeAreaController::Offset() const {
    const int bar = navigationBarHeight.load(std::memory_order_relaxed);
    return Rect(0.0f, offsetBottom, 0.0f, static_cast<float>(bar) - offsetBottom);
}

void SafeAreaController::UpdateSubCanvasProperty() {
    const int rootOrder = _mainCanvas ? _mainCanvas->sortingOrder() : 0;
    const Rect offset = Offset();
    for (auto* c : gameObject()->GetComponentsInChildren<CanvasPropertyOverrider>())
        c->UpdateCanvasProperty(rootOrder, offset);
}

void SafeAreaController::UpdateCameraProperty() {
    const Rect offset = Offset();
    for (auto* c : GameObject::FindObjectsOfType<CameraPropertyOverrider>())
        c->UpdateCameraProperty(offset);
}

void SafeAreaController::LookUpNavigationBar() {
    SystemNavigationBar* system = SystemNavigationBar::Current();
    if (!system) return;
    // The lookup runs on the system's thread and touches nothing of the scene.
    system->RunOnUiThread([system] {
        const int id = system->GetIdentifier("navigation_bar_height", "dimen", "android");
        if (id >= 1)
            navigationBarHeight.store(system->GetDimensionPixelSize(id), std::memory_order_relaxed);
    });
}
