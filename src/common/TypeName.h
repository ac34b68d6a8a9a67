// TypeName: the readable name of a class, as the singletons use it to name their objects.
#pragma once

#include <string>
#include <typeinfo>

namespace Game::Common {

// The class name without namespaces ("AdsManager" for Game::Common::AdsManager); template
// arguments are kept as written by the compiler.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Game::Common
