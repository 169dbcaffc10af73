// The results screen: how it freezes the room, its animation stages, its
// buttons and the clocks it keeps running, played through the jump rope.
#include "play_helpers.h"

namespace quillon::testing {
namespace {

// The row of buttons on the results screen. Without energy there is no restart button, and home
// stands at restart_x instead.
constexpr double home_x = 186, restart_x = 331, buttons_y = 695;

// A jump-rope play launched from the hub (so the save file is loaded), ended after `jumps`.
struct JumpRopePlay {
  Harness game;
  // Goes the whole way from the hub, which spends one energy unless a power bar is in use. A fatal
  // check inside the helpers leaves only the helper, so the test body still runs after a failed
  // launch.
  explicit JumpRopePlay(std::string save = "", OsKind os = OsKind::desktop, int character = 0)
      : game(options(std::move(save), os)) {
    launch_from_hub(game, character, 0);
    start_play(game);
  }
  // Static because it builds the options before the harness member exists.
  static HarnessOptions options(std::string save, OsKind os) {
    HarnessOptions o;
    o.first_room = "main";
    o.drawing = false;
    o.os = os;
    if (!save.empty()) o.save_text = save;
    return o;
  }
  // Plays until the results screen is made; returns it.
  results* end_after(int jumps) {
    // After the wanted jumps the bot stands still and the rope ends the play. The result is null
    // if the bot's frame limit passes first, so tests check it before use.
    jump_rope_bot(game, jumps);
    return results_screen(game);
  }
};

// One number for each animation stage, so comparing two snapshots a frame apart tells which stage
// moved.
struct Stage {
  double result, coins, pounds, stamp;
  bool operator==(const Stage&) const = default;
};

Stage stage_of(const results& screen) {
  return {screen.result, double(screen.added_coins), screen.n_weight_lost, screen.grade_scale};
}

TEST(Results, FreezesTheRoomAndStopsTheGameMusic) {
  JumpRopePlay play;
  EXPECT_TRUE(play.game.engine().sound().is_playing("music_game"));
  results* screen = play.end_after(3);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(play.game.engine().sound().is_playing("music_game"));
  EXPECT_EQ(play.game.engine().sound().count("play end_whistle"), 1);
  // Frozen objects are left out of this list, so a single entry means the whole room stands still.
  // The buttons come only after the pop-in.
  std::vector<Instance*> active = play.game.engine().all();
  ASSERT_EQ(active.size(), 1u) << "only the results screen runs";
  EXPECT_STREQ(active[0]->kind_name(), "results");
  play.game.frames(60);
  EXPECT_EQ(play.game.engine().count<results>(), 1) << "made once";
  EXPECT_FALSE(play.game.engine().exists<rope>()) << "the rope is frozen, out of every query";
}

TEST(Results, StagesRunOneAFrameAndTheStampLandsOnItsSixthFrame) {
  JumpRopePlay play;
  results* screen = play.end_after(6);
  ASSERT_TRUE(screen);
  // Pins the values that the frame counts below rest on: six jumps are a C with a fill of 0.31,
  // five coins and two pounds lost.
  ASSERT_EQ(screen->play.grade, grade_c);
  ASSERT_EQ(screen->play.max_added_coins, 5);
  ASSERT_EQ(screen->play.weight_lost, -2);
  // Counts from 1, so the loop itself runs six frames for the expected 7.
  int pop_in = 1;
  while (screen->opening) {
    play.game.frames(1);
    ++pop_in;
  }
  EXPECT_EQ(pop_in, 7) << "up by 0.2 to 1.2, then down by 0.1 to 1";
  EXPECT_EQ(play.game.engine().count<home_button>(), 1);
  EXPECT_EQ(play.game.engine().count<restart_button>(), 1);
  // Count the frames each stage runs, and check only one thing moves a frame.
  int fill = 0, coins = 0, pounds = 0, stamp = 0;
  Stage before = stage_of(*screen);
  while (!screen->stamp_landed()) {
    play.game.frames(1);
    Stage now = stage_of(*screen);
    // Adds up four comparisons. Exactly one must be true on each frame, which rules out both
    // overlapping stages and an idle frame between two. The whole run is 31 + 5 + 2 + 6 = 44
    // frames.
    int moved = (now.result != before.result) + (now.coins != before.coins) + (now.pounds != before.pounds) +
                (now.stamp != before.stamp);
    ASSERT_EQ(moved, 1);
    fill += now.result != before.result;
    coins += now.coins != before.coins;
    pounds += now.pounds != before.pounds;
    stamp += now.stamp != before.stamp;
    // While coins are still at 0 the fill may be anywhere; from the first coin on it has to be
    // complete. The next line holds the stamp to the pounds in the same way.
    EXPECT_TRUE(coins == 0 || fill == 31) << "coins count after the fill";
    EXPECT_TRUE(stamp == 0 || pounds == 2) << "the stamp comes last";
    before = now;
  }
  EXPECT_EQ(fill, 31) << "a fill of 0.31, a hundredth a frame";
  EXPECT_EQ(coins, 5);
  EXPECT_EQ(pounds, 2);
  EXPECT_EQ(stamp, 6);
  // Grows by 3.6 for each hundredth of fill, so 0.31 ends at 111.6.
  EXPECT_NEAR(screen->dscale, 31 * 3.6, 1e-9);
  EXPECT_EQ(play.game.engine().sound().count("play coin_beep"), 5);
  EXPECT_EQ(play.game.engine().sound().count("play grade_stamp"), 1);
  play.game.frames(30);
  EXPECT_EQ(stage_of(*screen), before) << "nothing moves once the stamp has landed";
}

// The results screen asks for its interstitial on every system; only the
// hub's start-up skips its advertising calls off Android.
TEST(Results, InterstitialTenFramesAfterTheStampOnEverySystem) {
  for (OsKind os : {OsKind::android, OsKind::desktop, OsKind::web}) {
    JumpRopePlay play("", os);
    play.end_after(0);
    wait_for_stamp(play.game);
    // Counted from here because the hub may already have shown interstitials of its own on the way
    // in.
    int shown_before = play.game.engine().calls().count("ads.show_interstitial");
    // Nine frames stay quiet and the tenth shows the advertisement, followed at once by the
    // request to load another.
    play.game.frames(9);
    EXPECT_EQ(play.game.engine().calls().count("ads.show_interstitial"), shown_before);
    play.game.frames(1);
    EXPECT_EQ(play.game.engine().calls().count("ads.show_interstitial"), shown_before + 1);
    EXPECT_EQ(play.game.calls().back(), "ads.load_interstitial");
  }
}

TEST(Results, LeavingWithinTenFramesOfTheStampMeansNoInterstitial) {
  JumpRopePlay play("", OsKind::android);
  play.end_after(0);
  wait_for_stamp(play.game);
  // Nothing to count: the stamp lands while the buttons still pop in.
  ASSERT_TRUE(play.game.object<home_button>().opening);
  play.game.tap(home_x, buttons_y);
  EXPECT_EQ(play.game.room(), "Jump_Rope") << "home is not pressed during its own pop-in";
  // Taken just before the second tap, so that the comparison covers only what leaving causes.
  int shown = play.game.engine().calls().count("ads.show_interstitial");
  play.game.tap(home_x, buttons_y);
  // The comparison adds 1 only if the tap reached the hub, which shows one of its own on entry. A
  // second one would come from the screen that was left.
  EXPECT_EQ(play.game.engine().calls().count("ads.show_interstitial"), shown + (play.game.room() == "main"))
      << "only the hub's own interstitial";
  EXPECT_EQ(play.game.engine().calls().count("ads.remove_banner"), 1);
}

TEST(Results, PressesBeforeTheStampLandsAreIgnored) {
  JumpRopePlay play;
  results* screen = play.end_after(6);
  while (screen->opening) play.game.frames(1);
  // The fill alone takes 31 frames for six jumps, so after eight the stamp is still far off.
  play.game.frames(8);
  ASSERT_FALSE(screen->stamp_landed());
  play.game.tap(home_x, buttons_y);
  play.game.tap(restart_x, buttons_y);
  play.game.frames(2);
  EXPECT_EQ(play.game.room(), "Jump_Rope");
  // The launch left this at 3. A home press that was accepted would have made it 1 and set the
  // scroll flag below.
  EXPECT_EQ(play.game.saved("loader", "goto"), 3);
  EXPECT_NE(play.game.saved("scroll", "set"), 1);
}

TEST(Results, TheButtonsLookDimmedUntilTheyTakePresses) {
  JumpRopePlay play;
  results* screen = play.end_after(6);
  while (screen->opening) play.game.frames(1);
  // The buttons are made when the pop-in ends; one more frame lets them run a step before their
  // look is checked.
  play.game.frames(1);
  home_button* home = play.game.engine().first<home_button>();
  restart_button* restart = play.game.engine().first<restart_button>();
  ASSERT_TRUE(home && restart);
  ASSERT_FALSE(screen->stamp_landed());
  EXPECT_LT(home->image_alpha, 1);
  EXPECT_LT(restart->image_alpha, 1);
  while (!screen->stamp_landed()) play.game.frames(1);
  play.game.frames(1);
  EXPECT_EQ(home->image_alpha, 1);
  EXPECT_EQ(restart->image_alpha, 1);
  EXPECT_EQ(home->image_blend, white);
}

TEST(Results, HomeSavesTheWayBackAndEntersTheHubDirectlyOnTheNextFrame) {
  // The save unlocks the second character. Playing as character 1 tells a saved choice from a
  // plain 0 when the hub restores it.
  JumpRopePlay play(save_text({{"sec1", "char2", 1}}), OsKind::desktop, 1);
  play.end_after(2);
  wait_for_stamp(play.game);
  // Press and release are split to look at the state between two frames: the press frame only
  // saves the way back and drops the snapshot, and the next one changes rooms.
  play.game.press(home_x, buttons_y);
  play.game.frames(1);
  play.game.release();
  EXPECT_EQ(play.game.room(), "Jump_Rope");
  EXPECT_EQ(play.game.saved("scroll", "set"), 1);
  EXPECT_EQ(play.game.saved("scroll", "char"), 1);
  EXPECT_EQ(play.game.saved("loader", "goto"), 1);
  EXPECT_EQ(results_screen(play.game)->spr_surf, no_sprite) << "the snapshot is released at once";
  play.game.frames(1);
  EXPECT_EQ(play.game.room(), "main") << "straight home, not through the loader";
  EXPECT_EQ(play.game.saved("scroll", "set"), 0);
  play.game.frames(2);
  EXPECT_EQ(play.game.state().chosen_char, 1);
}

TEST(Results, RestartCostsOneEnergyAndReplaysTheRoomThroughTheLoader) {
  JumpRopePlay play;
  ASSERT_EQ(play.game.saved("sec1", "energy"), 5);
  play.end_after(1);
  wait_for_stamp(play.game);
  play.game.press(restart_x, buttons_y);
  play.game.frames(1);
  play.game.release();
  EXPECT_EQ(play.game.saved("loader", "goto"), 3);
  // As with home, the press frame only writes where to go. The energy, 5 after the launch, falls
  // to 4 on the frame that enters the loader.
  EXPECT_EQ(play.game.saved("sec1", "energy"), 5) << "spent on the next frame";
  play.game.frames(1);
  EXPECT_EQ(play.game.saved("sec1", "energy"), 4);
  EXPECT_EQ(play.game.room(), "loader");
  EXPECT_TRUE(play.game.frames_until_room("Jump_Rope", 40));
  EXPECT_TRUE(play.game.engine().exists<instructions>()) << "a fresh play, overlay included";
  EXPECT_TRUE(play.game.engine().exists<countdown>());
}

TEST(Results, RestartWithAPowerBarCostsNothing) {
  // With the bar in use neither the launch nor the restart may touch the 2 energy.
  JumpRopePlay play(save_text({{"powerbar", "use", 1}, {"powerbar", "time", 180}, {"sec1", "energy", 2}}));
  ASSERT_EQ(play.game.saved("sec1", "energy"), 2) << "the launch was free";
  play.end_after(1);
  wait_for_stamp(play.game);
  play.game.tap(restart_x, buttons_y);
  EXPECT_TRUE(play.game.frames_until_room("Jump_Rope", 40));
  EXPECT_EQ(play.game.saved("sec1", "energy"), 2);
  EXPECT_EQ(play.game.state().energy, 2);
}

TEST(Results, EachPlaysSnapshotTakesTheSlotOfTheOneBefore) {
  // The power bar makes the restarts free, so four plays in a row do not run out of energy.
  JumpRopePlay play(save_text({{"powerbar", "use", 1}, {"powerbar", "time", 180}}));
  std::vector<SpriteId> limits;
  for (int i = 0; i < 4; ++i) {
    play.end_after(1);
    wait_for_stamp(play.game);
    // The highest sprite id in use must be the same after each play. It would climb by a slot a
    // round if a snapshot were kept when the room is left.
    limits.push_back(play.game.engine().sprites().id_limit());
    play.game.tap(restart_x, buttons_y);
    ASSERT_TRUE(play.game.frames_until_room("Jump_Rope", 40));
    start_play(play.game);
  }
  EXPECT_EQ(limits, std::vector<SpriteId>(4, limits[0]));
}

TEST(Results, OutOfEnergyShowsOnlyHomeAndRefillsOnTheScreen) {
  // The launch spends the only energy, so the play ends with none left for a restart.
  JumpRopePlay play(save_text({{"sec1", "energy", 1}}));
  ASSERT_EQ(play.game.state().energy, 0);
  results* screen = play.end_after(0);
  while (screen->opening) play.game.frames(1);
  ASSERT_EQ(play.game.engine().count<home_button>(), 1);
  EXPECT_EQ(play.game.object<home_button>().x, restart_x) << "home stands where restart would";
  EXPECT_FALSE(play.game.engine().exists<restart_button>());
  EXPECT_EQ(play.game.saved("energy", "filling"), 1);
  play.game.frames(30);
  EXPECT_EQ(play.game.saved("energy", "seconds"), 1);
  // Together with the 30 frames above this makes 300 seconds, after which the energy goes from 0
  // to 6 in one go and the refill counters return to 0.
  play.game.frames(299 * 30);
  EXPECT_EQ(play.game.state().energy, 6);
  EXPECT_EQ(play.game.saved("sec1", "energy"), 6);
  EXPECT_EQ(play.game.saved("energy", "filling"), 0);
  EXPECT_EQ(play.game.saved("energy", "seconds"), 0);
  // The choice of buttons is made once, when they appear, so the refill does not bring restart
  // back and a tap on its place still means home.
  EXPECT_FALSE(play.game.engine().exists<restart_button>()) << "no restart button appears later";
  play.game.tap(restart_x, buttons_y);
  play.game.frames(1);
  EXPECT_EQ(play.game.room(), "main") << "the button there is home";
}

TEST(Results, ThePowerBarKeepsTickingAndRunsOutOnTheScreen) {
  JumpRopePlay play(
      save_text({{"powerbar", "use", 1}, {"powerbar", "time", 60}, {"items", "powerbar", 1}, {"juice", "games", 2}}));
  results* screen = play.end_after(0);
  ASSERT_TRUE(screen);
  double left = play.game.state().power_bar_timer;
  ASSERT_GT(left, 0);
  // Playing under the bar raises the saved count from 2 to 3 before the bar runs out and clears
  // it.
  EXPECT_EQ(play.game.saved("juice", "games"), 3) << "a play made with the power bar";
  play.game.frames(1);
  EXPECT_EQ(play.game.state().power_bar_timer, left - 1) << "the first tick a frame after the screen opens";
  // The tick above already took one, so the remaining ticks need (left - 1) * 30 frames, and this
  // leaves 30 to spare.
  play.game.frames(int(left) * 30);
  EXPECT_EQ(play.game.state().power_bar_use, 0);
  EXPECT_EQ(play.game.saved("powerbar", "use"), 0);
  EXPECT_EQ(play.game.saved("powerbar", "time"), 0);
  EXPECT_EQ(play.game.saved("items", "powerbar"), 0);
  EXPECT_EQ(play.game.saved("juice", "games"), 0);
}

TEST(Results, TheDailyCountdownRunsOnItsOwnCopy) {
  JumpRopePlay play(save_text({{"daily", "day", 1},
                               {"daily", "hours", 0},
                               {"daily", "minutes", 1},
                               {"daily", "seconds", 1},
                               {"daily", "time", 20445.5}}));
  results* screen = play.end_after(0);
  ASSERT_TRUE(screen);
  // Read from the screen and not from the save text above, because the countdown may have moved
  // during the launch.
  double minutes = screen->temp_daily_minutes, seconds = screen->temp_daily_seconds;
  play.game.frames(30);
  // One second passes in 30 frames. Above 1 it comes off the seconds; otherwise the tick takes a
  // minute, so the minutes are checked instead.
  if (seconds > 1) {
    EXPECT_EQ(screen->temp_daily_seconds, seconds - 1);
  } else {
    EXPECT_EQ(screen->temp_daily_minutes, minutes - 1);
  }
  // The screen counts on its own fields but writes them back with the current time, so the saved
  // countdown stays level with the one shown.
  EXPECT_EQ(play.game.saved("daily", "seconds"), screen->temp_daily_seconds);
  EXPECT_EQ(play.game.saved("daily", "minutes"), screen->temp_daily_minutes);
  EXPECT_NEAR(play.game.saved("daily", "time"), play.game.now(), 1e-9);
}

}  // namespace
}  // namespace quillon::testing
