// The command line that tests, bots and bug reports drive the game with.
#include "app/options.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The error may be left out, which suits the tests that look only at the result; those that check
// the message pass a string.
std::optional<CommandLine> parse(std::vector<std::string> args, std::string* error = nullptr) {
  return parse_command_line(args, error);
}

TEST(CommandLine, ReadsAHeadlessRun) {
  // 20445.25 has an exact binary form, so the date can be compared with plain equality below.
  auto line = parse({"--headless", "--frames", "400", "--save-dir", "/tmp/q", "--seed", "9", "--now", "20445.25",
                     "--input", "in.txt", "--screenshot", "out.png", "--dump", "--settings", "s.txt"});
  // ASSERT, because the checks that follow read through the optional, which must not be empty.
  ASSERT_TRUE(line);
  EXPECT_EQ(line->mode, CommandLine::Mode::headless);
  EXPECT_EQ(line->frames, 400);
  EXPECT_EQ(*line->save_dir, "/tmp/q");
  EXPECT_EQ(line->seed, 9u);
  EXPECT_EQ(*line->now, 20445.25);
  EXPECT_EQ(*line->input_file, "in.txt");
  EXPECT_EQ(*line->screenshot, "out.png");
  EXPECT_EQ(*line->settings_file, "s.txt");
  EXPECT_TRUE(line->dump);
}

TEST(CommandLine, ReadsAMonkeyRun) {
  auto line = parse({"--headless", "--monkey", "12", "--frames", "9000", "--save-dir", "/tmp/q"});
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->monkey_resets);
  // Permission to reset is off unless asked for, and asking takes a monkey run: the bad cases
  // below refuse --monkey-resets without --monkey.
  EXPECT_TRUE(parse({"--headless", "--monkey", "1", "--monkey-resets", "--frames", "9"})->monkey_resets);
  EXPECT_EQ(line->mode, CommandLine::Mode::headless);
  EXPECT_EQ(line->monkey, 12u);
  EXPECT_EQ(line->frames, 9000);
  // Without the option there is no monkey at all, rather than one with seed 0.
  EXPECT_FALSE(parse({"--headless", "--frames", "1"})->monkey);
}

TEST(CommandLine, NoArgumentsOpenTheWindowUntilClosed) {
  auto line = parse({});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->mode, CommandLine::Mode::window);
  // -1 stands for no set length: the window runs until it is closed.
  EXPECT_EQ(line->frames, -1);
}

TEST(CommandLine, TheWindowRecordsAndAReplayNeedsNoFrames) {
  auto window = parse({"--record", "play.txt", "--screenshot", "last.png"});
  ASSERT_TRUE(window);
  EXPECT_EQ(window->mode, CommandLine::Mode::window);
  EXPECT_EQ(*window->record_file, "play.txt");
  EXPECT_EQ(window->frames, -1);  // until the player closes it, when the screenshot is taken
  auto replay = parse({"--headless", "--input", "play.txt"});
  ASSERT_TRUE(replay);
  // A headless run may leave out --frames when it has an input file, since a replay can tell its
  // own length.
  EXPECT_FALSE(replay->frames_given);
  auto counted = parse({"--headless", "--input", "play.txt", "--frames", "0"});
  ASSERT_TRUE(counted);
  // frames_given is kept apart from the number, so that a length of 0 that was asked for is not
  // taken for a missing option.
  EXPECT_TRUE(counted->frames_given);
  EXPECT_EQ(counted->frames, 0);
}

TEST(CommandLine, BadArgumentsAreNamedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    // The text the message must contain. It is not always the option typed: a bare --headless must
    // name the missing --frames, and --headless with only --dump must name --input. The cases
    // cover unknown options, missing or malformed values, options in the wrong mode, and pairs
    // that exclude each other, such as --monkey with --input.
    const char* names;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--headless"}, "--frames"},
      {{"--headless", "--frames", "ten"}, "--frames"},
      {{"--headless", "--frames", "-3"}, "--frames"},
      {{"--headless", "--frames", "5", "--now", "nan"}, "--now"},
      {{"--headless", "--frames", "5", "--seed"}, "--seed"},
      {{"--headless", "--frames", "5", "--input"}, "--input"},
      {{"--dump"}, "--dump"},
      {{"--screenshot", "a.png"}, "--frames"},
      {{"--record"}, "--record"},
      {{"--headless", "--frames", "5", "--monkey", "3", "--record", "play.txt"}, "--record"},
      {{"--plays", "plays"}, "--plays"},
      {{"--headless", "--frames", "5", "--plays"}, "--plays"},
      {{"--headless", "--frames", "5", "--watch", "play.txt"}, "--watch"},
      {{"--watch", "play.txt", "--record", "again.txt"}, "--watch"},
      {{"--art-sheet", "sheet.png", "--record", "play.txt"}, "--record"},
      {{"--headless", "--dump"}, "--input"},
      {{"--headless", "--frames", "5", "--monkey"}, "--monkey"},
      {{"--headless", "--frames", "5", "--monkey", "-1"}, "--monkey"},
      {{"--headless", "--frames", "5", "--monkey", "x"}, "--monkey"},
      {{"--monkey", "3"}, "--monkey"},
      {{"--headless", "--frames", "5", "--monkey", "3", "--input", "in.txt"}, "--monkey"},
      {{"--headless", "--frames", "5", "--monkey", "3", "--dump"}, "--monkey"},
      {{"--headless", "--frames", "5", "--monkey-resets"}, "--monkey-resets"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message left from the case before cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(parse(c.args, &error)) << c.names;
    // This also rules out an empty message, which the newline check after it would let through.
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace quillon
