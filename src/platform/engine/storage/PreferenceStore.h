// PreferenceStore: the player's persistent choices, integers and texts under string keys, and
// the process-wide current store that game code reads through PreferenceStore::Current().
#pragma once

#include <memory>
#include <string>
#include <string_view>

// A key holds either an integer or a text; reading it as the other kind gives the default, and
// setting it as the other kind replaces it.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int def = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string def = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // The value under `key` written as JSON whatever its kind ("" when absent), so that a value
    // of a kind the reader did not expect can still be kept aside as text.
    virtual std::string GetJson(std::string_view key) const;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change durable. Stores that write on each change do nothing here.
    virtual void Save() = 0;

    // The store the game reads, used from the frame thread only. Until a program installs its
    // own (the desktop program installs a FilePreferenceStore at start-up) it is an in-memory
    // store, so tests never touch the player's files.
    static PreferenceStore& Current();
    // Installs `store` (null installs a fresh in-memory one) and returns the one it replaces.
    static std::shared_ptr<PreferenceStore> SetCurrent(std::shared_ptr<PreferenceStore> store);
};
