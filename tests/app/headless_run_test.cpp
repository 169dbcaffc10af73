// The headless run that the desktop binary and the replay program share.
#include "app/headless_run.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// Puts `--headless` in front of the arguments. If parsing fails, the test is marked failed with
// the parser's message and gets a default command line, so an empty result is never dereferenced.
CommandLine headless(std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  std::string error;
  auto line = parse_command_line(args, &error);
  EXPECT_TRUE(line) << error;
  return line ? *line : CommandLine{};
}

TEST(HeadlessRun, PrintsTheRoomTheFrameAndWhenAskedTheLastFramesHash) {
  CommandLine line = headless({"--frames", "3", "--now", "20445.5", "--dump"});
  ::testing::internal::CaptureStdout();
  int status = run_headless_command(line, {"quillon_replay", true});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  const std::string head = "room=splash frame=3 hash=", tail = "\nsplash 0 0 0\n";
  // The hash must be 16 characters long. Checking the total length first, and stopping if it is
  // wrong, keeps the `substr` calls below within the text.
  ASSERT_EQ(out.size(), head.size() + 16 + tail.size()) << out;
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(head.size() + 16), tail);
  // The first character that is not a lower-case hex digit must be the line break right after the
  // hash.
  EXPECT_EQ(out.find_first_not_of("0123456789abcdef", head.size()), head.size() + 16) << out;
}

TEST(HeadlessRun, AnUnreadableFileIsOneLineNamingTheProgramAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--frames", "1", "--input", "/nonexistent/in.txt"}, "quillon_replay: cannot read input file /nonexistent/in.txt\n"},
      {{"--frames", "1", "--settings", "/nonexistent/s.txt"}, "quillon_replay: "},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int status = run_headless_command(headless(c.args), {"quillon_replay", true});
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << c.args.back();
    // `rfind` from position 0 tests for a prefix, so the second case fixes only the program's
    // name.
    EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
    // The first line break must be the last character, which makes the message exactly one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace quillon
