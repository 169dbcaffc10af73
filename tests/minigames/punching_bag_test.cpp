// Punching bag: alternating punches from two fingers, the meter that rises,
// holds and drains, the punch queue and its sounds, and plays from the hub
// that end on the results screen with each grade.
#include "minigames/punching_bag/punching_bag.h"

#include <cmath>
#include <vector>

#include "../play/play_helpers.h"
#include "platform/save/ini.h"

namespace quillon::testing {
namespace {

// Inside the pads: the left one on the left half, the right one on the right.
constexpr double left_x = 160, right_x = 480, pad_press_y = 850;
// The pads' top edge: a press counts from here down.
constexpr double pads_top = 753;

HarnessOptions bag_room() {
  HarnessOptions options;
  options.first_room = "Punching_Bag";
  options.drawing = false;
  return options;
}

using SaveValues = std::vector<std::tuple<std::string, std::string, double>>;

// A player who has earned the punching bag (A in the first three mini-games)
// with all three characters, and 100 coins.
HarnessOptions hub_with_bag_open(const SaveValues& more = {}) {
  SaveValues values = {{"sec1", "char2", 1}, {"sec1", "char3", 1}, {"sec1", "coins", 100}};
  for (int character = 0; character < 3; ++character)
    for (const char* minigame : {"0", "1", "2"})
      values.emplace_back("global_char" + std::to_string(character), minigame, grade_a);
  values.insert(values.end(), more.begin(), more.end());
  IniDocument document;
  for (const auto& [section, key, value] : values) document.set(section, key, value);
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = document.serialize();
  return options;
}

SaveValues pro_gear(bool on) { return on ? SaveValues{{"using", "progear", 1}} : SaveValues{}; }

punch_play& boxer(Harness& game) { return *game.engine().first<punch_play>(); }

void punch_with(Harness& game, int finger, double x, double y = pad_press_y) {
  game.press(x, y, finger);
  game.frames(1);
  game.release(finger);
}

// Punches on a steady beat: punch i falls on bot frame round(i * pace), left
// first, the left with finger 0 and the right with finger 1, each pressed for
// one frame. Returns the bot frame in which the results screen appeared
// (-1 if it did not).
struct PunchBot {
  Harness& game;
  double pace;
  int wanted = 1000;
  int frame = 0, punches = 0;
  int results_frame = -1;
  int first_full_frame = -1;     // the first frame that ended with the shown fill at 100 or more
  int reps_at_full_target = -1;  // the punches that took the target to 100 or more

