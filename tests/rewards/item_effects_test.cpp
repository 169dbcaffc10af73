// The items bought in the shop at work elsewhere: the headband's pay, the pro
// gear in the jump rope, the power bar's free plays and its end in the hub,
// and the VIP pass opening the next mini-game for the character it was used on.
#include "../play/play_helpers.h"
#include "play/selector.h"
#include "shop_support.h"

namespace quillon::testing {
namespace {

// Buys and uses an item in the open shop, then closes it.
void buy_and_use(Harness& game, int item) {
  // The first press buys and the second uses, so the look is proved in between. A failed ASSERT
  // leaves only this helper: the shop then stays open and the calling test runs on.
  press_item(game, item);
  ASSERT_EQ(button_of(game, item)->look(), upgrade_buy::Look::use) << "not bought";
  press_item(game, item);
  close_shop(game);
}

// Expects the results screen. The home button is tapped only once its opening is over, and 40 more
// frames run in the main room before the caller taps or reads anything there.
void go_home(Harness& game) {
  wait_for_stamp(game);
  while (game.engine().first<home_button>()->opening) game.frames(1);
  game.tap(game.engine().first<home_button>()->x, game.engine().first<home_button>()->y);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
}

// The save holds exactly the headband's price, so the purchase leaves 0 coins and the final
// balance is the play's pay alone: 80 - 80 + 20 = 20 for grade A, and 5 for grade F.
TEST(Headband, TheNextPlayPaysTheHeadbandTableAndUsesItUp) {
  struct Case {
    int jumps, grade;
    double coins;  // F 5, C 10, B 15, A 20, S 30 with the headband
  } cases[] = {{20, grade_a, 20}, {0, grade_f, 5}};
  for (const Case& c : cases) {
    Harness game(hub_options(save_text({{"sec1", "coins", 80}})));
    open_shop(game);
    buy_and_use(game, 0);
    ASSERT_EQ(game.saved("using", "headband"), 1);
    launch_from_stats(game, 0);
    start_play(game);
    jump_rope_bot(game, c.jumps);
    results* screen = results_screen(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->play.grade, c.grade) << c.jumps;
    EXPECT_EQ(screen->play.max_added_coins, c.coins) << c.jumps;
    EXPECT_EQ(game.state().head_band_use, 0) << "used up by the results screen";
    EXPECT_EQ(game.saved("using", "headband"), 0);
    EXPECT_EQ(game.saved("items", "headband"), 0);
    EXPECT_EQ(game.saved("sec1", "coins"), c.coins);
    go_home(game);
    // No open_stats here, unlike in open_shop: the tile is pressed as soon as the hub is back. The
    // 15 frames outlast the opening, whose rows come ten frames after the tap.
    press_shop_tile(game);
    game.frames(15);
    ASSERT_NE(button_of(game, 0), nullptr);
    EXPECT_EQ(button_of(game, 0)->look(), upgrade_buy::Look::buy) << "for sale again";
  }
}

// The speed is sampled after every frame of play, so speeds[n] is the rope's speed once n + 1
// frames have run.
TEST(ProGear, WornIntoAJumpRopePlayEachSpeedStepComesOneTickLaterAndTheResultsTakeItOff) {
  Harness game(hub_options(save_text({{"sec1", "coins", 85}})));
  open_shop(game);
  buy_and_use(game, 1);
  launch_from_stats(game, 0);
  ASSERT_TRUE(game.engine().first<ropes>()->pro_gear_use);
  start_play(game);
  std::vector<int> speeds;
  for (int frame = 0; frame < 150; ++frame) {
    jump_rope_bot_frame(game, 100000);
    speeds.push_back(game.engine().first<ropes>()->spd);
  }
  // Without the gear the rope turns 20 fast from frame 119 of play (four seconds in).
  EXPECT_EQ(speeds[119], 15);
  // At 30 frames a second, index 119 is the 120th frame, four seconds in, and index 149 the 150th,
  // five seconds in. The last frame at 15 and the first at 20 are both checked, which pins the
  // delay to exactly 30 frames.
  EXPECT_EQ(speeds[148], 15);
  EXPECT_EQ(speeds[149], 20) << "one tick later";
  jump_rope_bot(game, 0);
  ASSERT_TRUE(results_screen(game));
  EXPECT_EQ(game.state().pro_gear_use, 0);
  EXPECT_EQ(game.saved("using", "progear"), 0);
}

// One energy and two plays make a charge visible: had either launch spent some, the count would no
// longer read 1.
TEST(PowerBar, MakesAPlayFreeAndTheEnergyDisplaysShowTheUnlimitedMark) {
  Harness game(hub_options(save_text({{"sec1", "coins", 120}, {"sec1", "energy", 1}})));
  open_shop(game);
  EXPECT_FALSE(the<energy_bar>(game)->unlimited_shown());
  buy_and_use(game, 2);
  EXPECT_TRUE(the<energy_bar>(game)->unlimited_shown());
  EXPECT_EQ(the<energy_bar>(game)->energy_text(), "");
  for (int play = 0; play < 2; ++play) {
    launch_from_stats(game, 0);
    EXPECT_EQ(game.state().energy, 1) << "no energy spent";
    EXPECT_EQ(game.saved("sec1", "energy"), 1);
    start_play(game);
    jump_rope_bot(game, 3);
    ASSERT_TRUE(results_screen(game));
    // Unlike the headband, the power bar outlives the play, which is why the second round can be
    // free too.
    EXPECT_EQ(game.state().power_bar_use, 1) << "the results screen shows the unlimited mark";
    go_home(game);
  }
  EXPECT_TRUE(the<energy_bar>(game)->unlimited_shown());
}

// The presses are made one by one, without buy_and_use, because that would close the shop and the
// button under test would be gone.
TEST(PowerBar, WhenItRunsOutWithTheShopOpenItsButtonTurnsToTheBuyLookAtOnce) {
  Harness game(hub_options(save_text({{"sec1", "coins", 120}})));
  open_shop(game);
  press_item(game, 2);
  press_item(game, 2);
  upgrade_buy* button = button_of(game, 2);
  ASSERT_EQ(button->look(), upgrade_buy::Look::equipped);
  int frames = 0;
  // The cap of 181 * 30 = 5430 frames ends the loop when the bar never runs out. No frame runs
  // after the flag drops, so the button is read in that very frame.
  while (game.state().power_bar_use == 1 && frames < 181 * 30) {
    game.frames(1);
    ++frames;
  }
  // 180 seconds are 5400 frames; one tick of 30 frames either way is allowed.
  EXPECT_NEAR(frames, 180 * 30, 30);
  EXPECT_EQ(button->look(), upgrade_buy::Look::buy) << "in the frame the power bar ran out";
  EXPECT_FALSE(button->equipped);
  EXPECT_TRUE(button->shows_price());
  EXPECT_TRUE(game.engine().exists<upgrades_popup>()) << "the panel stays open";
  EXPECT_EQ(game.state().menu_open, 1);
  std::map<std::string, double> want = {{"sec1/coins", 0},     {"scroll/char", 0},  {"items/powerbar", 0},
                                        {"bought_items/2", 1}, {"powerbar/use", 0}, {"powerbar/time", 0}};
  EXPECT_EQ(save_file_keys(game), want);
}

// The pass is counted once for all characters, while the button's char_index decides whose
// allowance rises when it is used.
TEST(VipPass, BoughtOnOneCharactersScreenUsedOnAnothersOpensItsNextMiniGame) {
  Harness game(hub_options(save_text({{"sec1", "coins", 200}, {"sec1", "char2", 1}})));
  open_shop(game, 0);
  press_item(game, 3);
  ASSERT_EQ(button_of(game, 3)->look(), upgrade_buy::Look::use);
  close_shop(game);
  tap_on<back>(game);
  for (int i = 0; i < 120 && game.engine().exists<back>(); ++i) game.frames(1);
  ASSERT_FALSE(game.engine().exists<back>());
  open_shop(game, 1);
  upgrade_buy* button = button_of(game, 3);
  EXPECT_EQ(button->char_index, 1);
  ASSERT_EQ(button->look(), upgrade_buy::Look::use) << "one pass for every character";
  press_item(game, 3);
  // Only the second character's allowance goes from 1 to 2, and the file gets minigame_size/1 but
  // no minigame_size/0.
  EXPECT_EQ(game.state().char2_minigame, 2);
  EXPECT_EQ(game.state().char1_minigame, 1);
  std::map<std::string, double> want = {{"sec1/coins", 0}, {"sec1/char2", 1},     {"scroll/char", 1},
                                        {"items/vip", 0},  {"bought_items/3", 1}, {"minigame_size/1", 2}};
  EXPECT_EQ(save_file_keys(game), want);
  close_shop(game);
  launch_from_stats(game, 1);
  EXPECT_EQ(game.room(), "Barbell") << "the barbell opened without a grade";
}

}  // namespace
}  // namespace quillon::testing
