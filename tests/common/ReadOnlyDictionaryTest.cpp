// Tests of ReadOnlyDictionary: reads see the wrapped map live, every write is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/ReadOnlyDictionary.h"

namespace {

using Map = std::unordered_map<std::string, int>;
using View = ReadOnlyDictionary<std::string, int>;

// The view keeps no copy of its own, so the map has to outlive it, and a key added to the map
// later shows up in lookups, listings and iteration.
TEST(ReadOnlyDictionary, ReadsForwardAndSeeLaterChanges) {
    Map map{{"a", 1}, {"b", 2}};
    const View view(map);
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(view["a"], 1);
    // A missing key throws here and is not inserted with a default value.
    EXPECT_THROW(view["zz"], std::out_of_range);
    int value = -1;
    EXPECT_FALSE(view.TryGetValue("zz", value));
    // A failed lookup leaves the output variable as it was.
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(view.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(view.Contains({"b", 2}));
    // The key exists, but the pair matches only if the value is equal too.
    EXPECT_FALSE(view.Contains({"b", 3}));

    map["c"] = 3;
    EXPECT_TRUE(view.ContainsKey("c"));
    auto keys = view.Keys();
    // An unordered map has no fixed iteration order, so listings are sorted before comparing.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    auto values = view.Values();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    int sum = 0;
    for (const auto& [k, v] : view) sum += v;
    EXPECT_EQ(sum, 6);

    std::vector<View::Item> array(4);
    // Three items from index 1 fill slots 1 to 3 of four. From index 2 they would need five slots,
    // so that call throws.
    view.CopyTo(array, 1);
    std::sort(array.begin() + 1, array.end());
    EXPECT_EQ(array[1], View::Item("a", 1));
    EXPECT_EQ(array[3], View::Item("c", 3));
    EXPECT_THROW(view.CopyTo(array, 2), std::out_of_range);
}

TEST(ReadOnlyDictionary, EveryWriteIsRefused) {
    Map map{{"a", 1}};
    View view(map);
    const std::function<void()> writes[] = {
        [&] { view.Add("b", 2); }, [&] { view.Add({"b", 2}); },
        [&] { view.Remove("a"); }, [&] { view.Remove(View::Item{"a", 1}); },
        [&] { view.Set("a", 5); }, [&] { view.Clear(); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "a write went through";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "This dictionary is read-only");
        }
    }
    // Refusing is not enough: the wrapped map must also be unchanged after all the attempts.
    EXPECT_EQ(map, (Map{{"a", 1}}));
}

}  // namespace
