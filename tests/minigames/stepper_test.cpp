// Stepper: the pedals in turn, the left pedal's held finger, the queue of
// step animations behind the count, and eleven seconds that the clock ends,
// with a player who presses the pedals with one or two fingers.
#include "minigames/stepper/stepper.h"

#include <string>
#include <tuple>
#include <vector>

#include "../play/play_helpers.h"
#include "platform/save/ini.h"

namespace quillon::testing {
namespace {

// Where the player presses: the pedals stand at x 166 and 471 on the row y 860.
constexpr double left_x = 166, right_x = 471, pedal_row = 860;
// These numbers do double duty: the bots press each pedal with the finger of the same number, and
// the tests compare them with what_button, which is -1 before the first step.
constexpr int left = 0, right = 1;
// Eleven seconds counted down: the first frame of play only starts the clock,
// then 341 ticks, so presses of play frames 1 to 342 count.
constexpr int play_frames = 342;

using SaveValues = std::vector<std::tuple<std::string, std::string, double>>;

// A hub where `character` is owned and the first four mini-games have an S, so the stepper is open.
std::string stepper_save(int character, const SaveValues& more = {}) {
  // Ownership keys count characters from 1 and the global_char sections from 0, so character 2 is
  // owned through "char3" and graded in "global_char2". Character 0 gets no ownership entry.
  IniDocument document;
  if (character > 0) document.set("sec1", "char" + std::to_string(character + 1), 1);
  for (int minigame = 0; minigame < 4; ++minigame)
    document.set("global_char" + std::to_string(character), std::to_string(minigame), grade_s);
  for (const auto& [section, key, value] : more) document.set(section, key, value);
  return document.serialize();
}

// Into the stepper from the hub, through the instructions and the count-in:
// the harness stands after the first frame of play.
struct StepperPlay {
  // The harness needs the save when it is built, so the options go into the initializer and the
  // way through the hub into the body. The 4 is the stepper's mini-game number, the same as its
  // key in the save.
  explicit StepperPlay(int character = 0, const SaveValues& more = {}, bool drawing = false)
      : game(options(character, more, drawing)) {
    launch_from_hub(game, character, 4);
    start_play(game);
  }
  static HarnessOptions options(int character, const SaveValues& more, bool drawing) {
    HarnessOptions o;
    o.first_room = "main";
    o.drawing = drawing;
    o.save_text = stepper_save(character, more);
    return o;
  }
  stepper& character() { return *game.engine().first<stepper>(); }
  int reps() { return character().reps; }

