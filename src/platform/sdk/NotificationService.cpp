// The process-wide notification service and its default.
#include "platform/sdk/NotificationService.h"

#include "platform/sdk/CurrentSlot.h"
#include "platform/sdk/FileNotificationService.h"

using NotificationSlot = CurrentSlot<NotificationService, FileNotificationService>;

// Current and SetCurrent go through the same slot, so an installed service is what Current returns
// until the next SetCurrent, on whichever call path asks.
NotificationService& NotificationService::Current() {
    return NotificationSlot::Get();
}

std::shared_ptr<NotificationService> NotificationService::SetCurrent(
    std::shared_ptr<NotificationService> service) {
    return NotificationSlot::Set(std::move(service));
}
