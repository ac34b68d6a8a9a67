// Tests of SimpleTypeName, which names the singletons' objects.
#include <gtest/gtest.h>

#include <vector>

#include "common/TypeName.h"

namespace Game::Common {
struct AdsManager {};
}  // namespace Game::Common
struct GlobalThing {};
namespace outer::inner {
template <class T>
struct Box {};
}  // namespace outer::inner

namespace {

TEST(TypeName, DropsNamespacesOnly) {
    using Game::Common::SimpleTypeName;
    EXPECT_EQ(SimpleTypeName(typeid(Game::Common::AdsManager)), "AdsManager");
    EXPECT_EQ(SimpleTypeName(typeid(GlobalThing)), "GlobalThing");
    EXPECT_EQ(SimpleTypeName(typeid(outer::inner::Box<Game::Common::AdsManager>)),
              "Box<Game::Common::AdsManager>");
}

}  // namespace
