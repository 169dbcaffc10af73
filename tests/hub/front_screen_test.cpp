// The front screen played like a person: buying the men, picking characters,
// the play button's delay, the slides to the stats panel and back.
#include "hub/board_panel.h"
#include "hub_support.h"

namespace quillon::testing {
namespace {

std::string owned_men(double coins = 0) {
  return save_text({{"sec1", "char2", 1}, {"sec1", "char3", 1}, {"sec1", "coins", coins}});
}

TEST(BuyCharacter, NeedsTheFullPrice) {
  // The pairs sit on each side of the price: 299 fails and 300 succeeds for the first man, 349 and
  // 350 for the second. The 1000 row checks that only the price is taken, leaving 700.
  struct Case {
    int character;
    double coins;
    bool bought;
  } cases[] = {{1, 299, false}, {1, 300, true}, {1, 1000, true}, {2, 349, false}, {2, 350, true}};
  for (const Case& c : cases) {
    Harness game(hub_options(save_text({{"sec1", "coins", c.coins}})));
    const char* key = c.character == 1 ? "char2" : "char3";
    double price = c.character == 1 ? 300 : 350;
    if (c.character == 1)
      tap_on<buy_char2>(game);
    else
      tap_on<buy_char3>(game);
    SCOPED_TRACE(std::to_string(c.character) + " with " + std::to_string(c.coins));
    EXPECT_EQ(game.state().coins, c.bought ? c.coins - price : c.coins);
    // The save starts without this key, so the read passes 0 as the value for a missing one; a
    // refused purchase must still read as 0.
    EXPECT_EQ(game.saved("sec1", key, 0), c.bought ? 1 : 0);
    EXPECT_EQ(game.saved("sec1", "coins"), c.coins - (c.bought ? price : 0));
    bool tag_left =
        c.character == 1 ? game.engine().exists<prop_character_cost1>() : game.engine().exists<prop_character_cost2>();
    bool button_left = c.character == 1 ? game.engine().exists<buy_char2>() : game.engine().exists<buy_char3>();
    EXPECT_EQ(tag_left, !c.bought);
    EXPECT_EQ(button_left, !c.bought);
    EXPECT_EQ(count_of(game.sounds(), "play buy"), 0) << "buying a character is silent, and so is a refusal";
  }
}

TEST(BuyCharacter, ABoughtManSaysHeCanBePickedForFiveSeconds) {
  Harness game(hub_options(save_text({{"sec1", "coins", 300}})));
  game.frames(2);
  EXPECT_FALSE(the<idle_man>(game)->pick_hint_shown());
  tap_on<buy_char2>(game);
  EXPECT_TRUE(the<idle_man>(game)->pick_hint_shown());
  EXPECT_FALSE(the<idle_man2>(game)->pick_hint_shown()) << "only the one just bought";
  // At 30 frames a second this is the full five seconds, counted after the two frames that the tap
  // itself runs.
  game.frames(150);
  EXPECT_FALSE(the<idle_man>(game)->pick_hint_shown());
}

TEST(BuyCharacter, TagsStandOnlyForLockedMenWithTheirButtonAbove) {
  Harness game(hub_options(save_text({{"sec1", "char2", 1}})));
  EXPECT_FALSE(game.engine().exists<prop_character_cost1>());
  EXPECT_FALSE(game.engine().exists<buy_char2>());
  EXPECT_EQ(game.state().char2_got, 1);
  auto* tag = the<prop_character_cost2>(game);
  auto* button = the<buy_char3>(game);
  ASSERT_TRUE(tag && button);
  EXPECT_EQ(tag->cost, 350);
  EXPECT_EQ(button->x, tag->x - 10);
  EXPECT_EQ(button->y, tag->y - 200);
}

TEST(PickCharacter, AnOwnedManIsPickedByATapCloserThanOneHundredPixels) {
  // The reach is a circle and its edge lies outside: a tap at (70, 70) is about 98.99 away and
  // picks, (-71, 71) is about 100.41 away and does not, and exactly 100 is refused too.
  struct Case {
    double dx, dy;
    bool picked;
  } cases[] = {{0, 0, true},    {99, 0, true},   {0, -99.5, true}, {70, 70, true},
               {100, 0, false}, {0, 100, false}, {-71, 71, false}, {-100, 0, false}};
  for (int character : {1, 2}) {
    for (const Case& c : cases) {
      Harness game(hub_options(owned_men()));
      // The cast to Instance* gives the two branches a common type, so the rest of the loop can
      // treat either man alike.
      Instance* man = character == 1 ? static_cast<Instance*>(the<idle_man>(game)) : the<idle_man2>(game);
      game.tap(man->x + c.dx, man->y + c.dy);
      SCOPED_TRACE(std::to_string(character) + ": " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
      EXPECT_EQ(game.engine().exists<back>(), c.picked);
      EXPECT_EQ(the<play_button>(game)->scroll, c.picked ? 1 : 0);
      EXPECT_EQ(game.state().chosen_char, c.picked ? character : 0);
      EXPECT_EQ(game.saved("scroll", "char", 0), c.picked ? character : 0);
      EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 0) << "a pick makes no sound";
    }
  }
}

TEST(PickCharacter, ALockedManCannotBePicked) {
  Harness game(hub_options());
  tap_on<idle_man>(game);
  tap_on<idle_man2>(game);
  EXPECT_FALSE(game.engine().exists<back>());
  EXPECT_EQ(game.state().chosen_char, 0);
}

TEST(PlayButton, PicksTheGirlSixFramesAfterThePress) {
  // The save starts with the second man chosen, so the zero in the file at the end shows that the
  // play button's pick overwrote it.
  Harness game(hub_options(save_text({{"scroll", "char", 2}})));
  tap_on<play_button>(game);  // the press frame and one more
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 1);
  // The tap has run the press frame and the first frame after it; four more make five, one short
  // of the delay, and the next frame is the sixth.
  game.frames(4);
  EXPECT_FALSE(game.engine().exists<back>());
  game.frames(1);
  EXPECT_TRUE(game.engine().exists<back>());
  EXPECT_EQ(game.state().chosen_char, 0);
  EXPECT_EQ(game.saved("scroll", "char"), 0);
  EXPECT_EQ(the<play_button>(game)->scroll, 1);
}

TEST(PlayButton, IgnoresPressesDuringItsSixFrames) {
  Harness game(hub_options());
  tap_on<play_button>(game);
  game.frames(1);
  tap_on<play_button>(game);  // a second press 3 frames after the first
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 1);
  // Counting from the first press, the second tap runs frames 3 and 4, so these two are 5 and 6.
  // Had the second press restarted the timer, the panel would open only at frame 9.
  game.frames(2);
  EXPECT_TRUE(game.engine().exists<back>()) << "the first press still opens on time";
}

