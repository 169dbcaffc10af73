// Barbell: the handle's grab, drag and limits, the height table and the two
// phases, the lift sounds, the OK button and the grades of whole plays, with
// a player who drags the handle with a finger.
#include "minigames/barbell/barbell.h"

#include <cmath>

#include "../play/play_helpers.h"

namespace quillon::testing {
namespace {

// Starts straight in the Barbell room and sets no save text, so a test that needs a chosen
// character, pro gear, an old record or an option builds its own options and goes in through the
// hub.
HarnessOptions barbell_room(bool drawing = false) {
  HarnessOptions options;
  options.first_room = "Barbell";
  options.drawing = drawing;
  return options;
}

// Looked up afresh on each call. Once OK has ended the play the handle no longer exists, so grab,
// which uses the result unchecked, works only before that.
slider* handle_of(Harness& game) { return game.engine().first<slider>(); }
barbell_play* lifter_of(Harness& game) { return game.engine().first<barbell_play>(); }

// A finger on the handle, `offset` below its centre, held for a frame.
void grab(Harness& game, double offset = 0, int finger = 0) {
  // Aims at wherever the handle is now, so it can also pick up a handle left halfway: at 720 with
  // offset 10 the finger lands at 730.
  game.press(track_x, handle_of(game)->y + offset, finger);
  game.frames(1);
}

// Here y is the finger's place, not the handle's: the handle goes to y less the grip offset, held
// between 535 and 844.
void drag_to(Harness& game, double y, int finger = 0) {
  game.move(track_x, y, finger);
  game.frames(1);
}

void let_go(Harness& game, int finger = 0) {
  game.release(finger);
  game.frames(1);
}

// One whole lift, as quick as a finger makes it: grab, down past the
// bottom, up past the top, let go.
void lift(Harness& game) {
  // Both targets lie beyond the track, so the handle stops at 844 and then at 535 whatever its
  // grip. 844 is past 791 and begins the lifting phase; 535 counts the lift. Each step takes one
  // frame, so a lift costs four frames of the play clock and 22 lifts cost 88.
  grab(game);
  drag_to(game, 950);
  drag_to(game, 100);
  let_go(game);
}

void lifts(Harness& game, int count) {
  for (int i = 0; i < count; ++i) lift(game);
}

void press_ok(Harness& game) { game.tap(ok_x, ok_y); }

// Waits until the play clock shows `seconds` and `fraction`, then presses OK:
// the results screen reads the clock before it ticks again.
void press_ok_at(Harness& game, int seconds, int fraction) {
  // The match must be exact. If the lifts have already used up the wanted time, or the clock never
  // shows that very fraction, the loop runs its 2000 frames and OK is pressed late, which the
  // callers see as a wrong time or record.
  for (int i = 0; i < 2000; ++i) {
    clock* play_clock = game.engine().first<clock>();
    if (play_clock->seconds == seconds && play_clock->milliseconds == fraction) break;
    game.frames(1);
  }
  press_ok(game);
}

// The effects played from call `from` on (the music aside).
std::vector<std::string> played(Harness& game, size_t from) {
  std::vector<std::string> out;
  const std::vector<std::string>& calls = game.sounds();
  // rfind from position 0 can match only at the very start, so just the calls beginning with "play
  // " pass. Those five characters are cut off: "play breathe_in" becomes "breathe_in".
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i].rfind("play ", 0) == 0 && calls[i].find("music") == std::string::npos)
      out.push_back(calls[i].substr(5));
  return out;
}

