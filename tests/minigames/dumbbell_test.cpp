// Dumbbell: signs on the conveyor, swipes measured from where a sign latched
// the finger, rest signs that end the play under a resting finger, the miss
// limit and the speed steps, with a player who swipes on the screen.
#include <map>
#include <set>

#include "../play/play_helpers.h"

namespace quillon::testing {
namespace {

// The room's geometry as the rules give it: signs 96 wide, live once
// x + 48 reaches 430, rest signs wait at 523, arrows missed at 615.
constexpr double half_sign = dumbbell_half_sign, live_line = dumbbell_live_line, rest_x = 523, miss_line = 615;
constexpr double sign_y = 855;
constexpr int rest = 0, right = 1, left = 2, up = 3, spare = 4;

HarnessOptions dumbbell_room(uint64_t seed = 1) {
  HarnessOptions options;
  options.first_room = "Dumbbell";
  options.drawing = false;
  options.seed = seed;
  return options;
}

// From the hub, with the dumbbell open to the character.
HarnessOptions dumbbell_from_hub(std::initializer_list<std::tuple<std::string, std::string, double>> extra = {},
                                 uint64_t seed = 1) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.seed = seed;
  std::string text = save_text({{"minigame_size", "0", 6},
                                {"minigame_size", "1", 6},
                                {"minigame_size", "2", 6},
                                {"sec1", "char2", 1},
                                {"sec1", "char3", 1}});
  options.save_text = text + save_text(extra);
  return options;
}

dumbbell_bar& bar_of(Harness& game) { return *game.engine().first<dumbbell_bar>(); }
std::vector<dumbbell_action*> signs_of(Harness& game) { return game.engine().every<dumbbell_action>(); }

// The sign that goes live next: the one nearest the live line from the left.
dumbbell_action* next_to_go_live(Harness& game) {
  dumbbell_action* next = nullptr;
  for (dumbbell_action* sign : signs_of(game))
    if (sign->x + half_sign < live_line && (!next || sign->x > next->x)) next = sign;
  return next;
}

// Plays perfectly until the next sign to go live is of `kind` and goes live
// within `frames_away` frames (1: in the next one), with the finger up and no
// arrow waiting.
dumbbell_action* play_until_next(Harness& game, DumbbellBot& bot, int kind, int frames_away, int limit = 4000) {
  for (int i = 0; i < limit && !results_screen(game); ++i) {
    dumbbell_bar& bar = bar_of(game);
    dumbbell_action* next = next_to_go_live(game);
    bool arrow_waiting = false;
    for (dumbbell_action* sign : signs_of(game))
      if (sign->kind != spare && sign->kind != rest && dumbbell_sign_live(*sign, bar)) arrow_waiting = true;
    if (next && next->kind == kind && bot.touching == 0 && !arrow_waiting && bar.spd > 0 &&
        next->x + frames_away * bar.spd + half_sign >= live_line)
      return next;
    bot.frame(game);
  }
  ADD_FAILURE() << "no sign of kind " << kind << " came";
  return nullptr;
}

// One frame at a time until the sign is live (it moves, then latches, in the
// same frame) or gone (scored in that frame).
void frames_until_live(Harness& game, const dumbbell_action* sign, int limit = 60) {
  uint64_t id = sign->id();
  for (int i = 0; i < limit; ++i) {
    auto* now = dynamic_cast<dumbbell_action*>(game.engine().find(id));
    if (!now || now->x + half_sign >= live_line) return;
    game.frames(1);
  }
}

bool perfect_mark_at(Harness& game, double x, double y) {
  SpriteId perfect = game.engine().sprites().find("perfect_mark");
  for (miss* mark : game.engine().every<miss>())
    if (mark->sprite == perfect && mark->x == x && mark->y == y) return true;
  return false;
}

bool miss_mark_at(Harness& game, double x, double y) {
  SpriteId plain = game.engine().sprites().find("miss_mark");
  for (miss* mark : game.engine().every<miss>())
    if (mark->sprite == plain && mark->x == x && mark->y == y) return true;
  return false;
}

TEST(Dumbbell, NothingSpawnsBeforeTheCountInEnds) {
  Harness game(dumbbell_room());
  game.press(320, 300);  // a finger resting through the overlay and the count-in
  game.frames(100);
  EXPECT_TRUE(signs_of(game).empty());
  game.release();
  game.frames(1);
  start_play(game);
  EXPECT_TRUE(signs_of(game).empty());
  EXPECT_TRUE(bar_of(game).start_game);
}

TEST(Dumbbell, SignsSpawnJustOffTheLeftEdgeFiveFramesInThenEveryTwentyFrames) {
  Harness game(dumbbell_room());
  start_play(game);  // the first frame of play arms the spawn timer
  game.frames(4);
  EXPECT_TRUE(signs_of(game).empty());
  game.frames(1);
  ASSERT_EQ(signs_of(game).size(), 1u);
  dumbbell_action* first = signs_of(game)[0];
  EXPECT_EQ(first->x, -96 + 10) << "made at -96 by the timer, it moves in the same frame";
  EXPECT_EQ(first->y, sign_y);
  game.frames(19);
  EXPECT_EQ(signs_of(game).size(), 1u);
  game.frames(1);
  ASSERT_EQ(signs_of(game).size(), 2u);
  EXPECT_EQ(first->x, -96 + 10 * 21);
  EXPECT_EQ(signs_of(game)[1]->x, -86);
}

std::vector<int> first_kinds(uint64_t seed, int count, std::vector<int>* kindz = nullptr) {
  Harness game(dumbbell_room(seed));
  start_play(game);
  std::vector<int> kinds;
  std::set<uint64_t> seen;
  // A still finger away from everything: signs latch it but only right arrows score.
  while (static_cast<int>(kinds.size()) < count && !results_screen(game)) {
    game.frames(1);
    for (dumbbell_action* sign : signs_of(game))
      if (seen.insert(sign->id()).second) {
        kinds.push_back(sign->kind);
        if (kindz) kindz->push_back(sign->kindz);
      }
  }
  return kinds;
}

TEST(Dumbbell, AFixedSeedGivesTheSameSignsAndTheGrooansAlternate) {
  std::vector<int> kindz;
  std::vector<int> one = first_kinds(11, 4, &kindz), again = first_kinds(11, 4);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one, again);
  EXPECT_EQ(kindz, (std::vector<int>{0, 1, 0, 1}));
  // Over many seeds every kind 0 to 4 turns up, and nothing else.
  std::map<int, int> counts;
  for (uint64_t seed = 1; seed <= 40; ++seed)
    for (int kind : first_kinds(seed, 2)) counts[kind] += 1;
  EXPECT_EQ(counts.size(), 5u);
  EXPECT_EQ(counts.begin()->first, 0);
  EXPECT_EQ(counts.rbegin()->first, 4);
  bool some_seed_differs = false;
  for (uint64_t seed = 12; seed < 20 && !some_seed_differs; ++seed) some_seed_differs = first_kinds(seed, 4) != one;
  EXPECT_TRUE(some_seed_differs);
}

