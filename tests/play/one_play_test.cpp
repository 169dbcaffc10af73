// One whole play, as a person makes it: pick a character in the hub, open the
// selector from the stats screen, play jump rope, watch the results and go home.
#include "core/weight.h"
#include "hub/stats_screen.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

// The saved numbers follow from the play: 20 jumps lie in the A band (18 to 34), 40 coins and 15
// won make 55, and the weight ends at 385 after losing 15. Character 1 is the one saved as
// "char2", since those names count from 1.
TEST(OnePlay, FromTheHubThroughJumpRopeAndBackToTheSameStatsScreen) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = save_text({{"sec1", "char2", 1}, {"sec1", "coins", 40}, {"best", "0", 12}});
  Harness game(options);
  launch_from_hub(game, 1, 0);
  EXPECT_EQ(game.saved("sec1", "energy"), 5);
  EXPECT_TRUE(game.engine().sound().is_paused("music_title"));
  start_play(game);
  jump_rope_bot(game, 20);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->play.current_score, 20);
  EXPECT_EQ(screen->play.best_score, 12) << "the record as it stood";
  EXPECT_EQ(screen->play.grade, grade_a);
  EXPECT_EQ(screen->play.max_added_coins, 15);
  EXPECT_EQ(screen->play.weight_lost, -15) << "character 1: A over no grade";
  // The home button takes taps only after the stamp has landed and its own opening is over, so
  // both waits come before the tap.
  wait_for_stamp(game);
  while (game.object<home_button>().opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  // Gives the hub time to load the save and slide the stats screen in before either is checked.
  game.frames(40);

  EXPECT_EQ(game.saved("sec1", "coins"), 55);
  EXPECT_EQ(game.saved("best", "0"), 20);
  EXPECT_EQ(game.saved("a-grade", "0"), 1);
  EXPECT_EQ(game.saved("global_char1", "0"), grade_a);
  EXPECT_EQ(game.saved("weight", "1"), 385);
  EXPECT_EQ(game.saved("state", "char2"), body_state_for_weight(1, 385));
  // Still 5, as after the launch: energy is taken when a play starts and not again when it is
  // settled.
  EXPECT_EQ(game.saved("sec1", "energy"), 5);
  const State& s = game.state();
  EXPECT_EQ(s.coins, 55) << "the hub reloads the record";
  EXPECT_EQ(s.rope_best, 20);
  EXPECT_EQ(s.char2_weight, 385);
  EXPECT_EQ(s.char_global_grade[1][0], grade_a);
  EXPECT_EQ(s.grade_counters[0][grade_a], 1);
  EXPECT_EQ(s.chosen_char, 1);
  stat_mats* mat = game.engine().first<stat_mats>();
  ASSERT_TRUE(mat) << "the stats screen opened again";
  EXPECT_EQ(mat->character(), 1);
  EXPECT_NEAR(mat->x, 320, 1);
  // The title music was paused for the play, so it must be both playing and no longer paused.
  EXPECT_TRUE(game.engine().sound().is_playing("music_title"));
  EXPECT_FALSE(game.engine().sound().is_paused("music_title"));
  EXPECT_FALSE(game.engine().sound().is_playing("music_game"));
}

// Eighteen jumps is the lowest score that earns an A.
TEST(OnePlay, AnAGradeOpensTheBarbellInTheSelector) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  Harness game(options);
  launch_from_hub(game, 0, 0);
  start_play(game);
  jump_rope_bot(game, 18);
  wait_for_stamp(game);
  while (game.object<home_button>().opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
  // The layout places this button one room width further right than where it stands once the stats
  // screen is open.
  game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  // The selector needs some frames to appear. The limit of 40 keeps a failure from looping
  // forever.
  for (int i = 0; i < 40 && !game.engine().exists<play_minigame>(); ++i) game.frames(1);
  page_to(game, 1);
  EXPECT_EQ(game.object<play_minigame>().image_index, 0);
  game.tap(play_x, play_y);
  EXPECT_TRUE(game.frames_until_room("Barbell", 40));
  // One less than the 5 left after a single launch, because this is the second play.
  EXPECT_EQ(game.saved("sec1", "energy"), 4);
}

}  // namespace
}  // namespace quillon::testing
