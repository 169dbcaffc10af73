// The play frame every mini-game room shares: the clock, the score circle,
// the pause button with its power-bar clock, the marks.
#include <algorithm>

#include "hub/stats_screen.h"
#include "minigames/barbell/barbell.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

// Where a tap hits the pause button in the mini-game rooms.
constexpr double pause_x = 576, pause_y = 56;

// Starts straight in the named room, without the hub and the loader, for tests that need no launch
// and no save file.
HarnessOptions room(const std::string& name) {
  HarnessOptions options;
  options.first_room = name;
  options.drawing = false;
  return options;
}

PlayTime clock_time(Harness& game) { return game.object<clock>().time(); }

// A clock second is 31 ticks long, because the fraction shows 0 to 30 before the seconds move. The
// 30 frames reach 0:30 and one more gives 1:00.
TEST(PlayClock, CountsUpInTheTimedRoomsAndShowsThirtyBeforeTheNextSecond) {
  // Balance counts up too, but its balancer falls within a second (its own tests).
  for (const char* name : {"Barbell", "Punching_Bag"}) {
    Harness game(room(name));
    start_play(game);
    EXPECT_EQ(clock_time(game).hundredths(), 0) << "the first frame of play only starts the clock";
    game.frames(30);
    EXPECT_EQ(clock_time(game).seconds, 0);
    EXPECT_EQ(clock_time(game).fraction, 30);
    game.frames(1);
    EXPECT_EQ(clock_time(game).seconds, 1);
    EXPECT_EQ(clock_time(game).fraction, 0);
  }
}

// In the dumbbell room, with a player who keeps the play going.
TEST(PlayClock, CountsDownFromTenAndRestsAtZero) {
  Harness game(room("Dumbbell"));
  EXPECT_EQ(clock_time(game).seconds, 10);
  start_play(game);
  DumbbellBot player;
  player.frame(game);
  EXPECT_EQ(clock_time(game).seconds, 9);
  EXPECT_EQ(clock_time(game).fraction, 30);
  // One tick has already taken 10:00 to 9:30. These 309 bring the total to 310, which is 10
  // seconds of 31 ticks.
  for (int i = 0; i < 309; ++i) player.frame(game);
  EXPECT_EQ(clock_time(game).hundredths(), 0) << "310 ticks";
  // Keeps ticking past the end to show that the clock stops at zero instead of going negative or
  // wrapping to 30.
  for (int i = 0; i < 60; ++i) player.frame(game);
  EXPECT_EQ(clock_time(game).hundredths(), 0);
  EXPECT_FALSE(results_screen(game)) << "only the stepper's clock ends a play";
}

TEST(PlayClock, TheStepperClockEndsThePlayOnceAfterElevenSeconds) {
  Harness game(room("Stepper"));
  EXPECT_EQ(clock_time(game).seconds, 11);
  start_play(game);
  // Eleven seconds are 11 * 31 = 341 ticks, and start_play has already used the frame that starts
  // the clock. After 340 the clock is one tick short, so the screen must come on exactly the next
  // frame.
  game.frames(340);
  EXPECT_FALSE(results_screen(game));
  game.frames(1);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen) << "1 frame to start the clock, 341 ticks";
  EXPECT_EQ(screen->x, 320);
  EXPECT_EQ(screen->y, 470);
  EXPECT_EQ(screen->my_room_index, 4);
  EXPECT_EQ(screen->play.grade, grade_f) << "no stepper yet: an ungraded F";
  // The clock has run out by now; a check that fired on each frame at zero would stack up more
  // result screens.
  game.frames(100);
  EXPECT_EQ(game.engine().count<results>(), 1);
}

TEST(PlayClock, ShowsTwoDigitsOfSecondsAndTwoOfTheFraction) {
  struct Case {
    int seconds, fraction;
    // Tens and ones of the seconds, then of the fraction, padded with zeros: 5 and 7 give 0 5 0 7.
    // From 100 seconds on, the first two digits are kept, so 123 shows as 12.
    std::array<int, 4> digits;
  } cases[] = {{0, 0, {0, 0, 0, 0}},
               {5, 7, {0, 5, 0, 7}},
               {10, 30, {1, 0, 3, 0}},
               {99, 12, {9, 9, 1, 2}},
               {123, 4, {1, 2, 0, 4}}};
  for (const Case& c : cases) EXPECT_EQ(clock_digits(c.seconds, c.fraction), c.digits) << c.seconds;
}

