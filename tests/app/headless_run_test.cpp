// The headless run that the desktop binary and the replay program share.
#include "app/headless_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../save/temp_folder.h"
#include "app/recording.h"
#include "harness.h"

namespace quillon {
namespace {

using testing::HeadlessRun;
using testing::run_headless;
using testing::TempFolder;

// The file is opened in binary, so line ends reach the disk exactly as written. The stream is a
// temporary, closed at the end of the statement, so the text is complete before a run reads it.
// Text already in the file is replaced.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A line that does not parse fails the test with the parser's message, then an empty CommandLine
// goes back so that the caller can go on. It is EXPECT, not ASSERT, because ASSERT can only be
// used in a function that returns void.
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
  // The hash is 16 hex digits. The size must be right before going on, since substr throws when it
  // starts past the end of the string.
  ASSERT_EQ(out.size(), head.size() + 16 + tail.size()) << out;
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(head.size() + 16), tail);
  // The first character from the hash on that is not a lower-case hex digit must be the newline
  // that opens the tail, so all 16 are digits.
  EXPECT_EQ(out.find_first_not_of("0123456789abcdef", head.size()), head.size() + 16) << out;
}

TEST(HeadlessRun, AnUnreadableFileIsOneLineNamingTheProgramAndStatusTwo) {
  // For the second case the line holds only the program's name, so the rest of that message is
  // left open.
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--frames", "1", "--input", "/nonexistent/in.txt"},
       "quillon_replay: cannot read input file /nonexistent/in.txt\n"},
      {{"--frames", "1", "--settings", "/nonexistent/s.txt"}, "quillon_replay: "},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int status = run_headless_command(headless(c.args), {"quillon_replay", true});
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << c.args.back();
    // rfind with position 0 can only match at the very start, so this asks whether the text begins
    // with the line.
    EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
    // The first newline is also the last character, so there is just one line. With an empty text
    // both sides would be npos and agree; the check above is what rules that out.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(out, "");
  }
}

// A tap on the front screen's play button (where the hub puts it for this seed and date)
// and the stats screen sliding in, with 300 coins in the save.
constexpr const char* tap_on_play = "330 press 0 320 752\n333 release 0\n";
// The same two lines stand in the recorded header as "# save:" lines. Change one and the other
// must follow, or the two runs start from different saves.
constexpr const char* rich_save = "[sec1]\ncoins=300\n";

