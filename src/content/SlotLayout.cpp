// Centring of the shown rows and slots.
#include "content/SlotLayout.h"

#include <algorithm>
#include <vector>

#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Content {

namespace {

std::vector<Transform*> Parts(Transform* parent) {
    std::vector<Transform*> out;
    for (Transform* child : parent->children())
        if (child->gameObject()->GetComponent<SlotLayout>()) out.push_back(child);
    return out;
}

float Centred(std::size_t index, std::size_t count, float spacing) {
    return spacing * (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1));
}

// Where row `r` and its slot `s` stand when `shown` tells which slots are shown (a row is shown
// while one of its slots is).
Vector2 Place(const std::vector<std::vector<bool>>& shown, std::size_t r, std::size_t s,
              float slotSpacing, float rowSpacing) {
    std::size_t rows = 0, rowIndex = 0, inRow = 0, slotIndex = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto count = static_cast<std::size_t>(std::count(shown[i].begin(), shown[i].end(), true));
        if (count == 0) continue;
        if (i == r) rowIndex = rows;
        ++rows;
    }
    for (std::size_t k = 0; k < shown[r].size(); ++k) {
        if (!shown[r][k]) continue;
        if (k == s) slotIndex = inRow;
        ++inRow;
    }
    return {Centred(slotIndex, inRow, slotSpacing), -Centred(rowIndex, rows, rowSpacing)};
}

}  // namespace

void SlotLayout::Arrange() {
    Transform* row = isRow ? transform() : transform()->parent();
    Transform* playfield = row ? row->parent() : nullptr;
    // Nothing to do while the playfield itself goes away or is hidden.
    if (!playfield || !playfield->gameObject()->activeInHierarchy()) return;
    Arrange(playfield, slotSpacing, rowSpacing);
}

// The shown slots go where the shown set puts them; the next slot to be shown (the first hidden
// one: the controller fills slots in order) goes where it will stand once shown, so a tube
// placed on it as it appears is already in its place.
void SlotLayout::Arrange(Transform* playfield, float slotSpacing, float rowSpacing) {
    // Tubes at rest move with their slot at once: a tap in the same frame finds them there (the
    // tube itself catches up with its slot in its next tick).
    auto* game = playfield->gameObject()->GetComponent<Colvane::Gameplay::Gameplay>();
    std::vector<Vector3> before;
    if (game)
        for (const auto& slot : game->spawnPositions) before.push_back(slot ? slot->position() : Vector3());
    PlaceSlots(playfield, slotSpacing, rowSpacing);
    if (!game) return;
    for (std::size_t i = 0; i < game->collections.size() && i < before.size(); ++i) {
        auto* tube = game->collections[i].Get();
        const Transform* slot = game->spawnPositions[i].Get();
        if (!tube || !slot || tube->busy()) continue;
        const Vector3 moved = slot->position() - before[i];
        if (moved != Vector3::zero()) tube->transform()->position(tube->transform()->position() + moved);
    }
}

void SlotLayout::PlaceSlots(Transform* playfield, float slotSpacing, float rowSpacing) {
    const std::vector<Transform*> rows = Parts(playfield);
    std::vector<std::vector<Transform*>> slots;
    std::vector<std::vector<bool>> shown;
    for (Transform* row : rows) {
        slots.push_back(Parts(row));
        shown.emplace_back();
        for (Transform* slot : slots.back())
            shown.back().push_back(row->gameObject()->activeSelf() && slot->gameObject()->activeSelf());
    }
    bool nextFound = false;
    std::vector<std::vector<bool>> next = shown;
    std::size_t nextRow = 0, nextSlot = 0;
    for (std::size_t r = 0; r < rows.size() && !nextFound; ++r)
        for (std::size_t k = 0; k < slots[r].size() && !nextFound; ++k)
            if (!shown[r][k]) {
                next[r][k] = nextFound = true;
                nextRow = r;
                nextSlot = k;
            }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < slots[r].size(); ++k) {
            if (!shown[r][k]) continue;
            const Vector2 p = Place(shown, r, k, slotSpacing, rowSpacing);
            rows[r]->localPosition(Vector3(0, p.y, 0));
            slots[r][k]->localPosition(Vector3(p.x, 0, 0));
        }
    if (!nextFound) return;
    const Vector2 p = Place(next, nextRow, nextSlot, slotSpacing, rowSpacing);
    if (!rows[nextRow]->gameObject()->activeSelf()) rows[nextRow]->localPosition(Vector3(0, p.y, 0));
    slots[nextRow][nextSlot]->localPosition(Vector3(p.x, 0, 0));
}

}  // namespace Content
