// PopupType: whether a popup takes the shared masks (a modal popup) or not (a panel).
#pragma once

#include <cstdint>

enum class PopupType : std::int32_t { POPUP = 0, PANEL = 1 };