TEST(SettingsOpen, TheFrontScreenIgnoresEveryPress) {
  Harness game(hub_options(save_text({{"sec1", "coins", 1000}, {"sec1", "char3", 1}})));
  open_settings(game);
  size_t calls = game.calls().size();
  tap_on<play_button>(game);
  tap_on<idle_man2>(game);
  tap_on<buy_char2>(game);
  tap_on<add_coins>(game);
  tap_on<like>(game);
  tap_on<more_games>(game);
  tap_on<leaderboard>(game);
  tap_on<settings>(game);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<back>());
  // A timer that is not running holds -1, so this also rules out a press that was accepted but has
  // yet to take effect.
  EXPECT_EQ(the<play_button>(game)->alarm[open_stats_timer], -1);
  EXPECT_EQ(game.state().coins, 1000);
  EXPECT_TRUE(game.engine().exists<buy_char2>());
  EXPECT_FALSE(game.engine().exists<board_panel>());
  EXPECT_EQ(game.calls().size(), calls) << "no video, no link";
  EXPECT_EQ(game.engine().count<settings_box>(), 1) << "a second panel cannot open";
}

TEST(Slide, TheStatsPanelArrivesElevenFramesAfterThePick) {
  Harness game(hub_options(owned_men()));
  tap_on<idle_man>(game);  // the pick frame is the first step of the slide
  game.frames(8);          // ten steps in all
  auto front = list_scroll(game.engine());
  // Without a minimum size, an empty list would let both loops below pass without checking
  // anything.
  ASSERT_GE(front.size(), 12u);
  for (Instance* object : front) EXPECT_NE(object->x, object->xstart - 640) << object->kind_name();
  // On the eleventh step the front objects must stand exactly 640 left of their start, where the
  // tenth step has not yet put them. The back button is held only to within half a pixel.
  game.frames(1);
  for (Instance* object : front) EXPECT_EQ(object->x, object->xstart - 640) << object->kind_name();
  EXPECT_NEAR(the<back>(game)->x, 51, 0.5) << "the panel is in place to the eye";
}

