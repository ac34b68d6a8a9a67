// PreferenceStore: the current store; starts as an in-memory one.
#include "platform/engine/storage/PreferenceStore.h"

#include "platform/engine/base/Json.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"

namespace {
std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> current = std::make_shared<MemoryPreferenceStore>();
    return current;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() {
    return *Slot();
}

std::shared_ptr<PreferenceStore> PreferenceStore::SetCurrent(
    std::shared_ptr<PreferenceStore> store) {
    if (!store) store = std::make_shared<MemoryPreferenceStore>();
    auto previous = std::move(Slot());
    Slot() = std::move(store);
    return previous;
}

std::string PreferenceStore::GetJson(std::string_view key) const {
    if (!HasKey(key)) return "";
    // A key holds an integer or a text; two defaults tell which without a third kind.
    if (GetString(key, "a") != "a" || GetString(key, "b") != "b")
        return Json(GetString(key)).Dump();
    return std::to_string(GetInt(key));
}