TEST(Dumbbell, AFingerRestingWhenARestSignGoesLiveEndsThePlayInThatFrame) {
  for (int finger : {0, 1}) {
    Harness game(dumbbell_room(3));
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, rest, 3);
    ASSERT_TRUE(sign);
    int reps = bar_of(game).reps;
    game.press(600, 200, finger);  // far from the conveyor: anywhere counts
    while (sign->x + half_sign < live_line) {
      ASSERT_FALSE(results_screen(game));
      game.frames(1);
    }
    results* screen = results_screen(game);
    ASSERT_TRUE(screen) << "the frame the rest sign went live, finger " << finger;
    EXPECT_EQ(screen->x, 320);
    EXPECT_EQ(screen->y, 470);
    EXPECT_EQ(screen->play.current_score, reps);
    EXPECT_EQ(game.engine().every<results>().size(), 1u);
  }
}

TEST(Dumbbell, AFingerOutsideTheRoomIsNoTouch) {
  Harness game(dumbbell_room(3));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, rest, 1);
  ASSERT_TRUE(sign);
  int reps = bar_of(game).reps;
  game.press(-30, 500);  // off the left edge of the letterboxed room
  while (sign->x < rest_x) game.frames(1);
  game.frames(1);
  EXPECT_FALSE(results_screen(game));
  EXPECT_EQ(bar_of(game).reps, reps + 1);
}