  void step() {
    game.release(0);
    game.release(1);
    if (punches < wanted && frame == static_cast<int>(std::lround(punches * pace))) {
      int side = punches % 2;
      game.press(side == 0 ? left_x : right_x, pad_press_y, side);
      punches += 1;
    }
    game.frames(1);
    if (results_frame < 0 && results_screen(game)) results_frame = frame;
    punch_play* boxer = game.engine().first<punch_play>();
    if (first_full_frame < 0 && boxer && boxer->bar_percent >= 100) first_full_frame = frame;
    if (reps_at_full_target < 0 && boxer && boxer->total_bar_percent >= 100) reps_at_full_target = boxer->reps;
    frame += 1;
  }
  void run(int frame_limit = 3000) {
    while (results_frame < 0 && frame < frame_limit) step();
  }
};

// The meter by the rules, for a beat of punches without a pause: the boxer
// steps before the pads, so a punch raises the target in its own frame and
// the shown fill follows from the next one; the results screen is made in
// the first frame that starts with the shown fill at 100 or more.
int expected_results_frame(double pace, double punch_value) {
  double total = 0, shown = 0;
  int punches = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    if (shown >= 100) return frame;
    if (shown < total) {
      shown += (total - shown) / 2;
      if (std::abs(total - shown) < 0.5) shown = total;
    }
    if (frame == static_cast<int>(std::lround(punches * pace))) {
      total += punch_value;
      punches += 1;
    }
  }
  return -1;
}

TEST(PunchingBag, AFullMeterTakesSixtySevenPunchesOrFiftySixWithProGear) {
  struct Case {
    bool pro_gear;
    double punch_value;
    int punches;
  } cases[] = {{false, 1.5, 67}, {true, 1.8, 56}};
  for (const Case& c : cases) {
    Harness game(hub_with_bag_open(pro_gear(c.pro_gear)));
    launch_from_hub(game, 0, 3);
    start_play(game);
    PunchBot bot{game, 2};
    bot.run();
    ASSERT_GE(bot.results_frame, 0) << c.pro_gear;
    EXPECT_EQ(bot.reps_at_full_target, c.punches) << c.pro_gear;
    EXPECT_EQ(bot.results_frame, expected_results_frame(2, c.punch_value)) << c.pro_gear;
    EXPECT_EQ(bot.results_frame, bot.first_full_frame + 1) << "one frame after the shown fill is full";
  }
}

TEST(PunchingBag, OnePunchShortOfFullNeverEnds) {
  struct Case {
    bool pro_gear;
    int punches;
    double settles_at;
  } cases[] = {{false, 66, 99}, {true, 55, 99}};
  for (const Case& c : cases) {
    Harness game(hub_with_bag_open(pro_gear(c.pro_gear)));
    launch_from_hub(game, 0, 3);
    start_play(game);
    PunchBot bot{game, 2, c.punches};
    for (int i = 0; i < c.punches * 2 + 8; ++i) bot.step();
    EXPECT_EQ(boxer(game).reps, c.punches);
    EXPECT_NEAR(boxer(game).bar_percent, c.settles_at, 1e-9);
    EXPECT_NEAR(boxer(game).total_bar_percent, c.settles_at, 1e-9);
    for (int i = 0; i < 300; ++i) bot.step();
    EXPECT_FALSE(results_screen(game));
    EXPECT_EQ(boxer(game).bar_percent, 0) << "drained once the punches stopped";
  }
}

// Bots on steady beats through the real play, from the hub to the results:
// the time is graded with the punching-bag table (lower is better), recorded
// as the first best time, counted and paid.
TEST(PunchingBag, BotsOnEachBeatReachEachGrade) {
  struct Case {
    double pace;
    int grade;
    const char* counter;
    int coins;
    int lowest, highest;  // the band of the table, in hundredths
  } cases[] = {
      {1, grade_s, "s-grade", 20, 0, 415},     {2, grade_s, "s-grade", 20, 0, 415},
      {2.2, grade_a, "a-grade", 15, 416, 499}, {3, grade_b, "b-grade", 10, 500, 800},
      {4, grade_c, "c-grade", 5, 801, 999},    {5, grade_f, "f-grade", 0, 1000, 99999},
  };
  for (const Case& c : cases) {
    Harness game(hub_with_bag_open());
    launch_from_hub(game, 0, 3);
    start_play(game);
    PunchBot bot{game, c.pace};
    bot.run();
    results* screen = results_screen(game);
    ASSERT_TRUE(screen) << c.pace;
    EXPECT_EQ(screen->x, 320);
    EXPECT_EQ(screen->y, 470);
    int seconds = screen->play.current_seconds, fraction = screen->play.current_milliseconds;
    int hundredths = seconds * 100 + fraction;
    EXPECT_GE(hundredths, c.lowest) << c.pace;
    EXPECT_LE(hundredths, c.highest) << c.pace;
    EXPECT_EQ(screen->play.grade, c.grade) << c.pace << " at " << hundredths;
    EXPECT_EQ(game.saved(c.counter, "3"), 1) << c.pace;
    EXPECT_EQ(game.saved("best_time_seconds", "2"), seconds) << "the first time is the record";
    EXPECT_EQ(game.saved("best_time_milliseconds", "2"), fraction);
    EXPECT_EQ(screen->play.max_added_coins, c.coins);
    EXPECT_EQ(game.saved("sec1", "coins"), 100 + c.coins);
    EXPECT_EQ(bot.reps_at_full_target, 67) << "the meter always takes 67 punches without a pause";
  }
}

// The clock counts every frame after the first frame of play, and the
// results read it in the frame they are made, before the clock steps.
TEST(PunchingBag, ThePlayTimeIsTheClockWhenTheMeterFilled) {
  Harness game(hub_with_bag_open());
  launch_from_hub(game, 0, 3);
  start_play(game);
  PunchBot bot{game, 3};
  bot.run();
  results* screen = results_screen(game);
  ASSERT_TRUE(screen);
  int frames_counted = bot.results_frame;  // bot frame 0 is the second frame of play
  EXPECT_EQ(screen->play.current_seconds, frames_counted / 31);
  EXPECT_EQ(screen->play.current_milliseconds, frames_counted % 31);
}

TEST(PunchingBag, APunchCountsOnceForEachNewPressOnTheRightHalf) {
  struct Press {
    int finger;
    double x, y;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;  // all in one frame
    int reps;
  } cases[] = {
      {"one finger on the left pad", {{0, left_x, pad_press_y}}, 1},
      {"the second finger alone", {{1, right_x, pad_press_y}}, 1},
      {"two fingers on one half", {{0, left_x, pad_press_y}, {1, left_x + 60, pad_press_y + 40}}, 1},
      {"two fingers on both halves, left first", {{0, right_x, pad_press_y}, {1, left_x, pad_press_y}}, 2},
      {"at the pads' top edge", {{0, left_x, pads_top}}, 1},
      {"just above the pads' top edge", {{0, left_x, pads_top - 0.5}}, 0},
      {"high on the screen", {{0, left_x, 400}}, 0},
      {"on the centre line", {{0, 320, pad_press_y}}, 0},
      {"just left of the centre line", {{0, 319.5, pad_press_y}}, 1},
      {"just right of the centre line", {{1, 320.5, pad_press_y}}, 1},
      {"left of the room", {{0, -4, pad_press_y}}, 0},
      {"right of the room", {{0, 644, pad_press_y}}, 0},
      {"below the room", {{0, left_x, 964}}, 0},
  };
  for (const Case& c : cases) {
    Harness game(bag_room());
    start_play(game);
    for (const Press& press : c.presses) game.press(press.x, press.y, press.finger);
    game.frames(1);
    EXPECT_EQ(boxer(game).reps, c.reps) << c.what;
  }
}

TEST(PunchingBag, PunchesMustAlternateAndAHeldFingerNeverRepeats) {
  Harness game(bag_room());
  start_play(game);
  punch_play& bag = boxer(game);
  punch_with(game, 0, right_x);
  EXPECT_EQ(bag.reps, 1) << "the first punch may be on either side";
  EXPECT_EQ(bag.button_to_press, punch_left);
  double target = bag.total_bar_percent;
  game.frames(5);
  punch_with(game, 1, right_x);
  EXPECT_EQ(bag.reps, 1) << "the same side twice does nothing";
  EXPECT_EQ(bag.total_bar_percent, target);
  game.press(left_x, pad_press_y, 0);
  game.frames(20);
  EXPECT_EQ(bag.reps, 2) << "held for 20 frames: one punch";
  EXPECT_TRUE(bag.can_decrease) << "and the hold does not keep the meter up";
  game.move(right_x, pad_press_y, 0);
  game.frames(3);
  EXPECT_EQ(bag.reps, 2) << "moved onto the other pad: still no new press";
  game.release(0);
  game.frames(1);
  punch_with(game, 0, right_x);
  EXPECT_EQ(bag.reps, 3);
}

TEST(PunchingBag, APunchOnTheWrongSideNeitherRefillsNorHoldsTheMeter) {
  Harness game(bag_room());
  start_play(game);
  punch_play& bag = boxer(game);
  punch_with(game, 0, left_x);
  game.frames(6);
  punch_with(game, 0, left_x);  // the 7th frame after the punch
  EXPECT_EQ(bag.total_bar_percent, 1.5);
  game.frames(5);
  EXPECT_FALSE(bag.can_decrease);
  game.frames(1);
  EXPECT_TRUE(bag.can_decrease) << "13 frames after the accepted punch, whatever came between";
}

TEST(PunchingBag, NothingCountsBeforeThePlayOrWhilePaused) {
  Harness game(bag_room());
  for (int i = 0; i < 6; ++i) {
    punch_with(game, i % 2, i % 2 ? right_x : left_x);
    game.frames(1);
  }
  EXPECT_EQ(boxer(game).reps, 0) << "under the instructions";
  wait_until_overlay_open(game);
  game.tap(got_it_x, got_it_y);
  game.frames(40);
  ASSERT_TRUE(game.engine().exists<countdown>());
  punch_with(game, 0, left_x);
  EXPECT_EQ(boxer(game).reps, 0) << "during the count-in";
  start_play(game);
  punch_with(game, 0, left_x);
  EXPECT_EQ(boxer(game).reps, 1);
  game.frames(1);

  game.tap(576, 56);
  ASSERT_TRUE(game.engine().first<pause>()->paused);
  punch_with(game, 1, right_x);
  game.frames(1);
  punch_with(game, 0, left_x);
  game.frames(2);
  game.tap(576, 56);
  ASSERT_FALSE(game.engine().first<pause>()->paused);
  EXPECT_EQ(boxer(game).reps, 1) << "presses while paused do nothing";
  punch_with(game, 1, right_x);
  EXPECT_EQ(boxer(game).reps, 2);
}

// A punch in frame P keeps the meter for 13 frames (14 with pro gear): the
// drain starts in frame P + 13 (P + 14) and takes a thirteenth a frame.
TEST(PunchingBag, APauseStartsTheDrain) {
  struct Case {
    bool pro_gear;
    int hold;
    double value;
  } cases[] = {{false, 13, 1.5}, {true, 14, 1.8}};
  for (const Case& c : cases) {
    Harness game(hub_with_bag_open(pro_gear(c.pro_gear)));
    launch_from_hub(game, 0, 3);
    start_play(game);
    PunchBot bot{game, 2, 10};
    for (int i = 0; i < 19; ++i) bot.step();  // the tenth punch falls on bot frame 18
    punch_play& bag = boxer(game);
    ASSERT_EQ(bag.reps, 10);
    double full = 10 * c.value;
    game.frames(c.hold - 1);
    EXPECT_FALSE(bag.can_decrease) << c.pro_gear;
    EXPECT_NEAR(bag.bar_percent, full, 1e-9) << c.pro_gear;
    game.frames(1);
    EXPECT_TRUE(bag.can_decrease) << c.pro_gear;
    EXPECT_NEAR(bag.bar_percent, full * 12 / 13, 1e-9) << c.pro_gear;
    EXPECT_NEAR(bag.total_bar_percent, full * 12 / 13, 1e-9) << c.pro_gear;
    game.frames(12);
    EXPECT_NEAR(bag.bar_percent, full * std::pow(12.0 / 13, 13), 1e-9) << "about a third after 13 frames";
  }
}

// Each frame of the drain the shown fill first takes up the target again
// (it is within 0.5) and then both lose a thirteenth: the shown fill snaps
// back to 0 and the target keeps shrinking towards it.
TEST(PunchingBag, AfterALongPauseTheMeterRefillsFromWhatIsLeftOfTheTarget) {
  Harness game(bag_room());
  start_play(game);
  punch_play& bag = boxer(game);
  for (int i = 0; i < 8; ++i) {
    punch_with(game, i % 2, i % 2 ? right_x : left_x);
    game.frames(1);
  }
  game.frames(4);
  ASSERT_NEAR(bag.bar_percent, 12, 1e-9);
  game.frames(200);
  EXPECT_EQ(bag.bar_percent, 0);
  double left = bag.total_bar_percent;
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 1e-3);
  game.frames(1);
  EXPECT_EQ(bag.bar_percent, 0) << "it stays at 0";
  EXPECT_NEAR(bag.total_bar_percent, left * 12 / 13, 1e-15);
  left = bag.total_bar_percent;
  punch_with(game, 0, left_x);
  EXPECT_NEAR(bag.total_bar_percent, left * 12 / 13 + 1.5, 1e-12) << "the boxer drains before the pad punches";
  EXPECT_FALSE(bag.can_decrease);
  game.frames(4);
  EXPECT_NEAR(bag.bar_percent, bag.total_bar_percent, 1e-12);
  EXPECT_NEAR(bag.bar_percent, 1.5, 0.01);
}