TEST(Barbell, TheHeightTableInBothPhases) {
  Harness game(barbell_room());
  start_play(game);
  EXPECT_EQ(handle_of(game)->y, 535) << "the handle starts at the top";
  grab(game);
  // The rows are one unbroken drag, not separate cases: each starts from the phase and frame the
  // row before left. 711 shows frame 2 on the way down but frame 8 on the way up. The frame that
  // crosses 791 only switches the phase and the lifting picture follows a frame later, which is
  // why 830 stands twice at the end.
  struct Step {
    double y;
    int frame, phase, reps;
  } steps[] = {
      {600, 0, 0, 0},
      {655, 0, 0, 0},
      {656, 1, 0, 0},
      {683, 1, 0, 0},
      {684, 2, 0, 0},
      {711, 2, 0, 0},
      {712, 3, 0, 0},
      {739, 3, 0, 0},
      {740, 4, 0, 0},
      {791, 4, 0, 0},
      {792, 4, 1, 0},  // below 791 the frame stays,
                       // and the lifting phase
                       // begins
      {844, 5, 1, 0},
      {792, 5, 1, 0},
      {791, 6, 1, 0},
      {740, 6, 1, 0},
      {739, 7, 1, 0},
      {712, 7, 1, 0},
      {711, 8, 1, 0},
      {684, 8, 1, 0},
      {683, 9, 1, 0},
      {656, 9, 1, 0},
      {655, 10, 1, 0},
      {536, 10, 1, 0},
      {535, 0, 0, 1},  // the top of the track counts the lift
      {700, 2, 0, 1},
      {830, 2, 1, 1},  // straight past 791: the lowering frame is left as it was
      {830, 5, 1, 1},
  };
  for (const Step& step : steps) {
    // The grab was dead centre, so the finger's y is the handle's y for each row.
    drag_to(game, step.y);
    EXPECT_EQ(lifter_of(game)->sprindex, step.frame) << step.y;
    EXPECT_EQ(handle_of(game)->go_up, step.phase) << step.y;
    EXPECT_EQ(lifter_of(game)->reps, step.reps) << step.y;
    // The handle's picture runs opposite to its phase: index 1 while lowering, 0 while lifting.
    EXPECT_EQ(handle_of(game)->image_index, step.phase == 1 ? 0 : 1) << step.y;
  }
}

TEST(Barbell, ADragThatTurnsBackAbove791CountsNothing) {
  Harness game(barbell_room());
  start_play(game);
  size_t from = game.sounds().size();
  grab(game);
  // 791 itself is not deep enough, and 100 ends at the top stop of 535. As the phase stays 0
  // throughout, reaching the top finds no lift to count.
  for (double y : {700.0, 791.0, 700.0, 535.0, 791.0, 100.0}) drag_to(game, y);
  EXPECT_EQ(lifter_of(game)->reps, 0);
  EXPECT_EQ(handle_of(game)->go_up, 0);
  EXPECT_EQ(lifter_of(game)->sprindex, 0);
  EXPECT_TRUE(played(game, from).empty()) << "not even the breath in";
  drag_to(game, 792);
  drag_to(game, 535);
  EXPECT_EQ(lifter_of(game)->reps, 1) << "one pixel lower is deep enough";
}

TEST(Barbell, TheHandleStaysOnItsTrackAndReachesTheTopByDraggingPastIt) {
  Harness game(barbell_room());
  start_play(game);
  grab(game);
  drag_to(game, 2000);
  EXPECT_EQ(handle_of(game)->y, 844);
  EXPECT_EQ(handle_of(game)->x, track_x);
  // 500 is above the top stop and 200 pixels off the track. The grip, once taken, does not depend
  // on the finger staying near the handle. The lift counts because the drag to 2000 took the
  // handle past 791.
  game.move(track_x + 200, 500);
  game.frames(1);
  EXPECT_EQ(handle_of(game)->y, 535) << "past the top, and sideways: it only moves up and down";
  EXPECT_EQ(handle_of(game)->x, track_x);
  EXPECT_EQ(lifter_of(game)->reps, 1);
  // Counting a lift sets the phase back to lowering, so another frame at the top has nothing to
  // count until the handle has been below 791 again.
  drag_to(game, -400);
  EXPECT_EQ(handle_of(game)->y, 535);
  EXPECT_EQ(lifter_of(game)->reps, 1) << "staying at the top counts once";
}

