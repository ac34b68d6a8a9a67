// VideoKeys: the rewarded-video placements the game asks for, named as the ad network's
// configuration knows them.
#pragma once

#include <string>

namespace Game::Common {

class VideoKeys {
  public:
    VideoKeys() = delete;

    // Skipping the current level.
    static inline const std::string next_level = "next_level";
    // Refilling the free undos.
    static inline const std::string load_last_history = "load_last_history";
    // Adding the extra tube.
    static inline const std::string add_collection = "add_collection";
};

}  // namespace Game::Common
