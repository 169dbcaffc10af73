// The settings panel and the small buttons beside the character select: the
// panel's motion, the switches, the store links, and the reset, credits and
// records cards.
#include "hub/board_panel.h"
#include "hub_support.h"

namespace quillon::testing {
namespace {

// Taps at an offset from the card's own position. The assertion returns from this helper alone,
// not from the calling test, so a missing card is recorded as a failure and the test goes on
// without the tap.
template <typename Card>
void press_card_button(Harness& game, double dx, double dy) {
  Card* card = the<Card>(game);
  ASSERT_NE(card, nullptr);
  game.tap(card->x + dx, card->y + dy);
}

TEST(SettingsPanel, GrowsSettlesThenMakesItsControls) {
  Harness game(hub_options());
  tap_on<settings>(game);  // the press frame and one more
  EXPECT_EQ(game.state().settings_open, 1);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  auto* panel = the<settings_box>(game);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->x, 320);
  EXPECT_EQ(panel->y, 480);
  // The tap covers the press frame and one after it, so these reach frame 6 with no controls yet;
  // they are there on frame 7, when the scale is exactly 1. The ten frames that open_settings
  // waits go past that point.
  game.frames(5);
  EXPECT_FALSE(game.engine().exists<music_option>()) << "still settling";
  game.frames(1);
  EXPECT_EQ(panel->motion().scale(), 1);
  // Filled only now because the controls do not exist earlier; each pointer is checked for null
  // before its position is read.
  struct Place {
    Instance* control;
    double x, y;
  } places[] = {{the<music_option>(game), 345, 378},
                {the<sound_option>(game), 345, 465},
                {the<reset>(game), 345, 555},
                {the<credits>(game), 345, 645},
                {the<exit_settings>(game), 520, 242}};
  for (const Place& p : places) {
    ASSERT_NE(p.control, nullptr);
    EXPECT_EQ(p.control->x, p.x) << p.control->kind_name();
    EXPECT_EQ(p.control->y, p.y) << p.control->kind_name();
  }
  EXPECT_NEAR(panel->motion().backdrop_alpha(), 0.5, 1e-9);
}

TEST(SettingsPanel, CloseRemovesTheControlsAtOnceAndShrinksThePanelAway) {
  Harness game(hub_options());
  open_settings(game);
  tap_on<exit_settings>(game);
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 1);
  // The flag is already cleared while the settings_box is still shrinking, so for a few frames the
  // panel exists though it no longer counts as open.
  EXPECT_EQ(game.state().settings_open, 0);
  for (bool gone :
       {!game.engine().exists<music_option>(), !game.engine().exists<sound_option>(), !game.engine().exists<reset>(),
        !game.engine().exists<credits>(), !game.engine().exists<exit_settings>()})
    EXPECT_TRUE(gone);
  ASSERT_TRUE(game.engine().exists<settings_box>());
  game.frames(4);
  EXPECT_FALSE(game.engine().exists<settings_box>()) << "1.2, then 0.85 and 0.2 less a frame to nothing";
  tap_on<play_button>(game);
  game.frames(5);
  EXPECT_TRUE(game.engine().exists<back>()) << "the front screen answers again";
}

TEST(MusicSwitch, PausesTheTitleMusicAndResumesItWhereItWas) {
  Harness game(hub_options());
  SoundPlayer& sound = game.engine().sound();
  ASSERT_TRUE(sound.is_playing("music_title"));
  open_settings(game);
  tap_on<music_option>(game);
  EXPECT_EQ(game.state().bgm, 0);
  EXPECT_EQ(game.saved("options", "bgm"), 0);
  EXPECT_TRUE(sound.is_paused("music_title"));
  game.frames(20);
  EXPECT_EQ(count_of(game.sounds(), "pause music_title"), 1) << "paused once, not every frame";
  tap_on<music_option>(game);
  EXPECT_EQ(game.saved("options", "bgm"), 1);
  EXPECT_TRUE(sound.is_playing("music_title"));
  EXPECT_FALSE(sound.is_paused("music_title"));
  EXPECT_EQ(count_of(game.sounds(), "resume music_title"), 1);
  EXPECT_EQ(count_of(game.sounds(), "loop music_title"), 1) << "never started over";
  EXPECT_EQ(count_of(game.sounds(), "stop music_title"), 0);
}

