// The level table and the player record: loading at creation, lookups, advancing, switches.
#include "levels/DataManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "levels/table/EmbeddedLevels.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/storage/PreferenceStore.h"

namespace {

// Parses the level table and keeps the player's progress, switches and best stars in the
// preference store. Awake claims the shared instance pointer, then loads the record, then the
// table, and last checks the record's level against the table. The record lives in memory as
// userData and reaches the store through SaveUserData, while switches and stars go to the store
// directly at each call. A stored value that cannot be used is copied under a second key with one
// error line, and play goes on from defaults.
DataManager* instance = nullptr;

const std::string kSoundKey = "SOUND";
const std::string kVibrateKey = "VIBRATE";
const std::string kSymbolsKey = "SYMBOLS";

// A member of the record: absent or null keeps 0; anything but a 32-bit integer is a fault.
bool ReadMember(const Json& record, const char* name, int32_t& out) {
    // `out` is written on the success path alone, so an absent member leaves whatever the caller
    // initialised, here the zeros of a new UserData.
    const Json value = record.Get(name);
    if (value.IsNull()) return true;
    if (!value.IsInteger()) return false;
    try {
        const int64_t v = value.ToInt64();
        // The range is tested before the cast, which would otherwise change the number silently:
        // 2147483648 is refused here instead of turning negative.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(v);
        return true;
    } catch (const std::invalid_argument&) {
        return false;  // an unsigned value beyond int64
    }
}

// A stored value quoted in a message, cut short.
std::string Shorten(std::string text) {
    // A text of 40 characters stays whole; one of 41 becomes 37 plus three dots, so the result is
    // at most 40 long.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace

const std::string DataManager::UserDataKey = "UserDataKey";
const std::string DataManager::UserDataCorruptKey = "UserDataKey.corrupt";

DataManager* DataManager::Instance() {
    return instance;
}

DataManager& DataManager::Required(const char* user) {
    if (!instance) throw std::logic_error(std::string(user) + ": the scene has no DataManager");
    return *instance;
}

DataManager::~DataManager() {
    // The test keeps a second DataManager, which did not become the instance, from clearing the
    // pointer to the first one when it goes.
    if (instance == this) instance = nullptr;
}

void DataManager::Awake() {
    // The first one to wake keeps the place; a later one still loads its own data but is not
    // reachable through Instance().
    if (instance == nullptr) instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    LoadUserData();
    LoadLevelData();
    // Must come after both loads: it compares the level from the record with the size of the
    // table.
    KeepCurrentLevelInTable();
}

void DataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const DataManager::LevelDataSave* DataManager::GetLevelConfig(int level) const {
    if (level < 0) level = userData.CurrentLevel;
    // Tested again because userData is open to others, so the current level put in place of a
    // negative argument may itself be negative.
    if (level < 0) return nullptr;
    if (static_cast<std::size_t>(level) >= levelDataSaves_.size()) return nullptr;
    // Points into levelDataSaves_, so the pointer is good only until LoadLevelDataSave replaces
    // that vector.
    return &levelDataSaves_[static_cast<std::size_t>(level)];
}

std::optional<DataManager::UserData> DataManager::ReadRecord(const PreferenceStore& store,
                                                             std::string& broken) {
    // Callers tell "nothing stored" from "unusable" by this text alone, so a reason left from an
    // earlier call must not survive.
    broken.clear();
    if (!store.HasKey(UserDataKey)) return std::nullopt;
    const std::string text = store.GetString(UserDataKey, "");
    if (text.empty()) {
        // An empty text is what a new player has; a value of another kind is not.
        const std::string json = store.GetJson(UserDataKey);
        if (json != "\"\"") broken = "is not a text (found " + Shorten(json) + ")";
        return std::nullopt;
    }
    Json record;
    std::string error;
    UserData loaded;
    // The order matters: members are read only once the text has parsed and proved to be an
    // object.
    if (!Json::Parse(text, record, error) || !record.IsObject() ||
        !ReadMember(record, "CurrentLevel", loaded.CurrentLevel) ||
        !ReadMember(record, "TutorialsIndex", loaded.TutorialsIndex)) {
        broken = "is not a record of two integers";
        return std::nullopt;
    }
    for (const auto& [name, value] : {std::pair{"CurrentLevel", loaded.CurrentLevel},
                                      std::pair{"TutorialsIndex", loaded.TutorialsIndex}}) {
        if (value < 0) {
            // Worded to follow the key in KeepRecordAside's message, as in: has CurrentLevel -1,
            // below 0.
            broken = std::string("has ") + name + " " + std::to_string(value) + ", below 0";
            return std::nullopt;
        }
    }
    return loaded;
}

void DataManager::KeepRecordAside(PreferenceStore& store, const std::string& broken) {
    Debug::LogError("Player record under \"" + UserDataKey + "\" " + broken +
                    "; starting a new one, the old text is kept under \"" + UserDataCorruptKey +
                    "\"");
    const std::string text = store.GetString(UserDataKey, "");
    // An earlier copy under this key is overwritten. The record under UserDataKey stays as it is
    // until SaveUserData replaces it, so a restart before any save finds the same broken value
    // again.
    store.SetString(UserDataCorruptKey, text.empty() ? store.GetJson(UserDataKey) : text);
}

void DataManager::LoadUserData() {
    PreferenceStore& store = PreferenceStore::Current();
    std::string broken;
    const std::optional<UserData> stored = ReadRecord(store, broken);
    if (!broken.empty()) KeepRecordAside(store, broken);
    userData = stored.value_or(UserData{});
}

void DataManager::SaveUserData() {
    // The member names must match those ReadRecord looks up, since a name it does not find reads
    // as 0. Level 4 with tutorial step 1 gives {"CurrentLevel":4,"TutorialsIndex":1}.
    PreferenceStore::Current().SetString(
        UserDataKey, "{\"CurrentLevel\":" + std::to_string(userData.CurrentLevel) +
                         ",\"TutorialsIndex\":" + std::to_string(userData.TutorialsIndex) + "}");
}

void DataManager::NextLevel() {
    userData.CurrentLevel += 1;
    // With 30 levels, index 29 goes to 30, which equals the size, and so back to 0.
    if (static_cast<std::size_t>(userData.CurrentLevel) == levelDataSaves_.size())
        userData.CurrentLevel = 0;
    SaveUserData();
}

void DataManager::TurnSound(bool turn) {
    PreferenceStore::Current().SetInt(kSoundKey, turn ? 1 : 0);
}

void DataManager::TurnVibrate(bool turn) {
    PreferenceStore::Current().SetInt(kVibrateKey, turn ? 1 : 0);
}

const std::string DataManager::StarsKey = "LevelStars";
const std::string DataManager::StarsCorruptKey = "LevelStars.corrupt";

int DataManager::StarsFor(int pours, int fewest) {
    // Comes first, since with an unknown fewest the comparisons below would still hand out stars.
    if (fewest < 1) return 0;
    if (pours <= fewest) return 3;
    // Within a third more, in integers: pours <= fewest * 4 / 3.
    if (3 * static_cast<int64_t>(pours) <= 4 * static_cast<int64_t>(fewest)) return 2;
    return 1;
}

namespace {

// The stored stars, or an empty text with the stored value kept aside (one error line) when it
// is not a text of digits 0 to 3: a broken value never stops a level from being rated.
std::string StoredStars(PreferenceStore& store) {
    std::string text = store.GetString(DataManager::StarsKey, "");
    // An empty text passes, as all_of holds for no characters, so a player without stars causes no
    // error. The length is tested first, which spares scanning a huge text.
    const bool digits =
        text.size() <= 1'000'000 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '3'; });
    if (digits) return text;
    Debug::LogError("preferences: the best stars under \"" + DataManager::StarsKey +
                    "\" are not digits 0 to 3 (\"" + Shorten(text) + "\"); kept under \"" +
                    DataManager::StarsCorruptKey + "\", the stars start afresh");
    store.SetString(DataManager::StarsCorruptKey, text);
    // Emptied only after the copy is made; the next call then finds a valid empty text and does
    // not log or overwrite the copy again.
    store.SetString(DataManager::StarsKey, "");
    return {};
}

}  // namespace

