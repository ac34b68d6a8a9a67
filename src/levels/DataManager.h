// DataManager: the level table and the player's record (current level, tutorial step) with the
// sound and vibration switches. One per game; it survives scene changes and is reached through
// DataManager::Instance().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/table/LevelData.h"
#include "levels/table/LevelDataSave.h"
#include "platform/engine/scene/Component.h"

class PreferenceStore;

class DataManager : public Component {
  public:
    using LevelData = ::LevelData;
    using LevelDataSave = ::LevelDataSave;

    struct UserData {
        int32_t CurrentLevel = 0;
        int32_t TutorialsIndex = 0;
        bool operator==(const UserData&) const = default;
    };

    // Preference key of the player record, and of the copy kept when a stored record is broken.
    static const std::string UserDataKey;
    static const std::string UserDataCorruptKey;

    // The first DataManager made; null once it is destroyed (or before any).
    static DataManager* Instance();
    // Instance() for code that cannot work without it; throws std::logic_error naming `user`
    // when the scene has none.
    static DataManager& Required(const char* user);

    ~DataManager() override;

    // The level table's text, set when the scene is built (before Awake).
    std::string levelDataJson;
    // The live record. Others change its fields in place; only DataManager replaces it whole.
    UserData userData;

    // The parsed levels; level k (from 0) is entry k. Shared: callers copy before changing.
    const std::vector<LevelDataSave>& levelDataSaves() const { return levelDataSaves_; }

    // Entry `level` itself, or null. A negative `level` means the current level.
    const LevelDataSave* GetLevelConfig(int level) const;

    // Reads the record from the preference store; an absent one gives a fresh record (not
    // written back). A stored value the game cannot use (not a text, not a record of two
    // integers, a value out of its range) gives a fresh one too, with one error line, and is
    // kept under UserDataCorruptKey.
    void LoadUserData();
    // The stored record, or nothing: with `broken` empty when none is stored, else saying why
    // it cannot be used. Checks the kind, the members and that both are 0 or more; the level's
    // upper bound is the table's, checked once the table is loaded.
    static std::optional<UserData> ReadRecord(const PreferenceStore& store, std::string& broken);
    // Copies the stored record under UserDataCorruptKey (as JSON text when it is no text) and
    // logs one line saying why (`broken`, as ReadRecord gives it).
    static void KeepRecordAside(PreferenceStore& store, const std::string& broken);
    void SaveUserData();
    // Advances the current level, back to 0 after the last, and saves.
    void NextLevel();

    void TurnSound(bool turn);
    void TurnVibrate(bool turn);
    // Symbols on the liquid, one per colour, for players who tell colours apart poorly; off
    // until the player turns them on.
    void TurnSymbols(bool turn);
    // Read from the store at each call, never cached.
    bool IsSoundOn() const;
    bool IsVibrateOn() const;
    bool IsSymbolsOn() const;

    // Stars for a level won in `pours` pours when `fewest` is the fewest that win it: 3 for no
    // more than the fewest, 2 for at most a third more, else 1; 0 when `fewest` is unknown
    // (below 1).
    static int StarsFor(int pours, int fewest);
    // Preference key of the best stars of every level: a text of one digit (0 to 3) per level
    // index, 0 for a level never won with stars. Records older than the stars lack it.
    static const std::string StarsKey;
    static const std::string StarsCorruptKey;
    // The best stars saved for `level` (from 0); 0 when none.
    int BestStars(int level) const;
    // Keeps `stars` for `level` when they beat the saved best, and saves at once.
    void SaveBestStars(int level, int stars);

    // Logs one error line per colour of a level that does not occur exactly four times.
    void LevelCheckBug() const;

    // The loading steps, in the order Awake runs them. LoadLevelData falls back on the built-in
    // table (with one error line) when levelDataJson is not a table.
    void LoadLevelData();
    void LoadLevelDataSave(const std::vector<LevelData>& lvs);
    static void LoadColorCofig(LevelDataSave& lvData, int32_t color1, int32_t color2,
                               int32_t color3, int32_t color4);

    void Awake() override;
    void OnDestroy() override;

  private:
    // A stored level outside the table is kept aside like any broken record and the player
    // starts afresh (one error line), so the controller always has a level when the table has
    // any.
    void KeepCurrentLevelInTable();

    std::vector<LevelDataSave> levelDataSaves_;
};
