// Anchors from the safe area, and the sorting order from the root canvas.
#include "ui/CanvasPropertyOverrider.h"

#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Canvas.h"

void CanvasPropertyOverrider::UpdateCanvasProperty(int rootSortingOrder, Rect offset) {
    RectTransform* rt = gameObject()->rectTransform();
    if (isSafeCanvas && rt) {
        const auto w = static_cast<float>(Screen::width());
        const auto h = static_cast<float>(Screen::height());
        const Rect s = Screen::safeArea();
        rt->anchorMin({(s.x + offset.x) / w, (s.y + offset.height) / h});
        rt->anchorMax({(s.x + s.width - offset.width) / w, (s.y + s.height - offset.y) / h});
        // The rectangle then fills exactly the area between its anchors.
        rt->localPosition(Vector3::zero());
        rt->sizeDelta({0, 0});
    }
    if (auto* canvas = GetComponent<Canvas>())
        canvas->sortingOrder(rootSortingOrder + additionalSortingOrder);
}