TEST(MusicSwitch, StartsTheMusicWhenTheHubBeganWithoutIt) {
  // With bgm saved as 0 the track is not started with the hub, so there is nothing to resume and
  // the switch has to start the loop itself. The single loop entry confirms that.
  Harness game(hub_options(save_text({{"options", "bgm", 0}})));
  EXPECT_FALSE(game.engine().sound().is_playing("music_title"));
  open_settings(game);
  tap_on<music_option>(game);
  EXPECT_TRUE(game.engine().sound().is_playing("music_title"));
  EXPECT_EQ(count_of(game.sounds(), "loop music_title"), 1);
}

TEST(SoundSwitch, GatesEffectsAndIsSilentItself) {
  Harness game(hub_options());
  open_settings(game);
  // Taken after the panel has opened with its sound. From here on the log must not grow: not by
  // turning effects off, not by closing and reopening without them, nor by the tap that turns them
  // on again.
  size_t before = game.sounds().size();
  tap_on<sound_option>(game);
  EXPECT_EQ(game.state().sfx, 0);
  EXPECT_EQ(game.saved("options", "sfx"), 0);
  tap_on<exit_settings>(game);
  EXPECT_EQ(game.sounds().size(), before) << "the switch and the closing are silent";
  open_settings(game);
  EXPECT_EQ(game.sounds().size(), before) << "opening too";
  tap_on<sound_option>(game);
  EXPECT_EQ(game.saved("options", "sfx"), 1);
  EXPECT_EQ(game.sounds().size(), before);
}

TEST(Switches, SurviveARestart) {
  // Both switches start on in a game without a save, so the zeros read after the relaunch must
  // have come from the file.
  Harness game(hub_options());
  open_settings(game);
  tap_on<music_option>(game);
  tap_on<sound_option>(game);
  game.relaunch();
  game.skip_splash();
  EXPECT_EQ(game.state().bgm, 0);
  EXPECT_EQ(game.state().sfx, 0);
  EXPECT_FALSE(game.engine().sound().is_playing("music_title"));
}

TEST(StoreLinks, LikeAndMoreGamesOpenTheStorePages) {
  HarnessOptions options = hub_options();
  options.settings.store_details_url = "https://store.test/details?id=quillon";
  options.settings.store_developer_url = "https://store.test/developer?id=maker";
  Harness game(options);
  auto* button = the<like>(game);
  // Pressed and held rather than tapped, so that the bounce can be seen partway. The release comes
  // before the next tap, which needs a fresh press.
  game.press(button->x, button->y);
  game.frames(1);
  EXPECT_LT(button->scale(), 1) << "it bounces";
  game.release();
  game.frames(1);
  tap_on<more_games>(game);
  EXPECT_EQ(count_of(game.calls(), "links.open https://store.test/details?id=quillon"), 1);
  EXPECT_EQ(count_of(game.calls(), "links.open https://store.test/developer?id=maker"), 1);
}

// With no address set (as the game ships), the two store buttons are drawn
// dimmed and a press says so instead of opening anything.
TEST(StoreLinks, WithNoAddressSetTheButtonsAreDimmedAndSaySo) {
  HarnessOptions configured = hub_options(std::nullopt, true);
  configured.settings.store_details_url = "https://store.test/details?id=quillon";
  configured.settings.store_developer_url = "https://store.test/developer?id=maker";
  // The two games differ only in their store addresses, so a difference in colour at the same
  // place comes from the greying.
  Harness set(configured), unset(hub_options(std::nullopt, true));
  set.frames(20);
  unset.frames(20);
  // How coloured the button's box is, summed over its pixels: greyed is less.
  auto colour = [](Harness& game, const layout::Place& at) {
    // The spread between the strongest and weakest channel is 0 for a pure grey and grows with
    // colour: (200, 100, 50) adds 150. The sum covers 61 by 61 pixels around the button's middle.
    long sum = 0;
    for (int dy = -30; dy <= 30; ++dy)
      for (int dx = -30; dx <= 30; ++dx) {
        Rgba c = game.engine().renderer().framebuffer().color_at(int(at.x) + dx, int(at.y) + dy);
        sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      }
    return sum;
  };
  // Multiplying keeps the comparison in whole numbers: the dimmed button must have less than nine
  // tenths of the other's sum, so below 900 where the coloured one has 1000.
  for (const layout::Place& at : {layout::like_button, layout::more_games_button})
    EXPECT_LT(colour(unset, at) * 10, colour(set, at) * 9) << "greyed";
  // The settings button needs no address and serves as the control: equal sums show that the
  // dimming stays with the two store buttons.
  EXPECT_EQ(colour(set, layout::settings_button), colour(unset, layout::settings_button));

  size_t calls = unset.calls().size();
  tap_on<like>(unset);
  hub_notice* notice = the<hub_notice>(unset);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text, "Not available in this version");
  EXPECT_EQ(the<like>(unset)->scale(), 1) << "no bounce: it takes no press";
  unset.frames(30);
  tap_on<more_games>(unset);
  EXPECT_EQ(unset.engine().count<hub_notice>(), 1) << "one notice at a time";
  unset.frames(90);
  EXPECT_FALSE(unset.engine().exists<hub_notice>()) << "it fades away";
  EXPECT_EQ(unset.calls().size(), calls) << "no link opened";
}

