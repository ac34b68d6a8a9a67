// The loading scene "Loading", the first the game shows: the title over the backdrop and a bar
// that fills while the game scene loads behind it. The social SDK's start-up and the daily
// reminders are placed here, and the ads and analytics facades come to life here and live on.
#pragma once

namespace Brimly::Content {

class LoadingScene {
  public:
    static constexpr const char* kName = "Loading";

    // Registers the scene builder with the engine.
    static void Register();
    // Builds the scene's objects into the active scene.
    static void Build();
};

}  // namespace Brimly::Content
