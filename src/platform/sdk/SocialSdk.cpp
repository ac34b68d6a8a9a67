// The process-wide social SDK and its default.
#include "platform/sdk/SocialSdk.h"

#include "platform/sdk/CurrentSlot.h"
#include "platform/sdk/LocalSocialSdk.h"

using SocialSlot = CurrentSlot<SocialSdk, LocalSocialSdk>;

// Current and SetCurrent share one slot, so an installed SDK is what Current returns until
// SetCurrent is called again.
SocialSdk& SocialSdk::Current() {
    return SocialSlot::Get();
}

std::shared_ptr<SocialSdk> SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> sdk) {
    return SocialSlot::Set(std::move(sdk));
}