  Harness game;
};

double pedal_x(int side) { return side == left ? left_x : right_x; }

// A press held for one frame, then lifted (two frames).
void tap_pedal(Harness& game, int side, int finger) {
  // The second frame matters: a finger must be seen lifted for one frame before its next press is
  // a new one, and the right pedal answers only new presses.
  game.press(pedal_x(side), pedal_row, finger);
  game.frames(1);
  game.release(finger);
  game.frames(1);
}

// Presses the pedals in turn, one finger on each, one press every
// `cadence[i % size]` frames, from the second frame of play until the
// results screen stands; so every player here is ended by the clock.
void pace_bot(Harness& game, const std::vector<int>& cadence) {
  // Each pass of the loop runs exactly one frame, either a press or a wait. With cadence {3, 3, 4}
  // the presses fall on play frames 2, 5, 8, 12, 15, 18, 22 and so on, three in every ten frames.
  size_t press = 0;
  int wait = 0;
  for (int frame = 0; frame < 2000 && !results_screen(game); ++frame) {
    if (wait == 0) {
      int side = int(press % 2);
      game.press(pedal_x(side), pedal_row, side);
      game.frames(1);
      game.release(side);
      // The press has used up one frame of its interval, hence the minus one: a cadence of 2
      // leaves one waiting frame, in which the finger is seen lifted.
      wait = cadence[press % cadence.size()] - 1;
      ++press;
    } else {
      game.frames(1);
      --wait;
    }
  }
}

// As fast as two fingers can, until `steps` are counted; then waits for the clock.
void fast_bot(Harness& game, int steps) {
  // The count itself picks the side, even for left and odd for right, so a press is aimed at the
  // pedal whose turn it is. At most one press per frame and no finger left resting mean that the
  // count stops at `steps` exactly.
  for (int frame = 0; frame < 2000 && !results_screen(game); ++frame) {
    stepper* character = game.engine().first<stepper>();
    if (character && character->reps < steps) {
      int side = character->reps % 2;
      game.press(pedal_x(side), pedal_row, side);
    }
    game.frames(1);
    // Both fingers are lifted, whichever one pressed. One left on the left pedal would add a step
    // of its own after the next right step and could carry the count past `steps`.
    game.release(0);
    game.release(1);
  }
}

// One pace and what it must bring: `section` is the save section where this grade's entry for the
// stepper becomes 1, `fill` the expected max_result, and `coins` the reward added to the 100 in
// the save.
struct GradeCase {
  const char* name;
  std::vector<int> cadence;  // frames between presses
  int steps;
  int grade;
  const char* section;
  double fill;
  int coins;
};

// The step counts follow from the frames between play frames 2 and 342: pace 5 gives 340 / 5 + 1 =
// 69 presses, pace 2 gives 340 / 2 + 1 = 171. For {3, 3, 4}, 34 rounds of ten frames give 102, and
// frame 342 brings the 103rd.
TEST(Stepper, BotsAtFivePacesReachEachGradeWhenTheClockEnds) {
  // Presses from play frame 2 to 342 at the pace given.
  const GradeCase cases[] = {
      {"F", {5}, 69, grade_f, "f-grade", 0.21 * 69 / 90, 0},
      {"C", {4}, 86, grade_c, "c-grade", 0.21 + 0.2 * 86 / 98, 5},
      {"B", {3, 3, 4}, 103, grade_b, "b-grade", 0.41 + 0.2 * 103 / 110, 10},
      {"A", {3}, 114, grade_a, "a-grade", 0.61 + 0.2 * 114 / 145, 15},
      {"S", {2}, 171, grade_s, "s-grade", 0.81 + 0.19 * 171 / 200, 20},
  };
  for (const GradeCase& c : cases) {
    // The stored record of 90 lies between the cases: 69 and 86 must leave it alone, while 103,
    // 114 and 171 must replace it.
    StepperPlay play(0, {{"sec1", "coins", 100}, {"best", "4", 90}});
    pace_bot(play.game, c.cadence);
    results* screen = results_screen(play.game);
    ASSERT_TRUE(screen) << c.name;
    EXPECT_EQ(screen->x, 320);
    EXPECT_EQ(screen->y, 470);
    EXPECT_EQ(screen->play.current_score, c.steps) << c.name;
    EXPECT_EQ(screen->play.grade, c.grade) << c.name;
    EXPECT_NEAR(screen->play.max_result, c.fill, 1e-9) << c.name;
    EXPECT_EQ(screen->play.best_score, 90) << "the record as it stood";
    wait_for_stamp(play.game);
    EXPECT_EQ(play.game.saved(c.section, "4"), 1) << c.name;
    EXPECT_EQ(play.game.saved("sec1", "coins"), 100 + c.coins) << c.name;
    EXPECT_EQ(play.game.saved("best", "4"), c.steps > 90 ? c.steps : 90) << c.name;
    EXPECT_EQ(play.game.saved("global_char0", "4"), c.grade) << "the character's best grade in the stepper";
  }
}

// Each border is tried from both sides: 79 and 80 for F to C, 98 and 99 for C to B, 110 and 111
// for B to A, 145 and 146 for A to S. The bot has to be fast_bot, as it can stop at an exact
// count.
TEST(Stepper, TheBandsMeetWhereTheTableSays) {
  struct Case {
    int steps, grade;
  } cases[] = {{79, grade_f},  {80, grade_c},  {98, grade_c},  {99, grade_b},
               {110, grade_b}, {111, grade_a}, {145, grade_a}, {146, grade_s}};
  for (const Case& c : cases) {
    StepperPlay play;
    fast_bot(play.game, c.steps);
    results* screen = results_screen(play.game);
    ASSERT_TRUE(screen) << c.steps;
    EXPECT_EQ(screen->play.current_score, c.steps);
    EXPECT_EQ(screen->play.grade, c.grade) << c.steps;
  }
}

TEST(Stepper, TheClockEndsThePlayOnceAfterElevenSeconds) {
  StepperPlay play;
  Harness& game = play.game;
  EXPECT_EQ(game.engine().first<clock>()->seconds, 11);
  // One frame of play is already over when the harness is handed out, so 340 more leave it after
  // the 341st, with a single frame to go.
  game.frames(play_frames - 2);
  EXPECT_FALSE(results_screen(game));
  EXPECT_EQ(game.engine().first<clock>()->seconds, 0);
  EXPECT_EQ(game.engine().first<clock>()->milliseconds, 1);
  game.press(right_x, pedal_row, 0);
  game.frames(1);  // the last frame of play
  results* screen = results_screen(game);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->play.current_score, 1) << "a press in the frame the clock reaches zero counts";
  game.frames(30);
  EXPECT_EQ(game.engine().count<results>(), 1);
}

// what_button holds the pedal that must come next, and -1 lets either begin. A refused press
// changes neither it nor the count: right, right, right, left, left, right gives 1, 1, 1, 2, 2, 3.
TEST(Stepper, ThePedalWhoseTurnItIsNotDoesNothing) {
  StepperPlay play;
  Harness& game = play.game;
  EXPECT_EQ(play.character().what_button, -1);
  tap_pedal(game, right, 0);
  EXPECT_EQ(play.reps(), 1) << "the first step may be on either pedal";
  EXPECT_EQ(play.character().what_button, left);
  tap_pedal(game, right, 0);
  tap_pedal(game, right, 1);
  EXPECT_EQ(play.reps(), 1) << "the same pedal twice counts once";
  tap_pedal(game, left, 0);
  EXPECT_EQ(play.reps(), 2);
  tap_pedal(game, left, 1);
  EXPECT_EQ(play.reps(), 2);
  tap_pedal(game, right, 1);
  EXPECT_EQ(play.reps(), 3);
  EXPECT_EQ(play.character().what_button, left);
}

// The left pedal asks whether a finger is down, not whether the press is new, so a resting finger
// steps whenever left's turn comes. One step at the start and two for each of four taps make 1 + 4
// * 2 = 9.
TEST(Stepper, AFingerRestingOnTheLeftPedalStepsAfterEveryRightStep) {
  StepperPlay play;
  Harness& game = play.game;
  game.press(left_x, pedal_row, 0);
  game.frames(1);
  EXPECT_EQ(play.reps(), 1);
  game.frames(10);
  EXPECT_EQ(play.reps(), 1) << "held, but not its turn";
  for (int tap = 1; tap <= 4; ++tap) {
    game.press(right_x, pedal_row, 1);
    game.frames(1);
    EXPECT_EQ(play.reps(), 2 * tap) << "the right step";
    game.release(1);
    game.frames(1);
    EXPECT_EQ(play.reps(), 2 * tap + 1) << "and the resting finger's left step in the next frame";
    game.frames(3);
  }
  EXPECT_EQ(play.reps(), 9);
}

// The opposite of the left pedal: the right one needs a new press. After right and left it is
// right's turn again, yet the finger held there since the start adds nothing until it is lifted
// for a frame and put down again.
TEST(Stepper, AFingerRestingOnTheRightPedalNeverCountsAgain) {
  StepperPlay play;
  Harness& game = play.game;
  game.press(right_x, pedal_row, 0);
  game.frames(1);
  EXPECT_EQ(play.reps(), 1);
  tap_pedal(game, left, 1);
  EXPECT_EQ(play.reps(), 2);
  game.frames(20);
  EXPECT_EQ(play.reps(), 2) << "its turn, but the press is not new";
  game.release(0);
  game.frames(1);
  tap_pedal(game, right, 0);
  EXPECT_EQ(play.reps(), 3) << "a new press does";
}

// Within a frame the left pedal is handled before the right. When left may step, its step passes
// the turn to right and both count; when it is right's turn, left has already been refused and
// waits for the next frame, where its resting finger counts.
TEST(Stepper, TwoFingersOnBothPedalsInOneFrame) {
  struct Case {
    const char* when;
    int first_steps;  // taps before the double press, right first: they set whose turn it is
    int counted_in_that_frame, counted_by_the_next;
  } cases[] = {
      {"the first step: left, then right", 0, 2, 3},
      {"the left pedal's turn, tested first", 1, 2, 3},
      {"the right pedal's turn: the left is tested first and refuses", 2, 1, 2},
  };
  for (const Case& c : cases) {
    StepperPlay play;
    Harness& game = play.game;
    for (int step = 0; step < c.first_steps; ++step) tap_pedal(game, step % 2 == 0 ? right : left, 0);
    int before = play.reps();
    game.press(right_x, pedal_row, 0);
    game.press(left_x, pedal_row, 1);
    game.frames(1);
    EXPECT_EQ(play.reps() - before, c.counted_in_that_frame) << c.when;
    game.release(0);
    game.frames(1);
    EXPECT_EQ(play.reps() - before, c.counted_by_the_next) << c.when << ": the left finger still rests there";
  }
}

TEST(Stepper, PressesBeforeThePlayBeginsAreIgnored) {
  HarnessOptions options = StepperPlay::options(0, {}, false);
  Harness game(options);
  launch_from_hub(game, 0, 4);
  wait_until_overlay_open(game);
  tap_pedal(game, left, 1);
  tap_pedal(game, right, 1);
  game.tap(got_it_x, got_it_y);
  for (int i = 0; i < 50; ++i) tap_pedal(game, i % 2 == 0 ? right : left, 1);
  stepper* character = game.engine().first<stepper>();
  // Fifty taps take 100 frames; this makes sure that they all fell inside the count-in, without
  // which a count of zero would prove nothing.
  ASSERT_TRUE(game.engine().exists<countdown>());
  EXPECT_EQ(character->reps, 0);
  EXPECT_EQ(character->what_button, -1);
  // A finger already on the left pedal when the count-in ends.
  game.press(left_x, pedal_row, 1);
  // The count is checked ahead of each frame, so the loop ends right after the frame in which the
  // countdown goes, and that same frame must already hold the step.
  while (game.engine().exists<countdown>()) {
    EXPECT_EQ(character->reps, 0);
    game.frames(1);
  }
  EXPECT_EQ(character->reps, 1) << "it steps in the first frame of play";
  EXPECT_EQ(character->animation, StepAnimation::step_up);
}

TEST(Stepper, PressesOffThePedalsAndWhilePausedDoNothing) {
  StepperPlay play;
  Harness& game = play.game;
  const double off_pedals[][2] = {{318, 860}, {20, 860}, {166, 770}, {471, 950}, {320, 400}};
  for (const auto& at : off_pedals) {
    game.press(at[0], at[1], 0);
    game.frames(2);
    game.release(0);
    game.frames(1);
  }
  EXPECT_EQ(play.reps(), 0);
  EXPECT_EQ(play.character().what_button, -1);
  tap_pedal(game, left, 0);
  game.tap(576, 56);  // pause
  ASSERT_TRUE(game.engine().first<pause>()->paused);
  // Right is next after the left step, so this tap would count if the pause did not hold it back;
  // the fingers that follow are lifted before play resumes.
  tap_pedal(game, right, 0);
  tap_pedal(game, left, 1);
  game.press(left_x, pedal_row, 1);
  game.frames(5);
  game.release(1);
  game.tap(576, 56);
  ASSERT_FALSE(game.engine().first<pause>()->paused);
  game.frames(2);
  EXPECT_EQ(play.reps(), 1);
  tap_pedal(game, right, 1);
  EXPECT_EQ(play.reps(), 2);
}

TEST(Stepper, AStepUpWaitsAtFrameNineAndAStepDownReturnsToStanding) {
  StepperPlay play;
  Harness& game = play.game;
  stepper& character = play.character();
  EXPECT_EQ(character.animation, StepAnimation::idle);
  EXPECT_EQ(character.anim_speed, 0.5);
  tap_pedal(game, left, 0);
  EXPECT_EQ(character.animation, StepAnimation::step_up);
  EXPECT_EQ(character.anim_speed, 2);
  game.frames(12);
  EXPECT_EQ(character.animation, StepAnimation::step_up);
  EXPECT_EQ(character.sprindex, 9);
  EXPECT_EQ(character.anim_speed, 0);
  EXPECT_EQ(game.engine().sound().count("play step"), 1) << "once per step-up";
  game.press(right_x, pedal_row, 0);
  game.frames(1);
  EXPECT_EQ(character.step_queue.size(), 1u) << "the step-down waits for the character's next frame";
  game.release(0);
  game.frames(1);
  EXPECT_EQ(character.animation, StepAnimation::step_down);
  EXPECT_TRUE(character.step_queue.empty());
  std::vector<int> shown;
  for (int i = 0; i < 8; ++i) {
    shown.push_back(character.shown_frame());
    game.frames(1);
  }
  EXPECT_EQ(character.animation, StepAnimation::idle);
  EXPECT_EQ(character.anim_speed, 0.5);
  EXPECT_EQ(shown, (std::vector<int>{2, 4, 6, 8, 10, 9, 9, 10}))
      << "at speed 2, then standing from frame 9 after a frame at speed 0";
  EXPECT_EQ(game.engine().sound().count("play step"), 1) << "a step-down is silent";
  tap_pedal(game, left, 0);
  game.frames(1);
  EXPECT_EQ(character.animation, StepAnimation::step_up) << "from standing, a step-up through the queue";
  EXPECT_EQ(game.engine().sound().count("play step"), 2);
}

// Counting and showing are separate: reps rises with the press, while the animations are taken
// from step_queue later. Ten presses in ten frames therefore count ten steps, though a single
// step-up has been shown and heard.
TEST(Stepper, FastPressingLeavesThePictureBehindTheCount) {
  StepperPlay play;
  Harness& game = play.game;
  stepper& character = play.character();
  // A press in every frame, the two fingers taking turns.
  for (int press = 0; press < 10; ++press) {
    game.press(pedal_x(press % 2), pedal_row, press % 2);
    game.frames(1);
    game.release(press % 2);
  }
  EXPECT_EQ(play.reps(), 10) << "every press on the right pedal counts";
  EXPECT_EQ(character.step_queue.size(), 3u) << "four step-downs queued during the step-up, one playing";
  EXPECT_EQ(game.engine().sound().count("play step"), 1) << "one step-up shown for ten steps";
  int frames_behind = 0;
  while (!character.step_queue.empty() && frames_behind < 300) {
    game.frames(1);
    ++frames_behind;
  }
  EXPECT_EQ(frames_behind, 11) << "the queue plays on after the presses stop";
  EXPECT_EQ(play.reps(), 10) << "while the count stays";
}

TEST(Stepper, TheFirstStepKeepsTheFrameTheCharacterWasAt) {
  // Standing breathes at half a frame per game frame: a first step pressed on
  // the 17th frame of play starts from frame 8, and its first move at speed 2
  // takes it past the top, where it holds at once.
  StepperPlay play;
  Harness& game = play.game;
  game.frames(15);
  tap_pedal(game, right, 0);
  stepper& character = play.character();
  EXPECT_EQ(character.animation, StepAnimation::step_up);
  // From frame 8 a move of 2 gives 10, beyond the holding frame 9, so the figure is put at 9 and
  // its speed becomes 0 without the sound.
  game.frames(1);
  EXPECT_EQ(character.sprindex, 9);
  EXPECT_EQ(character.anim_speed, 0);
  EXPECT_EQ(game.engine().sound().count("play step"), 0) << "the sound marks a step-up from below the top";
  EXPECT_EQ(play.reps(), 1);
}

TEST(Stepper, SoundsOffMeansNoStepSound) {
  StepperPlay play(0, {{"options", "sfx", 0}});
  pace_bot(play.game, {2});
  ASSERT_TRUE(results_screen(play.game));
  for (const std::string& call : play.game.sounds()) EXPECT_EQ(call.find("play step"), std::string::npos) << call;
}

TEST(Stepper, ProGearChangesNothingAndIsUsedUp) {
  StepperPlay plain, geared(0, {{"using", "progear", 1}});
  for (StepperPlay* play : {&plain, &geared}) pace_bot(play->game, {3});
  ASSERT_TRUE(results_screen(geared.game));
  EXPECT_EQ(results_screen(geared.game)->play.current_score, 114);
  EXPECT_EQ(results_screen(plain.game)->play.current_score, 114);
  EXPECT_EQ(results_screen(geared.game)->play.grade, grade_a);
  EXPECT_EQ(geared.game.saved("using", "progear"), 0);
}

// Characters count from 0 in the picture names and from 1 in the save, so character 2 reads its
// state from "char3". A stored state of 9 shows the pictures of state 5.
TEST(Stepper, TheFigureIsTheChosenCharacterAtItsBodyState) {
  struct Case {
    int character;
    double stored_state;
    const char *idle, *stepping;
  } cases[] = {
      {0, 0, "step_idle_c0_s0", "step_up_c0_s0"},
      {1, 3, "step_idle_c1_s3", "step_up_c1_s3"},
      {2, 5, "step_idle_c2_s5", "step_up_c2_s5"},
      {2, 9, "step_idle_c2_s5", "step_up_c2_s5"},  // a damaged state shows as on the stats mat
  };
  for (const Case& c : cases) {
    StepperPlay play(c.character, {{"state", "char" + std::to_string(c.character + 1), c.stored_state}});
    SpriteBank& bank = play.game.engine().sprites();
    EXPECT_EQ(play.character().shown_picture(), bank.find(c.idle)) << c.idle;
    tap_pedal(play.game, left, 0);
    EXPECT_EQ(play.character().shown_picture(), bank.find(c.stepping)) << c.stepping;
    // Without this, the comparison above would pass as well if both sides were no_sprite.
    EXPECT_NE(bank.find(c.stepping), no_sprite);
  }
}

// On screen: the figure drawn is that picture, the pedals look pressed under a finger.
TEST(StepperArt, TheScreenShowsTheFigureAndAPressedPedal) {
  StepperPlay play(1, {{"state", "char2", 2}}, true);
  Harness& game = play.game;
  const Image& screen = game.engine().renderer().framebuffer();
  // Samples one point of the pedal, 80 left of and 40 above its centre: (86, 820) for left and
  // (391, 820) for right. The colours are copied out, because the framebuffer behind the reference
  // changes with each drawn frame.
  auto pedal_face = [&](int side) { return screen.color_at(int(pedal_x(side)) - 80, int(pedal_row) - 40); };
  Rgba up = pedal_face(left);
  game.press(left_x, pedal_row, 0);
  game.frames(1);
  Rgba down = pedal_face(left);
  EXPECT_NE(up, down) << "the pedal sinks under the finger";
  EXPECT_EQ(pedal_face(right), up) << "the other pedal stands up";
  // The figure's picture lies over the machine at the character's position.
  const Sprite& figure = game.engine().sprites().get(play.character().shown_picture());
  EXPECT_TRUE(figure.built());
  EXPECT_EQ(figure.name, "step_up_c1_s2");
}

TEST(StepperArt, ARoomWithOnePedalShowsTheOtherFadedAndDeaf) {
  StepperPlay play(0, {}, true);
  Harness& game = play.game;
  const Image& screen = game.engine().renderer().framebuffer();
  auto face = [&](double x) { return screen.color_at(int(x) - 80, int(pedal_row) - 40); };
  Rgba solid = face(right_x);
  // Destroying the instance removes what answers presses while the pedal goes on being drawn, so
  // the colour changes but its alpha stays above 0.
  game.engine().first<right_stepper>()->destroy();
  game.frames(1);
  Rgba faded_face = face(right_x);
  EXPECT_NE(faded_face, solid) << "drawn at 75 %";
  EXPECT_GT(faded_face.a, 0);
  tap_pedal(game, right, 0);
  EXPECT_EQ(play.reps(), 0) << "the faded pedal answers nothing";
  tap_pedal(game, left, 0);
  EXPECT_EQ(play.reps(), 1);
}

}  // namespace
}  // namespace quillon::testing