TEST(Dumbbell, ARestSignLetThroughStopsAtItsSpotAndCountsTheNextFrame) {
  Harness game(dumbbell_room(3));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, rest, 1);
  ASSERT_TRUE(sign);
  uint64_t id = sign->id();
  int reps = bar_of(game).reps;
  size_t sounds = game.sounds().size();
  while (sign->x < rest_x) game.frames(1);
  EXPECT_EQ(sign->x, rest_x) << "it stops on the spot, whatever the speed";
  EXPECT_TRUE(sign->dead);
  EXPECT_EQ(bar_of(game).reps, reps);
  game.frames(1);
  EXPECT_EQ(bar_of(game).reps, reps + 1);
  EXPECT_FALSE(game.engine().find(id)) << "removed";
  ASSERT_EQ(game.engine().every<dumbbell_die>().size(), 1u);
  EXPECT_EQ(game.engine().every<dumbbell_die>()[0]->x, rest_x);
  EXPECT_EQ(game.engine().every<dumbbell_die>()[0]->image_index, rest);
  EXPECT_EQ(game.sounds().size(), sounds) << "a rest point is silent";
  EXPECT_FALSE(bar_of(game).do_anim) << "and lifts nothing";
}

TEST(Dumbbell, AStillTouchScoresARightArrowWithEitherFinger) {
  for (int finger : {0, 1}) {
    Harness game(dumbbell_room(5));
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, right, 2);
    ASSERT_TRUE(sign);
    int reps = bar_of(game).reps;
    int clanks = game.engine().sound().count("play dumbbell");
    game.press(200, 300, finger);
    frames_until_live(game, sign);
    dumbbell_bar& bar = bar_of(game);
    EXPECT_EQ(bar.reps, reps + 1) << "scored in the frame it went live, finger " << finger;
    EXPECT_TRUE(perfect_mark_at(game, 523, sign_y - 10));
    EXPECT_EQ(bar.lift, DumbbellLift::right);
    EXPECT_TRUE(bar.do_anim);
    EXPECT_EQ(game.engine().sound().count("play dumbbell"), clanks + 1);
  }
}

TEST(Dumbbell, AStillTouchNeverScoresALeftOrUpArrow) {
  for (int kind : {left, up}) {
    Harness game(dumbbell_room(5));
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, kind, 2);
    ASSERT_TRUE(sign);
    int reps = bar_of(game).reps;
    game.press(200, 300);
    while (!sign->me_set && !results_screen(game)) game.frames(1);
    EXPECT_EQ(bar_of(game).reps, reps) << kind;
    EXPECT_EQ(bar_of(game).missed, 1) << kind;
  }
}

// Each swipe: the finger goes down once the sign is live, then moves by an
// offset in the next frame. A right arrow takes any touch at all, since the
// frame of latching measures a finger that has not moved: 0 degrees.
TEST(Dumbbell, SwipesAreMeasuredAgainstTheDirectionTable) {
  struct Case {
    int kind;
    double dx, dy;  // screen pixels, y down
    bool scored;
  } cases[] = {
      {right, 100, 0, true},   {right, -100, 0, true},   {right, 0, -100, true},  // scored on touching down
      {left, -100, 0, true},   {left, -100, 26, true},                            // 194.6 degrees
      {left, -100, 28, false},                                                    // 195.6
      {left, -100, -26, true}, {left, -100, -28, false}, {left, 100, 0, false},  {left, 0, 0, false},
      {up, 0, -100, true},     {up, 26, -100, true},  // 75.4
      {up, 28, -100, false},   {up, -26, -100, true},    {up, -28, -100, false}, {up, 0, 100, false},
  };
  for (const Case& c : cases) {
    Harness game(dumbbell_room(5));
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, c.kind, 1);
    ASSERT_TRUE(sign);
    int reps = bar_of(game).reps;
    frames_until_live(game, sign);
    ASSERT_TRUE(dumbbell_sign_live(*sign, bar_of(game)));
    game.press(300, 500);
    game.frames(1);
    game.move(300 + c.dx, 500 + c.dy);
    game.frames(1);
    EXPECT_EQ(bar_of(game).reps > reps, c.scored) << c.kind << " " << c.dx << "," << c.dy;
  }
}