// One or two digits use the large pictures, three the small ones set closer together. A longer
// number keeps its first three digits, so 1234 is laid out as 1, 2, 3.
TEST(ScoreCircle, DigitLayoutsByCount) {
  struct Case {
    int reps;
    std::vector<DigitPlace> places;
  } cases[] = {
      {7, {{7, true, 0, 0}}},
      {10, {{1, true, -24, 2}, {0, true, 20, 2}}},
      {99, {{9, true, -24, 2}, {9, true, 20, 2}}},
      {146, {{1, false, -33, 2}, {4, false, -2, 2}, {6, false, 29, 2}}},
      {1234, {{1, false, -33, 2}, {2, false, -2, 2}, {3, false, 29, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<DigitPlace> places = score_digits(c.reps);
    // Stops the test on a wrong length, since the loop below indexes both lists together.
    ASSERT_EQ(places.size(), c.places.size()) << c.reps;
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].digit, c.places[i].digit) << c.reps;
      EXPECT_EQ(places[i].large, c.places[i].large) << c.reps;
      EXPECT_EQ(places[i].dx, c.places[i].dx) << c.reps;
      EXPECT_EQ(places[i].dy, c.places[i].dy) << c.reps;
    }
  }
}

TEST(ScoreCircle, VanishesInTheBarbellRoomAtTheEleventhLift) {
  Harness game(room("Barbell"));
  barbell_play* lifter = game.engine().first<barbell_play>();
  ASSERT_TRUE(lifter);
  start_play(game);
  // Sets the count by hand instead of playing ten lifts. The circle must survive 10 and go at 11.
  lifter->reps = 10;
  game.frames(3);
  EXPECT_TRUE(game.engine().exists<score_circle>());
  lifter->reps = 11;
  game.frames(1);
  EXPECT_FALSE(game.engine().exists<score_circle>());
  // Only the circle may go; the same lifter must still be in the room.
  EXPECT_EQ(game.engine().first<barbell_play>(), lifter);
}

TEST(ScoreCircle, ReadsTheRoomsMainObject) {
  Harness game(room("Jump_Rope"));
  EXPECT_EQ(game.object<score_circle>().what_index, 0);
  EXPECT_EQ(find_main_object(game.engine(), 0), game.engine().first<ropes>());
  // Index 1 is the barbell room, whose main object does not exist here, so the lookup has to
  // return null rather than whatever object the room holds.
  EXPECT_EQ(find_main_object(game.engine(), 1), nullptr);
  Harness dumbbell(room("Dumbbell"));
  EXPECT_EQ(dumbbell.object<score_circle>().what_index, 5);
}

TEST(PauseButton, IgnoresPressesDuringTheInstructionsAndTheCountIn) {
  Harness game(room("Jump_Rope"));
  game.tap(pause_x, pause_y);
  EXPECT_FALSE(game.object<pause>().paused);
  wait_until_overlay_open(game);
  game.tap(got_it_x, got_it_y);
  // The count-in stands for 120 frames once the overlay is gone, so 40 frames after the button it
  // is still running.
  game.frames(40);
  game.tap(pause_x, pause_y);
  EXPECT_FALSE(game.object<pause>().paused);
  EXPECT_FALSE(game.object<ropes>().jump) << "nor does the jumper jump";
}

// A snapshot of the values that must not move during a pause. The defaulted comparison covers each
// field, so a new field is checked as soon as look() fills it. Here tick is the jumper's alarm 0
// and fraction the clock's milliseconds field.
struct Frozen {
  double rope_y;
  int sprindex, reps, spd, second, tick, fraction, seconds;
  bool operator==(const Frozen&) const = default;
};

