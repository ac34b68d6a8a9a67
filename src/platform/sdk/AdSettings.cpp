// AdSettings: the reader of ads.json. Bad input never stops the game: it costs a line in the log
// and falls back to the defaults, member by member where it can.
#include "platform/sdk/AdSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/storage/SmallFile.h"

#ifndef BRIMLY_ADS_APP_KEY
#error "BRIMLY_ADS_APP_KEY comes from the build configuration"
#endif

namespace {

// Each call logs one line, so a caller puts both the fault and the value used instead into `what`.
void Complain(const std::string& where, const std::string& what) {
    Debug::LogError("ads: " + where + ": " + what);
}

// `out` holds the default on entry and is written only by a valid value, which is why the error
// line can quote it as the fallback. An absent key leaves it alone without a word.
void ReadBool(const Json& object, const char* key, const std::string& name, bool& out,
              const std::string& where) {
    if (!object.Contains(key)) return;
    const Json value = object.Get(key);
    if (value.IsBool()) {
        out = value.ToBool();
        return;
    }
    Complain(where, name + " must be true or false; using " + (out ? "true" : "false"));
}

void ReadNumber(const Json& object, const char* key, const std::string& name, double max,
                double& out, const std::string& where) {
    if (!object.Contains(key)) return;
    const Json value = object.Get(key);
    if (value.IsNumber()) {
        const double v = value.ToDouble();
        // Both bounds are inclusive, and infinities and NaN are refused. A wrong type and a bad
        // range end in the same line: a video failRate of 1.5 gives "video.failRate must be a
        // number from 0 to 1; using 0".
        if (std::isfinite(v) && v >= 0.0 && v <= max) {
            out = v;
            return;
        }
    }
    std::ostringstream line;
    line << name << " must be a number from 0 to " << max << "; using " << out;
    Complain(where, line.str());
}

// The key doubles as the prefix of the member names in error lines. Each member is read on its
// own, so a bad loadSeconds doesn't cost a good failRate beside it.
void ReadKind(const Json& root, const char* key, AdSettings::Kind& kind, const std::string& where) {
    if (!root.Contains(key)) return;
    const Json object = root.Get(key);
    const std::string name = key;
    if (!object.IsObject()) {
        Complain(where, name + " must be an object; using its defaults");
        return;
    }
    ReadBool(object, "available", name + ".available", kind.available, where);
    // A day is far beyond any load; the bound keeps a typo from freezing ads for good.
    ReadNumber(object, "loadSeconds", name + ".loadSeconds", 86400.0, kind.loadSeconds, where);
    ReadNumber(object, "failRate", name + ".failRate", 1.0, kind.failRate, where);
}

}  // namespace

const std::string& AdSettings::BuildAppKey() {
    // Built once, on the first call. The default initialiser of appKey calls this for each
    // settings object, so the reference must stay valid for the whole run.
    static const std::string key = BRIMLY_ADS_APP_KEY;
    return key;
}

bool AdSettings::ValidAppKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (const char c : key) {
        // Upper-case digits are refused as well, not converted.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

AdSettings AdSettings::Parse(std::string_view text, const std::string& where) {
    // Starts out as the full defaults; the steps below only overwrite members with accepted
    // values, so returning at any point gives usable settings.
    AdSettings settings;
    Json root;
    std::string error;
    if (!Json::Parse(text, root, error)) {
        Complain(where, "not valid JSON (" + error + "); using the default ad settings");
        return settings;
    }
    if (!root.IsObject()) {
        Complain(where, "not a JSON object; using the default ad settings");
        return settings;
    }
    if (root.Contains("appKey")) {
        const Json key = root.Get("appKey");
        // The type is tested before the text is taken. On refusal settings.appKey still holds the
        // build's key, which the error line then names.
        if (key.IsString() && ValidAppKey(key.ToString()))
            settings.appKey = key.ToString();
        else
            Complain(where,
                     "appKey must be 8 lowercase hexadecimal digits; using " + settings.appKey);
    }
    ReadKind(root, "video", settings.video, where);
    ReadKind(root, "interstitial", settings.interstitial, where);
    return settings;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::string text;
    std::string why;
    // A missing file is an ordinary case and stays silent, while a refused one logs its reason.
    // Only a file that was read goes on to Parse.
    switch (SmallFile::Read(file, text, why)) {
        case SmallFile::Result::Missing:
            return AdSettings{};
        case SmallFile::Result::Refused:
            Complain(where, why + "; using the default ad settings");
            return AdSettings{};
        case SmallFile::Result::Read:
            break;
    }
    return Parse(text, where);
}
