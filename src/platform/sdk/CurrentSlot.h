// CurrentSlot: the process-wide "current" implementation of one SDK kind, with the default a
// program gets until it installs its own (as PreferenceStore::Current does for preferences).
#pragma once

#include <memory>
#include <utility>

template <class Kind, class Default>
class CurrentSlot {
  public:
    static Kind& Get() {
        auto& slot = Slot();
        if (!slot) slot = std::make_shared<Default>();
        return *slot;
    }
    static std::shared_ptr<Kind> Set(std::shared_ptr<Kind> kind) {
        auto& slot = Slot();
        auto previous = std::move(slot);
        slot = std::move(kind);
        return previous;
    }

  private:
    static std::shared_ptr<Kind>& Slot() {
        static std::shared_ptr<Kind> current;
        return current;
    }
};
