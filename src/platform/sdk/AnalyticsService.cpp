// The status names and the process-wide analytics service.
#include "platform/sdk/AnalyticsService.h"

#include "platform/sdk/CurrentSlot.h"
#include "platform/sdk/FileAnalytics.h"

// Takes a plain int, as the dependency check hands its status over as one; 9, say, comes back as
// "9".
std::string AnalyticsService::StatusName(int status) {
    switch (status) {
        case Available:
            return "Available";
        case UnavailableDisabled:
            return "UnavailableDisabled";
        case UnavailableInvalid:
            return "UnavailableInvalid";
        case UnavailableMissing:
            return "UnavailableMissing";
        case UnavailablePermission:
            return "UnavailablePermission";
        case UnavailableUpdating:
            return "UnavailableUpdating";
        case UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case UnavailableOther:
            return "UnavailableOther";
        default:
            return std::to_string(status);
    }
}

using AnalyticsSlot = CurrentSlot<AnalyticsService, FileAnalytics>;

// The reference doesn't own the service: don't keep it across a SetCurrent, which may release the
// last owner.
AnalyticsService& AnalyticsService::Current() {
    return AnalyticsSlot::Get();
}

// Null empties the slot, so the next Current makes a fresh FileAnalytics. The result is null when
// no service was installed or made before.
std::shared_ptr<AnalyticsService> AnalyticsService::SetCurrent(
    std::shared_ptr<AnalyticsService> service) {
    return AnalyticsSlot::Set(std::move(service));
}