TEST(Dumbbell, ASwipeBegunBeforeTheSignIsLiveCountsFromWhereTheFingerIsAtLatching) {
  Harness game(dumbbell_room(5));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, up, 4);
  ASSERT_TRUE(sign);
  int reps = bar_of(game).reps;
  // Sliding left from (500, 500): the sign latches the finger wherever it then is.
  double fx = 500;
  game.press(fx, 500);
  while (sign->x + half_sign < live_line) {
    fx -= 40;
    game.move(fx, 500);
    game.frames(1);
  }
  ASSERT_TRUE(sign->hook);
  EXPECT_EQ(sign->ox, fx);
  EXPECT_EQ(sign->oy, 500);
  // Straight up from there. From the press point this way would read about
  // 130 degrees, which no arrow accepts.
  game.move(fx, 400);
  game.frames(1);
  EXPECT_EQ(bar_of(game).reps, reps + 1);
  EXPECT_EQ(bar_of(game).lift, DumbbellLift::up);
}

TEST(Dumbbell, TheLatchLetsGoAfterEightFramesAndTakesANewAnchor) {
  Harness game(dumbbell_room(5));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, left, 1);
  ASSERT_TRUE(sign);
  ASSERT_EQ(bar_of(game).spd, 10) << "a slow belt leaves time for this";
  int reps = bar_of(game).reps;
  frames_until_live(game, sign);
  game.press(300, 500);
  game.frames(1);  // latched at (300, 500)
  game.move(400, 500);
  for (int i = 0; i < 7; ++i) {
    game.frames(1);
    EXPECT_EQ(sign->ox, 300) << i;
  }
  game.frames(1);  // the latch timer fires and the sign latches again at once
  EXPECT_TRUE(sign->hook);
  EXPECT_EQ(sign->ox, 400);
  game.move(350, 500);  // left of the new anchor, right of the old one
  game.frames(1);
  EXPECT_EQ(bar_of(game).reps, reps + 1);
}

// Frames the lift plays after the scoring frame: it steps by two and ends at
// 11 (left), 12 (right) or 10 (up), back in the rest pose.
TEST(Dumbbell, EachLiftPlaysItsFramesThenRests) {
  struct Case {
    int kind;
    DumbbellLift lift;
    std::vector<int> frames;
  } cases[] = {{right, DumbbellLift::right, {0, 2, 4, 6, 8, 10}},
               {left, DumbbellLift::left, {0, 2, 4, 6, 8, 10}},
               {up, DumbbellLift::up, {0, 2, 4, 6, 8}}};
  for (const Case& c : cases) {
    Harness game(dumbbell_room(5));
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, c.kind, 1);
    ASSERT_TRUE(sign);
    frames_until_live(game, sign);
    game.press(300, 500);
    game.frames(1);
    int reps = bar_of(game).reps;
    game.move(300 + (c.kind == right ? 100 : c.kind == left ? -100 : 0), c.kind == up ? 400 : 500);
    if (c.kind != right) game.frames(1);
    game.release();
    dumbbell_bar& bar = bar_of(game);
    ASSERT_TRUE(bar.do_anim) << c.kind;
    EXPECT_EQ(bar.reps, c.kind == right ? reps : reps + 1);
    std::vector<int> shown;
    while (bar.do_anim && shown.size() < 20) {
      EXPECT_EQ(bar.lift, c.lift);
      shown.push_back(bar.sprindex);
      game.frames(1);
    }
    EXPECT_EQ(shown, c.frames) << c.kind;
    EXPECT_EQ(bar.lift, DumbbellLift::left) << "the rest pose";
    EXPECT_EQ(bar.sprindex, 0);
  }
}

