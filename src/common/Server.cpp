// Server: the table lives in a function so it exists before any first use.
#include "common/Server.h"

namespace Game::Common {

std::unordered_map<std::type_index, std::unique_ptr<IBaseEvent>>& Server::eventHubs() {
    static std::unordered_map<std::type_index, std::unique_ptr<IBaseEvent>> hubs;
    return hubs;
}

}  // namespace Game::Common
