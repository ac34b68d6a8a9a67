// Palette lookup of the shared tube setting.
#include "core/GameSetting.h"

#include <stdexcept>

namespace Colvane::Gameplay {

Color GameSetting::GetColor(int idx) const {
    // Must come first: the fallback below reads colors[0].
    if (colors.empty()) throw std::logic_error("GameSetting::GetColor: the palette is empty");
    if (idx >= 0 && idx < static_cast<int>(colors.size())) return colors[idx];
    return colors[0];
}

int GameSetting::GetSymbol(int idx) const {
    // With three colours, 2 stays 2, while 3 and -1 give 0, as in GetColor.
    return idx >= 0 && idx < static_cast<int>(colors.size()) ? idx : 0;
}

}  // namespace Colvane::Gameplay
