// Balance: the tipping rates and their uneven bounds, the moving target, the
// holds, taps on each half and the centre line, the fall at 50 degrees, pro
// gear, and bots that stay up long enough for each grade.
#include "minigames/balance/balance.h"

#include <cmath>
#include <set>

#include "../play/play_helpers.h"

namespace quillon::testing {
namespace {

// Into the balance room through the hub, the way a player gets there.
struct Play {
  explicit Play(std::initializer_list<std::tuple<std::string, std::string, double>> extra = {}, uint64_t seed = 1) {
    HarnessOptions options;
    options.first_room = "main";
    options.drawing = false;
    options.seed = seed;
    std::vector<std::tuple<std::string, std::string, double>> values{{"minigame_size", "0", 6}};
    values.insert(values.end(), extra.begin(), extra.end());
    std::string text;
    for (const auto& [section, key, value] : values) text += save_text({{section, key, value}});
    options.save_text = text;
    game = std::make_unique<Harness>(options);
    launch_from_hub(*game, 0, 2);
    start_play(*game);
  }
  balancer& who() { return *game->engine().first<balancer>(); }
  // Down for one frame and up for the next, so the next tap is a new press.
  void tap(double x, int finger = 0) {
    game->press(x, 500, finger);
    game->frames(1);
    game->release(finger);
    game->frames(1);
  }
  std::unique_ptr<Harness> game;
};

// The rules of the fall with no taps, written out on their own: the angle
// chases a target that steps 5 degrees whenever the angle has caught up.
struct Model {
  double angle = 0, goal = 5;
  int dir = 1;
  bool dead = false;
  void frame() {
    if (angle >= 50 || angle <= -50) {
      dead = true;
      return;
    }
    if (dir == 1) {
      double rate = angle >= 0 && angle < 10 ? 2 : angle >= 11 && angle < 20 ? 4 : 7.5;
      if (angle < goal)
        angle += rate;
      else
        goal += 5;
    } else {
      double rate = angle >= -10 && angle <= 0 ? 2 : angle >= -20 && angle <= -11 ? 4 : 7.5;
      if (angle > goal)
        angle -= rate;
      else
        goal -= 5;
    }
  }
};

TEST(Balance, ANeverTappingPlayerTipsLeftFasterAndFallsAtFifty) {
  Play play;
  balancer& b = play.who();
  // The start timer runs 5 frames from the first frame of play.
  play.game->frames(4);
  EXPECT_FALSE(b.start);
  EXPECT_EQ(b.angle, 0);
  Model model;
  std::vector<double> angles;
  int frames_to_fall = 0;
  for (; !model.dead; ++frames_to_fall) {
    model.frame();
    play.game->frames(1);
    if (frames_to_fall == 0) {
      EXPECT_TRUE(b.start) << "the first tip is to the left";
    }
    EXPECT_EQ(b.angle, model.angle) << "frame " << frames_to_fall;
    EXPECT_EQ(b.angle_goal, model.goal) << "frame " << frames_to_fall;
    angles.push_back(b.angle);
  }
  EXPECT_TRUE(b.dead);
  EXPECT_GT(b.angle, 50) << "the fall is noticed a frame late, past 50";
  // 2 degrees a frame up to 10, then 7.5 from exactly 10, 4 from 11, 7.5 from 20.
  EXPECT_EQ(angles[0], 2);
  EXPECT_NE(std::find(angles.begin(), angles.end(), 17.5), angles.end()) << "10 falls at 7.5 on the left";
  EXPECT_NE(std::find(angles.begin(), angles.end(), 21.5), angles.end()) << "17.5 falls at 4";
  EXPECT_EQ(play.game->engine().sound().count("play ouch_female"), 1);
  play.game->frames(4);
  EXPECT_FALSE(results_screen(*play.game));
  play.game->frames(1);
  results* screen = results_screen(*play.game);
  ASSERT_TRUE(screen) << "five frames after the fall";
  // The clock ticks from the second frame of play until the frame before the
  // one that makes the results: play frames 2 to 5, the fall's frames (the
  // first of them is the start's), then the 4 frames of waiting.
  int ticks = 4 + frames_to_fall + 4;
  EXPECT_EQ(screen->play.current_seconds, ticks / 31);
  EXPECT_EQ(screen->play.current_milliseconds, ticks % 31);
  EXPECT_EQ(screen->play.grade, grade_f);
}

TEST(Balance, TapsOnTheLeaningSideAndOnTheCentreLineDoNothing) {
  Play play;
  play.game->frames(10);
  balancer& b = play.who();
  ASSERT_GT(b.angle, 0);
  double before = b.angle;
  Model model{b.angle, b.angle_goal, 1};
  for (double x : {100.0, 320.0}) {
    play.tap(x);
    model.frame();
    model.frame();
  }
  EXPECT_EQ(b.reps, 0);
  EXPECT_EQ(b.angle, model.angle);
  EXPECT_GT(b.angle, before);
}

TEST(Balance, ASameSideTapHoldsTheFallAndQuickTapsStack) {
  Play play;
  play.game->frames(12);
  balancer& b = play.who();
  ASSERT_GE(b.angle, 10) << "far enough left that a push of 8 stays left";
  play.game->press(600, 500);
  play.game->frames(1);
  play.game->release();
  EXPECT_EQ(b.reps, 1);
  EXPECT_FALSE(b.can_fall);
  double held = b.angle;
  EXPECT_EQ(b.alarm[1], 7) << "a hold from idle lasts one frame less than the step";
  play.game->frames(1);
  play.tap(600);  // a second push two frames into the hold: 5 frames were left, 8 more come
  EXPECT_EQ(b.reps, 2);
  double held_again = b.angle;
  ASSERT_LT(held_again, held);
  ASSERT_GT(held_again, 0) << "both pushes stay on the left";
  play.game->frames(11);
  EXPECT_EQ(b.angle, held_again) << "still held";
  EXPECT_FALSE(b.can_fall);
  play.game->frames(1);
  EXPECT_TRUE(b.can_fall);
  EXPECT_GT(b.angle, held_again);
}

TEST(Balance, ATapAcrossUprightFlipsTheTipAndTheFallWaitsForTheTarget) {
  Play play;
  play.game->frames(5);
  balancer& b = play.who();
  ASSERT_EQ(b.angle, 2);
  play.game->press(600, 500);
  play.game->frames(1);  // the fall takes it to 4, the push of 5 to 8 across upright
  play.game->release();
  ASSERT_LT(b.angle, 0);
  EXPECT_EQ(b.angle_dir, 0);
  EXPECT_TRUE(b.can_fall);
  double flipped = b.angle, goal = b.angle_goal;
  ASSERT_GT(goal, flipped);
  // The target walks back 5 degrees a frame; the angle stays until it is passed.
  int waited = 0;
  while (b.angle == flipped && waited < 20) {
    play.game->frames(1);
    ++waited;
  }
  // Each frame the target steps 5 towards the angle; the frame after it has
  // passed the angle, the angle falls.
  EXPECT_EQ(waited, int(std::floor((goal - flipped) / 5)) + 2);
  EXPECT_LT(b.angle, flipped) << "then it tips to the right";
}

// One push across upright, then nothing: the right-hand rates, frame by frame
// against the model, over seeds whose pushes (5 to 8) leave an odd lean and
// an even one, so the tip passes exactly -11 on one and -10 and -20 on another.
TEST(Balance, AfterOnePushAcrossTheRightLeanFallsByItsOwnBounds) {
  std::set<double> seen;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Play play({}, seed);
    play.game->frames(5);
    balancer& b = play.who();
    play.game->press(600, 500);
    play.game->frames(1);
    play.game->release();
    ASSERT_LT(b.angle, 0);
    ASSERT_EQ(b.angle_dir, 0);
    Model model{b.angle, b.angle_goal, 0};
    for (int frame = 0; frame < 200 && !model.dead; ++frame) {
      model.frame();
      play.game->frames(1);
      ASSERT_EQ(b.angle, model.angle) << "frame " << frame;
      EXPECT_EQ(b.angle_goal, model.goal) << "frame " << frame;
      seen.insert(b.angle);
    }
    EXPECT_TRUE(model.dead);
    EXPECT_TRUE(b.dead);
    EXPECT_LT(b.angle, -50) << "the fall is noticed a frame late, past -50";
  }
  for (double bound : {-10.0, -11.0, -20.0}) EXPECT_TRUE(seen.count(bound)) << "no run passed " << bound;
}

TEST(Balance, ASecondFingerAndPressesBeforeThePlayDoNothing) {
  Play play;
  play.game->frames(12);
  balancer& b = play.who();
  play.game->press(100, 500, 0);  // the first finger rests on the leaning side
  play.game->frames(1);
  play.game->press(600, 500, 1);
  play.game->frames(1);
  EXPECT_EQ(b.reps, 0) << "only the primary touch taps";
  play.game->release(0);
  play.game->release(1);
}

// The hold step after `taps` counted taps, read from the hold that one more
// tap starts from an idle hold timer: it lasts the step less one frame.
int hold_after_taps(bool pro_gear, int taps) {
  Play play = pro_gear ? Play({{"using", "progear", 1}}) : Play();
  balancer& b = play.who();
  play.game->frames(6);
  while (b.reps < taps) play.tap(b.angle > 0 ? 600 : 40);
  for (int i = 0; i < 300 && !(std::abs(b.angle) >= 14 && b.can_fall && b.alarm[1] < 0); ++i) play.game->frames(1);
  double angle = b.angle;
  play.game->press(angle > 0 ? 600 : 40, 500);
  play.game->frames(1);
  play.game->release();
  EXPECT_EQ(b.reps, taps + 1);
  EXPECT_EQ(angle > 0, b.angle > 0) << "a push of at most 8 from 14 stays on its side";
  return b.alarm[1] + 1;
}

TEST(Balance, TheHoldStepShortensWithTapsLaterAndLongerWithProGear) {
  struct Case {
    bool pro_gear;
    int taps;  // before the holding tap, which counts too
    int step;
  } cases[] = {{false, 0, 8}, {false, 9, 8}, {false, 10, 4}, {false, 12, 4},
               {true, 6, 8},  {true, 7, 9},  {true, 11, 9},  {true, 12, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(hold_after_taps(c.pro_gear, c.taps), c.step) << (c.pro_gear ? "pro gear, " : "") << c.taps << " taps";
}

// A player who pushes back whenever the lean passes 12 degrees, until the
// clock reaches `stop_at` (in hundredths), then lets go.
Graded play_until(int stop_at) {
  Play play;
  Harness& game = *play.game;
  while (!results_screen(game)) {
    clock* timer = game.engine().first<clock>();
    balancer* b = game.engine().first<balancer>();
    bool keep_up = timer && timer->time().hundredths() < stop_at;
    if (keep_up && b && !b->dead && std::abs(b->angle) >= 12)
      play.tap(b->angle > 0 ? 600 : 40);
    else
      game.frames(1);
  }
  results* screen = results_screen(game);
  return {screen->play.grade, 0};
}

TEST(Balance, TheClockCountsUpWhileTheCharacterStaysUp) {
  Play play;
  Harness& game = *play.game;
  std::vector<int> shown;
  while (game.engine().first<clock>()->time().seconds < 2) {
    balancer& b = play.who();
    if (std::abs(b.angle) >= 12)
      play.tap(b.angle > 0 ? 600 : 40);
    else
      game.frames(1);
    shown.push_back(game.engine().first<clock>()->time().hundredths());
  }
  EXPECT_NE(std::find(shown.begin(), shown.end(), 30), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), 31), shown.end()) << "00:30 is followed by 01:00";
  EXPECT_NE(std::find(shown.begin(), shown.end(), 100), shown.end());
}

TEST(Balance, BotsStayUpLongEnoughForEachGrade) {
  struct Case {
    int stop_at;
    int grade;
  } cases[] = {{0, grade_f}, {430, grade_c}, {700, grade_b}, {1500, grade_a}, {3100, grade_s}};
  for (const Case& c : cases) EXPECT_EQ(play_until(c.stop_at).grade, c.grade) << "stop at " << c.stop_at;
}

}  // namespace
}  // namespace quillon::testing
