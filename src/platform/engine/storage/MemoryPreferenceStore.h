// MemoryPreferenceStore: preferences kept in memory only; what tests use, and the values
// behind the file store.
#pragma once

#include "platform/engine/base/Json.h"
#include "platform/engine/storage/PreferenceStore.h"

class MemoryPreferenceStore : public PreferenceStore {
  public:
    MemoryPreferenceStore() = default;
    // Starts from the members of a JSON object (anything else gives an empty store). Members of
    // other kinds are kept, so writing the values out again loses nothing.
    explicit MemoryPreferenceStore(Json values);

    int GetInt(std::string_view key, int def = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string def = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    std::string GetJson(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    // All values as one JSON object.
    const Json& Values() const { return values_; }

  protected:
    Json values_ = Json::Object();
};