TEST(PauseButton, FreezesThePlayAndResumesExactlyWhereItStopped) {
  // Two identical games run in step; only the first is paused, and the second shows where play
  // should be after the resume.
  Harness paused_game(room("Jump_Rope")), plain_game(room("Jump_Rope"));
  for (Harness* game : {&paused_game, &plain_game}) start_play(*game);
  // Play both alike until a jump has just begun, so the bot does not tap in the next frames.
  for (int frame = 0; frame < 400; ++frame) {
    // A thousand wanted jumps are more than this loop can reach, so the bot does not stop jumping
    // on its own.
    jump_rope_bot_frame(paused_game, 1000);
    jump_rope_bot_frame(plain_game, 1000);
    ropes* jumper = paused_game.engine().first<ropes>();
    if (frame > 200 && jumper->jump && jumper->sprindex == 2) break;
  }
  // The pointers are taken before the pause, because frozen objects drop out of engine queries and
  // could not be looked up while paused.
  ropes* jumper = paused_game.engine().first<ropes>();
  rope* cord = paused_game.engine().first<rope>();
  clock* play_clock = paused_game.engine().first<clock>();
  auto look = [&] {
    return Frozen{cord->y,          jumper->sprindex,         jumper->reps,       jumper->spd, jumper->second,
                  jumper->alarm[0], play_clock->milliseconds, play_clock->seconds};
  };
  paused_game.tap(pause_x, pause_y);
  pause* button = paused_game.engine().first<pause>();
  ASSERT_TRUE(button->paused);
  EXPECT_FALSE(paused_game.engine().exists<ropes>());
  EXPECT_FALSE(paused_game.engine().exists<clock>()) << "the clock reaches below the pause line";
  EXPECT_FALSE(paused_game.engine().exists<score_circle>());
  EXPECT_TRUE(paused_game.engine().exists<pause>());
  // While paused the button holds a sprite of the frozen picture, and it must let go of it on
  // resume.
  EXPECT_NE(button->spr_surf, no_sprite);
  Frozen at_pause = look();
  // Longer than a full clock second of 31 ticks, so a timer still running would show in the
  // snapshot.
  paused_game.frames(45);
  EXPECT_EQ(look(), at_pause);
  paused_game.tap(pause_x, pause_y);
  EXPECT_FALSE(button->paused);
  EXPECT_EQ(button->spr_surf, no_sprite);
  // The pausing frame ran only the timers and the resuming frame only the steps: with
  // the frame after it, two frames of play, and the resuming press is no jump.
  plain_game.frames(2);
  ropes* plain_jumper = plain_game.engine().first<ropes>();
  rope* plain_cord = plain_game.engine().first<rope>();
  for (int frame = 0; frame < 300 && !results_screen(plain_game); ++frame) {
    // Looks the rope up again instead of using the saved pointer, which also proves that the
    // resume put it back among the active objects.
    ASSERT_EQ(paused_game.object<rope>().y, plain_cord->y) << frame;
    ASSERT_EQ(jumper->sprindex, plain_jumper->sprindex) << frame;
    ASSERT_EQ(jumper->reps, plain_jumper->reps) << frame;
    ASSERT_EQ(clock_time(paused_game).hundredths(), clock_time(plain_game).hundredths()) << frame;
    // Each bot decides from its own game, so even a one-frame drift would change the taps and grow
    // into a visible difference.
    jump_rope_bot_frame(paused_game, 1000);
    jump_rope_bot_frame(plain_game, 1000);
  }
}

// The page hidden, the window's focus lost or the phone turned: a play in
// progress pauses as if the button were pressed; nothing else does.
TEST(PauseButton, ThePlayPausesWhenThePlayerIsTakenAway) {
  Harness game(room("Jump_Rope"));
  wait_until_overlay_open(game);
  game.interrupt();
  game.frames(1);
  EXPECT_FALSE(game.engine().first<pause>()->paused) << "the lesson is no play yet";
  start_play(game);
  game.interrupt();
  game.frames(1);
  pause* button = game.engine().first<pause>();
  EXPECT_TRUE(button->paused);
  EXPECT_NE(button->spr_surf, no_sprite);
  EXPECT_FALSE(game.engine().exists<ropes>()) << "frozen like a press would";
  // An interruption may only pause, unlike the button, which toggles. If it toggled too, losing
  // focus twice would set the play running unseen.
  game.interrupt();
  game.frames(30);
  EXPECT_TRUE(button->paused) << "a second interruption does not resume it";
  game.tap(pause_x, pause_y);
  EXPECT_FALSE(button->paused);
  EXPECT_TRUE(game.engine().exists<ropes>());
  // With no jumps wanted the bot lets the rope hit, which is the quickest way to an ended play.
  jump_rope_bot(game, 0);
  ASSERT_TRUE(results_screen(game));
  game.interrupt();
  game.frames(1);
  EXPECT_FALSE(button->paused) << "a play that has ended is left alone";
}

