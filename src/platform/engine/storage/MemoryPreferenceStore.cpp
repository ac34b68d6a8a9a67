// MemoryPreferenceStore: the values live in one JSON object.
#include "platform/engine/storage/MemoryPreferenceStore.h"

#include <utility>

// Forwards each preference call to one JSON object, which is never anything but an object: the
// constructor replaces other kinds with an empty one, and DeleteAll assigns a new empty one.
MemoryPreferenceStore::MemoryPreferenceStore(Json values)
    : values_(values.IsObject() ? std::move(values) : Json::Object()) {}

int MemoryPreferenceStore::GetInt(std::string_view key, int def) const {
    return values_.GetInt(key, def);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    values_.Set(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string def) const {
    return values_.GetString(key, std::move(def));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.Set(key, value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.Contains(key);
}

std::string MemoryPreferenceStore::GetJson(std::string_view key) const {
    // The HasKey test keeps an absent key, which gives "", apart from a stored empty text, which
    // dumps as a pair of quotes.
    return HasKey(key) ? values_.Get(key).Dump() : "";
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    values_.Erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    values_ = Json::Object();
}
