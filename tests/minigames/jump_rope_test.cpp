// Jump rope: the jump timing, the hit test with its two bands, the speed steps
// and the end of a play, with a player who taps the screen.
#include <cmath>

#include "../play/play_helpers.h"

namespace quillon::testing {
namespace {

HarnessOptions rope_room() {
  HarnessOptions options;
  options.first_room = "Jump_Rope";
  options.drawing = false;
  return options;
}

// Taps (press for one frame) at play frame `at`; start_play has run play frame 1.
void tap_at_play_frame(Harness& game, int& played, int at) {
  game.frames(at - 1 - played);
  game.press(320, 520);
  game.frames(1);
  game.release();
  played = at;
}

// From the top of the first swing at 15 px a frame, the rope is tested in its
// band (719 and 734) on play frames 34 and 35; a press on frame P shows jump
// frame 1 + (F - P) on frame F.
constexpr int first_band_frame = 34;

struct Outcome {
  int reps;
  bool hit;
};

Outcome one_swing(int press_frame) {
  Harness game(rope_room());
  start_play(game);
  int played = 1;
  tap_at_play_frame(game, played, press_frame);
  game.frames(first_band_frame + 1 - played);
  return {game.object<ropes>().reps, game.object<rope>().dead};
}

TEST(JumpRope, TheJumpWindowOfTheSlowRope) {
  struct Case {
    int jump_frame_at_first_band;
    int reps;
    bool hit;
  } cases[] = {
      {3, 0, true},   // not high enough yet
      {4, 1, false},  // frames 4 and 5: both good, counted once
      {5, 1, false},  // frames 5 and 6
      {7, 1, false},  // frames 7 and 8
      {8, 1, true},   // counted on frame 8, then frame 9 in the same band hits
      {9, 0, true},   // too early: coming down again
  };
  for (const Case& c : cases) {
    Outcome outcome = one_swing(first_band_frame + 1 - c.jump_frame_at_first_band);
    EXPECT_EQ(outcome.reps, c.reps) << "jump frame " << c.jump_frame_at_first_band;
    EXPECT_EQ(outcome.hit, c.hit) << "jump frame " << c.jump_frame_at_first_band;
  }
}

// Frames ahead (0 is the next frame) in which the coming descent tests the
// rope in its band, as a player watching the rope would foresee them; the
// speed step of a tick on the way is foreseen too.
std::vector<int> band_frames_of_next_descent(Harness& game) {
  ropes& jumper = game.object<ropes>();
  rope& cord = game.object<rope>();
  double y = cord.y;
  bool down = cord.going_down;
  int tick_in = jumper.alarm[0];
  int next_speed = ropes::speed_after_tick(jumper.second + 1, jumper.spd, jumper.pro_gear_use);
  std::vector<int> band;
  for (int ahead = 0; ahead < 80; ++ahead) {
    int speed = tick_in > 0 && ahead >= tick_in - 1 ? next_speed : jumper.spd;
    int width = speed > 30 ? 30 : 15;
    if (down) {
      if (std::abs(y - cord.maxy) <= width) band.push_back(ahead);
      if (y < cord.maxy) {
        y += speed;
      } else if (!band.empty()) {
        return band;
      } else {
        down = false;
      }
    } else if (y > cord.miny) {
      y -= speed;
    } else {
      down = true;
    }
  }
  return band;
}

// Above 30 pixels a frame the band is 30 pixels either side of the bottom
// and the good jump frames are 3 to 8. The bot keeps the jumper alive until
// the rope runs at 40 and the coming descent tests the band on two frames;
// then a single tap puts the jump at a chosen frame on the first of them.
TEST(JumpRope, TheJumpWindowOfTheFastRope) {
  struct Case {
    int jump_frame_at_first_band;
    int reps_added;
    bool hit;
  } cases[] = {
      {2, 0, true},                  // not high enough yet
      {3, 1, false},                 // frames 3 and 4: both good, counted once
      {4, 1, false}, {7, 1, false},  // frames 7 and 8
      {8, 1, true},                  // counted on frame 8, then frame 9 in the same band hits
      {9, 0, true},                  // coming down again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump_frame_at_first_band);
    Harness game(rope_room());
    start_play(game);
    std::vector<int> band;
    for (int frame = 0; frame < 3000; ++frame) {
      ropes& jumper = game.object<ropes>();
      if (jumper.spd == 40 && !jumper.jump && !game.object<rope>().going_down) {
        band = band_frames_of_next_descent(game);
        if (band.size() == 2 && band[0] >= 10) break;
      }
      jump_rope_bot_frame(game, 100000);
      band.clear();
    }
    ASSERT_EQ(band.size(), 2u) << "a descent at speed 40 with two band frames";
    ASSERT_FALSE(game.object<rope>().dead);
    int reps = game.object<ropes>().reps;
    // A press in frame P shows jump frame 1 + (F - P) in frame F.
    game.frames(band[0] + 1 - c.jump_frame_at_first_band);
    game.press(320, 520);
    game.frames(1);
    game.release();
    game.frames(c.jump_frame_at_first_band);
    EXPECT_EQ(game.object<rope>().spd, 40);
    EXPECT_EQ(game.object<ropes>().reps - reps, c.reps_added);
    EXPECT_EQ(game.object<rope>().dead, c.hit);
  }
}

TEST(JumpRope, ANeverTappingPlayerLosesOnTheFirstDescentWithNothing) {
  Harness game(rope_room());
  start_play(game);
  game.frames(first_band_frame - 2);
  EXPECT_FALSE(game.object<rope>().dead);
  game.frames(1);
  rope* cord = game.engine().first<rope>();
  EXPECT_TRUE(cord->dead);
  double stopped_at = cord->y;
  EXPECT_EQ(game.engine().sound().count("play ouch_female"), 1);
  game.frames(4);
  EXPECT_FALSE(results_screen(game));
  EXPECT_EQ(cord->y, stopped_at) << "a dead rope stays where it hit";
  game.frames(1);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen) << "five frames after the hit";
  EXPECT_EQ(screen->x, 320);
  EXPECT_EQ(screen->y, 470);
  EXPECT_EQ(screen->play.current_score, 0);
  EXPECT_EQ(screen->play.grade, grade_f);
}

TEST(JumpRope, APressDuringAJumpIsIgnoredAndNotRemembered) {
  Harness game(rope_room());
  start_play(game);
  int played = 1;
  tap_at_play_frame(game, played, 2);
  ropes* jumper = game.engine().first<ropes>();
  EXPECT_EQ(jumper->sprindex, 1) << "already at frame 1 when first drawn";
  tap_at_play_frame(game, played, 8);
  EXPECT_EQ(jumper->sprindex, 7);
  tap_at_play_frame(game, played, 15);
  EXPECT_EQ(jumper->sprindex, 0) << "frame 13 went back to standing";
  EXPECT_FALSE(jumper->jump) << "a press on the 13th frame after the first is ignored";
  game.frames(3);
  EXPECT_FALSE(jumper->jump) << "and not remembered";
}

TEST(JumpRope, TheNextJumpCanStartOnTheFourteenthFrameAfterThePress) {
  Harness game(rope_room());
  start_play(game);
  int played = 1;
  tap_at_play_frame(game, played, 2);
  tap_at_play_frame(game, played, 16);
  EXPECT_TRUE(game.object<ropes>().jump);
  EXPECT_EQ(game.object<ropes>().sprindex, 1);
}

TEST(JumpRope, TheSwishesPlayOncePerDescentAndAscent) {
  Harness game(rope_room());
  start_play(game);
  int played = 1;
  tap_at_play_frame(game, played, 30);
  game.frames(20);
  EXPECT_EQ(game.object<ropes>().reps, 1);
  EXPECT_EQ(game.engine().sound().count("play rope_down"), 1);
  EXPECT_EQ(game.engine().sound().count("play rope_up"), 1);
  EXPECT_EQ(game.object<rope>().depth, rope_back_depth) << "a cleared rope swings up behind";
}

TEST(JumpRope, NothingMovesBeforeThePlayBegins) {
  Harness game(rope_room());
  rope* cord = game.engine().first<rope>();
  ropes* jumper = game.engine().first<ropes>();
  game.frames(59);
  EXPECT_EQ(jumper->second, 0);
  game.frames(1);
  EXPECT_EQ(jumper->second, 1) << "the first tick falls during the instructions";
  for (int i = 0; i < 5; ++i) game.tap(320, 300);
  EXPECT_EQ(cord->y, 224);
  EXPECT_FALSE(jumper->jump);
  game.frames(100);
  EXPECT_EQ(jumper->second, 1) << "no more ticks until the count-in is over";
  start_play(game);
  EXPECT_EQ(jumper->second, 1);
  EXPECT_EQ(cord->y, 224 + 15) << "the first frame of play moves it";
}

TEST(JumpRope, SpeedStepsAndTheirOneTickDelayWithProGear) {
  struct Case {
    int second;
    int without, with;
  } cases[] = {{1, 15, 15},  {4, 15, 15},  {5, 20, 15},  {6, 20, 20},  {9, 20, 20},
               {10, 30, 20}, {11, 30, 30}, {15, 40, 30}, {16, 40, 40}, {20, 50, 40},
               {25, 60, 50}, {30, 60, 60}, {31, 65, 60}, {32, 65, 65}, {500, 65, 65}};
  for (const Case& c : cases) {
    EXPECT_EQ(ropes::speed_after_tick(c.second, 15, false), c.without) << c.second;
    EXPECT_EQ(ropes::speed_after_tick(c.second, 15, true), c.with) << c.second;
  }
}

// The speed over a long play, as the bot sees it frame by frame.
std::vector<int> speeds_of_a_long_play(bool pro_gear) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  if (pro_gear) options.save_text = save_text({{"using", "progear", 1}});
  Harness game(options);
  launch_from_hub(game, 0, 0);
  EXPECT_EQ(game.object<ropes>().pro_gear_use, pro_gear);
  start_play(game);
  std::vector<int> speeds;
  for (int frame = 0; frame < 1200; ++frame) {
    jump_rope_bot_frame(game, 100000);
    speeds.push_back(game.object<ropes>().spd);
  }
  EXPECT_FALSE(results_screen(game)) << "the bot survives";
  return speeds;
}