// The first punch (frame P) is shown at once, at frame 0, and silently; the
// second (frame P + 2) waits in the queue until the first ends in frame
// P + 10, starts in that frame and sounds as it starts.
TEST(PunchingBag, TheFirstPunchIsSilentAndLaterOnesSoundAsTheirAnimationStarts) {
  Harness game(bag_room());
  start_play(game);
  punch_play& bag = boxer(game);
  game.press(left_x, pad_press_y, 0);
  game.frames(1);  // frame P
  game.release(0);
  EXPECT_EQ(bag.animation, PunchAnimation::left);
  EXPECT_EQ(bag.sprindex, 0) << "drawn at frame 0 in the frame of the press";
  EXPECT_FALSE(bag.que_do);
  game.frames(1);
  punch_with(game, 1, right_x);  // frame P + 2
  EXPECT_EQ(bag.punch_queue.size(), 1u);
  EXPECT_EQ(bag.sprindex, 2);
  game.frames(6);  // P + 8
  EXPECT_EQ(bag.sprindex, 8);
  EXPECT_EQ(game.engine().sound().count("play punch"), 0) << "the first punch makes no sound";
  game.frames(1);  // P + 9
  EXPECT_EQ(bag.sprindex, 9);
  EXPECT_EQ(bag.animation, PunchAnimation::left);
  game.frames(1);  // P + 10
  EXPECT_EQ(bag.animation, PunchAnimation::right) << "taken in the frame the first one ended";
  EXPECT_TRUE(bag.que_do);
  EXPECT_EQ(bag.sprindex, 1) << "its frame 0 is never drawn";
  EXPECT_EQ(game.engine().sound().count("play punch"), 1);
  game.frames(6);  // P + 16
  EXPECT_EQ(bag.sprindex, 7);
  EXPECT_EQ(game.engine().sound().count("play punch"), 1) << "once per animation";
  game.frames(1);
  EXPECT_EQ(bag.animation, PunchAnimation::idle);
  EXPECT_FALSE(bag.que_do);
  EXPECT_FALSE(bag.play_sound);
}

