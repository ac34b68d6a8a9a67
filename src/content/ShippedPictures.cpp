/*
 * Gathers the game's code-made pictures and asks each for its pixels while the paint cache points
 * at the given folder, then judges success by whether the cache's count of failed writes has
 * moved.
 */
#include "content/ShippedPictures.h"

#include <system_error>

#include "content/PaintCache.h"
#include "content/ProceduralIcons.h"
#include "content/ProceduralPictures.h"
#include "platform/engine/render/Texture2D.h"

namespace Brimly::Content::ShippedPictures {

std::vector<std::shared_ptr<Sprite>> All() {
    using P = ProceduralPictures;
    using I = ProceduralIcons;
    // A copy, so the additions below leave the shared list of backdrops alone.
    std::vector<std::shared_ptr<Sprite>> all = P::Backdrops();
    for (auto* make :
         {&P::Panel,      &P::Shadow,     &P::Disc,      &P::Glow,      &P::Hand,    &P::Bar,
          &P::TitleTubes, &I::Plus,       &I::Undo,      &I::Reset,     &I::Gear,    &I::Skip,
          &I::Video,      &I::Close,      &I::Star,      &I::Bulb,      &I::SoundOn, &I::SoundOff,
          &I::VibrateOn,  &I::VibrateOff, &I::SymbolsOn, &I::SymbolsOff})
        all.push_back(make());
    return all;
}

bool PaintInto(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder / "paint-cache", ec);
    if (ec) {
        error = "paint: cannot make " + (folder / "paint-cache").string() + ": " + ec.message();
        return false;
    }
    const auto was = PaintCache::Folder();
    // Compared for change, not with zero: 2 before and 2 after is still success.
    const auto failures = PaintCache::WriteFailures();
    PaintCache::UseFolder(folder);
    // The pixels are dropped; asking for them is what brings the cache into play, so it must
    // happen before the old folder is restored.
    for (const auto& sprite : All()) sprite->texture()->rgba();
    PaintCache::UseFolder(was);
    if (PaintCache::WriteFailures() == failures) return true;
    error = "paint: cannot write the pictures into " + (folder / "paint-cache").string();
    return false;
}

}  // namespace Brimly::Content::ShippedPictures