TEST(Barbell, TheFingerKeepsItsGripOffset) {
  // Positive offsets are below the centre. The reach ends somewhere between 40 and 75 below and
  // between 38 and 75 above; the cases do not pin the exact edge.
  struct Case {
    double offset;
    bool grabbed;
  } cases[] = {{0, true}, {40, true}, {-38, true}, {75, false}, {-75, false}};
  for (const Case& c : cases) {
    Harness game(barbell_room());
    start_play(game);
    grab(game, c.offset);
    EXPECT_EQ(handle_of(game)->hook, c.grabbed) << c.offset;
    EXPECT_EQ(handle_of(game)->y, 535) << "the grab does not make it jump " << c.offset;
    // With offset 40 the finger goes to 675 and the handle to 675 - 40 = 635. A handle that was
    // not caught stays at 535.
    drag_to(game, 535 + c.offset + 100);
    EXPECT_EQ(handle_of(game)->y, c.grabbed ? 635 : 535) << c.offset;
    if (c.grabbed) {
      EXPECT_EQ(handle_of(game)->diffy, c.offset);
    }
  }
}

TEST(Barbell, LettingGoLeavesTheHandleAndTheLiftAsTheyWere) {
  Harness game(barbell_room());
  start_play(game);
  grab(game);
  // 800 is past 791 and begins the lifting phase; 720 then lies in the 712 to 739 band, which
  // shows frame 7 on the way up.
  drag_to(game, 800);
  drag_to(game, 720);
  let_go(game);
  EXPECT_FALSE(handle_of(game)->hook);
  // Elsewhere on the screen the finger moves nothing.
  game.press(track_x, 400);
  game.frames(1);
  // The press at 400 was 320 pixels above the handle, far out of reach, so these moves have no
  // grip to act on. A grip left over from before would take the handle to the top and count the
  // lift.
  drag_to(game, 535);
  drag_to(game, 300);
  let_go(game);
  game.frames(10);
  EXPECT_EQ(handle_of(game)->y, 720);
  EXPECT_EQ(handle_of(game)->go_up, 1);
  EXPECT_EQ(lifter_of(game)->sprindex, 7);
  EXPECT_EQ(lifter_of(game)->reps, 0);
  grab(game, 10);
  // 525 less the grip of 10 is 515, which stops at 535. One rise is enough, because the lifting
  // phase outlived the release.
  drag_to(game, 525);
  EXPECT_EQ(lifter_of(game)->reps, 1) << "picked up again where it was left";
}

TEST(Barbell, ReleasedAnywhereTheHandleIsLetGo) {
  Harness game(barbell_room());
  start_play(game);
  grab(game);
  game.move(100, 900);
  game.frames(1);
  let_go(game);
  EXPECT_FALSE(handle_of(game)->hook);
  EXPECT_EQ(handle_of(game)->y, 844);
  // This press is far from the handle at 844, so the drag to 535 that follows would move it only
  // if the release out at the side had failed to end the grip.
  game.press(100, 600);
  game.frames(1);
  drag_to(game, 535);
  EXPECT_EQ(handle_of(game)->y, 844);
}

// The play taken away with the handle held low: the finger lifts while the
// play is frozen, and the press that resumes it must not drag the handle up.
TEST(Barbell, AGripDoesNotOutlastAPause) {
  Harness game(barbell_room());
  start_play(game);
  grab(game);
  // Below 791, so a lift is under way and the top would count it: a stale grip would show in the
  // count as well as in the position.
  drag_to(game, 820);
  ASSERT_EQ(handle_of(game)->go_up, 1);
  game.interrupt();
  game.frames(1);
  ASSERT_TRUE(game.engine().first<pause>()->paused);
  let_go(game);
  game.frames(20);
  size_t from = game.sounds().size();
  // The resume press is at y 56, far above the track. With the old grip still on, it would pull
  // the handle to 535, count a lift and play a sound, which the checks below rule out one by one.
  game.tap(576, 56);
  ASSERT_FALSE(game.engine().first<pause>()->paused);
  game.frames(5);
  EXPECT_EQ(handle_of(game)->y, 820) << "the handle stays where it was let go";
  EXPECT_FALSE(handle_of(game)->hook);
  EXPECT_EQ(lifter_of(game)->reps, 0);
  EXPECT_EQ(played(game, from), std::vector<std::string>{});
  // Grabbed again, it finishes the lift it was in.
  grab(game);
  // No second trip to the bottom is needed: the lifting phase is kept through the pause.
  drag_to(game, 100);
  let_go(game);
  EXPECT_EQ(lifter_of(game)->reps, 1);
}