// Ten punches on ten frames in a row, P to P + 9: the first plays to P + 9,
// the second (taken in P + 10) to P + 17, the third (taken in P + 18) to
// P + 27. The queue-clear timer of the last punch fires in P + 24 and drops
// the seven still waiting; the playing one finishes.
TEST(PunchingBag, WaitingAnimationsAreDropped15FramesAfterTheLastQueuedPunch) {
  Harness game(bag_room());
  start_play(game);
  punch_play& bag = boxer(game);
  PunchBot bot{game, 1, 10};
  for (int i = 0; i < 10; ++i) bot.step();  // P + 9
  EXPECT_EQ(bag.reps, 10);
  game.frames(14);  // P + 23
  EXPECT_EQ(bag.punch_queue.size(), 7u);
  game.frames(1);  // P + 24
  EXPECT_TRUE(bag.punch_queue.empty());
  EXPECT_EQ(bag.animation, PunchAnimation::left);
  EXPECT_TRUE(bag.que_do) << "the playing animation finishes";
  game.frames(3);  // P + 27
  EXPECT_EQ(bag.animation, PunchAnimation::idle);
  game.frames(40);
  EXPECT_EQ(bag.animation, PunchAnimation::idle);
  EXPECT_EQ(game.engine().sound().count("play punch"), 2);
}