// The paused screen's home button, where the player sees it under "PAUSED".
constexpr double pause_home_x = 320, pause_home_y = 610;

// A punching-bag play ends only with a full bar: from the paused screen the
// player goes home, the play left unsettled and the energy spent at launch
// still spent, and the hub opens the character's stats screen.
TEST(PauseButton, HomeFromThePausedScreenLeavesThePlayUnsettled) {
  HarnessOptions options = room("main");
  // A known coin count lets the end of the test prove that leaving pays nothing.
  options.save_text = save_text({{"minigame_size", "0", 6}, {"sec1", "coins", 40}});
  Harness game(options);
  launch_from_hub(game, 0, 3);
  EXPECT_EQ(game.saved("sec1", "energy"), 5);
  start_play(game);
  // Alternates left and right, starting at 160, so that the six taps count as six punches.
  for (int i = 0; i < 6; ++i) game.tap(i % 2 ? 480 : 160, 850);
  ASSERT_EQ(find_main_object(game.engine(), 3)->reps, 6);
  EXPECT_FALSE(game.engine().exists<pause_home>()) << "only on the paused screen";
  // The home button does not exist yet, so a tap on its place must neither leave the room nor, as
  // the later count shows, add a punch.
  game.tap(pause_home_x, pause_home_y);
  EXPECT_EQ(game.room(), "Punching_Bag");

  game.tap(pause_x, pause_y);
  ASSERT_TRUE(game.object<pause>().paused);
  ASSERT_TRUE(game.engine().exists<pause_home>()) << "made after the play region froze, so it is live";
  game.frames(10);
  game.tap(pause_x, pause_y);
  EXPECT_FALSE(game.engine().exists<pause_home>()) << "it goes with the resume";
  EXPECT_EQ(find_main_object(game.engine(), 3)->reps, 6);

  game.tap(pause_x, pause_y);
  game.frames(10);
  // Marks the end of the sound log so that only stops after the home press are counted, not those
  // from the launch or the earlier pauses.
  size_t sounds_from = game.sounds().size();
  game.tap(pause_home_x, pause_home_y);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  std::vector<std::string> after(game.sounds().begin() + static_cast<long>(sounds_from), game.sounds().end());
  EXPECT_EQ(std::count(after.begin(), after.end(), "stop music_game"), 1) << "the play's music ends with it";
  game.frames(40);
  EXPECT_TRUE(game.engine().exists<back>()) << "the stats screen, as the results' home opens it";
  // The hub clears this flag once it has used it to find the way back, so it is 0 again by now.
  EXPECT_EQ(game.saved("scroll", "set"), 0);
  EXPECT_EQ(game.saved("scroll", "char"), 0);
  EXPECT_EQ(game.saved("loader", "goto"), 1);
  EXPECT_EQ(game.state().energy, 5);
  EXPECT_EQ(game.saved("sec1", "energy"), 5);
  EXPECT_EQ(game.state().coins, 40) << "no coins";
  // Settling a play would have written a grade, a record time and a weight; leaving from the pause
  // must write none of them.
  EXPECT_EQ(game.saved("global_char0", "3"), -12345) << "no grade";
  EXPECT_EQ(game.saved("best_time_seconds", "2"), -12345) << "no record";
  EXPECT_EQ(game.saved("best_time_milliseconds", "2"), -12345);
  EXPECT_EQ(game.saved("weight", "0"), -12345) << "no weight settled";
}