TEST(Barbell, ASecondFingerNeitherGrabsNorDrags) {
  Harness game(barbell_room());
  start_play(game);
  grab(game, 0, 1);
  EXPECT_FALSE(handle_of(game)->hook);
  drag_to(game, 900, 1);
  EXPECT_EQ(handle_of(game)->y, 535);
  // While the primary finger holds the handle, the second one moves nothing.
  grab(game);
  // The second finger is still down from the grab above, so these are true moves of a touching
  // finger. They are placed on both sides of the primary's move to 700, so neither order lets 100
  // or 300 through.
  drag_to(game, 100, 1);
  drag_to(game, 700);
  drag_to(game, 300, 1);
  EXPECT_EQ(handle_of(game)->y, 700);
  let_go(game, 1);
  EXPECT_TRUE(handle_of(game)->hook) << "lifting the second finger lets nothing go";
}

TEST(Barbell, NothingMovesBeforeThePlayBegins) {
  Harness game(barbell_room());
  wait_until_overlay_open(game);
  game.tap(got_it_x, got_it_y);
  ASSERT_TRUE(game.engine().exists<countdown>());
  // A press during the count-in must be dropped, not kept for later: the play still has to begin
  // normally below.
  press_ok(game);
  EXPECT_FALSE(results_screen(game)) << "OK waits for the count-in";
  grab(game);
  drag_to(game, 900);
  EXPECT_EQ(handle_of(game)->y, 535);
  EXPECT_FALSE(handle_of(game)->hook);
  // A finger kept on the handle through the count-in takes it on the first frame of play.
  drag_to(game, 560);
  // The limit of 200 frames turns a count-in that never ends into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 200 && game.engine().exists<countdown>(); ++i) game.frames(1);
  ASSERT_FALSE(game.engine().exists<countdown>());
  EXPECT_TRUE(handle_of(game)->hook);
  // The grip is measured when play begins, not at the first press: the finger rests at 560 by
  // then, and 560 - 535 = 25.
  EXPECT_EQ(handle_of(game)->diffy, 25);
  // 925 - 25 = 900, which stops at 844.
  drag_to(game, 925);
  EXPECT_EQ(handle_of(game)->y, 844);
  EXPECT_EQ(game.engine().first<clock>()->seconds, 0);
}

TEST(Barbell, BreathsAndGroansOfEachLift) {
  Harness game(barbell_room());
  start_play(game);
  size_t from = game.sounds().size();
  lifts(game, 7);
  std::vector<std::string> expected;
  // Lifts 1, 4 and 7 groan, taking the two groans in turn; the others breathe out. The breath in
  // belongs to the passage below 791, the second sound to the top.
  const char* lift_sounds[7] = {"groan1_female", "breathe_out", "breathe_out",  "groan2_female",
                                "breathe_out",   "breathe_out", "groan1_female"};
  for (const char* sound : lift_sounds) {
    expected.push_back("breathe_in");
    expected.push_back(sound);
  }
  EXPECT_EQ(played(game, from), expected);
  EXPECT_EQ(lifter_of(game)->reps, 7);
}