TEST(StoreLinks, AnAddressThatIsNotHttpsIsRefused) {
  HarnessOptions options = hub_options();
  options.settings.store_details_url = "file:///etc/passwd";
  Harness game(options);
  tap_on<like>(game);
  EXPECT_EQ(count_of(game.calls(), "links.refused"), 1);
}

TEST(ResetCard, NoChangesNothing) {
  Harness game(hub_options(save_text({{"sec1", "coins", 500}, {"sec1", "char2", 1}})));
  open_settings(game);
  tap_on<reset>(game);
  // The card takes some frames to open and has no press areas at first, so its buttons can be
  // tapped only after this wait.
  game.frames(10);
  ASSERT_TRUE(the<reset_confirm>(game)->is_open());
  tap_on<exit_settings>(game);
  EXPECT_EQ(game.state().settings_open, 1) << "the card takes the press";
  // No lies 104 to the right of the card's position and yes 104 to the left, both 92 below it, so
  // the sign of the first offset decides whether the game is reset.
  press_card_button<reset_confirm>(game, 104, 92);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<reset_confirm>());
  EXPECT_EQ(game.state().coins, 500);
  EXPECT_EQ(game.saved("sec1", "coins"), 500);
  EXPECT_EQ(game.saved("sec1", "char2"), 1);
  EXPECT_TRUE(game.engine().exists<music_option>()) << "back on the open panel";
}

TEST(ResetCard, YesStartsANewGame) {
  Harness game(hub_options(
      save_text({{"sec1", "coins", 500}, {"sec1", "char2", 1}, {"weight", "0", 200}, {"options", "bgm", 0}})));
  open_settings(game);
  tap_on<reset>(game);
  game.frames(10);
  press_card_button<reset_confirm>(game, -104, 92);
  game.frames(2);
  EXPECT_EQ(game.room(), "main");
  EXPECT_EQ(game.state().coins, 0);
  EXPECT_EQ(game.state().char2_got, 0);
  EXPECT_EQ(game.state().char1_weight, 300);
  EXPECT_EQ(game.state().settings_open, 0);
  EXPECT_FALSE(game.engine().exists<settings_box>());
  EXPECT_TRUE(game.engine().exists<buy_char2>()) << "the man is locked again";
  // The value -12345 is what saved gives for a key missing from the file. Coins are 0 in memory
  // while the key is gone, so the default is left out of the file rather than written.
  EXPECT_EQ(game.saved("sec1", "coins"), -12345) << "the file holds only defaults";
  EXPECT_EQ(game.saved("weight", "0"), -12345);
  game.relaunch();
  game.skip_splash();
  EXPECT_EQ(game.state().coins, 0);
}

// A reset in the middle of everything the hub's clocks keep: the new game's file holds
// nothing of the old one's clocks, neither in the reset's frame nor in the seconds after.
TEST(ResetCard, YesWhileEveryClockRunsLeavesNoClockBehind) {
  Harness game(hub_options(save_text({{"sec1", "energy", 0},
                                      {"energy", "filling", 1},
                                      {"energy", "seconds", 40},
                                      {"energy", "date", 20445.5},
                                      {"powerbar", "use", 1},
                                      {"powerbar", "time", 90},
                                      {"items", "powerbar", 1},
                                      {"daily", "day", 2},
                                      {"daily", "time", 20445.5},
                                      {"daily", "hours", 5},
                                      {"daily", "minutes", 4},
                                      {"daily", "seconds", 3}})));
  // Two seconds take the bar from 90 to 88. This proves that a clock was running before the reset;
  // otherwise the checks afterwards could pass without testing anything.
  game.seconds(2);
  ASSERT_EQ(game.saved("powerbar", "time"), 88) << "the power bar ticks";
  open_settings(game);
  tap_on<reset>(game);
  game.frames(10);
  press_card_button<reset_confirm>(game, -104, 92);
  // The first pass looks right after the tap that answers yes, the others after one, two and three
  // further seconds, so a clock that survived the reset would have time to write itself back.
  for (int second = 0; second < 4; ++second) {
    // Pushes out anything the save still holds back, so that the checks read what would really end
    // up in the file.
    game.game().save().flush();
    for (const char* key : {"use", "time"}) EXPECT_EQ(game.saved("powerbar", key), -12345) << key;
    for (const char* key : {"filling", "seconds", "date"}) EXPECT_EQ(game.saved("energy", key), -12345) << key;
    for (const char* key : {"day", "hours", "minutes", "seconds"}) EXPECT_EQ(game.saved("daily", key), -12345) << key;
    EXPECT_EQ(game.saved("sec1", "energy"), -12345);
    game.seconds(1);
  }
  EXPECT_EQ(game.state().energy, 6);
  EXPECT_EQ(game.state().power_bar_use, 0);
  EXPECT_EQ(game.state().daily_gift_day, -1);
}