// Two arrows scored close together: the second lift takes over at the frame the first had reached.
TEST(Dumbbell, ALiftDuringALiftContinuesFromTheFrameReached) {
  Harness game(dumbbell_room(5));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action *first = nullptr, *second = nullptr;
  for (int i = 0; i < 4000 && !second; ++i) {
    std::vector<dumbbell_action*> signs = signs_of(game);
    for (size_t k = 0; k + 1 < signs.size(); ++k) {
      dumbbell_action *a = signs[k], *b = signs[k + 1];
      bool arrows = a->kind >= right && a->kind <= up && b->kind >= left && b->kind <= up;
      if (arrows && a->kind != b->kind && a->x + half_sign < live_line && a->x + half_sign + 30 >= live_line &&
          bot.touching == 0 && bar_of(game).spd == 10) {
        first = a;
        second = b;
      }
    }
    if (!second) bot.frame(game);
  }
  ASSERT_TRUE(second);
  int second_kind = second->kind;
  // Let the first ride until the second is about to go live, then swipe both.
  while (second->x + half_sign + 20 < live_line) game.frames(1);
  auto swipe = [&game](int kind) {
    game.press(300, 500);
    game.frames(1);
    game.move(300 + (kind == right ? 100 : kind == left ? -100 : 0), kind == up ? 400 : 500);
    game.frames(1);
    game.release();
  };
  int reps = bar_of(game).reps;
  swipe(first->kind);
  ASSERT_EQ(bar_of(game).reps, reps + 1);
  game.frames(1);
  frames_until_live(game, second);
  int reached = bar_of(game).sprindex;
  ASSERT_GT(reached, 0);
  swipe(second_kind);
  dumbbell_bar& bar = bar_of(game);
  ASSERT_EQ(bar.reps, reps + 2);
  EXPECT_EQ(bar.lift, second_kind == left ? DumbbellLift::left : DumbbellLift::up);
  EXPECT_GT(bar.sprindex, reached) << "not back to 0";
  EXPECT_TRUE(bar.do_anim);
}

TEST(Dumbbell, AWrongSwipeCostsNothingButTheArrowIsStillMissedAt615) {
  Harness game(dumbbell_room(5));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, left, 1);
  ASSERT_TRUE(sign);
  int reps = bar_of(game).reps;
  frames_until_live(game, sign);
  game.press(300, 500);
  game.frames(1);
  game.move(300, 380);  // up, not left
  game.frames(1);
  game.release();
  EXPECT_EQ(bar_of(game).missed, 0);
  EXPECT_FALSE(bar_of(game).lose);
  while (sign->x + bar_of(game).spd < miss_line) {
    game.frames(1);
    EXPECT_EQ(bar_of(game).missed, 0);
  }
  game.frames(1);
  EXPECT_GE(sign->x, miss_line);
  EXPECT_TRUE(sign->me_set);
  EXPECT_EQ(bar_of(game).missed, 1);
  EXPECT_TRUE(miss_mark_at(game, 523, sign_y - 10));
  EXPECT_EQ(bar_of(game).reps, reps);
  EXPECT_FALSE(results_screen(game)) << "the end comes 30 frames later";
}

TEST(Dumbbell, AfterTheMissLimitTheConveyorStandsStillForThirtyFrames) {
  Harness game(dumbbell_room(5));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, up, 1);
  ASSERT_TRUE(sign);
  while (!sign->me_set) game.frames(1);  // missed in this frame
  game.frames(1);
  dumbbell_bar& bar = bar_of(game);
  EXPECT_TRUE(bar.lose);
  EXPECT_EQ(bar.spd, 0);
  std::vector<double> stood;
  for (dumbbell_action* s : signs_of(game)) stood.push_back(s->x);
  size_t standing = stood.size();
  int reps = bar.reps;
  game.press(320, 500);  // nothing is live any more: a touch does nothing
  for (int i = 0; i < 29; ++i) {
    game.frames(1);
    ASSERT_FALSE(results_screen(game)) << i;
  }
  // The spawner goes on; its signs wait off the left edge.
  std::vector<double> now;
  for (dumbbell_action* s : signs_of(game)) now.push_back(s->x);
  ASSERT_GE(now.size(), standing);
  for (size_t i = standing; i < now.size(); ++i) EXPECT_EQ(now[i], -96);
  now.resize(standing);
  EXPECT_EQ(now, stood);
  EXPECT_EQ(bar.reps, reps);
  game.frames(1);
  results* screen = results_screen(game);
  ASSERT_TRUE(screen) << "30 frames after the limit was reached";
  EXPECT_EQ(screen->play.current_score, reps);
}