TEST(Barbell, TheMenGroanInTheMaleVoice) {
  for (int character : {1, 2}) {
    HarnessOptions options;
    options.first_room = "main";
    options.drawing = false;
    options.save_text =
        save_text({{"sec1", "char2", 1}, {"sec1", "char3", 1}, {"minigame_size", std::to_string(character), 2}});
    Harness game(options);
    launch_from_hub(game, character, 1);
    start_play(game);
    size_t from = game.sounds().size();
    // Four lifts are the fewest that reach both groans, on the first and the fourth.
    lifts(game, 4);
    std::vector<std::string> expected = {"breathe_in", "groan1_male", "breathe_in", "breathe_out",
                                         "breathe_in", "breathe_out", "breathe_in", "groan2_male"};
    EXPECT_EQ(played(game, from), expected) << character;
  }
}

TEST(Barbell, SoundsOffMeansSilentLiftsAndTheGroansWaitTheirTurn) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = save_text({{"options", "sfx", 0}, {"minigame_size", "0", 2}});
  Harness game(options);
  launch_from_hub(game, 0, 1);
  start_play(game);
  lifts(game, 4);
  EXPECT_EQ(lifter_of(game)->reps, 4);
  // Reads the log of the whole run, not just of the lifts, so a single "play " call made in the
  // hub would fail it too.
  for (const std::string& call : game.sounds()) EXPECT_NE(call.rfind("play ", 0), 0u) << call;
  // Lifts 1 and 4 would have groaned. kindz picks between the two groans and moves on only when
  // one is really played.
  EXPECT_EQ(handle_of(game)->kindz, 0) << "no groan was heard, so none took its turn";
}

TEST(Barbell, OkEndsThePlayAtAnyCount) {
  Harness game(barbell_room());
  start_play(game);
  lifts(game, 3);
  press_ok(game);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->x, 320);
  EXPECT_EQ(screen->y, 470);
  EXPECT_EQ(game.engine().count<results>(), 1);
  EXPECT_EQ(screen->play.grade, grade_f);
  EXPECT_EQ(screen->play.max_result, 0);
  // The track, the handle and the button are gone; the lifter stays, frozen.
  game.engine().activate_all();
  // With everything active again, an object that was merely frozen would be found, so absence here
  // means it was removed.
  EXPECT_FALSE(game.engine().exists<slider>());
  EXPECT_FALSE(game.engine().exists<slider_bar>());
  EXPECT_FALSE(game.engine().exists<barbell_ok>());
  ASSERT_TRUE(lifter_of(game));
  EXPECT_EQ(lifter_of(game)->reps, 3);
}

TEST(Barbell, OkTakesOnlyANewPressAndNotWhilePaused) {
  Harness game(barbell_room());
  start_play(game);
  // The finger goes down 200 pixels above the button, slides onto it and is lifted there, so
  // neither resting on OK nor letting go over it may count.
  game.press(ok_x, ok_y - 200);
  game.frames(1);
  game.move(ok_x, ok_y);
  game.frames(2);
  let_go(game);
  EXPECT_FALSE(results_screen(game)) << "a finger that slides onto OK does not press it";
  game.tap(576, 56);
  ASSERT_TRUE(game.engine().first<pause>()->paused);
  press_ok(game);
  EXPECT_FALSE(results_screen(game)) << "paused";
  game.tap(576, 56);
  press_ok(game);
  EXPECT_TRUE(results_screen(game));
}

TEST(Barbell, TheScoreCircleShowsUpToTenLifts) {
  Harness game(barbell_room());
  start_play(game);
  lifts(game, 10);
  EXPECT_TRUE(game.engine().exists<score_circle>());
  lifts(game, 1);
  EXPECT_FALSE(game.engine().exists<score_circle>());
  // 11 + 15 = 26 lifts, more than the 22 that a play without pro gear is graded for.
  lifts(game, 15);
  EXPECT_EQ(lifter_of(game)->reps, 26) << "nothing ends the play by itself";
  EXPECT_FALSE(results_screen(game));
}