// What a player can press on a card is what its buttons take: a tool that presses
// like a player finds the yes and no of the reset question where they act.
TEST(ResetCard, ItsPressAreasAreItsYesAndNoButtons) {
  for (int answer = 0; answer < 2; ++answer) {
    Harness game(hub_options(save_text({{"sec1", "coins", 500}})));
    open_settings(game);
    tap_on<reset>(game);
    EXPECT_TRUE(the<reset_confirm>(game)->press_areas().empty()) << "nothing to press while it opens";
    game.frames(10);
    std::vector<Box> areas = the<reset_confirm>(game)->press_areas();
    ASSERT_EQ(areas.size(), 2u);
    // The order of the areas matters: index 0 is yes and index 1 is no. Tapping the middle of each
    // must therefore leave 0 coins in the first round and 500 in the second.
    const Box& pressed = areas[answer];
    game.tap((pressed.left + pressed.right) / 2, (pressed.top + pressed.bottom) / 2);
    game.frames(10);
    EXPECT_EQ(game.state().coins, answer == 0 ? 0 : 500) << (answer == 0 ? "yes" : "no");
    EXPECT_FALSE(game.engine().exists<reset_confirm>());
  }
}

TEST(CreditsCard, OpensOverThePanelAndClosesWithOk) {
  Harness game(hub_options());
  open_settings(game);
  tap_on<credits>(game);
  game.frames(10);
  ASSERT_TRUE(the<credits_card>(game)->is_open());
  // Tapped at the switch's place under the card; bgm starts at 1, so a press that got through
  // would turn it to 0.
  tap_on<music_option>(game);
  EXPECT_EQ(game.state().bgm, 1) << "the card takes the press";
  press_card_button<credits_card>(game, 0, 226);
  game.frames(8);
  EXPECT_FALSE(game.engine().exists<credits_card>());
  EXPECT_EQ(game.state().settings_open, 1);
}

TEST(LeaderboardButton, WithNoBoardShowsTheBestOfEachMiniGameFromTheSaveFile) {
  // Points and times are numbered apart from each other: points 0 and 5 show on pages 0 and 5,
  // while times 0 and 2 show on pages 1 and 3. The second part of a time is padded to two digits
  // and not converted, so 12 and 3 read 12"03.
  Harness game(hub_options(save_text({{"best", "0", 41},
                                      {"best", "5", 1234},
                                      {"best_time_seconds", "0", 7},
                                      {"best_time_milliseconds", "0", 15},
                                      {"best_time_seconds", "2", 12},
                                      {"best_time_milliseconds", "2", 3}})));
  tap_on<leaderboard>(game);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  auto* panel = the<board_panel>(game);
  ASSERT_NE(panel, nullptr);
  game.frames(10);
  std::vector<std::string> bests;
  // Each page is read before the arrow is pressed, so the six readings are the page the panel
  // opens on and the five after it.
  for (int page = 0; page < 6; ++page) {
    bests.push_back(panel->own_line());
    press_card_button<board_panel>(game, 212, -322);  // the forward arrow
  }
  EXPECT_EQ(bests,
            (std::vector<std::string>{"Your best: 41 points", "Your best: 07\"15", "No record of your own yet",
                                      "Your best: 12\"03", "No record of your own yet", "Your best: 1,234 points"}));
  tap_on<settings>(game);
  EXPECT_EQ(game.state().settings_open, 0) << "the panel takes the press";
  press_card_button<board_panel>(game, 262, -416);  // close
  game.frames(8);
  EXPECT_FALSE(game.engine().exists<board_panel>());
  EXPECT_TRUE(game.calls().empty()) << "nothing is sent online";
}

}  // namespace
}  // namespace quillon::testing
