// The board's verifier: each play of a session, as the game keeps its replay,
// verifies to what its results screen showed; what is not one play is refused.
#include "board/verify.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/rooms.h"
#include "hub/layout.h"
#include "session.h"

namespace quillon::testing {
namespace {

using board::Verdict;
using board::verify_replay;

// Plays mini-games through a test harness, hands the replay text the game kept to the verifier,
// and compares the verdict with what the results screen showed. The refusal cases all start from
// one good jump-rope replay and edit its text, so each differs from a replay that passes by a
// single change. Other tests verify on several threads at once, run a replay by hand through a
// game that makes no pictures or sound, and record a whole run from the splash screen on. The
// results must be read while that play's results screen still stands, before restart or home is
// tapped.
constexpr double home_x = 186, restart_x = 331, buttons_y = 695;

// Reads the harness's current results screen, so call it right after the play ends. A failed
// ASSERT leaves only this function, and the session in the caller goes on to its next play.
void expect_verifies_to_what_was_shown(Harness& game, int play_number) {
  SCOPED_TRACE("play " + std::to_string(play_number));
  ASSERT_TRUE(game.game().last_play());
  Shown screen = shown(game);
  Verdict verdict = verify_replay(game.game().last_play()->replay);
  ASSERT_TRUE(verdict.play) << verdict.refusal << "\n" << game.game().last_play()->replay;
  EXPECT_EQ(verdict.play->game, screen.game);
  EXPECT_EQ(verdict.play->value, screen.value);
  EXPECT_EQ(verdict.play->grade, screen.grade);
  EXPECT_EQ(verdict.play->frames, game.game().last_play()->frames);
}

TEST(Verify, EveryPlayOfASessionVerifiesToWhatItsResultsShowed) {
  Harness game(session_options());
  int plays = 0;
  launch_from_hub(game, 0, 0);
  // Restart goes back to the room without passing the hub, so the second and third plays begin
  // from what the earlier ones left behind. Each replay is still verified alone, so it must carry
  // all of its own starting state. The 0 covers a play that ends without a point.
  for (int jumps : {3, 9, 0}) {
    start_play(game);
    jump_rope_bot(game, jumps);
    expect_verifies_to_what_was_shown(game, ++plays);
    wait_for_stamp(game);
    game.tap(restart_x, buttons_y);
    ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  }
  start_play(game);
  jump_rope_bot(game, 5);
  expect_verifies_to_what_was_shown(game, ++plays);
  wait_for_stamp(game);
  // Home, some time in the hub (its clocks and generator running), then the dumbbell, which draws on the generator.
  game.tap(home_x, buttons_y);
  ASSERT_TRUE(game.frames_until_room("main", 10));
  game.frames(200);
  launch_from_stats(game, 5);
  start_play(game);
  DumbbellBot bot;
  bot.wanted = 6;
  bot.play_to_the_end(game);
  expect_verifies_to_what_was_shown(game, ++plays);
  // Three plays in the loop, one more jump rope and the dumbbell make five.
  EXPECT_EQ(plays, 5);
}

// One jump-rope play's replay, kept by the game, and what its results showed.
struct OnePlay {
  std::string replay;
  Shown screen;
  int64_t frames;
};

// The harness is gone once this returns, so callers verify from the text alone. If the game kept
// no play, the replay is empty and the frame count 0.
OnePlay one_jump_rope_play(int jumps) {
  Harness game(session_options());
  launch_from_hub(game, 0, 0);
  start_play(game);
  jump_rope_bot(game, jumps);
  if (!game.game().last_play()) return {"", shown(game), 0};
  return {game.game().last_play()->replay, shown(game), game.game().last_play()->frames};
}

// Changes only the first match. Without a match the text comes back as it was, and a case below
// would then fail because an unedited replay verifies, so an edit that misses can't pass
// unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text from its first line that starts with `prefix` on, or the text after it.
std::string cut_at(const std::string& text, const std::string& prefix) {
  // Keeps what comes before the matching line, with the newline that ends the line before it. The
  // search begins with a newline, so a match on the very first line isn't found.
  size_t at = text.find("\n" + prefix);
  return at == std::string::npos ? text : text.substr(0, at + 1);
}

TEST(Verify, RefusesWhatIsNotOnePlayOfItsRules) {
  OnePlay play = one_jump_rope_play(4);
  ASSERT_EQ(play.screen.value, 4);
  // The unedited replay has to verify first; otherwise the refusals below would prove nothing
  // about the edits.
  Verdict as_kept = verify_replay(play.replay);
  ASSERT_TRUE(as_kept.play) << as_kept.refusal;
  EXPECT_EQ(board::verdict_line(*as_kept.play),
            "game=0 measure=score value=4 grade=F pro_gear=0 frames=" + std::to_string(play.frames));

  // Drops the header: the text from the first input line of frame 0 on.
  std::string body_start = play.replay.substr(play.replay.find("\n0 ") + 1);
  // Starting two from the end skips the text's final newline, so the search finds the one before
  // the last line. For "a\nb\n", of size 4, it starts at index 2, finds index 1 and gives "b\n".
  std::string end_line = play.replay.substr(play.replay.rfind('\n', play.replay.size() - 2) + 1);
  struct Case {
    const char* what;
    std::string replay;
    std::string refusal;  // the start of the reason
  };
  const std::string version = std::to_string(board::simulation_version());
  const std::string version_line = "# simulation: " + version + "\n";
  const Case cases[] = {
      {"another version", replaced(play.replay, version_line, "# simulation: 999\n"),
       "a replay of simulation version 999; this build verifies simulation version " + version},
      {"no version", replaced(play.replay, version_line, ""), "the replay names no simulation version"},
      {"an edited seed", replaced(play.replay, "# seed: ", "# seed: 1"), "the replay parts from its recording"},
      {"an edited save", replaced(play.replay, "# save: coins=40", "# save: coins=41"),
       "the replay parts from its recording at frame 30: the game-state record"},
      {"stopped mid-play", cut_at(play.replay, "# check 300 "), "no play reached its results"},
      {"an unreadable line", replaced(play.replay, "\n0 ", "\n0 jump "), "an unreadable line: line "},
      {"longer than 30 minutes", replaced(play.replay, end_line, "54001 end\n"), "longer than 30 minutes of play"},
      {"a frame past any length", replaced(play.replay, end_line, "9223372036854775807 end\n"),
       "longer than 30 minutes of play"},
      {"no header", body_start, "the replay names no simulation version"},
      {"nothing", "", "the replay names no simulation version"},
      {"junk", std::string(3000, '\x01'), "an unreadable line: line 1"},
  };
  for (const Case& c : cases) {
    Verdict verdict = verify_replay(c.replay);
    EXPECT_FALSE(verdict.play) << c.what;
    // Only the start is compared, as some reasons go on with details such as a line number.
    EXPECT_EQ(verdict.refusal.substr(0, c.refusal.size()), c.refusal) << c.what << ": " << verdict.refusal;
  }
}

// The board's server verifies on several threads at once, each making games of its own.
TEST(Verify, PlaysVerifiedOnSeveralThreadsAtOnceComeToWhatOneThreadGives) {
  OnePlay play = one_jump_rope_play(5);
  ASSERT_EQ(play.screen.value, 5);
  const std::string line = "game=0 measure=score value=5 grade=F pro_gear=0 frames=" + std::to_string(play.frames);
  constexpr int threads = 4, rounds = 2;
  // Sized before any thread starts, so the strings never move, and each thread writes only its own
  // element. The replay is shared but only read.
  std::vector<std::string> verdicts(threads);
  std::vector<std::thread> verifiers;
  for (int i = 0; i < threads; ++i) {
    verifiers.emplace_back([&play, &verdicts, i] {
      for (int round = 0; round < rounds; ++round) {
        Verdict verdict = verify_replay(play.replay);
        verdicts[i] += (verdict.play ? board::verdict_line(*verdict.play) : "refused: " + verdict.refusal) + "\n";
      }
    });
  }
  // All threads must be joined before the verdicts are read.
  for (std::thread& verifier : verifiers) verifier.join();
  for (int i = 0; i < threads; ++i) EXPECT_EQ(verdicts[i], line + "\n" + line + "\n") << "thread " << i;
}

TEST(Verify, AGameThatMakesNothingPlaysAPlayAsTheGameThatDrawsIt) {
  OnePlay play = one_jump_rope_play(6);
  auto script = InputScript::parse(play.replay);
  ASSERT_TRUE(script);
  // Refers into the script, which has to outlive its use here.
  const ReplayHeader& header = script->header();
  GameOptions options;
  options.rooms = add_game_rooms;
  options.makes_nothing = true;
  options.save_backend = std::make_unique<MemorySaveBackend>(header.save);
  options.clock = std::make_unique<FrameClock>(*header.now);
  options.first_room = "loader";
  // The play starts from the recorded seed and time, so its random draws and dates can match the
  // recording.
  options.replayed_play_start = PlayStart{*header.seed, *header.now};
  Game game(std::move(options));
  for (int64_t frame = 0; frame < *script->length(); ++frame) {
    // Compared before the frame runs, so a check at frame 300 describes the state after frames 0
    // to 299.
    auto check = script->checks().find(frame);
    if (check != script->checks().end()) {
      // An empty text means the states agree. It stops at the first difference, since later frames
      // would only repeat its effects.
      ASSERT_EQ(parting(check_state(game), check->second), "") << "frame " << frame;
    }
    game.frame(script->at(frame));
  }
  ASSERT_TRUE(game.last_play());
  EXPECT_EQ(game.last_play()->outcome.value, 6);
  EXPECT_EQ(game.engine().sprites().made_on_the_spot(), 0) << "no picture made to find a box";
  EXPECT_EQ(game.engine().sprites().made_bytes(), 0u);
  EXPECT_TRUE(game.engine().sound().calls().empty()) << "no sound played";
  Mixer& mixer = game.engine().mixer();
  for (const char* sound : {"music_game", "end_whistle"}) EXPECT_FALSE(mixer.made(mixer.find(sound))) << sound;
}

TEST(Verify, ARecordingFromTheGamesStartWithOnePlayVerifiesAndTwoPlaysAreRefused) {
  // The whole run as the window's --record writes it: the input from the splash on.
  HarnessOptions o = session_options();
  o.first_room = "splash";
  Harness game(o);
  ReplayHeader header;
  header.simulation = simulation_version;
  header.seed = o.seed;
  header.now = o.now;
  header.save = IniDocument::parse(*o.save_text).serialize();
  std::string run = format_replay_header(header);
  InputRecorder recorder;
  // Goes on adding to the run for as long as the game plays, so the same text later holds the
  // second play too.
  game.game().engine().add_input_listener(
      [&](int64_t frame, const FrameInput& input) { run += recorder.lines(frame, input); });
  ASSERT_TRUE(game.frames_until_room("main", 400));
  launch_from_hub(game, 0, 0);
  start_play(game);
  jump_rope_bot(game, 2);
  Shown screen = shown(game);
  wait_for_stamp(game);
  // The end line goes on a copy; the run itself stays open for more input.
  std::string one_play = run + InputRecorder::end_line(game.engine().frame_count());
  Verdict verdict = verify_replay(one_play);
  ASSERT_TRUE(verdict.play) << verdict.refusal;
  EXPECT_EQ(verdict.play->value, screen.value);
  EXPECT_EQ(verdict.play->value, 2);

  game.tap(restart_x, buttons_y);
  ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  start_play(game);
  jump_rope_bot(game, 1);
  game.frames(2);
  verdict = verify_replay(run + InputRecorder::end_line(game.engine().frame_count()));
  EXPECT_FALSE(verdict.play);
  EXPECT_EQ(verdict.refusal, "more than one play");
}

}  // namespace
}  // namespace quillon::testing