// Whole plays from the hub: the bot makes its lifts at once and presses OK at
// the wanted time on the clock.
struct PlayCase {
  // Only the exact number is graded: 22, or 20 with pro gear. One too few or too many gives an F
  // and no record.
  int lifts;
  bool pro_gear;
  // The expected fills read the pair as a decimal: 5 and 30 stand for 5.30.
  int seconds, fraction;
  int grade;
  // How full the grade bar ends up, from 0 to 1.
  double fill;
  bool graded;  // the time was graded (and is the first record)
  int coins;
};

TEST(Barbell, ABotReachesEachBandOfTheTable) {
  // Within the A, B and C bands the fill is a base plus 0.19 times the band's first time over the
  // time played. For A that is 0.61 + 0.19 * 6 / t: 0.80 at 6.00 and about 0.766 at 7.30. The
  // pairs 9.15 and 9.16, then 10.10 and 10.11, sit on either side of a limit. At 10.11 the grade
  // is F, yet with the right count the time is still graded and saved.
  const PlayCase cases[] = {
      {22, false, 5, 30, grade_s, 1 - 0.01 / 5.30, true, 20},
      {22, false, 6, 0, grade_a, 0.80, true, 15},  // just outside S
      {22, false, 7, 30, grade_a, 0.61 + 0.19 * 6 / 7.30, true, 15},
      {22, false, 8, 0, grade_b, 0.60, true, 10},
      {22, false, 9, 15, grade_b, 0.41 + 0.19 * 8 / 9.15, true, 10},
      {22, false, 9, 16, grade_c, 0.40, true, 5},
      {22, false, 10, 10, grade_c, 0.21 + 0.19 * 9.16 / 10.10, true, 5},
      {22, false, 10, 11, grade_f, 0.21, true, 0},
      {22, false, 3, 0, grade_s, 1 - 0.01 / 3, true, 20},
      {21, false, 3, 0, grade_f, 0, false, 0},
      {23, false, 3, 0, grade_f, 0, false, 0},
      {20, true, 3, 0, grade_s, 1 - 0.01 / 3, true, 20},
      {20, true, 8, 0, grade_b, 0.60, true, 10},
      {22, true, 3, 0, grade_f, 0, false, 0},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lifts) + (c.pro_gear ? " with pro gear at " : " at ") + std::to_string(c.seconds) +
                 "." + std::to_string(c.fraction));
    HarnessOptions options;
    options.first_room = "main";
    options.drawing = false;
    options.save_text =
        save_text({{"sec1", "coins", 100}, {"minigame_size", "0", 2}, {"using", "progear", double(c.pro_gear)}});
    Harness game(options);
    launch_from_hub(game, 0, 1);
    start_play(game);
    lifts(game, c.lifts);
    press_ok_at(game, c.seconds, c.fraction);
    results* screen = results_screen(game);
    ASSERT_TRUE(screen);
    // Also proves that press_ok_at met its time; otherwise the grade would be checked against the
    // wrong clock.
    EXPECT_EQ(screen->play.current_seconds, c.seconds);
    EXPECT_EQ(screen->play.current_milliseconds, c.fraction);
    // This is the number of lifts asked for, not the number made, so it is the same in the rows
    // with a wrong count.
    EXPECT_EQ(screen->play.barbell_reps, c.pro_gear ? 20 : 22);
    EXPECT_EQ(screen->play.grade, c.grade);
    EXPECT_NEAR(screen->play.max_result, c.fill, 1e-9);
    // Ordered so that the index is the grade's own value, F as 0 up to S as 4. The loop checks the
    // other four counters too, and an ungraded play must leave all five at 0.
    const char* sections[5] = {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"};
    for (int g = 0; g < 5; ++g)
      EXPECT_EQ(game.saved(sections[g], "1", 0), c.graded && g == c.grade ? 1 : 0) << sections[g];
    EXPECT_EQ(game.saved("best_time_seconds", "0", 0), c.graded ? c.seconds : 0);
    EXPECT_EQ(game.saved("best_time_milliseconds", "0", 0), c.graded ? c.fraction : 0);
    EXPECT_EQ(screen->play.max_added_coins, c.coins);
    // Read before the stamp has landed: the coins are in the save as soon as the results open.
    EXPECT_EQ(game.saved("sec1", "coins"), 100 + c.coins);
    EXPECT_EQ(game.saved("using", "progear"), 0) << "the pro gear is used up";
    wait_for_stamp(game);
    EXPECT_EQ(screen->grade_scale, 1);
  }
}

