// Recorded plays: the header that lets a replay start as the play did, and the
// input lines that give every frame its input back exactly.
#include "platform/runtime/replay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/settings.h"

namespace quillon {
namespace {

std::optional<InputScript> parse(const std::string& text, std::string* error = nullptr) {
  return InputScript::parse(text, error);
}

TEST(ReplayHeader, WhatIsWrittenReadsBackTheSame) {
  ReplayHeader full;
  full.version = "0.1.0";
  // The largest 64-bit seed and, below it, a time with more digits than a short print would keep:
  // both must come back exactly.
  full.seed = std::numeric_limits<uint64_t>::max();
  full.now = 20445.123456789012;
  full.settings = "reward_amount = 12.5\nstore_details_url = https://shop.example.com/q#top\n";
  full.save = "[sec1]\ncoins=300\nchar2=1\n\n[records]\nbest0=0.1\n";
  full.videos = "[videos]\nday=20445\npaid=5\n";
  ReplayHeader before_1970;
  before_1970.now = -0.75;
  ReplayHeader seed_only;
  // A seed of 0 is a seed that was given, which must stay different from the header without one
  // that closes the list.
  seed_only.seed = 0;
  ReplayHeader one_play = full;
  one_play.simulation = 7;
  one_play.from_loader = true;
  ReplayHeader with_board = full;
  with_board.board_online = false;
  with_board.board_file = "choice yes\nid p-1\njoined\nname Brave Otter 12\nwait 4 715 0\n";
  ReplayHeader board_unasked;
  board_unasked.board_online = true;
  for (const ReplayHeader& header :
       {full, before_1970, seed_only, one_play, with_board, board_unasked, ReplayHeader{}}) {
    std::string text = format_replay_header(header);
    EXPECT_EQ(text.rfind("# quillon replay\n", 0), 0u) << text;
    std::string error;
    auto script = parse(text + "12 press 0 1 2\n", &error);
    ASSERT_TRUE(script) << error << "\n" << text;
    EXPECT_EQ(script->header(), header) << text;
  }
}

TEST(ReplayHeader, IsPlainTextAPersonCanRead) {
  ReplayHeader header;
  header.version = "0.1.0";
  header.seed = 7;
  header.now = 20454.5;
  header.save = "[sec1]\ncoins=300\n";
  // Only fields that were set are written, and a save of several lines gets one "# save:" line for
  // each. The date is worked out from `now`, in days since 1970: day 20454 is 1 January 2026, and
  // the half is 12:00.
  EXPECT_EQ(format_replay_header(header),
            "# quillon replay\n"
            "# version: 0.1.0\n"
            "# seed: 7\n"
            "# now: 20454.5\n"
            "# date: 2026-01-01 12:00:00 UTC\n"
            "# save: [sec1]\n"
            "# save: coins=300\n");
}

// The date line is worked out without the C library's time zones: leap days,
// year ends and the days before 1970 included.
TEST(ReplayHeader, DatesItsStartInUtc) {
  // `now` counts days, and its fraction is the time of day, rounded down to the second: 0.999988 *
  // 86400 = 86398.96, so 23:59:58. Before 1970 the day is rounded down too, so -0.5 is noon of the
  // day before. 1900 had no 29 February: -25567 + 59 = -25508 is 1 March.
  struct Case {
    double now;
    const char* date;
  } cases[] = {
      {0, "1970-01-01 00:00:00 UTC"},
      {-0.5, "1969-12-31 12:00:00 UTC"},
      {11016.75, "2000-02-29 18:00:00 UTC"},
      {11017, "2000-03-01 00:00:00 UTC"},
      {20818.999988, "2026-12-31 23:59:58 UTC"},
      {20821.25, "2027-01-03 06:00:00 UTC"},
      {-25567, "1900-01-01 00:00:00 UTC"},
      {-25508, "1900-03-01 00:00:00 UTC"},
  };
  for (const Case& c : cases) {
    ReplayHeader header;
    header.now = c.now;
    EXPECT_NE(format_replay_header(header).find(std::string("\n# date: ") + c.date + "\n"), std::string::npos)
        << c.now << ":\n"
        << format_replay_header(header);
  }
}

TEST(ReplayHeader, ToleratesWhatPeopleAndOtherVersionsWrite) {
  // The three optionals say what must be found; nullopt means that the field must be absent from
  // the header. "# quillon replay" as the first line turns the header on and the first event
  // closes it, so the same field elsewhere is only a comment.
  struct Case {
    const char* what;
    std::string text;
    std::optional<uint64_t> seed;
    std::optional<double> now;
    std::optional<std::string> save;
  } cases[] = {
      {"line ends of CR LF and a byte order mark",
       "\xEF\xBB\xBF# quillon replay\r\n# seed: 5\r\n# now: 20445.5\r\n# save: [sec1]\r\n# save: coins=3\r\n4 press 0 "
       "1 2\r\n",
       5, 20445.5, "[sec1]\ncoins=3\n"},
      {"spaces anywhere, unknown fields, plain comments and blank lines",
       "  #   quillon replay  \n\n#  seed :   5  \n# player: Ann, on her phone\n# tapped play: then the shop\n"
       "#\n#now:20445.5\n4 press 0 1 2\n",
       5, 20445.5, std::nullopt},
      {"fields after the first event are comments",
       "# quillon replay\n# seed: 5\n4 press 0 1 2\n# now: 20445.5\n# seed: 6\n", 5, std::nullopt, std::nullopt},
      {"a script without the first line has no header", "# seed: 5\n# now: 20445.5\n4 press 0 1 2\n", std::nullopt,
       std::nullopt, std::nullopt},
      {"a golden screenshot's input names its command on its first line",
       "# shop: quillon --headless --now 20445.5 --seed 1 --frames 1100\n# seven reward videos: then the shop\n"
       "10 press 0 1 2\n",
       std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = parse(c.text, &error);
    ASSERT_TRUE(script) << c.what << ": " << error;
    EXPECT_EQ(script->header().seed, c.seed) << c.what;
    EXPECT_EQ(script->header().now, c.now) << c.what;
    EXPECT_EQ(script->header().save, c.save) << c.what;
    EXPECT_TRUE(script->length()) << c.what << ": its events are lost";
  }
}

TEST(ReplayHeader, ABadFieldIsOneLineNamingItsLine) {
  // A bad field makes the whole parse fail, unlike an unknown one, which is passed over.
  // 18446744073709551616 is 2^64, one above the largest seed, and 1e999 is too large for a double.
  // `says` holds only the start of the message, enough to pin down the line and the field.
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"# quillon replay\n# seed: abc\n", "line 2: seed"},
      {"# quillon replay\n# board: maybe\n", "line 2: board"},
      {"# quillon replay\n# board: online\n# board: offline\n", "line 3: board"},
      {"# quillon replay\n5 board answer 1\n", "line 2: expected board answer"},
      {"# quillon replay\n5 board answer 1 200 %4\n", "line 2: a board answer's body"},
      {"# quillon replay\n5 board answer 1 200 %zz\n", "line 2: a board answer's body"},
      {"# quillon replay\n5 board online 2\n", "line 2: expected board online"},
      {"# quillon replay\n5 board asks\n", "line 2: expected board answer or board online"},
      {"# quillon replay\n# seed: -1\n", "line 2: seed"},
      {"# quillon replay\n# seed: 18446744073709551616\n", "line 2: seed"},
      {"# quillon replay\n# seed:\n", "line 2: seed"},
      {"# quillon replay\n# seed: 5 days\n", "line 2: seed"},
      {"# quillon replay\n# version: 0.1.0\n# now: nan\n", "line 3: now"},
      {"# quillon replay\n# now: inf\n", "line 2: now"},
      {"# quillon replay\n# now: 1e999\n", "line 2: now"},
      {"# quillon replay\n# now: tomorrow\n", "line 2: now"},
      {"# quillon replay\n# seed: 1\n# save: [sec1]\n# seed: 2\n", "line 4: seed is given twice"},
      {"# quillon replay\n# now: 1\n# now: 1\n", "line 3: now is given twice"},
      {"# quillon replay\n# version: 0.1.0\n# version: 0.2.0\n", "line 3: version is given twice"},
      {"# quillon replay\n# simulation: one\n", "line 2: simulation"},
      {"# quillon replay\n# simulation: -1\n", "line 2: simulation"},
      {"# quillon replay\n# simulation: 1\n# simulation: 1\n", "line 3: simulation is given twice"},
      {"# quillon replay\n# start: hub\n", "line 2: start must be loader or game"},
      {"# quillon replay\n# check 30\n", "line 2: expected # check <frame> <hash>"},
      {"0 press 0 1 2\n# check -30 abc\n", "line 2: expected # check <frame> <hash>"},
      {"0 press 0 1 2\n# check 30 abc room\n", "line 2: expected # check <frame> <hash>"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(BoardLines, EachAnswerStaysOneLineAndReadsBackWithAnyBytes) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  const BoardEvent events[] = {
      {false, true, {1, 201, R"({"id":"p-1","name":"Brave Otter 12"})"}},
      {false, true, {2, 0, ""}},
      {false, true, {3, 200, "a # not a comment\r\nsecond line %41 \t end "}},
      {false, true, {4, 500, every_byte}},
      {true, false, {}},
      {true, true, {}},
  };
  std::string text = "# quillon replay\n# board: online\n";
  for (const BoardEvent& event : events) {
    std::string line = board_event_line(90, event);
    // The first line end found must be the last character: a raw one inside a body would split the
    // event in two. The bodies above hold line ends and "#", so both have to be written in an
    // escaped form.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(line.find('#'), std::string::npos) << line;
    text += line;
  }
  text += "90 press 0 1 2\n# check 90 abc\n91 board answer 5 200\n";
  std::string error;
  auto script = parse(text, &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->board_events().size(), 2u);
  EXPECT_EQ(script->board_events().at(90), std::vector<BoardEvent>(std::begin(events), std::end(events)));
  EXPECT_EQ(script->board_events().at(91), (std::vector<BoardEvent>{{false, true, {5, 200, ""}}}));
  // The press at frame 90 gives 90 + 1 = 91; had the answer at frame 91 counted, the length would
  // be 92.
  EXPECT_EQ(script->length(), 91) << "board lines are not the play's input";
  EXPECT_EQ(script->checks().size(), 1u);
}

// An end line gives the length as it stands, 9 for "9 end", and without one the last event at
// frame 5 gives 6. A text without events has no length, which differs from the length 0 of "0
// end".
TEST(ReplayLength, IsTheEndLineElseTheLastEventsFramePlusOne) {
  struct Case {
    std::string text;
    std::optional<int64_t> length;
  } cases[] = {
      {"3 press 0 1 2\n5 release 0\n9 end\n", 9},
      {"3 press 0 1 2\n5 release 0\n", 6},
      // The largest frame number has no frame after it: the length stops there, short of overflowing.
      {"9223372036854775807 press 0 1 2\n", std::numeric_limits<int64_t>::max()},
      {"9223372036854775807 end\n", std::numeric_limits<int64_t>::max()},
      {"1000000000000 release 0\n", 1000000000001},
      {"# quillon replay\n# seed: 1\n0 end\n", 0},
      {"# nothing but a comment\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto script = parse(c.text);
    ASSERT_TRUE(script) << c.text;
    EXPECT_EQ(script->length(), c.length) << c.text;
  }
}

// Checks are kept by frame, with the hash apart from the name=value parts, whose order is kept.
// They may stand after events, and with or without a space behind "#". The check at frame 60
// leaves the length at 40 + 1 = 41.
TEST(ReplayChecks, AreReadWhereverTheyStandAndKeepTheirParts) {
  auto script = parse(
      "# quillon replay\n# seed: 1\n0 press 0 1 2\n# check 30 00ff room=3 objects=2\n"
      "# an ordinary comment\n40 release 0\n#check 60 abcd\n");
  ASSERT_TRUE(script);
  ASSERT_EQ(script->checks().size(), 2u);
  const ReplayCheck& first = script->checks().at(30);
  EXPECT_EQ(first.hash, "00ff");
  std::vector<std::pair<std::string, std::string>> parts{{"room", "3"}, {"objects", "2"}};
  EXPECT_EQ(first.parts, parts);
  EXPECT_EQ(script->checks().at(60).hash, "abcd");
  EXPECT_EQ(script->length(), 41) << "checks are no events";
}

// "N end" means that frames 0 to N - 1 are played, so an event at frame 3 is already too late for
// "3 end". The message names the line of the end, even where the event comes later in the text.
TEST(ReplayLength, AnEndThatCutsOffEventsOrComesTwiceIsAnError) {
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"3 press 0 1 2\n4 end\n12 release 0\n", "line 2: the play ends at frame 4, before its event at frame 12"},
      {"3 press 0 1 2\n3 end\n", "line 2: the play ends at frame 3, before its event at frame 3"},
      {"5 end\n6 end\n", "line 2: a second end line"},
      {"5 end now\n", "line 1: unexpected 'now'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.says);
  }
}

TEST(InputRecorder, WritesOnlyWhatChangedInTheInputFormat) {
  // The recorder remembers the input of the call before and writes the difference, so frames 0 to
  // 2, 4 and 6 give nothing. It has to be given the frames in order.
  InputRecorder recorder;
  FrameInput idle, tap, held;
  tap.fingers[0] = {true, 320.5, 700.25};
  held = tap;
  FrameInput up = tap;
  up.fingers[0].down = false;
  std::string lines;
  for (int64_t frame = 0; frame < 3; ++frame) lines += recorder.lines(frame, idle);
  lines += recorder.lines(3, tap);
  lines += recorder.lines(4, held);
  lines += recorder.lines(5, up);
  lines += recorder.lines(6, up);
  EXPECT_EQ(lines, "3 press 0 320.5 700.25\n5 release 0\n");
  EXPECT_EQ(InputRecorder::end_line(7), "7 end\n");
}

// Plain equality without a tolerance, also for the place of a finger that is up: a replay that is
// off by the last bit counts as different.
bool same(const FrameInput& a, const FrameInput& b) {
  for (int f = 0; f < finger_count; ++f) {
    if (a.fingers[f].down != b.fingers[f].down || a.fingers[f].x != b.fingers[f].x || a.fingers[f].y != b.fingers[f].y)
      return false;
  }
  return a.key_up == b.key_up && a.key_down == b.key_down && a.interrupted == b.interrupted;
}

TEST(InputRecorder, ItsLinesReplayEveryFramesInputExactly) {
  // The moments a window or a page gives: sub-pixel places, a mouse moving with its
  // button up, a finger that leaves as it moves, two fingers, keys held for frames,
  // a tap between two frames, points outside the room, the focus lost.
  std::vector<FrameInput> frames(40);
  auto finger = [&](int frame, int f, bool down, double x, double y) { frames[frame].fingers[f] = {down, x, y}; };
  for (int frame = 1; frame < 40; ++frame) frames[frame] = frames[frame - 1];
  // Carries a frame's whole state over all later ones, wiping what was set there before. The calls
  // below must therefore go upward in frames, and a change not followed by from() lasts for its
  // own frame only.
  auto from = [&](int frame) {
    for (int later = frame + 1; later < 40; ++later) frames[later] = frames[frame];
  };
  finger(2, 0, false, 101.37 / 3, 433.61 * 1.7);
  from(2);
  finger(4, 0, true, 101.37 / 3, 433.61 * 1.7);
  from(4);
  // 0.1 + 0.2 is not the double nearest to 0.3, so a shortened number would come back different.
  finger(6, 0, true, 0.1 + 0.2, 1e-7);
  from(6);
  finger(8, 1, true, -12.5, 1000.75);
  from(8);
  // A lift and a move in the same frame: a release line has no room for a place, so the new
  // position must be written as well.
  finger(9, 0, false, 640, 960);
  from(9);
  // 5e-324 is the smallest double above zero. No from(10) follows, so frame 11 has finger 1 back
  // at (-12.5, 1000.75), the place it had in frame 9.
  finger(10, 1, true, 5e-324, 2.0 / 3);
  frames[10].key_up = frames[11].key_up = true;
  frames[11].key_down = true;
  from(11);
  frames[12].key_up = frames[12].key_down = false;
  from(12);
  // Set after from(12), so the key is down in frames 12 and 13 and up again from 14 on, whose copy
  // was taken before.
  frames[12].key_down = frames[13].key_down = true;  // held two frames, nothing else new
  finger(14, 1, false, 2.0 / 3, 2.0 / 3);
  frames[14].interrupted = true;
  from(14);
  frames[15].interrupted = false;
  // Down in 15, up in 16 and down in 17 at one place: the press must be written again although no
  // coordinate has changed.
  finger(15, 0, true, 320, 480);
  from(15);
  finger(16, 0, false, 320, 480);
  from(16);
  finger(17, 0, true, 320, 480);
  from(17);

  ReplayHeader header;
  header.seed = 3;
  std::string text = format_replay_header(header);
  InputRecorder recorder;
  for (size_t frame = 0; frame < frames.size(); ++frame)
    text += recorder.lines(static_cast<int64_t>(frame), frames[frame]);
  text += InputRecorder::end_line(static_cast<int64_t>(frames.size()));

  std::string error;
  auto script = parse(text, &error);
  ASSERT_TRUE(script) << error << "\n" << text;
  EXPECT_EQ(script->length(), 40);
  for (size_t frame = 0; frame < frames.size(); ++frame)
    EXPECT_TRUE(same(script->at(static_cast<int64_t>(frame)), frames[frame])) << "frame " << frame << "\n" << text;
}

TEST(RecordedSettings, GiveTheSameSettingsBackAndNothingForTheDefaults) {
  EXPECT_EQ(Settings().changed_text(), "");
  Settings changed;
  changed.apply_text("reward_amount = 12.5\nstore_details_url = https://shop.example.com/q#top\nad_banner_unit =\n");
  Settings again;
  // A second Settings reads the text written by the first, so equal values show that the text
  // carries the changes, with the "#" in the address kept as part of the value.
  again.apply_text(changed.changed_text());
  EXPECT_EQ(again.reward_amount, 12.5);
  EXPECT_EQ(again.store_details_url, "https://shop.example.com/q#top");
  EXPECT_EQ(again.ad_banner_unit, "");
  EXPECT_EQ(again.video_app_id, Settings().video_app_id);
  EXPECT_EQ(again.changed_text(), changed.changed_text());
}

}  // namespace
}  // namespace quillon
