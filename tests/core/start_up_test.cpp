// Start-up, the full load of the save file and the routes between rooms.
#include "core/start_up.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "harness.h"
#include "hub/front_screen.h"
#include "hub/hub_cards.h"
#include "hub/main_screen_manager.h"

namespace quillon::testing {
namespace {

// Runs whole games through Harness and checks what a start leaves behind: the room, the State, the
// sounds and the platform calls. A test begins at the splash, the default first room, or goes
// straight to the hub or the loader through first_room, with save_text as the file of an earlier
// run. The hub loads that file while it is being built, so State can be compared before a frame
// has run; routes and timers need frames, and those are counted exactly.
TEST(StartUp, AGameWithoutItsRoomsFailsAtOnce) {
  bool declared_assets = false;
  GameOptions options;
  // The flag pins the order inside the constructor: the rooms have to be checked before the assets
  // are declared, or it would be set by the time the exception arrives.
  options.declare_assets = [&declared_assets](SpriteBank&, Mixer&) { declared_assets = true; };
  EXPECT_THROW(Game{std::move(options)}, std::invalid_argument);
  EXPECT_FALSE(declared_assets) << "nothing is made for a game that cannot run";
}

TEST(StartUp, SplashReachesTheHubAtFrameThreeHundred) {
  HarnessOptions options;
  options.drawing = false;
  Harness game(options);
  EXPECT_EQ(game.room(), "splash");
  // 299 frames and then one more pin the change to a single frame; a splash one frame shorter or
  // longer fails one of the two checks.
  game.frames(299);
  EXPECT_EQ(game.room(), "splash");
  game.frames(1);
  EXPECT_EQ(game.room(), "main");
  EXPECT_TRUE(game.engine().exists<main_screen_manager>());
}

// A tap from the splash's 45th frame on goes to the hub at once; before it,
// and for a finger already down, the splash keeps its 300 frames.
TEST(StartUp, ATapFromFrameFortyFiveOnSkipsTheSplash) {
  HarnessOptions options;
  options.drawing = false;
  {
    Harness game(options);
    game.frames(44);
    game.tap(320, 480);  // frame 44 goes down, 45 lets go
    EXPECT_EQ(game.room(), "splash") << "too early";
    // 44 frames and the two of the tap make 46, so this brings the count to 299, the last frame of
    // an undisturbed splash.
    game.frames(299 - 46);
    EXPECT_EQ(game.room(), "splash");
    game.frames(1);
    EXPECT_EQ(game.room(), "main");
  }
  {
    Harness game(options);
    game.frames(40);
    // The finger goes down on frame 41 and stays down past the 45th, so a skip that asked whether
    // the screen is touched, and not whether a touch begins, would leave the splash here.
    game.press(100, 100);
    game.frames(20);
    game.release();
    game.frames(1);
    EXPECT_EQ(game.room(), "splash") << "a finger down from before, and its release, are no tap";
  }
  {
    Harness game(options);
    game.frames(45);
    // The last argument is the number of the touch; the press below leaves it out and so is the
    // primary one.
    game.press(320, 480, 1);
    game.frames(1);
    game.release(1);
    EXPECT_EQ(game.room(), "splash") << "only the primary touch";
    game.press(600, 900);
    game.frames(1);
    EXPECT_EQ(game.room(), "main") << "at the end of the frame of the press, anywhere on the screen";
    EXPECT_TRUE(game.engine().exists<main_screen_manager>());
    EXPECT_EQ(game.state().energy, 6) << "the hub loaded its record as after the whole splash";
  }
}

// With no save text every field has to come from its key's default. The weights start at the top
// of their ranges, 300 and 400, and the grades at -1, because 0 is already a value that can be
// stored there.
TEST(StartUp, FirstRunIsANewGame) {
  Harness game;
  game.skip_splash();
  const State& s = game.state();
  EXPECT_EQ(s.coins, 0);
  EXPECT_EQ(s.energy, 6);
  EXPECT_EQ(s.char2_got, 0);
  EXPECT_EQ(s.char3_got, 0);
  EXPECT_EQ(s.char1_weight, 300);
  EXPECT_EQ(s.char2_weight, 400);
  EXPECT_EQ(s.char3_weight, 400);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(game.state().body_state_of(c), 0);
    EXPECT_EQ(game.state().minigame_allowance_of(c), 1);
    for (int m = 0; m < 6; ++m) EXPECT_EQ(s.char_global_grade[c][m], -1);
  }
  EXPECT_EQ(s.sfx, 1);
  EXPECT_EQ(s.bgm, 1);
  EXPECT_EQ(s.daily_gift_day, -1);
  EXPECT_EQ(s.energy_filling, 0);
  EXPECT_EQ(s.power_bar_use, 0);
  for (double a : s.achieves) EXPECT_EQ(a, 0);
  EXPECT_EQ(game.sounds().front(), "loop music_title");
  EXPECT_EQ(game.object<play_button>().scroll, 0) << "no stats panel opens";
}

// The file numbers the characters in two ways: weight, global_char and minigame_size count from 0,
// state and sec1 from 1. So weight "0" and state "char1" belong to the same character, and
// minigame_size "2" goes with char3. The values differ from the defaults, so a key that is not
// loaded shows.
TEST(StartUp, KeysLoadIntoTheirGlobalsWithTheirNamingQuirks) {
  HarnessOptions options;
  options.first_room = "main";
  options.save_text = save_text({{"best_time_seconds", "0", 12},
                                 {"best_time_milliseconds", "0", 7},
                                 {"best_time_seconds", "2", 30},
                                 {"best", "0", 41},
                                 {"best", "4", 50},
                                 {"achievements", "ach10", 1},
                                 {"achievements", "ach9", 1},
                                 {"state", "char1", 3},
                                 {"weight", "0", 190},
                                 {"state", "char3", 2},
                                 {"weight", "2", 290},
                                 {"global_char1", "5", 4},
                                 {"s-grade", "3", 9},
                                 {"minigame_size", "2", 3},
                                 {"sec1", "char3", 1},
                                 {"options", "bgm", 0}});
  Harness game(options);
  const State& s = game.state();
  EXPECT_EQ(s.barbell_best_seconds, 12);
  EXPECT_EQ(s.barbell_best_milliseconds, 7);
  EXPECT_EQ(s.bag_best_seconds, 30);
  // No best_time_seconds "1" was written, so this field keeps its default between two neighbours
  // that were loaded.
  EXPECT_EQ(s.balance_best_seconds, 0);
  EXPECT_EQ(s.rope_best, 41);
  // The stepper's best has no copy in the record: the records card reads it from the file.
  EXPECT_EQ(read_records(game.game().save()).at(4), "50");
  EXPECT_EQ(s.achieves[10], 1);
  EXPECT_EQ(s.achieves[9], 1);
  EXPECT_EQ(s.char1_state, 3);
  EXPECT_EQ(s.char1_weight, 190);
  EXPECT_EQ(s.char3_state, 2);
  EXPECT_EQ(s.char3_weight, 290);
  EXPECT_EQ(s.char_global_grade[1][5], 4);
  // The key gives the first index and the section the second: s-grade is the last of the five
  // grade sections f, c, b, a, s, hence 4.
  EXPECT_EQ(s.grade_counters[3][4], 9);
  EXPECT_EQ(s.char3_minigame, 3);
  EXPECT_EQ(s.char3_got, 1);
  EXPECT_EQ(s.bgm, 0);
  EXPECT_TRUE(game.sounds().empty()) << "music off: the title music does not start";
}

// Both counters are stored within their ranges, 2 of at most 2 and 4 of at most 5, so the zeros
// come from the unlocked achievements and not from a correction of the values.
TEST(StartUp, StreakCountersAreNotLoadedOnceTheirAchievementIsUnlocked) {
  HarnessOptions options;
  options.first_room = "main";
  options.save_text =
      save_text({{"ace", "row", 2}, {"juice", "games", 4}, {"achievements", "ach11", 1}, {"achievements", "ach12", 1}});
  Harness game(options);
  EXPECT_EQ(game.state().ace_row, 0);
  EXPECT_EQ(game.state().juice_games, 0);
}

// The request to reopen lives in the file as scroll set and is used up by the start that reads it.
// That start sets a timer of 2 on the one object that opens the chosen character's panel, and a
// relaunch on the same file finds 0 and opens nothing.
TEST(StartUp, ReturnFromAPlayReopensTheChosenCharactersPanelOnce) {
  struct Case {
    int character;
    const char* opener;
  } cases[] = {{0, "play_button"}, {1, "idle_man"}, {2, "idle_man2"}};
  for (const Case& c : cases) {
    HarnessOptions options;
    options.first_room = "main";
    options.save_text = save_text(
        {{"scroll", "set", 1}, {"scroll", "char", double(c.character)}, {"sec1", "char2", 1}, {"sec1", "char3", 1}});
    Harness game(options);
    EXPECT_EQ(game.saved("scroll", "set"), 0) << "written back before any frame";
    // All instances are looked at, not just the expected one, so a second opener with its timer
    // set would fail too.
    for (Instance* instance : game.engine().all()) {
      bool opener = std::string(instance->kind_name()) == c.opener;
      EXPECT_EQ(instance->alarm[open_stats_timer] == 2, opener) << c.opener << " vs " << instance->kind_name();
    }
    // Two frames let the timer of 2 run out, after which the panel has begun to open.
    game.frames(2);
    EXPECT_EQ(game.state().chosen_char, c.character);
    EXPECT_EQ(game.object<play_button>().scroll, 1);
    game.relaunch();
    EXPECT_EQ(game.object<play_button>().alarm[open_stats_timer], -1) << "a later start shows the front screen";
  }
}

TEST(StartUp, AdvertisingCallsOnlyOnAndroid) {
  for (OsKind os : {OsKind::desktop, OsKind::android}) {
    HarnessOptions options;
    options.os = os;
    options.drawing = false;
    Harness game(options);
    game.skip_splash();
    if (os == OsKind::desktop) {
      // The desktop game has gone the same way through the splash to the hub, so an empty log
      // shows that none of those steps reaches the advertising calls.
      EXPECT_TRUE(game.calls().empty());
      continue;
    }
    std::vector<std::string> expected{
        "ads.init quillon-interstitial", "ads.load_interstitial", "video.init quillon-app quillon-zone quillon-reward",
        "ads.show_interstitial",         "ads.load_interstitial", "ads.add_banner quillon-banner 1",
        "ads.move_banner 213 910"};
    // The lists are compared whole, so order and number count: the interstitial is loaded before
    // it is shown and loaded again after, and the banner is added before it is moved.
    EXPECT_EQ(game.calls(), expected);
  }
}

// A number that names no room leads to main and is not drawn to the nearest valid one, as
// SaveKey::sane would do: 42 would become 8, the Dumbbell, and 4.5 would become a whole room
// number.
TEST(Loader, EntersTheSavedRoomThirtyFramesLaterAndGoesHomeWithoutOne) {
  struct Case {
    std::optional<double> go_to;
    std::string room;
  } cases[] = {{3, "Jump_Rope"},
               {8, "Dumbbell"},
               {std::nullopt, "main"},
               {1, "main"},
               {42, "main"},
               // a damaged file: never the splash, never the loader again, never a cast out of range
               {100, "main"},
               {101, "main"},
               {2, "main"},
               {4.5, "main"},
               {-3, "main"},
               {1e300, "main"},
               {-1e300, "main"}};
  for (const Case& c : cases) {
    HarnessOptions options;
    options.first_room = "loader";
    options.drawing = false;
    // Without a number the file stays empty, which tests the missing key and not a stored default.
    if (c.go_to) options.save_text = save_text({{"loader", "goto", *c.go_to}});
    Harness game(options);
    SCOPED_TRACE(c.go_to ? *c.go_to : -1);
    game.frames(29);
    EXPECT_EQ(game.room(), "loader");
    game.frames(1);
    EXPECT_EQ(game.room(), c.room);
    // Another 30 frames are a whole loader wait, long enough for a second trip through the loader
    // to show.
    game.frames(30);
    EXPECT_EQ(game.room(), c.room) << "and stays there";
  }
}

TEST(Loader, PreloadsTheTargetRoomsFirstPictures) {
  HarnessOptions options;
  options.drawing = false;
  Harness game(options);  // the game's rooms hand the loader their first pictures
  // 1 is the number that leads to main in the cases above. The lists are compared in order, so
  // moving a name within one fails as well.
  EXPECT_EQ(preload_table(1), (std::vector<std::string>{"poster", "logo"}));
  EXPECT_EQ(preload_table(6), (std::vector<std::string>{"poster", "instructions_panel", "results_panel", "punch_bar",
                                                        "punch_left_c1_s0", "punch_right_c1_s0", "punch_right_c0_s0"}));
}

}  // namespace
}  // namespace quillon::testing
