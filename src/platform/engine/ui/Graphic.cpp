// Hit test and drawn colour of a UI element.
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"

RectTransform* Graphic::rectTransform() const {
    return gameObject()->rectTransform();
}

// The walk starts at the element's own object, so a Canvas there wins over one higher up. A
// disabled canvas is passed over and the search goes on above it.
Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& component : t->gameObject()->components())  // in place, every frame
            if (auto* c = dynamic_cast<Canvas*>(component.get()); c && c->enabled()) return c;
    return nullptr;
}

Color Graphic::drawColor() const {
    Color c = color_;
    // Only the copy is scaled: 0.8 under a group alpha of 0.5 draws at 0.4, and repeated calls
    // don't compound.
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector3 local = rt->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    return rt->rect().Contains(Vector2(local.x, local.y));
}