TEST(Dumbbell, ASpareSignLatchesButIsNeverScoredMissedOrStopped) {
  Harness game(dumbbell_room(2));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, spare, 1);
  ASSERT_TRUE(sign);
  uint64_t id = sign->id();
  int reps = bar_of(game).reps, missed = bar_of(game).missed;
  game.press(300, 500);
  frames_until_live(game, sign);
  EXPECT_TRUE(sign->hook);
  game.release();
  for (double x : {300.0, 200.0}) {  // swipes both ways: nothing is accepted
    game.press(300, 500);
    game.frames(1);
    game.move(x, x == 300 ? 380 : 500);
    game.frames(1);
    game.release();
  }
  double last = sign->x;
  while (game.engine().find(id)) {
    EXPECT_FALSE(sign->dead);
    EXPECT_FALSE(sign->me_set);
    last = sign->x;
    game.frames(1);
  }
  EXPECT_GT(last, 640) << "it slid on out of sight";
  EXPECT_EQ(bar_of(game).reps, reps);
  EXPECT_EQ(bar_of(game).missed, missed);
}

TEST(Dumbbell, APressOnThePauseButtonIsNoTouchOfThePlay) {
  Harness game(dumbbell_room(3));
  start_play(game);
  DumbbellBot bot;
  dumbbell_action* sign = play_until_next(game, bot, rest, 1);
  ASSERT_TRUE(sign);
  frames_until_live(game, sign);
  int reps = bar_of(game).reps;
  game.tap(576, 56);
  EXPECT_TRUE(game.engine().first<pause>()->paused);
  game.frames(10);
  double held = sign->x;
  game.press(576, 56);  // resume, and keep the finger there a while
  game.frames(3);
  EXPECT_FALSE(game.engine().first<pause>()->paused);
  EXPECT_FALSE(results_screen(game));
  EXPECT_GT(sign->x, held);
  game.release();
  while (sign->x < rest_x) game.frames(1);
  game.frames(1);
  EXPECT_FALSE(results_screen(game));
  EXPECT_EQ(bar_of(game).reps, reps + 1) << "the rest sign was let through";
}

TEST(Dumbbell, ProGearTakesTwoMisses) {
  Harness game(dumbbell_from_hub({{"using", "progear", 1}}, 5));
  launch_from_hub(game, 0, 5);
  start_play(game);
  EXPECT_TRUE(bar_of(game).pro_gear_use);
  DumbbellBot bot;
  dumbbell_action* first = play_until_next(game, bot, up, 1);
  ASSERT_TRUE(first);
  while (!first->me_set) game.frames(1);
  for (int i = 0; i < 40; ++i) bot.frame(game);
  dumbbell_bar& bar = bar_of(game);
  EXPECT_EQ(bar.missed, 1);
  EXPECT_FALSE(bar.lose);
  EXPECT_GT(bar.spd, 0) << "the conveyor keeps running";
  EXPECT_FALSE(results_screen(game));
  dumbbell_action* second = play_until_next(game, bot, left, 1);
  ASSERT_TRUE(second);
  while (!second->me_set) game.frames(1);
  game.frames(1);
  EXPECT_TRUE(bar.lose);
  game.frames(29);
  EXPECT_FALSE(results_screen(game));
  game.frames(1);
  ASSERT_TRUE(results_screen(game));
  EXPECT_EQ(game.saved("using", "progear"), 0) << "used up by the play";
}