TEST(JumpRope, TheRopeSpeedsUpInStepsUpToSixtyFive) {
  std::vector<int> plain = speeds_of_a_long_play(false), pro = speeds_of_a_long_play(true);
  // Index 0 is the first frame of play; a tick comes every 30 frames.
  EXPECT_EQ(plain[118], 15);
  EXPECT_EQ(plain[119], 20) << "four seconds into play";
  EXPECT_EQ(pro[148], 15);
  EXPECT_EQ(pro[149], 20) << "one tick later with pro gear";
  EXPECT_EQ(plain[898], 60);
  EXPECT_EQ(plain[899], 65);
  EXPECT_EQ(*std::max_element(plain.begin(), plain.end()), 65);
  EXPECT_EQ(plain.back(), 65);
}

TEST(JumpRope, ABotReachesGradeS) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  Harness game(options);
  launch_from_hub(game, 0, 0);
  start_play(game);
  jump_rope_bot(game, 36);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->play.current_score, 36);
  EXPECT_EQ(screen->play.grade, grade_s);
  EXPECT_EQ(game.saved("s-grade", "0"), 1);
  EXPECT_EQ(game.saved("best", "0"), 36);
}

TEST(JumpRope, TheMenCryWithTheMaleVoice) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = save_text({{"sec1", "char3", 1}});
  Harness game(options);
  launch_from_hub(game, 2, 0);
  start_play(game);
  game.frames(first_band_frame);
  EXPECT_EQ(game.engine().sound().count("play ouch_male"), 1);
  EXPECT_EQ(game.engine().sound().count("play ouch_female"), 0);
  EXPECT_EQ(game.object<rope_mat>().image_index, 2) << "the mat of the chosen character";
}

