// Centring of the shown rows and slots.
#include "content/SlotLayout.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Content {

namespace {

std::vector<Transform*> Shown(Transform* parent) {
    std::vector<Transform*> out;
    for (Transform* child : parent->children())
        if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<SlotLayout>())
            out.push_back(child);
    return out;
}

float Centred(std::size_t index, std::size_t count, float spacing) {
    return spacing * (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1));
}

}  // namespace

void SlotLayout::Arrange() {
    Transform* row = isRow ? transform() : transform()->parent();
    Transform* playfield = row ? row->parent() : nullptr;
    // Nothing to do while the playfield itself goes away or is hidden.
    if (!playfield || !playfield->gameObject()->activeInHierarchy()) return;
    Arrange(playfield, slotSpacing, rowSpacing);
}

void SlotLayout::Arrange(Transform* playfield, float slotSpacing, float rowSpacing) {
    const std::vector<Transform*> rows = Shown(playfield);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r]->localPosition(Vector3(0, -Centred(r, rows.size(), rowSpacing), 0));
        const std::vector<Transform*> slots = Shown(rows[r]);
        for (std::size_t s = 0; s < slots.size(); ++s)
            slots[s]->localPosition(Vector3(Centred(s, slots.size(), slotSpacing), 0, 0));
    }
}

}  // namespace Content
