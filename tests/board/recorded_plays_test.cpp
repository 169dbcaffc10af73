// Real plays through the board: each mini-game played from the hub as a person
// plays it, the replay the game kept sent to a board server that verifies it
// with the game's own rules, and a replay that was tampered with refused.
// With QUILLON_BOARD_REPLAYS_OUT set, each play's replay is written there too
// (<game>.txt), for the board's checks and load runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board/verify.h"
#include "board_on_test.h"
#include "minigames/barbell/barbell.h"
#include "session.h"

namespace quillon::testing {
namespace {

using board::BoardOnTest;

// Pedals and punching pads: a press on the left half, then on the right.
constexpr double left_x = 160, right_x = 480, pads_y = 855;

void tap_sides_until_results(Harness& game, int every) {
  for (int frame = 0; frame < 6000 && !results_screen(game); ++frame) {
    if (frame % every == 0) game.press(frame / every % 2 ? right_x : left_x, pads_y, frame / every % 2);
    game.frames(1);
    game.release(0);
    game.release(1);
  }
}

void lift_three_times_then_ok(Harness& game) {
  for (int i = 0; i < 3; ++i) {
    game.press(track_x, game.engine().first<slider>()->y);
    game.frames(1);
    for (double y : {950.0, 100.0}) {
      game.move(track_x, y);
      game.frames(1);
    }
    game.release();
    game.frames(1);
  }
  game.tap(ok_x, ok_y);
}

void wait_until_results(Harness& game) {
  for (int frame = 0; frame < 6000 && !results_screen(game); ++frame) game.frames(1);
}

struct Played {
  std::string replay;
  Shown screen{};
};

// One play of `minigame`, as the results screen showed it and the game kept its replay.
Played play(int minigame) {
  Harness game(session_options());
  launch_from_hub(game, 0, minigame);
  start_play(game);
  switch (minigame) {
    case 0:
      jump_rope_bot(game, 7);
      break;
    case 1:
      lift_three_times_then_ok(game);
      break;
    case 2:  // let go: the balance ends when the character falls
      wait_until_results(game);
      break;
    case 3:
      tap_sides_until_results(game, 3);
      break;
    case 4:  // the stepper's clock ends it
      tap_sides_until_results(game, 5);
      break;
    default: {
      DumbbellBot bot;
      bot.wanted = 4;
      bot.play_to_the_end(game);
    }
  }
  Played out;
  EXPECT_TRUE(results_screen(game)) << "game " << minigame;
  EXPECT_TRUE(game.game().last_play()) << "game " << minigame;
  if (!results_screen(game) || !game.game().last_play()) return out;
  out.replay = game.game().last_play()->replay;
  out.screen = shown(game);
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(RecordedPlays, EachMiniGamesPlayVerifiesThroughTheBoardToWhatItsResultsShowed) {
  BoardOnTest board;
  board.start();
  BoardOnTest::Made player = board.make_player();
  const char* out = std::getenv("QUILLON_BOARD_REPLAYS_OUT");
  if (out) std::filesystem::create_directories(out);
  for (int minigame = 0; minigame < 6; ++minigame) {
    SCOPED_TRACE("game " + std::to_string(minigame));
    Played played = play(minigame);
    ASSERT_FALSE(played.replay.empty());
    EXPECT_EQ(played.screen.game, minigame);
    if (out) std::ofstream(std::string(out) + "/" + std::to_string(minigame) + ".txt") << played.replay;

    BoardOnTest::Answer sent = board.ask("POST", "/api/v1/plays", played.replay, player.secret);
    ASSERT_EQ(sent.status, 201) << sent.text;
    EXPECT_EQ(sent.body["game"], minigame);
    EXPECT_EQ(sent.body["measure"], minigame >= 1 && minigame <= 3 ? "seconds" : "score");
    EXPECT_EQ(sent.body["value"], played.screen.value);
    EXPECT_EQ(sent.body["grade"], std::string(1, played.screen.grade));
    EXPECT_EQ(sent.body["pro_gear"], false);
    EXPECT_EQ(sent.body["rank"], 1);
    EXPECT_EQ(board.values_on(minigame), std::vector<long long>{played.screen.value});

    // What the board hands out plays again to the same results.
    BoardOnTest::Answer kept = board.ask("GET", "/api/v1/plays/" + std::to_string(sent.body["play"].get<long long>()));
    ASSERT_EQ(kept.status, 200);
    board::Verdict again = board::verify_replay(kept.text);
    ASSERT_TRUE(again.play) << again.refusal;
    EXPECT_EQ(again.play->value, played.screen.value);
    EXPECT_EQ(again.play->frames, sent.body["frames"].get<long long>());
  }
}

TEST(RecordedPlays, ATamperedReplayGetsNoScore) {
  BoardOnTest board;
  board.start();
  BoardOnTest::Made player = board.make_player();
  Played played = play(0);
  ASSERT_FALSE(played.replay.empty());
  const std::string& text = played.replay;
  const size_t check = text.find("\n# check 300 ");
  ASSERT_NE(check, std::string::npos);
  struct Case {
    const char* what;
    std::string replay;
    const char* refusal;  // the start of the reason
  };
  const Case cases[] = {
      {"stopped mid-play", text.substr(0, check + 1), "no play reached its results"},
      {"an edited seed", replaced(text, "# seed: ", "# seed: 1"), "the replay parts from its recording"},
      {"an edited save", replaced(text, "# save: coins=40", "# save: coins=41"), "the replay parts from its recording"},
      {"another version", replaced(text, "# simulation: ", "# simulation: 99"), "a replay of simulation version 99"},
      {"an input line edited", replaced(text, " press 0 ", " press 0 1"), "the replay parts from its recording"},
      {"an unreadable line", replaced(text, "\n0 ", "\n0 jump "), "an unreadable line"},
      {"input past its end", text + text.substr(text.find("\n0 ") + 1), "an unreadable line"},
  };
  for (const Case& c : cases) {
    BoardOnTest::Answer answer = board.ask("POST", "/api/v1/plays", c.replay, player.secret);
    EXPECT_EQ(answer.status, 422) << c.what << ": " << answer.text;
    const std::string error = answer.body.value("error", "");
    EXPECT_EQ(error.substr(0, std::string(c.refusal).size()), c.refusal) << c.what << ": " << error;
  }
  EXPECT_TRUE(board.values_on(0).empty());
  EXPECT_EQ(board.ask("POST", "/api/v1/plays", text, player.secret).status, 201);
  EXPECT_EQ(board.values_on(0), std::vector<long long>{7});
}

}  // namespace
}  // namespace quillon::testing