int DataManager::BestStars(int level) const {
    if (level < 0) return 0;
    // Even this const lookup can write to the store, when StoredStars sets a broken value aside.
    const std::string text = StoredStars(PreferenceStore::Current());
    return static_cast<std::size_t>(level) < text.size()
               ? text[static_cast<std::size_t>(level)] - '0'
               : 0;
}

void DataManager::SaveBestStars(int level, int stars) {
    // The 0 that StarsFor gives for an unknown fewest ends here, so such a win leaves the saved
    // text alone.
    if (level < 0 || stars < 1 || stars > 3) return;
    PreferenceStore& store = PreferenceStore::Current();
    std::string text = StoredStars(store);
    const auto at = static_cast<std::size_t>(level);
    if (at < text.size() && text[at] - '0' >= stars) return;
    // Levels skipped on the way are filled with 0: saving 2 stars for level 4 into "32" makes
    // "32000", then "32002".
    if (at >= text.size()) text.resize(at + 1, '0');
    text[at] = static_cast<char>('0' + stars);
    store.SetString(StarsKey, text);
}

void DataManager::TurnSymbols(bool turn) {
    PreferenceStore::Current().SetInt(kSymbolsKey, turn ? 1 : 0);
}

bool DataManager::IsSymbolsOn() const {
    return PreferenceStore::Current().GetInt(kSymbolsKey, 0) == 1;
}