TEST(PunchingBag, SoundsOffMeansSilentPunches) {
  Harness game(hub_with_bag_open({{"options", "sfx", 0}}));
  launch_from_hub(game, 0, 3);
  start_play(game);
  PunchBot bot{game, 3, 8};
  for (int i = 0; i < 60; ++i) bot.step();
  EXPECT_EQ(boxer(game).reps, 8);
  EXPECT_EQ(game.engine().sound().count("play punch"), 0);
}

// The boxer is the chosen character at the body state the stats mat shows.
TEST(PunchingBag, TheBoxerIsTheChosenCharacterAtItsBodyState) {
  struct Case {
    int character;
    double body_state;
    const char* idle;
    const char* left;
    Rgba top;  // the colour of the character's top
  } cases[] = {
      {0, 0, "punch_idle_c0_s0", "punch_left_c0_s0", rgb(0xFF6FA5)},
      {1, 3, "punch_idle_c1_s3", "punch_left_c1_s3", rgb(0x3B82F6)},
      {2, 5, "punch_idle_c2_s5", "punch_left_c2_s5", rgb(0x34B36B)},
  };
  for (const Case& c : cases) {
    HarnessOptions options = hub_with_bag_open({{"state", "char" + std::to_string(c.character + 1), c.body_state}});
    options.drawing = true;
    Harness game(options);
    launch_from_hub(game, c.character, 3);
    start_play(game);
    punch_play& bag = boxer(game);
    EXPECT_EQ(bag.picture(), c.idle);
    // The belly, a little below the gloves of the guard: the character's top.
    Rgba belly = game.engine().renderer().framebuffer().color_at(int(bag.x), int(bag.y) - 215);
    EXPECT_NEAR(belly.r, c.top.r, 40) << c.idle;
    EXPECT_NEAR(belly.g, c.top.g, 40) << c.idle;
    EXPECT_NEAR(belly.b, c.top.b, 40) << c.idle;
    punch_with(game, 0, left_x);
    EXPECT_EQ(bag.picture(), c.left);
  }
}