TEST(Slide, BackSlidesEverythingBackAndEndsAboutFiftyThreeFramesLater) {
  Harness game(hub_options(owned_men()));
  open_stats(game, 2);
  tap_on<back>(game);
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 1);
  game.frames(4);  // the back button's timer fires on the fifth frame after its press
  ASSERT_EQ(the<back>(game)->scroll_back, 1);
  int frames = 1;  // the slide-out's frames, the one that ends it included
  // The limit of 200 keeps a slide that does not finish from hanging the test; it then fails on
  // the frame count below.
  while (game.engine().exists<back>() && frames < 200) {
    // Each step halves the distance, so after 14 steps the 640 pixels have shrunk to 640 / 16384,
    // about 0.04, inside the tolerance of 0.1.
    if (frames == 14) {
      for (Instance* object : list_scroll(game.engine()))
        EXPECT_NEAR(object->x, object->xstart, 0.1) << object->kind_name() << " is home to the eye";
    }
    EXPECT_EQ(the<play_button>(game)->scroll, 1) << "no pick until the panel has gone";
    game.frames(1);
    ++frames;
  }
  // Halving without a snap reaches the start only through the rounding of
  // doubles: 53 frames of moving, and the frame that finds it home.
  EXPECT_EQ(frames, 54);
  EXPECT_TRUE(list_scroll2(game.engine()).empty()) << "every panel object is removed";
  for (Instance* object : list_scroll(game.engine()))
    EXPECT_NEAR(object->x, object->xstart, 1e-9) << object->kind_name();
  EXPECT_EQ(the<play_button>(game)->scroll, 0);
  EXPECT_EQ(the<play_button>(game)->scroll_back, 0);
  tap_on<idle_man>(game);
  EXPECT_TRUE(game.engine().exists<back>()) << "a character can be picked again";
  EXPECT_EQ(game.state().chosen_char, 1);
}

TEST(Slide, ASecondPressOnBackIsIgnoredWhileTheFirstBounceRuns) {
  Harness game(hub_options());
  open_stats(game, 0);
  tap_on<back>(game);
  // This press falls on frame 2 after the first one; the tap and the two frames below reach frame
  // 5, when the first timer fires. A restarted timer would fire at frame 7, and scroll_back would
  // not yet be 1.
  tap_on<back>(game);
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 2) << "the play button's press and one back press";
  game.frames(2);
  EXPECT_EQ(the<back>(game)->scroll_back, 1) << "the first press's timer was not restarted";
}

TEST(Slide, TheNextPickMakesThePanelAfreshForTheNewCharacter) {
  // Weights are keyed from 0 and states from char1, so weight 2 and state char3 belong to the same
  // man, who appears as character 2 at state 1 in the picture name.
  Harness game(hub_options(
      save_text({{"sec1", "char2", 1}, {"sec1", "char3", 1}, {"weight", "2", 318}, {"state", "char3", 1}})));
  open_stats(game, 1);
  // The id is kept rather than the pointer because this mat is removed when the panel slides away.
  // The pointer would then dangle, while a differing id shows that a new object was made.
  uint64_t first_mat = the<stat_mats>(game)->id();
  tap_on<back>(game);
  game.frames(70);
  ASSERT_FALSE(game.engine().exists<back>());
  open_stats(game, 2);
  auto* mat = the<stat_mats>(game);
  EXPECT_NE(mat->id(), first_mat);
  EXPECT_EQ(mat->picture(), "body_c2_s1");
  EXPECT_EQ(mat->weight_text(), "318 lbs");
}

TEST(RewardVideo, TheSponsorCardShowsThenTheCoinsArrive) {
  Harness game(hub_options(save_text({{"sec1", "coins", 10}})));
  tap_on<add_coins>(game);
  EXPECT_EQ(count_of(game.calls(), "video.show quillon-reward"), 1);
  ASSERT_TRUE(the<sponsor_card>(game)->showing());
  tap_on<play_button>(game);
  tap_on<settings>(game);
  tap_on<add_coins>(game);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<back>()) << "the card takes every press";
  EXPECT_EQ(game.state().settings_open, 0);
  EXPECT_EQ(count_of(game.calls(), "video.show quillon-reward"), 1);
  game.seconds(30);
  EXPECT_FALSE(the<sponsor_card>(game)->showing());
  EXPECT_EQ(game.state().coins, 35);
  EXPECT_EQ(game.saved("sec1", "coins"), 35);
}