// The speed steps, as the belt shows them over a long play; rest points count.
TEST(Dumbbell, TheBeltSpeedsUpWithThePointsRestSignsIncluded) {
  struct Step {
    int from, spd, interval;
  } const table[] = {{27, 25, 13}, {22, 21, 13}, {17, 17, 15}, {11, 14, 16}, {5, 12, 18}, {0, 10, 20}};
  Harness game(dumbbell_room(9));
  start_play(game);
  DumbbellBot bot;
  bot.wanted = 40;
  int rest_points = 0, checked = 0;
  std::set<int> speeds;
  while (!results_screen(game) && checked < 6000) {
    int reps_before = bar_of(game).reps;
    bot.frame(game);
    dumbbell_bar& bar = bar_of(game);
    if (results_screen(game) || bar.lose) break;
    for (const Step& step : table)
      if (reps_before >= step.from) {
        ASSERT_EQ(bar.spd, step.spd) << "reps " << reps_before;
        ASSERT_EQ(bar.spawn_interval, step.interval) << "reps " << reps_before;
        break;
      }
    speeds.insert(bar.spd);
    if (bar.reps > reps_before && game.engine().every<dumbbell_die>().size() &&
        game.engine().every<dumbbell_die>().back()->image_index == rest)
      rest_points += 1;
    ++checked;
  }
  EXPECT_EQ(speeds, (std::set<int>{10, 12, 14, 17, 21, 25}));
  EXPECT_GT(rest_points, 0);
}

// Every arrow point plays the dumbbell sound; an even count also groans,
// whether the count before it came from an arrow or a rest sign.
TEST(Dumbbell, GroansOnEvenCountsInTheCharactersVoice) {
  for (int character : {0, 1}) {
    Harness game(dumbbell_from_hub({}, 9));
    launch_from_hub(game, character, 5);
    start_play(game);
    DumbbellBot bot;
    bot.wanted = 24;
    int arrow_points = 0, groans = 0, shifted_by_rest = 0;
    std::string voice = character == 0 ? "_female" : "_male";
    std::string other = character == 0 ? "_male" : "_female";
    while (!results_screen(game)) {
      int reps_before = bar_of(game).reps;
      size_t heard = game.sounds().size();
      bot.frame(game);
      if (results_screen(game)) break;
      int reps = bar_of(game).reps;
      if (reps == reps_before) continue;
      std::vector<std::string> now(game.sounds().begin() + static_cast<long>(heard), game.sounds().end());
      bool dumbbell = std::count(now.begin(), now.end(), "play dumbbell") == 1;
      bool groan = false;
      for (const std::string& s : now) {
        EXPECT_FALSE(s.ends_with(other)) << s;
        if (s.find("groan") != std::string::npos) groan = true;
      }
      if (dumbbell) {
        arrow_points += 1;
        EXPECT_EQ(groan, reps % 2 == 0) << "count " << reps;
        if (groan) groans += 1;
        // Counting arrows alone would have groaned the other way.
        if (arrow_points % 2 != reps % 2) shifted_by_rest += 1;
      } else {
        EXPECT_FALSE(groan);
      }
    }
    EXPECT_GT(arrow_points, 10);
    EXPECT_GT(groans, 4);
    EXPECT_GT(shifted_by_rest, 4) << "rest points moved the even counts";
    EXPECT_GT(game.engine().sound().count("play groan1" + voice), 0);
    EXPECT_GT(game.engine().sound().count("play groan2" + voice), 0);
  }
}

TEST(Dumbbell, SoundsOffMeansNoDumbbellAndNoGroan) {
  Harness game(dumbbell_from_hub({{"options", "sfx", 0}}, 9));
  launch_from_hub(game, 0, 5);
  start_play(game);
  DumbbellBot bot;
  bot.wanted = 6;
  bot.play_to_the_end(game);
  ASSERT_TRUE(results_screen(game));
  EXPECT_EQ(results_screen(game)->play.current_score, 6);
  for (const std::string& call : game.sounds()) EXPECT_EQ(call.find("play "), std::string::npos) << call;
}