// The same play is run twice, once from a file whose header holds everything and once from bare
// events with each value given as an option. Equal output, hash included, shows that the header
// does the work of the options.
TEST(HeadlessRun, ARecordedPlayNeedsNoOtherOptionAndTheCommandLineWins) {
  TempFolder folder;
  std::string replay = folder / "play.txt", plain = folder / "plain.txt";
  write_file(replay, std::string("# quillon replay\n# seed: 7\n# now: 20445.5\n# save: [sec1]\n# save: coins=300\n") +
                         tap_on_play + "420 end\n");
  write_file(plain, tap_on_play);
  std::filesystem::create_directory(folder / "save");
  // Called before each run that should start from 300 coins, so that nothing an earlier run left
  // in this file carries over.
  auto fresh_save = [&] { write_file(folder / "save/quillon.ini", rich_save); };

  HeadlessRun recorded = run_headless({"--input", replay});
  fresh_save();
  HeadlessRun by_hand = run_headless(
      {"--input", plain, "--frames", "420", "--seed", "7", "--now", "20445.5", "--save-dir", folder / "save"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(recorded.out.rfind("room=main frame=420 hash=", 0), 0u) << recorded.out;
  EXPECT_EQ(recorded.out, by_hand.out);
  EXPECT_EQ(recorded.err, "");
  // The control: the same run with no save at all must end differently. Otherwise the equality
  // above would also hold if both runs ignored their save.
  HeadlessRun without_the_save = run_headless({"--input", plain, "--frames", "420", "--seed", "7", "--now", "20445.5"});
  EXPECT_NE(without_the_save.out, recorded.out) << "the recorded save made no difference";

  // Each option given wins over the header: another seed, date-time, length and save folder.
  fresh_save();
  // Every value differs from the header's 7, 20445.5 and 420. Stopping at 400 still leaves the tap
  // at frames 330 to 333 inside the play.
  HeadlessRun overridden = run_headless(
      {"--input", replay, "--seed", "8", "--now", "20446.25", "--frames", "400", "--save-dir", folder / "save"});
  fresh_save();
  HeadlessRun plain_overridden = run_headless(
      {"--input", plain, "--seed", "8", "--now", "20446.25", "--frames", "400", "--save-dir", folder / "save"});
  EXPECT_EQ(overridden.out.rfind("room=main frame=400 hash=", 0), 0u) << overridden.out;
  EXPECT_EQ(overridden.out, plain_overridden.out);
  std::filesystem::remove(folder / "save/quillon.ini");
  // Only the save folder is overridden here. Seed, date and length still come from the header and
  // equal those of without_the_save, so the two outputs can be compared.
  HeadlessRun empty_folder = run_headless({"--input", replay, "--save-dir", folder / "save"});
  EXPECT_EQ(empty_folder.out, without_the_save.out) << "a save folder given must win over the recorded save";
}

// The day's rewarded videos decide what the coin button does, so a recorded
// play carries their count as it was at the start.
TEST(HeadlessRun, ARecordedPlayKeepsTheDaysRewardedVideos) {
  TempFolder folder;
  // The count's day, 20445, is the whole part of the 20445.5 the runs are given as now, so the
  // five videos belong to the day being played.
  const std::string count = "[videos]\nday=20445\npaid=5\n";
  const std::string watch = "310 press 0 601 58\n311 release 0\n";
  std::string replay = folder / "play.txt", plain = folder / "plain.txt";
  write_file(replay,
             "# quillon replay\n# seed: 1\n# now: 20445.5\n# videos: [videos]\n# videos: day=20445\n"
             "# videos: paid=5\n" +
                 watch + "1300 end\n");
  write_file(plain, watch);
  std::filesystem::create_directory(folder / "save");
  // The run by hand finds the count in videos.ini, a file of its own in the save folder; the
  // recorded run gets the same lines from its "# videos:" header.
  write_file(folder / "save/videos.ini", count);

  HeadlessRun recorded = run_headless({"--input", replay});
  HeadlessRun by_hand = run_headless(
      {"--input", plain, "--frames", "1300", "--seed", "1", "--now", "20445.5", "--save-dir", folder / "save"});
  HeadlessRun none_watched = run_headless({"--input", plain, "--frames", "1300", "--seed", "1", "--now", "20445.5"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(recorded.out, by_hand.out);
  EXPECT_NE(recorded.out, none_watched.out) << "the recorded count made no difference";
}

TEST(HeadlessRun, WithoutAnEndLineAPlayLastsToItsLastEvent) {
  TempFolder folder;
  write_file(folder / "play.txt", "# quillon replay\n# seed: 7\n12 press 0 10 10\n40 release 0\n");
  HeadlessRun replayed = run_headless({"--input", folder / "play.txt"});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  // Frames count from 0, so playing the last event, at frame 40, takes 41 frames. An end line
  // gives the length itself: "3 end" plays 3.
  EXPECT_EQ(replayed.out.rfind("room=splash frame=41 ", 0), 0u) << replayed.out;
}

TEST(HeadlessRun, ABadReplayIsOneLineAndStatusTwo) {
  TempFolder folder;
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {
      {"# quillon replay\n# seed: seven\n330 press 0 1 2\n",
       "play.txt: line 2: seed must be a whole number, 0 or more"},
      {"# quillon replay\n# now: 20445.5\n# now: 20446\n", "play.txt: line 3: now is given twice"},
      {"# quillon replay\n# seed: 7\n", "play.txt has no events to tell its length: add --frames N"},
      {"10 press 0 1 2\n5 end\n", "play.txt: line 2: the play ends at frame 5, before its event at frame 10"},
  };
  for (const Case& c : cases) {
    write_file(folder / "play.txt", c.text);
    HeadlessRun replayed = run_headless({"--input", folder / "play.txt"});
    EXPECT_EQ(replayed.status, 2) << c.text;
    EXPECT_EQ(replayed.out, "");
    EXPECT_EQ(replayed.err, "quillon_replay: " + folder.path() + "/" + c.line + "\n");
  }
}

TEST(HeadlessRun, APlayRecordedByAnotherVersionSaysItsFramesMayDiffer) {
  TempFolder folder;
  write_file(folder / "play.txt", "# quillon replay\n# version: 0.0.1-old\n3 end\n");
  HeadlessRun replayed = run_headless({"--input", folder / "play.txt"});
  // Another version is a warning and no failure: the play runs to its end, and the one line goes
  // to stderr, apart from the result.
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.out.rfind("room=splash frame=3 ", 0), 0u) << replayed.out;
  EXPECT_NE(replayed.err.find("recorded by version 0.0.1-old"), std::string::npos) << replayed.err;
  EXPECT_EQ(replayed.err.find('\n'), replayed.err.size() - 1) << replayed.err;
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// A line of the save that is not a number is never read, so a replay's header leaves it out.
TEST(RecordingHeader, HoldsTheSavesNumbersOnly) {
  GameOptions options;
  // Besides the name, the whole section [mine] must go, heading and blank line included, because
  // its only entry is not a number.
  options.save_backend = std::make_unique<MemorySaveBackend>("[sec1]\ncoins=300\nname=Bob\n\n[mine]\nnote=hello\n");
  ReplayHeader header = start_recording(options, 20445.5);
  ASSERT_TRUE(header.save);
  EXPECT_EQ(*header.save, "[sec1]\ncoins=300\n");
}

}  // namespace
}  // namespace quillon
