// The sim's line protocol: what each line parses to, which lines are skipped and which are
// refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "app/sim/CommandParser.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::CommandKind;
using Brimly::Sim::CommandParser;
using Status = Brimly::Sim::ParsedLine::Status;

// Each table of input lines drives a parameterised test of its own: lines that must parse, ads
// lines, lines that give nothing to do, and lines that must be turned down. A row holds the text
// handed to CommandParser::Parse beside the fields expected back, so a new piece of syntax is
// covered by adding a row. One plain test goes the other way and starts from the buttons, taking
// each one's word through Parse and back to the same button. The tests share no state and can run
// in any order.
struct GoodCase {
    const char* line;
    CommandKind kind;
    // These defaults are expected values too: a row such as "settle" leaves them out, and the test
    // then demands 0 for the index, both coordinates and the seconds.
    int index = 0;
    double x = 0, y = 0, seconds = 0;
    Button button = Button::Next;
};

class ParsesCommand : public testing::TestWithParam<GoodCase> {};

TEST_P(ParsesCommand, IntoItsKindAndArguments) {
    const GoodCase& c = GetParam();
    const auto parsed = CommandParser::Parse(c.line);
    // A line that fails to parse stops here with the parser's reason, before its fields are
    // compared.
    ASSERT_EQ(parsed.status, Status::Ok) << c.line << ": " << parsed.error;
    EXPECT_EQ(parsed.command.kind, c.kind);
    EXPECT_EQ(parsed.command.index, c.index);
    EXPECT_DOUBLE_EQ(parsed.command.x, c.x);
    EXPECT_DOUBLE_EQ(parsed.command.y, c.y);
    EXPECT_DOUBLE_EQ(parsed.command.seconds, c.seconds);
    // Only press rows name a button. The others carry the default Next, which says nothing about
    // their result and is left uncompared.
    if (c.kind == CommandKind::Press) {
        EXPECT_EQ(parsed.command.button, c.button);
    }
}

// Values are given by position, so a row writes zeros up to the field it needs: tapxy puts 0 for
// the index before 540 and -12.5, and press puts four zeros before its button. The tap rows also
// pin that blanks and tabs around the words and a trailing carriage return are ignored.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesCommand,
    testing::Values(
        GoodCase{"tap 3", CommandKind::Tap, 3}, GoodCase{"  tap\t12  ", CommandKind::Tap, 12},
        GoodCase{"tap 0\r", CommandKind::Tap, 0}, GoodCase{"where 4", CommandKind::Where, 4},
        GoodCase{"tapxy 540 -12.5", CommandKind::TapXY, 0, 540, -12.5},
        GoodCase{"wait 2.05", CommandKind::Wait, 0, 0, 0, 2.05},
        GoodCase{"wait 0", CommandKind::Wait, 0, 0, 0, 0},
        GoodCase{"wait 1e-1", CommandKind::Wait, 0, 0, 0, 0.1},
        // Too small to tell from zero is zero, not out of range.
        GoodCase{"wait 1e-400", CommandKind::Wait, 0, 0, 0, 0},
        GoodCase{"settle", CommandKind::Settle}, GoodCase{"state", CommandKind::State},
        GoodCase{"quit", CommandKind::Quit}, GoodCase{"hint", CommandKind::Hint},
        GoodCase{"press next", CommandKind::Press, 0, 0, 0, 0, Button::Next},
        GoodCase{"press reset", CommandKind::Press, 0, 0, 0, 0, Button::Reset},
        GoodCase{"press undo", CommandKind::Press, 0, 0, 0, 0, Button::Undo},
        GoodCase{"press add-tube", CommandKind::Press, 0, 0, 0, 0, Button::AddTube},
        GoodCase{"press settings-close", CommandKind::Press, 0, 0, 0, 0, Button::SettingsClose},
        GoodCase{"press ads-missing-close", CommandKind::Press, 0, 0, 0, 0,
                 Button::AdsMissingClose},
        GoodCase{"level 14", CommandKind::Level, 14}, GoodCase{"back", CommandKind::Back},
        GoodCase{"pause", CommandKind::Pause}, GoodCase{"resume", CommandKind::Resume},
        GoodCase{"events", CommandKind::Events},
        GoodCase{"notifications", CommandKind::Notifications},
        GoodCase{"social cover on", CommandKind::Social}));

TEST(CommandParser, EveryButtonHasItsWordAndSceneObject) {
    // The list is written by hand, so a button added to the enum is tested here only once it is
    // added to this list.
    for (Button b : {Button::Next, Button::Skip, Button::Reset, Button::Undo, Button::AddTube,
                     Button::Settings, Button::SettingsClose, Button::Sound, Button::Vibrate,
                     Button::Symbols, Button::Rate, Button::RateLater, Button::Quit,
                     Button::CancelQuit, Button::AdsMissingClose}) {
        const std::string word(CommandParser::ButtonName(b));
        const auto parsed = CommandParser::Parse("press " + word);
        ASSERT_EQ(parsed.status, Status::Ok) << word;
        EXPECT_EQ(parsed.command.button, b) << word;
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // prefix "Btn".
        EXPECT_EQ(CommandParser::ButtonObject(b).rfind("Btn", 0), 0u) << word;
    }
    // These two object names cannot be derived from the enum names, so they are spelled out. The
    // board layout test looks the same objects up in the scene.
    EXPECT_EQ(CommandParser::ButtonObject(Button::AddTube), "BtnAddCollection");
    EXPECT_EQ(CommandParser::ButtonObject(Button::Settings), "BtnSetting");
}

