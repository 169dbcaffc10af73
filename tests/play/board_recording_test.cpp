// A play recorded while the game talks to a world board replays headless from
// the recording alone: the board's answers are lines of the recording, and the
// player's secret is in none of them.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/headless_run.h"
#include "app/recording.h"
#include "core/play_replay.h"
#include "hub/board_panel.h"
#include "hub/settings_panel.h"
#include "platform/backend/headless/fixture_board.h"
#include "platform/render/image.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

using Method = BoardRequest::Method;

// The fixture board hands this out when the player joins, and the test later searches the whole
// recording for it, so it has to be a string that would not turn up there by chance.
const std::string secret = "5ecret5ecret5ecret";

// The name and player go into the JSON unescaped, so neither may hold a quote or a backslash.
std::string row(int rank, const std::string& name, int value, const std::string& player) {
  return R"({"rank":)" + std::to_string(rank) + R"(,"player":")" + player + R"(","name":")" + name + R"(","value":)" +
         std::to_string(value) + R"(,"grade":"C","pro_gear":false})";
}

// The end of a headless run, as the replay prints it with --dump.
std::string last_frame(Harness& game) {
  Engine& engine = game.engine();
  // Sixteen hex digits and the closing null; the zero padding in the format keeps the width the
  // same for small hashes.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, image_hash(std::as_const(engine.renderer()).framebuffer()));
  std::string text =
      "room=" + engine.room().name + " frame=" + std::to_string(engine.frame_count()) + " hash=" + hash + "\n";
  std::ostringstream dump;
  for (Instance* instance : engine.all())
    dump << instance->kind_name() << " " << instance->x << " " << instance->y << " " << instance->depth << "\n";
  return text + dump.str();
}

// Keeps the order of the lines and ends each with a newline, so two results are equal only when
// the same lines come in the same order. No match gives an empty string.
std::string lines_with(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.find(word) != std::string::npos) found += line + "\n";
  return found;
}

// A failed ASSERT returns from this function only, not from the test that called it, and it
// compiles only in a function returning void.
void tap_leaderboard(Harness& game) {
  leaderboard* button = game.engine().first<leaderboard>();
  ASSERT_NE(button, nullptr);
  game.tap(button->x, button->y);
}

// Binary mode keeps line ends as written. A file that cannot be opened reads as an empty string.
std::string read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BoardRecording, APlayThatJoinsTheBoardAndSendsARecordReplaysFromItsRecordingAlone) {
  FixtureBoard board;
  board.respond(Method::post, "/api/v1/players", 201,
                R"({"id":"p-1","secret":")" + secret + R"(","name":"Brave Otter 12"})");
  board.respond(Method::post, "/api/v1/plays", 201, R"({"id":77,"game":0,"value":5,"grade":"F","rank":3})");
  board.respond(Method::get, "/api/v1/boards/", 200, R"({"rows":[],"player":null})");
  board.respond(Method::get, "/api/v1/boards/0?limit", 200,
                "{\"rows\":[" + row(1, "Quick Yak", 40, "x") + "," + row(3, "Brave Otter 12", 5, "p-1") + "]}");
  board.respond(Method::get, "/api/v1/boards/0?around", 200,
                R"({"rows":[],"player":)" + row(3, "Brave Otter 12", 5, "p-1") + "}");

  // Both strings are declared before the game because its callbacks hold references to them and
  // may write until it is gone.
  std::string header, lines;
  HarnessOptions options;
  // The stored best of 3 is below the five jumps played later, which makes that play a new record.
  options.save_text = save_text({{"best", "0", 3}});
  options.board = &board;
  options.before_start = [&](GameOptions& game) {
    header =
        format_replay_header(start_recording(game, options.now, [&lines](const std::string& text) { lines += text; }));
  };
  Harness game(options);
  InputRecorder recorder;
  // A check line goes in ahead of its own frame's input lines, at each multiple of
  // check_every_frames except frame 0.
  game.engine().add_input_listener([&](int64_t frame, const FrameInput& input) {
    if (frame > 0 && frame % check_every_frames == 0) lines += check_state(game.game()).line(frame);
    lines += recorder.lines(frame, input);
  });

  game.skip_splash();
  tap_leaderboard(game);
  game.frames(20);
  board_opt_in& card = game.object<board_opt_in>();
  game.tap(card.x - 112, card.y + 178);
  game.frames(10);
  ASSERT_TRUE(game.game().board().joined());
  board_panel& panel = game.object<board_panel>();
  game.tap(panel.x + 262, panel.y - 416);
  game.frames(10);

  launch_from_hub(game, 0, 0);
  start_play(game);
  jump_rope_bot(game, 5);
  results& screen = game.object<results>();
  ASSERT_TRUE(screen.play.new_record);
  wait_for_stamp(game);
  game.frames(5);
  EXPECT_EQ(screen.board_line(), "#3 on the world board");
  while (game.object<home_button>().opening) game.frames(1);
  // The tap comes only after the loop above has seen the button finish opening.
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
  tap_leaderboard(game);
  game.frames(30);
  EXPECT_EQ(game.object<board_panel>().name_line(), "Your name: Brave Otter 12");
  ASSERT_FALSE(game.object<board_panel>().rows().empty()) << "the page came";

  // The end line takes the frame count here, so no frame may run between this and the comparison
  // with last_frame below.
  std::string recording = header + lines + InputRecorder::end_line(game.engine().frame_count());
  EXPECT_EQ(recording.find(secret), std::string::npos) << recording.substr(0, 2000);
  EXPECT_NE(recording.find("# board: online\n"), std::string::npos);
  EXPECT_NE(lines_with(recording, " board answer ").find(R"("secret":"replayed")"), std::string::npos)
      << "the player's answer keeps a stand-in for the secret";

  std::string path = (game.save_dir() / "board.replay").string(), again = (game.save_dir() / "again.replay").string();
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // replay opens it.
  std::ofstream(path, std::ios::binary) << recording;
  HeadlessRun replayed = run_headless({"--input", path, "--dump", "--record", again});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "");
  EXPECT_EQ(replayed.out, last_frame(game));
  std::string rerecorded = read_text(again);
  // Equal check lines show that the two runs agreed along the way and not just at the last frame.
  EXPECT_EQ(lines_with(rerecorded, "# check "), lines_with(recording, "# check "));
  // The space after the word leaves out the header's "# board: online", where a colon follows.
  EXPECT_EQ(lines_with(rerecorded, " board "), lines_with(recording, " board ")) << "a replay records the same answers";
}

}  // namespace
}  // namespace quillon::testing
