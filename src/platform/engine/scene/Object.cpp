// Handle registry behind Object and Ref<T>: a free list of slots with generation counters.
#include "platform/engine/scene/Object.h"

namespace {
// Gives each Object an increasing id and a slot in a shared table. Freed slots form a last-in,
// first-out list linked through nextFree, which the constructor uses before growing the table.
constexpr std::uint32_t kNoFree = 0xffffffffu;
std::uint32_t g_firstFree = kNoFree;
int g_nextId = 1;
}  // namespace

std::vector<Object::Slot>& Object::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

Object::Object() : id_(g_nextId++) {
    auto& slots = Slots();
    if (g_firstFree != kNoFree) {
        slot_ = g_firstFree;
        g_firstFree = slots[slot_].nextFree;
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot_].object = this;
}

Object::~Object() {
    Slot& s = Slots()[slot_];
    s.object = nullptr;
    // A handle taken at generation 1 misses once this becomes 2, even after another object
    // occupies the slot.
    s.generation++;
    s.nextFree = g_firstFree;
    g_firstFree = slot_;
}

std::uint32_t Object::slotGeneration() const {
    return Slots()[slot_].generation;
}
