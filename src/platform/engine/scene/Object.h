// Base of everything that lives in a scene (GameObject, Component): a stable integer id and a
// slot in the handle registry, so Ref<T> can tell a live object from a destroyed one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the whole run; never reused.
    int GetInstanceID() const { return id_; }

    // Registry position and generation, what Ref<T> stores.
    std::uint32_t slotIndex() const { return slot_; }
    std::uint32_t slotGeneration() const;

    // Looks a handle up: the object, or nullptr when it has been destroyed. O(1).
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        auto& slots = Slots();
        if (slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }

  protected:
    Object();

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    // Slots are reused after their object dies; the generation makes old handles miss.
    static std::vector<Slot>& Slots();

    int id_;
    std::uint32_t slot_;
};
