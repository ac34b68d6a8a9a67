// The bookkeeping of ComponentRegistry: each member knows its position, so enabling and
// disabling cost the same in a crowded scene; gaps left by removals during a walk are closed
// when the outermost walk ends.
#include "platform/engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "platform/engine/scene/Component.h"

bool ComponentRegistryBase::Contains(const Component* c) const {
    return c && std::any_of(items_.begin(), items_.end(),
                            [c](const Member& m) { return m.component == c; });
}

void ComponentRegistryBase::Add(Component* c, int slot) {
    int& at = c->registryIndex_[slot];
    if (at >= 0) return;
    at = static_cast<int>(items_.size());
    items_.push_back({c, slot});
    ++live_;
    ++changes_;
}

void ComponentRegistryBase::Remove(Component* c, int slot) {
    int& at = c->registryIndex_[slot];
    if (at < 0) return;
    items_[static_cast<std::size_t>(at)].component = nullptr;
    at = -1;
    --live_;
    ++changes_;
    dirty_ = true;
    if (iterating_ == 0) Compact();
}

void ComponentRegistryBase::EndWalk() {
    if (--iterating_ == 0 && dirty_) Compact();
}

void ComponentRegistryBase::Compact() {
    std::size_t w = 0;
    for (const Member& m : items_) {
        if (!m.component) continue;
        m.component->registryIndex_[m.slot] = static_cast<int>(w);
        items_[w++] = m;
    }
    items_.resize(w);
    dirty_ = false;
}