TEST(JumpRope, SoundsOffMeansNoSwishAndNoCry) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = save_text({{"options", "sfx", 0}});
  Harness game(options);
  launch_from_hub(game, 0, 0);
  start_play(game);
  game.frames(first_band_frame + 6);
  ASSERT_TRUE(results_screen(game));
  for (const std::string& call : game.sounds()) EXPECT_EQ(call.find("play "), std::string::npos) << call;
}

// The pictures stand on the mat and the jumper lifts each frame as it draws;
// the rope hangs from the hands of the lifted pose. Both lifts must be the
// same whole number of pixels, or the rope leaves the grips.
TEST(JumpRopeArt, TheGripsRiseExactlyAsFarAsTheLiftedPicture) {
  for (int character = 0; character < 3; ++character)
    for (int body : {0, 5})
      for (int frame = 0; frame < rope_jump_frames; ++frame) {
        double lift = rope_jump_lift(frame);
        EXPECT_EQ(lift, std::round(lift)) << frame;
        Pose on_mat = rope_jump_pose(frame);
        on_mat.rise = 0;
        HandPositions standing = hands_of(character, body, on_mat);
        HandPositions lifted = hands_of(character, body, rope_jump_pose(frame));
        EXPECT_NEAR(lifted.left.y * rope_jump_scale, standing.left.y * rope_jump_scale - lift, 1e-6) << frame;
        EXPECT_NEAR(lifted.right.x, standing.right.x, 1e-9) << frame;
      }
  EXPECT_GT(rope_jump_lift(7), 60) << "a jump that clears the rope";
}

// On screen, mid-jump with the rope under the feet: just above where the
// rope leaves the left hand stands the orange grip of the lifted picture.
TEST(JumpRopeArt, TheRopeLeavesFromTheGripOnScreen) {
  HarnessOptions options = rope_room();
  options.drawing = true;
  Harness game(options);
  start_play(game);
  int played = 1;
  tap_at_play_frame(game, played, first_band_frame - 4);
  game.frames(4);
  ropes* jumper = game.engine().first<ropes>();
  ASSERT_TRUE(jumper->jump);
  ASSERT_EQ(jumper->reps, 1) << "the rope is under the feet, behind the jumper";
  RopeEnds ends = rope_jump_ends(jumper->character, jumper->body_state, jumper->sprindex);
  const Image& screen = game.engine().renderer().framebuffer();
  for (int up = 2; up <= 8; up += 2) {
    Rgba pixel = screen.color_at(int(jumper->x + ends.left_x), int(jumper->y + ends.left_y) - up);
    EXPECT_GT(pixel.r, 200) << up;
    EXPECT_LT(pixel.b, 130) << up;
    EXPECT_GT(pixel.r - pixel.b, 100) << up;
  }
}

}  // namespace
}  // namespace quillon::testing