TEST(Barbell, ANewRecordOnlyWhenFaster) {
  // The record to beat is 4.12. At 5.00 the fraction is smaller but the seconds are larger, so
  // comparing the fraction alone would wrongly take it as faster.
  struct Case {
    int seconds, fraction;
    int best_seconds, best_fraction;  // shown and saved afterwards
  } cases[] = {{4, 12, 4, 12}, {4, 11, 4, 11}, {4, 13, 4, 12}, {5, 0, 4, 12}};
  for (const Case& c : cases) {
    HarnessOptions options;
    options.first_room = "main";
    options.drawing = false;
    options.save_text =
        save_text({{"minigame_size", "0", 2}, {"best_time_seconds", "0", 4}, {"best_time_milliseconds", "0", 12}});
    Harness game(options);
    launch_from_hub(game, 0, 1);
    start_play(game);
    lifts(game, 22);
    press_ok_at(game, c.seconds, c.fraction);
    results* screen = results_screen(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->play.grade, grade_s);
    EXPECT_EQ(screen->play.best_seconds, c.best_seconds) << c.seconds << "." << c.fraction;
    EXPECT_EQ(screen->play.best_milliseconds, c.best_fraction) << c.seconds << "." << c.fraction;
    EXPECT_EQ(game.saved("best_time_seconds", "0"), c.best_seconds);
    EXPECT_EQ(game.saved("best_time_milliseconds", "0"), c.best_fraction);
    // The grade is counted even when the record stands.
    EXPECT_EQ(game.saved("s-grade", "1"), 1);
  }
}

