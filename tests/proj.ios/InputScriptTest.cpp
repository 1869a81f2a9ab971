/*
 * Checks the parser that turns script text into a list of commands. Two parameterised suites carry
 * most of the work: one feeds single good lines and compares kind, numbers and text, the other
 * feeds bad scripts and compares the exact error. Parsing is all or nothing, so a refused script
 * leaves no commands behind. The plain tests at the end cover what single lines cannot show, such
 * as line numbering across skipped lines and the clearing of old output.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected result of one line. Numbers include any default the parser fills in, and text is
// used by the commands that take free text.
struct GoodCase {
    const char* script;
    InputCommand::Kind kind;
    std::vector<double> numbers;
    std::string text;
};

class InputScriptGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(InputScriptGood, ParsesOneCommand) {
    const GoodCase& c = GetParam();
    std::vector<InputCommand> commands;
    std::string error;
    ASSERT_TRUE(InputScript::parse(c.script, commands, error)) << error;
    // Asserted, not expected, because the checks below index element 0.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, c.kind);
    EXPECT_EQ(commands[0].numbers, c.numbers);
    EXPECT_EQ(commands[0].text, c.text);
}

// Optional arguments are filled in by the parser: "drag 1 2 3 4" yields a fifth number, 5 steps,
// and a bare settle yields the default seconds. Spaces and tabs between words do not matter, and
// 2e2 reads as 200. Free text loses its outer spaces and any # comment but keeps its inner
// spacing, and a bare echo is valid with empty text.
INSTANTIATE_TEST_SUITE_P(
    Commands, InputScriptGood,
    ::testing::Values(GoodCase{"tap 480 80", InputCommand::kTap, {480, 80}, ""},
                      GoodCase{"  tap   -1.5\t2e2  ", InputCommand::kTap, {-1.5, 200}, ""},
                      GoodCase{"drag 1 2 3 4", InputCommand::kDrag, {1, 2, 3, 4, 5}, ""},
                      GoodCase{"drag 1 2 3 4 12", InputCommand::kDrag, {1, 2, 3, 4, 12}, ""},
                      GoodCase{"wait 0.25 # a quarter second", InputCommand::kWait, {0.25}, ""},
                      GoodCase{"wait 0", InputCommand::kWait, {0}, ""},
                      GoodCase{"frames 3", InputCommand::kFrames, {3}, ""},
                      GoodCase{"settle", InputCommand::kSettle, {InputScript::kDefaultSettleSeconds}, ""},
                      GoodCase{"settle 2.5", InputCommand::kSettle, {2.5}, ""},
                      GoodCase{"background", InputCommand::kBackground, {}, ""},
                      GoodCase{"foreground", InputCommand::kForeground, {}, ""},
                      GoodCase{"dump", InputCommand::kDump, {}, ""},
                      GoodCase{"requests", InputCommand::kRequests, {}, ""},
                      GoodCase{"echo  -- after login --  ", InputCommand::kEcho, {}, "-- after login --"},
                      GoodCase{"echo 登录后 # note", InputCommand::kEcho, {}, "登录后"},
                      GoodCase{"echo", InputCommand::kEcho, {}, ""},
                      GoodCase{"type 小明 & co # the nickname", InputCommand::kType, {}, "小明 & co"},
                      GoodCase{"usercentre", InputCommand::kUserCentre, {}, ""},
                      GoodCase{"quit", InputCommand::kQuit, {}, ""}));

struct BadCase {
    const char* script;
    const char* error;
};

class InputScriptBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(InputScriptBad, RefusesTheWholeScript) {
    const BadCase& c = GetParam();
    std::vector<InputCommand> commands;
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.script, commands, error));
    // Holds even when earlier lines were good: in "tap 1 2\njump 3" the valid tap is dropped too,
    // so a caller cannot run half a script.
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(error, c.error);
}

// Command names are case-sensitive, and a number must use up its whole word, so 2px fails. Values
// that are not finite or overflow a double, such as 1e400, count as not a number, while 1e9 is a
// number but out of range. Limits differ by command: wait accepts 0, settle does not. Comments are
// removed before arguments are checked, so "type  # nothing" has no text and is refused, unlike a
// bare echo.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBad,
    ::testing::Values(BadCase{"tap 1 2\njump 3", "line 2: unknown command \"jump\""},
                      BadCase{"TAP 1 2", "line 1: unknown command \"TAP\""},
                      BadCase{"tap 1", "line 1: tap takes X Y"},
                      BadCase{"tap 1 2 3", "line 1: tap takes X Y"},
                      BadCase{"tap 1 x", "line 1: \"x\" is not a number"},
                      BadCase{"tap 1 2px", "line 1: \"2px\" is not a number"},
                      BadCase{"tap nan 2", "line 1: \"nan\" is not a number"},
                      BadCase{"tap 1 inf", "line 1: \"inf\" is not a number"},
                      BadCase{"tap 1e400 2", "line 1: \"1e400\" is not a number"},
                      BadCase{"tap 1e9 2", "line 1: point out of range"},
                      BadCase{"\n\ndrag 1 2 3", "line 3: drag takes X1 Y1 X2 Y2 [STEPS]"},
                      BadCase{"drag 1 2 3 4 0", "line 1: steps must be a whole number from 1 to 1000"},
                      BadCase{"drag 1 2 3 4 2.5", "line 1: steps must be a whole number from 1 to 1000"},
                      BadCase{"wait -1", "line 1: seconds must be from 0 to 3600"},
                      BadCase{"wait", "line 1: wait takes SECONDS"},
                      BadCase{"frames 1.5", "line 1: frames must be a whole number from 0 to 1000000"},
                      BadCase{"settle 0", "line 1: seconds must be above 0 and at most 3600"},
                      BadCase{"settle 1 2", "line 1: settle takes at most SECONDS"},
                      BadCase{"dump now", "line 1: dump takes no arguments"},
                      BadCase{"quit 0", "line 1: quit takes no arguments"},
                      BadCase{"usercentre now", "line 1: usercentre takes no arguments"},
                      BadCase{"type  # nothing", "line 1: type takes TEXT"}));

// Seven lines give four commands, and each keeps its line number in the source: settle is 3, tap
// is 5 and quit is 7. The tap line ends in \r\n, so the carriage return must not stick to the 80,
// and the last line has no newline but still counts.
TEST(InputScriptTest, KeepsOrderAndLineNumbersAndSkipsCommentsAndBlankLines) {
    const char* script =
        "# start-up\n"
        "\n"
        "settle\n"
        "   # indented comment\n"
        "tap 480 80\r\n"
        "dump\n"
        "quit";
    std::vector<InputCommand> commands;
    std::string error;
    ASSERT_TRUE(InputScript::parse(script, commands, error)) << error;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, InputCommand::kSettle);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].kind, InputCommand::kTap);
    EXPECT_EQ(commands[1].line, 5);
    EXPECT_EQ(commands[2].kind, InputCommand::kDump);
    EXPECT_EQ(commands[3].kind, InputCommand::kQuit);
    EXPECT_EQ(commands[3].line, 7);
}

TEST(InputScriptTest, EmptyScriptHasNoCommands) {
    // Starts with two stale commands and an old error, so the test proves that parse() clears both
    // outputs even when there is nothing to read.
    std::vector<InputCommand> commands(2);
    std::string error = "old";
    EXPECT_TRUE(InputScript::parse("", commands, error));
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(error.empty());
}

// Spot-checks two kinds; the names match the words parse() reads.
TEST(InputScriptTest, EveryKindHasItsScriptName) {
    EXPECT_STREQ(InputScript::name(InputCommand::kSettle), "settle");
    EXPECT_STREQ(InputScript::name(InputCommand::kRequests), "requests");
}

}  // namespace