// A whole play from the hub for each grade of the dumbbell table.
TEST(Dumbbell, BotsReachEveryGrade) {
  struct Case {
    int points;
    int grade;
    const char* counter;
    int coins;
  } cases[] = {{0, grade_f, "f-grade", 0},   {9, grade_f, "f-grade", 0},   {10, grade_c, "c-grade", 5},
               {17, grade_b, "b-grade", 10}, {25, grade_a, "a-grade", 15}, {38, grade_s, "s-grade", 20}};
  for (const Case& c : cases) {
    Harness game(dumbbell_from_hub({}, 21));
    launch_from_hub(game, 0, 5);
    start_play(game);
    DumbbellBot bot;
    bot.wanted = c.points;
    bot.play_to_the_end(game);
    results* screen = results_screen(game);
    ASSERT_TRUE(screen) << c.points;
    EXPECT_EQ(screen->play.current_score, c.points);
    EXPECT_EQ(screen->play.grade, c.grade) << c.points;
    wait_for_stamp(game);
    EXPECT_EQ(game.saved("best", "5"), c.points == 0 ? -12345 : c.points) << "a score above the old record of 0";
    EXPECT_EQ(game.saved(c.counter, "5"), 1) << c.points;
    EXPECT_EQ(game.saved("sec1", "coins"), c.coins) << c.points;
  }
}

// The lifter is the chosen character at its current body state, as the stats
// mat shows it: where the expected picture is opaque, the screen shows it.
int pixels_unlike(const Image& screen, SpriteBank& sprites, const std::string& picture) {
  Renderer alone(room_width, room_height);
  alone.clear(transparent);
  DrawParams size;
  size.xscale = size.yscale = 0.6;
  alone.draw_sprite(sprites.get(sprites.find(picture)), 0, 320, 742, size);
  int unlike = 0, opaque = 0;
  for (int y = 0; y < room_height; ++y)
    for (int x = 0; x < room_width; ++x) {
      uint32_t pixel = alone.framebuffer().at(x, y);
      if ((pixel >> 24) != 255) continue;
      opaque += 1;
      if (screen.at(x, y) != pixel) unlike += 1;
    }
  EXPECT_GT(opaque, 20000) << picture;
  return unlike;
}

TEST(DumbbellArt, TheLifterIsTheChosenCharacterAtItsBodyState) {
  struct Case {
    int character;
    const char* owned;
    int state;
  } cases[] = {{2, "char3", 3}, {1, "char2", 5}, {0, "char1", 0}};
  for (const Case& c : cases) {
    HarnessOptions options = dumbbell_from_hub({{"state", c.owned, double(c.state)}}, 5);
    options.drawing = true;
    Harness game(options);
    launch_from_hub(game, c.character, 5);
    start_play(game);
    game.frames(2);
    const Image& screen = game.engine().renderer().framebuffer();
    SpriteBank& sprites = game.engine().sprites();
    std::string prefix = "dumbbell_lift_left_c" + std::to_string(c.character) + "_s";
    EXPECT_EQ(pixels_unlike(screen, sprites, prefix + std::to_string(c.state)), 0) << prefix << c.state;
    int other_state = c.state == 0 ? 5 : 0;
    EXPECT_GT(pixels_unlike(screen, sprites, prefix + std::to_string(other_state)), 2000) << prefix << other_state;
  }
}

// The miss counter in the top-left corner: one slot, or two with pro gear;
// a used slot turns red.
TEST(DumbbellArt, TheMissCounterHasASlotPerMissAllowed) {
  struct Case {
    bool pro_gear;
    bool second_slot;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    HarnessOptions options = dumbbell_from_hub({{"using", "progear", c.pro_gear ? 1.0 : 0.0}}, 5);
    options.drawing = true;
    Harness game(options);
    launch_from_hub(game, 0, 5);
    start_play(game);
    DumbbellBot bot;
    dumbbell_action* sign = play_until_next(game, bot, up, 1);
    ASSERT_TRUE(sign);
    const Image& screen = game.engine().renderer().framebuffer();
    auto red = [](Rgba p) { return p.r > 230 && p.g < 120 && p.b < 120; };
    auto pale = [](Rgba p) { return p.r > 225 && p.g > 205 && p.b > 175 && p.b < 215; };
    EXPECT_TRUE(pale(screen.color_at(37, 154))) << "the first slot, unused";
    while (!sign->me_set) game.frames(1);
    game.frames(1);
    EXPECT_TRUE(red(screen.color_at(37, 154))) << "the first slot, used";
    EXPECT_EQ(pale(screen.color_at(101, 154)), c.second_slot) << c.pro_gear;
  }
}

}  // namespace
}  // namespace quillon::testing