// The lifter lowers the anti-aliasing of shapes for good: the hub and every
// later play draw their shapes with hard edges.
TEST(Barbell, TheLifterLowersAntiAliasingForTheRestOfTheRun) {
  HarnessOptions options;
  options.drawing = false;
  options.save_text = save_text({{"minigame_size", "0", 2}});
  Harness game(options);
  game.skip_splash();
  // Read before the first visit to Barbell, so that the 1 further down is known to be a change and
  // not the starting value.
  EXPECT_EQ(game.engine().renderer().antialias(), 8);
  launch_from_hub(game, 0, 1);
  EXPECT_EQ(game.engine().renderer().antialias(), 1);
  start_play(game);
  // OK with no lifts at all is the shortest way to the results and their home button.
  press_ok(game);
  wait_for_stamp(game);
  while (game.engine().first<home_button>()->opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
  EXPECT_EQ(game.engine().renderer().antialias(), 1);
  launch_from_stats(game, 0);
  start_play(game);
  EXPECT_EQ(game.engine().renderer().antialias(), 1);
}

// The lifter is the chosen character at the body state its stats mat shows,
// pixel for pixel the picture made for it.
TEST(Barbell, TheLifterIsTheChosenCharacterAtItsBodyState) {
  // The last two cases lie outside the range of body states: 7.5 takes the picture for 5, and -2
  // the one for 0.
  struct Case {
    int character;
    double body_state;
    const char* picture;
  } cases[] = {{0, 0, "barbell_lift_c0_s0"},
               {1, 3, "barbell_lift_c1_s3"},
               {2, 5, "barbell_lift_c2_s5"},
               {0, 7.5, "barbell_lift_c0_s5"},
               {2, -2, "barbell_lift_c2_s0"}};
  for (const Case& c : cases) {
    HarnessOptions options;
    options.first_room = "main";
    options.drawing = false;
    options.save_text = save_text({{"sec1", "char2", 1},
                                   {"sec1", "char3", 1},
                                   {"minigame_size", std::to_string(c.character), 2},
                                   {"state", "char" + std::to_string(c.character + 1), c.body_state}});
    Harness game(options);
    launch_from_hub(game, c.character, 1);
    // Drawing is off on the way through the hub and must be on before the frames whose pixels are
    // compared.
    game.engine().set_drawing(true);
    start_play(game);
    grab(game);
    // 730 is in the 712 to 739 band while lowering, which gives frame 3, the one compared below.
    drag_to(game, 730);
    barbell_play* lifter = lifter_of(game);
    ASSERT_TRUE(lifter);
    EXPECT_EQ(lifter->picture, c.picture);
    ASSERT_EQ(lifter->sprindex, 3);
    const SpriteBank& bank = game.engine().sprites();
    const Sprite& figure = bank.get(bank.find(c.picture));
    ASSERT_EQ(figure.frames.size(), 11u);
    const Image& drawn = figure.frames[3];
    const Image& screen = game.engine().renderer().framebuffer();
    // Where the picture's own top-left pixel falls on the screen: the lifter's position less the
    // origin, scaled to the size the picture was rasterised at.
    int left = int(std::lround(lifter->x - figure.origin_x * figure.raster_scale));
    int top = int(std::lround(lifter->y - figure.origin_y * figure.raster_scale));
    int opaque = 0, same = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        Rgba pixel = drawn.color_at(x, y);
        // Partly transparent pixels mix with the background, so only fully opaque ones can be
        // expected to match exactly.
        if (pixel.a != 255) continue;
        ++opaque;
        Rgba shown = screen.color_at(left + x, top + y);
        same += shown.r == pixel.r && shown.g == pixel.g && shown.b == pixel.b;
      }
    // Without this an empty picture would pass, with 0 of 0 pixels alike.
    EXPECT_GT(opaque, 20000) << c.picture;
    EXPECT_EQ(same, opaque) << c.picture;
  }
}

}  // namespace
}  // namespace quillon::testing

namespace quillon::testing {
namespace {

// The lifter's pictures hold the whole figure, plates and all, in every
// frame, and the plates end above the head.
TEST(BarbellArt, EveryFrameHoldsTheWholeLiftAndEndsOverhead) {
  Harness game(barbell_room());
  const SpriteBank& bank = game.engine().sprites();
  for (int character = 0; character < 3; ++character)
    for (int state : {0, 5}) {
      std::string name = figure_picture_name("barbell_lift", character, state);
      SpriteId id = bank.find(name);
      ASSERT_NE(id, no_sprite) << name;
      const Sprite& lift = bank.get(id);
      ASSERT_EQ(lift.frames.size(), 11u) << name;
      int tops[11];
      for (int f = 0; f < 11; ++f) {
        const Image& image = lift.frames[size_t(f)];
        int edge_pixels = 0;
        // Starts below the last row, so a blank frame reports the full height instead of a false
        // top.
        tops[f] = image.height;
        for (int y = 0; y < image.height; ++y)
          for (int x = 0; x < image.width; ++x) {
            if (image.color_at(x, y).a == 0) continue;
            tops[f] = std::min(tops[f], y);
            // A visible pixel in the outermost row or column suggests that the figure was cut off
            // there, so a clear border is required all round.
            edge_pixels += x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
          }
        EXPECT_EQ(edge_pixels, 0) << name << " frame " << f;
      }
      // y grows downwards, so a smaller top is higher: the last frame must reach more than 20
      // pixels above the first.
      EXPECT_LT(tops[10], tops[0] - 20) << name << ": the plates rise above the head";
      // Frame 5 is the bottom of the lift, the one shown as the rise begins.
      EXPECT_GT(tops[5], tops[0]) << name << ": the squat is lower than standing";
    }
}

}  // namespace
}  // namespace quillon::testing