struct AdsCase {
    const char* line;
    Brimly::Sim::AdsAction action;
    // finish and close take no on or off word; their rows expect false here.
    bool on;
};

class ParsesAds : public testing::TestWithParam<AdsCase> {};

TEST_P(ParsesAds, IntoItsActionAndSwitch) {
    const auto parsed = CommandParser::Parse(GetParam().line);
    ASSERT_EQ(parsed.status, Status::Ok) << parsed.error;
    EXPECT_EQ(parsed.command.kind, CommandKind::Ads);
    EXPECT_EQ(parsed.command.ads, GetParam().action);
    EXPECT_EQ(parsed.command.on, GetParam().on);
}

using Brimly::Sim::AdsAction;
INSTANTIATE_TEST_SUITE_P(Lines, ParsesAds,
                         testing::Values(AdsCase{"ads video on", AdsAction::Video, true},
                                         AdsCase{"ads video off", AdsAction::Video, false},
                                         AdsCase{"ads interstitial on", AdsAction::Interstitial,
                                                 true},
                                         AdsCase{"ads auto off", AdsAction::Auto, false},
                                         AdsCase{"ads finish", AdsAction::Finish, false},
                                         AdsCase{"ads close", AdsAction::Close, false}));

class SkipsLine : public testing::TestWithParam<const char*> {};

TEST_P(SkipsLine, WithoutAnAnswer) {
    // Skip is a status apart from Error, so a script may hold blank lines and comments without
    // drawing a complaint.
    EXPECT_EQ(CommandParser::Parse(GetParam()).status, Status::Skip);
}

// The # counts after leading blanks as well: "  #tap 3" is a comment, not a tap on tube 3.
INSTANTIATE_TEST_SUITE_P(Lines, SkipsLine,
                         testing::Values("", "   ", "\t\r", "# a comment", "  #tap 3", "#"));

struct BadCase {
    const char* line;
    const char* mentions;  // a part of the reason
};

class RefusesLine : public testing::TestWithParam<BadCase> {};

TEST_P(RefusesLine, SayingWhy) {
    const auto parsed = CommandParser::Parse(GetParam().line);
    ASSERT_EQ(parsed.status, Status::Error) << GetParam().line;
    // Only a fragment has to appear in the reason, so the wording around it can change without
    // touching the table.
    EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesLine,
    testing::Values(
        BadCase{"jump", "unknown command \"jump\""}, BadCase{"TAP 1", "unknown command"},
        BadCase{"tap", "got 0 arguments"}, BadCase{"tap 1 2", "got 2 arguments"},
        BadCase{"tap -1", "not a tube index"}, BadCase{"tap +1", "not a tube index"},
        BadCase{"tap 1.5", "not a tube index"},
        BadCase{"tap 99999999999", "\"99999999999\" is out of range"},
        BadCase{"wait 1e400", "\"1e400\" is out of range"}, BadCase{"tapxy 1e400 1", "beyond"},
        BadCase{"tapxy 1", "two arguments"}, BadCase{"tapxy 1 y", "\"y\""},
        BadCase{"tapxy inf 3", "\"inf\""}, BadCase{"tapxy 1 2e7", "beyond"},
        BadCase{"wait", "one argument"}, BadCase{"wait -1", "not a number"},
        BadCase{"wait nan", "not a number"}, BadCase{"wait 0x10", "not a number"},
        BadCase{"wait 3601", "at most 3600"}, BadCase{"settle now", "no arguments"},
        BadCase{"state 1", "no arguments"}, BadCase{"press", "one argument"},
        BadCase{"where", "one argument"}, BadCase{"where x", "where: \"x\" is not a tube index"},
        BadCase{"press fly", "unknown button \"fly\""}, BadCase{"level", "one argument"},
        BadCase{"level -1", "not a level index"},
        BadCase{"level 99999999999999", "level: \"99999999999999\" is out of range"},
        BadCase{"ads", "ads takes what to do"}, BadCase{"ads video", "ads video takes on or off"},
        BadCase{"ads auto maybe", "ads auto takes on or off"},
        BadCase{"ads finish now", "takes no more words"},
        BadCase{"ads skip", "ads: unknown \"skip\""},
        BadCase{"social cover", "cover on or cover off"},
        BadCase{"social hide on", "cover on or cover off"}, BadCase{"back 2", "no arguments"},
        BadCase{"events x", "no arguments"}, BadCase{"tap \xff\xfe", "\"??\""}));

}  // namespace