TEST(PunchingBag, APadIsLitWhileAPressOfItWouldPunch) {
  Harness game(bag_room());
  left_punch* left = game.engine().first<left_punch>();
  right_punch* right = game.engine().first<right_punch>();
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->top_edge(), pads_top);
  EXPECT_EQ(right->top_edge(), pads_top);
  start_play(game);
  punch_play& bag = boxer(game);
  EXPECT_EQ(bag.button_to_press, -1);
  punch_with(game, 0, left_x);
  EXPECT_EQ(bag.button_to_press, punch_right) << "the right pad is next";
  EXPECT_LT(left->image_xscale, 1) << "the pressed pad bounces";
  game.frames(2);
  EXPECT_EQ(left->image_xscale, 1);
}

TEST(PunchingBag, ABagSwingsAwayWhenItsGloveLands) {
  Harness game(bag_room());
  start_play(game);
  std::vector<punching_bag*> bags = game.engine().every<punching_bag>();
  ASSERT_EQ(bags.size(), 2u);
  punching_bag* left_bag = bags[0]->side == punch_left ? bags[0] : bags[1];
  punching_bag* right_bag = bags[0]->side == punch_left ? bags[1] : bags[0];
  punch_with(game, 0, left_x);
  game.frames(4);  // the glove lands on frame 4
  EXPECT_LT(left_bag->swing, 0) << "knocked away to the left";
  EXPECT_EQ(right_bag->swing, 0);
  game.frames(300);
  EXPECT_NEAR(left_bag->swing, 0, 0.01) << "and it comes to rest";
}

}  // namespace
}  // namespace quillon::testing