// The card's buttons where the player sees them: the close button on its top
// right corner while a video plays, OK under the words once the day's are watched.
constexpr double video_close_x = 320 + 205, video_close_y = 480 - 165;
constexpr double video_ok_x = 320, video_ok_y = 480 + 128;

TEST(RewardVideo, AVideoTakesThirtySecondsWithItsCountdown) {
  Harness game(hub_options(save_text({{"sec1", "coins", 10}})));
  tap_on<add_coins>(game);  // the press, and one frame of the video
  sponsor_card* card = the<sponsor_card>(game);
  ASSERT_TRUE(card->showing());
  EXPECT_EQ(card->headline(), "Coins in 30 s");
  EXPECT_EQ(card->subline(), "Closing it now pays nothing");
  // One of the 900 frames is already spent. These make 30, leaving 870, which is 29 seconds; the
  // count rounds up, so one frame in, with 899 left, it still read 30.
  game.frames(29);
  EXPECT_EQ(card->headline(), "Coins in 29 s");
  // Now 870 frames are spent and 30 remain, so the headline reads 1. The 29 frames further down
  // bring the count to 899, and the payment comes only with frame 900.
  game.frames(28 * 30);
  EXPECT_EQ(card->headline(), "Coins in 1 s");
  EXPECT_EQ(game.state().coins, 10);
  game.frames(29);
  ASSERT_TRUE(card->showing()) << "the last frame of the 900";
  EXPECT_EQ(game.state().coins, 10);
  game.frames(1);
  EXPECT_FALSE(card->showing());
  EXPECT_EQ(game.state().coins, 35);
  EXPECT_EQ(game.saved("sec1", "coins"), 35);
}

TEST(RewardVideo, ClosingTheVideoEarlyPaysNothing) {
  Harness game(hub_options(save_text({{"sec1", "coins", 10}})));
  tap_on<add_coins>(game);
  game.seconds(29);
  game.tap(video_close_x, video_close_y);
  EXPECT_FALSE(the<sponsor_card>(game)->showing());
  EXPECT_EQ(count_of(game.sounds(), "play menu_close"), 1);
  game.seconds(60);
  EXPECT_EQ(game.state().coins, 10);
  EXPECT_EQ(game.saved("sec1", "coins"), 10);
  // A press elsewhere on the card gives nothing up.
  tap_on<add_coins>(game);
  game.tap(320, 480);
  game.tap(100, 900);
  EXPECT_TRUE(the<sponsor_card>(game)->showing());
  game.seconds(30);
  EXPECT_EQ(game.state().coins, 35);
}

// Five paid videos a day (UTC), counted in a file of their own beside
// quillon.ini; the sixth press says when more come and pays nothing.
TEST(RewardVideo, FiveVideosADayThenTheCardSaysWhenMoreCome) {
  HarnessOptions options = hub_options();
  // Time is counted in days, with the fraction as the time of day: .25 is a quarter of 24 hours.
  // The whole part changes at midnight, and the daily count follows it.
  options.now = 20445.25;  // 06:00 UTC
  Harness game(options);
  for (int video = 0; video < 5; ++video) {
    tap_on<add_coins>(game);
    game.seconds(30);
  }
  EXPECT_EQ(game.state().coins, 125);
  // Six hours remain from .75 to the next whole day, which is the wait the card shows. The five
  // videos have paid 25 coins each, 125 together.
  game.set_now(20445.75);  // 18:00 UTC
  tap_on<add_coins>(game);
  sponsor_card* card = the<sponsor_card>(game);
  ASSERT_TRUE(card->showing());
  EXPECT_EQ(card->headline(), "That's all for today");
  EXPECT_EQ(card->subline(), "More videos in 06:00:00");
  game.seconds(60);
  EXPECT_EQ(card->subline(), "More videos in 05:59:00");
  EXPECT_TRUE(card->showing()) << "it stays until the player closes it";
  game.tap(video_ok_x, video_ok_y);
  EXPECT_FALSE(card->showing());
  EXPECT_EQ(game.state().coins, 125);
  EXPECT_EQ(game.save_file_text().find("video"), std::string::npos) << "the save holds the game's keys only";
  ASSERT_TRUE(std::filesystem::exists(game.save_dir() / "videos.ini"));

  // Started again the same day: still none; the next day, five more.
  game.relaunch(20445.9);
  game.frames(2);
  tap_on<add_coins>(game);
  EXPECT_EQ(the<sponsor_card>(game)->headline(), "That's all for today");
  game.tap(video_ok_x, video_ok_y);
  // The earlier relaunch at .9 kept the same whole day and so the same used-up count. Here the
  // whole part moves from 20445 to 20446, which allows new videos; the coins carried over make 125
  // + 25 = 150.
  game.relaunch(20446.01);
  game.frames(2);
  tap_on<add_coins>(game);
  EXPECT_EQ(the<sponsor_card>(game)->headline(), "Coins in 30 s");
  game.seconds(30);
  EXPECT_EQ(game.state().coins, 150);
}

