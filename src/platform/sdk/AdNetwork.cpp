// The process-wide ad network and its default.
#include "platform/sdk/AdNetwork.h"

#include <utility>

#include "platform/sdk/HouseAdNetwork.h"

namespace {

// Keeps the process-wide network in one function-local static that the accessors share. An empty
// slot is filled with a default on the next access, so installing null simply brings a newly made
// default back.
std::shared_ptr<AdNetwork>& Slot() {
    static std::shared_ptr<AdNetwork> current;
    return current;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    return *CurrentShared();
}

std::shared_ptr<AdNetwork> AdNetwork::CurrentShared() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<HouseAdNetwork>(AdSettings{});
    return slot;
}

std::shared_ptr<AdNetwork> AdNetwork::SetCurrent(std::shared_ptr<AdNetwork> network) {
    auto& slot = Slot();
    auto previous = std::move(slot);
    slot = std::move(network);
    return previous;
}
