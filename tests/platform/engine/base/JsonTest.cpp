// Tests of Json: parse errors with positions, typed reads, building and round trips.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/base/Json.h"

namespace {

// Texts are parsed into Json values, which are then read, dumped and compared, and other values
// are built by hand. Parsing reports failure through its result and an error string, the Get reads
// fall back to a default, and the To and At reads throw, so each style has its own test.
struct BadText {
    const char* text;
    const char* position;  // expected start of the message
};

TEST(Json, BadTextIsRefusedWithPosition) {
    const BadText cases[] = {
        {"", "line 1, column 1"},
        {"{", "line 1, column 2"},
        {"[1,2,]", "line 1, column 6"},
        {"{\"a\":1}\n  x", "line 2, column 3"},
        {"{\"a\" 1}", "line 1, column 6"},
        {"\"\xff\"", "line 1, column 2"},
        {"nul", "line 1, column 4"},
        {"[1e400]", "line 1, column 6"},
        {"[\"\\ud800\"]", "line 1, column 9"},
    };
    for (const auto& c : cases) {
        Json out(7);
        std::string error;
        EXPECT_FALSE(Json::Parse(c.text, out, error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.position, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(out, Json(7)) << "target is left alone on failure";
    }
}

// With a limit of 512, the 513th opening bracket is refused: column 513 counting from 1, byte 512
// counting from 0. The text of nothing but openers gives the same error, so depth is reported
// before the missing closers.
TEST(Json, NestingBeyondTheLimitIsRefusedBeforeAnythingIsBuilt) {
    const auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    Json value;
    std::string error;
    EXPECT_TRUE(Json::Parse(nested(Json::kMaxDepth, '[', ']'), value, error)) << error;
    // Brackets inside strings do not count.
    EXPECT_TRUE(Json::Parse("[\"" + nested(2000, '[', '{') + "\\\"\"]", value, error)) << error;
    for (const std::string& text : {nested(Json::kMaxDepth + 1, '[', ']'), nested(100000, '[', ']'),
                                    std::string(100000, '[')}) {
        Json untouched = 7;
        EXPECT_FALSE(Json::Parse(text, untouched, error));
        EXPECT_EQ(error, "line 1, column 513 (byte 512): nested deeper than 512 levels");
        EXPECT_EQ(untouched, Json(7));
    }
}

TEST(Json, ParseKeepsMemberOrderAndDumpsCompact) {
    Json v;
    std::string error;
    ASSERT_TRUE(Json::Parse(R"( { "b": 1, "a": [true, null, "x"], "c": 2.5 } )", v, error));
    EXPECT_EQ(v.Dump(), R"({"b":1,"a":[true,null,"x"],"c":2.5})");
    EXPECT_EQ(v.Keys(), (std::vector<std::string>{"b", "a", "c"}));
    Json again;
    // The pretty form differs in layout only: parsed again, it equals the original.
    ASSERT_TRUE(Json::Parse(v.DumpPretty(), again, error));
    EXPECT_EQ(again, v);
    EXPECT_NE(v.DumpPretty().find('\n'), std::string::npos);
}

TEST(Json, TypedReadsFallBackToDefaults) {
    Json v;
    std::string error;
    ASSERT_TRUE(Json::Parse(
        R"({"i":3,"neg":-4,"big":4294967296,"f":1.5,"s":"t","b":true,"n":null})", v, error));
    EXPECT_EQ(v.GetInt("i", 0), 3);
    EXPECT_EQ(v.GetInt("neg", 0), -4);
    // The value is 2 to the power 32, too big for a 32-bit int, so the default comes back;
    // GetInt64 can hold it.
    EXPECT_EQ(v.GetInt("big", -1), -1) << "does not fit an int";
    EXPECT_EQ(v.GetInt64("big", -1), 4294967296LL);
    EXPECT_EQ(v.GetInt("f", -1), -1) << "a fraction is not an int";
    EXPECT_EQ(v.GetInt("s", -1), -1);
    EXPECT_EQ(v.GetInt("missing", 9), 9);
    EXPECT_FLOAT_EQ(v.GetFloat("f", 0), 1.5f);
    EXPECT_FLOAT_EQ(v.GetFloat("i", 0), 3.0f);
    EXPECT_EQ(v.GetString("s", "d"), "t");
    EXPECT_EQ(v.GetString("i", "d"), "d");
    EXPECT_TRUE(v.GetBool("b", false));
    EXPECT_TRUE(v.GetBool("i", true));
    EXPECT_TRUE(v.Get("n").IsNull());
    // Get reads as null for both a null member and an absent one; Contains tells them apart.
    EXPECT_TRUE(v.Contains("n"));
    EXPECT_FALSE(v.Contains("missing"));
    EXPECT_TRUE(Json(5).Get("x").IsNull()) << "members of a non-object read as absent";
}

// A value of the wrong type throws invalid_argument, while a missing key or index throws
// out_of_range.
TEST(Json, StrictReadsThrow) {
    const Json s("text");
    EXPECT_THROW(s.ToInt(), std::invalid_argument);
    EXPECT_THROW(Json(1.5).ToInt(), std::invalid_argument);
    EXPECT_THROW(Json(true).ToString(), std::invalid_argument);
    EXPECT_THROW(Json::Object().At("k"), std::out_of_range);
    EXPECT_THROW(Json::Array().At(0), std::out_of_range);
    EXPECT_THROW(Json(3).Set("k", 1), std::invalid_argument);
    EXPECT_THROW(Json::Object().Push(1), std::invalid_argument);
    EXPECT_EQ(s.ToString(), "text");
    EXPECT_EQ(Json(-12).ToInt(), -12);
}

TEST(Json, BuildAndIterate) {
    // A fresh Json turns into an object on its first Set and into an array on its first Push.
    // Setting Level again replaces the value but keeps its place, so it is still dumped first and
    // the size is 3.
    Json row;
    row.Set("Level", 3).Set("name", "x").Set("Level", 4);
    Json list;
    list.Push(1).Push(Json::Object()).Push("z");
    row.Set("list", list);
    EXPECT_TRUE(row.IsObject());
    EXPECT_EQ(row.Dump(), R"({"Level":4,"name":"x","list":[1,{},"z"]})");
    EXPECT_EQ(row.Size(), 3u);
    EXPECT_EQ(row.At("list").Size(), 3u);
    const auto elements = row.At("list").Elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_TRUE(elements[0].IsInteger());
    EXPECT_TRUE(elements[1].IsObject());
    EXPECT_TRUE(elements[2].IsString());
    const auto members = row.Members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[1].first, "name");
    EXPECT_EQ(members[1].second, Json("x"));
    EXPECT_TRUE(row.Erase("name"));
    EXPECT_FALSE(row.Erase("name"));
    EXPECT_EQ(row.Size(), 2u);
    // A plain number has no elements and counts as size 0; it doesn't throw.
    EXPECT_EQ(Json(4).Size(), 0u);
    EXPECT_TRUE(Json(4).Elements().empty());
}

}  // namespace