// A second copy of the game on the same save folder writes nothing there: it
// counts its videos in memory, and the first copy's count is the one kept.
TEST(RewardVideo, ASecondCopyOfTheGameCountsItsVideosWithoutWritingThem) {
  Harness first(hub_options());
  HarnessOptions again = hub_options();
  again.save_dir = first.save_dir();
  Harness second(again);
  first.frames(2);
  second.frames(2);
  tap_on<add_coins>(second);
  second.seconds(30);
  EXPECT_EQ(second.state().coins, 25);
  // The second copy plays before the first, because the file's absence can be checked only until
  // the first copy writes it.
  EXPECT_FALSE(std::filesystem::exists(first.save_dir() / "videos.ini"));
  tap_on<add_coins>(first);
  first.seconds(30);
  EXPECT_EQ(first.state().coins, 25);
  EXPECT_TRUE(std::filesystem::exists(first.save_dir() / "videos.ini"));
}

TEST(RewardVideo, TheStatsPanelAsksForOneToo) {
  Harness game(hub_options());
  open_stats(game, 0);
  tap_on<add_coins2>(game);
  EXPECT_EQ(count_of(game.calls(), "video.show quillon-reward"), 1);
}

TEST(FrontScreen, CharactersIdleInASixtyFourFrameLoop) {
  Harness game(hub_options());
  auto* girl = the<idle_girl>(game);
  int start = girl->frame();
  // The starting frame is read, not assumed. Sixty-three frames on, the loop stands one frame
  // before the start, wrapping from 63 to 0 where needed, and one more frame closes it.
  game.frames(63);
  EXPECT_EQ(girl->frame(), (start + 63) % 64);
  game.frames(1);
  EXPECT_EQ(girl->frame(), start);
}

// Each owned character idles at its body state, in its stats mat's picture,
// so the front screen shows what the player has earned; a man not owned
// stands at his heaviest whatever the file says.
TEST(FrontScreen, EachOwnedCharacterIdlesAtItsBodyState) {
  // The save names a state for all three, but only the girl and the man of char2 are owned. The
  // 350 coins are the exact price of the other man, so he can be bought within the test.
  Harness game(hub_options(save_text({{"sec1", "char2", 1},
                                      {"sec1", "coins", 350},
                                      {"state", "char1", 3},
                                      {"weight", "0", 190},
                                      {"state", "char2", 2},
                                      {"weight", "1", 300},
                                      {"state", "char3", 4},
                                      {"weight", "2", 200}}),
                           true));
  game.frames(2);
  EXPECT_EQ(the<idle_girl>(game)->picture(), "body_c0_s3");
  EXPECT_EQ(the<idle_man>(game)->picture(), "body_c1_s2");
  EXPECT_EQ(the<idle_man2>(game)->picture(), "idle_man2") << "not owned";
  // Bought, he shows his state from the next frame on.
  tap_on<buy_char3>(game);
  // The tap runs the press frame and one more, so the new picture is already due: state 4 from the
  // file, which was ignored until now.
  EXPECT_EQ(the<idle_man2>(game)->picture(), "body_c2_s4");

  Harness fresh(hub_options(std::nullopt, true));
  fresh.frames(2);
  EXPECT_EQ(the<idle_girl>(fresh)->picture(), "idle_girl");
  EXPECT_EQ(the<idle_man>(fresh)->picture(), "idle_man");
}

}  // namespace
}  // namespace quillon::testing