TEST(PauseButton, ThePowerBarKeepsRunningWhilePaused) {
  HarnessOptions options = room("main");
  options.save_text =
      save_text({{"powerbar", "use", 1}, {"powerbar", "time", 8}, {"items", "powerbar", 1}, {"juice", "games", 3}});
  Harness game(options);
  launch_from_hub(game, 0, 0);
  // Read after the launch rather than assumed to be 8, since the bar may tick on the way through
  // the hub and the loader.
  double left = game.state().power_bar_timer;
  ASSERT_GE(left, 1);
  start_play(game);
  EXPECT_EQ(game.state().power_bar_timer, left) << "no tick during the instructions and count-in";
  game.tap(pause_x, pause_y);
  ASSERT_TRUE(game.object<pause>().paused);
  // A tick is 30 frames; the 3 taken off have already run since the count-in. With 7 left that is
  // 207 frames, which must stop just before the last tick.
  game.frames(int(left) * 30 - 3);
  EXPECT_EQ(game.state().power_bar_use, 1);
  EXPECT_EQ(game.saved("powerbar", "time"), 1);
  game.frames(1);
  EXPECT_EQ(game.state().power_bar_use, 0) << left << " ticks of 30 frames after the count-in";
  EXPECT_EQ(game.saved("powerbar", "use"), 0);
  EXPECT_EQ(game.saved("powerbar", "time"), 0);
  // Running out also uses up the item itself and sets the count of games played under the bar back
  // to 0.
  EXPECT_EQ(game.saved("items", "powerbar"), 0);
  EXPECT_EQ(game.saved("juice", "games"), 0);
  EXPECT_TRUE(game.object<pause>().paused);
}

TEST(CountIn, EachCountFrameAndTheGoPictureStandThirtyFrames) {
  Harness game(room("Jump_Rope"));
  wait_until_overlay_open(game);
  game.tap(got_it_x, got_it_y);
  while (game.engine().exists<instructions>()) game.frames(1);
  countdown* count = game.engine().first<countdown>();
  SpriteId numbers = game.engine().sprites().find("countdown_numbers");
  SpriteId go = game.engine().sprites().find("countdown_go");
  // What the count shows on each frame, from the first without the overlay.
  std::vector<std::pair<SpriteId, int>> shown;
  double go_scale = 0;
  int whistle_at = -1;
  while (game.engine().exists<countdown>()) {
    game.frames(1);
    // The countdown can go during the frame just run. Its pointer must not be read after that, so
    // the loop leaves before touching it.
    if (!game.engine().exists<countdown>()) break;
    shown.push_back({count->sprite, int(count->image_index)});
    if (count->sprite == go) go_scale = count->image_xscale;
    // The picture is stored first, so this index counts from 1: 91 is the first frame after the 90
    // of the numbers.
    if (whistle_at < 0 && game.engine().sound().count("play whistle") == 1) whistle_at = int(shown.size());
  }
  ASSERT_EQ(shown.size(), 120u);
  for (size_t i = 0; i < shown.size(); ++i) {
    // Three number pictures of 30 frames each, so frame 59 still shows picture 1 and frame 60
    // picture 2. From 90 on it is the go picture.
    std::pair<SpriteId, int> expected = i < 90 ? std::pair{numbers, int(i / 30)} : std::pair{go, 0};
    EXPECT_EQ(shown[i], expected) << i;
  }
  EXPECT_EQ(whistle_at, 91) << "with the first frame of the go picture";
  EXPECT_EQ(go_scale, 0.6);
}

TEST(Marks, AHitMarkRisesAndFadesForTenFrames) {
  Harness game(room("Jump_Rope"));
  good* mark = game.engine().create<good>(316, 771);
  // Nine frames at 4 pixels each take the mark from 771 to 735, and the tenth removes it.
  for (int frame = 1; frame < 10; ++frame) {
    game.frames(1);
    ASSERT_TRUE(game.engine().exists<good>()) << frame;
    EXPECT_EQ(mark->y, 771 - 4 * frame);
  }
  game.frames(1);
  EXPECT_FALSE(game.engine().exists<good>());
  miss* missed = game.engine().create<miss>(523, 300);
  game.frames(1);
  // A miss rises faster, 7 pixels a frame, but lives for the same ten frames: this one and the
  // nine below.
  EXPECT_EQ(missed->y, 293);
  game.frames(9);
  EXPECT_FALSE(game.engine().exists<miss>());
}

}  // namespace
}  // namespace quillon::testing