bool DataManager::IsSoundOn() const {
    // The default of 1 means sound is on until the player turns it off; a stored number other than
    // 1 reads as off.
    return PreferenceStore::Current().GetInt(kSoundKey, 1) == 1;
}

bool DataManager::IsVibrateOn() const {
    return PreferenceStore::Current().GetInt(kVibrateKey, 1) == 1;
}

void DataManager::LevelCheckBug() const {
    for (const std::string& line : LevelTable::LevelCheckBug(levelDataSaves_))
        Debug::LogError(line);
}

void DataManager::LoadLevelData() {
    // Read once per text: a start-up that checked the table before the scene came (the sim's
    // options) does not read it again here.
    std::string error;
    auto rows = LevelTable::LoadLevelDataOnce(levelDataJson, error);
    // Only a failure of the supplied text is survivable; if the built-in one fails too, the
    // exception leaves Awake before any level is set.
    if (!rows) {
        Debug::LogError(error);
        std::string embeddedError;
        rows = LevelTable::LoadLevelDataOnce(EmbeddedLevelsJson(), embeddedError);
        // The built-in table is checked by the build's tests; failing here is a broken build.
        if (!rows) throw std::logic_error("built-in level table: " + embeddedError);
    }
    LoadLevelDataSave(*rows);
}

void DataManager::LoadLevelDataSave(const std::vector<LevelData>& lvs) {
    // Replaces the whole vector, so pointers and references to earlier entries become invalid.
    levelDataSaves_ = LevelTable::LoadLevelDataSave(lvs);
}

void DataManager::LoadColorCofig(LevelDataSave& lvData, int32_t color1, int32_t color2,
                                 int32_t color3, int32_t color4) {
    LevelTable::LoadColorCofig(lvData, color1, color2, color3, color4);
}

void DataManager::KeepCurrentLevelInTable() {
    const int32_t level = userData.CurrentLevel;
    const std::size_t count = levelDataSaves_.size();
    if (level >= 0 && static_cast<std::size_t>(level) < count) return;
    // With no level at all the record is not at fault; nothing is set aside for it.
    if (count > 0 && PreferenceStore::Current().HasKey(UserDataKey)) {
        KeepRecordAside(PreferenceStore::Current(), "has CurrentLevel " + std::to_string(level) +
                                                        ", beyond the level table (" +
                                                        std::to_string(count) + " levels)");
        // Resets the tutorial step along with the level, unlike the path below, which changes the
        // level alone.
        userData = UserData{};
        return;
    }
    // During Awake this is reached with an empty table, where index 0 has no entry either and
    // GetLevelConfig returns null.
    Debug::LogError("Player record: level index " + std::to_string(level) +
                    " is outside the level table (" + std::to_string(count) +
                    " levels); starting at level index 0");
    userData.CurrentLevel = 0;
}
