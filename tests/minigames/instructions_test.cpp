// The instructions overlay: its opening, the got-it zone, the banner it
// removes and logs, the lesson it shows, and the six hand demonstrations.
#include "../play/play_helpers.h"

namespace quillon::testing {
namespace {

// Drawing is off because most tests here read only object state. The hand-against-button test
// needs the sprite's box and turns it back on.
HarnessOptions room(const std::string& name, OsKind os = OsKind::desktop) {
  HarnessOptions options;
  options.first_room = name;
  options.drawing = false;
  options.os = os;
  return options;
}

// Null once the overlay has finished shrinking away, so tests that go on after closing check the
// result first and ask again after running frames.
instructions* overlay_of(Harness& game) { return game.engine().first<instructions>(); }

TEST(Instructions, OpensInSevenFramesAndOnlyThenTakesThePress) {
  for (int press_frame = 1; press_frame <= 8; ++press_frame) {
    Harness game(room("Jump_Rope"));
    // The press is down during frame press_frame itself: press_frame 8 runs 7 frames first and
    // presses on the eighth.
    game.frames(press_frame - 1);
    game.press(got_it_x, got_it_y);
    game.frames(1);
    game.release();
    instructions* overlay = overlay_of(game);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->closing(), press_frame == 8) << "press on frame " << press_frame;
    // On frame 7 the overlay is open but the press of that same frame is not taken; on frame 8 it
    // is already closing. The either-or covers both, and frames 1 to 6 must show neither.
    EXPECT_EQ(overlay->is_open() || overlay->closing(), press_frame >= 7) << press_frame;
  }
}

TEST(Instructions, OnlyTheGotItZoneCloses) {
  struct Case {
    double dx, dy;
    bool closes;
  } cases[] = {{0, 0, true},   {98, 0, true},   {-98, 41, true},   {99, 0, false},
               {0, 42, false}, {0, -42, false}, {-99, -41, false}, {0, -300, false}};
  // The zone includes its edges, 98 either side and 41 above and below: (-98, 41) closes, while
  // one pixel more on a single axis, as in (99, 0) or (0, 42), does not.
  for (const Case& c : cases) {
    Harness game(room("Jump_Rope"));
    wait_until_overlay_open(game);
    game.tap(got_it_x + c.dx, got_it_y + c.dy);
    // A press that closes may leave the overlay shrinking or already gone, so null is tested
    // before closing() is called.
    EXPECT_EQ(overlay_of(game) == nullptr || overlay_of(game)->closing(), c.closes) << c.dx << " " << c.dy;
    EXPECT_EQ(game.engine().sound().count("play menu_close"), c.closes ? 1 : 0);
  }
}

// What presses like a player (the soak's monkey) aims at: the got-it zone, and only while open.
TEST(Instructions, ItsPressAreaIsTheGotItZoneWhileOpen) {
  Harness game(room("Jump_Rope"));
  game.frames(1);
  EXPECT_TRUE(overlay_of(game)->press_areas().empty()) << "opening";
  wait_until_overlay_open(game);
  std::vector<Box> areas = overlay_of(game)->press_areas();
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].left, 320 - 98);
  EXPECT_EQ(areas[0].right, 320 + 98);
  // 470 + 310 - 10 puts the centre at 770, so the area runs from 729 to 811, and from 222 to 418
  // across.
  EXPECT_EQ(areas[0].top, 470 + 620 / 2 - 10 - 41);
  EXPECT_EQ(areas[0].bottom, 470 + 620 / 2 - 10 + 41);
  game.tap(got_it_x, got_it_y);
  // The overlay outlives the tap while it shrinks, and in that time it must offer nothing to
  // press.
  ASSERT_TRUE(overlay_of(game));
  EXPECT_TRUE(overlay_of(game)->press_areas().empty()) << "closing";
}

TEST(Instructions, ClosingShrinksAwayAndThenTheCountInStarts) {
  Harness game(room("Jump_Rope"));
  wait_until_overlay_open(game);
  game.press(got_it_x, got_it_y);
  game.frames(1);
  game.release();
  int frames = 0;
  // The press frame only starts the closing and is not counted; the scale then goes 0.8, 0.6, 0.4,
  // 0.2, 0, which makes five frames.
  while (overlay_of(game)) {
    game.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "from 1 down by 0.2 a frame";
  countdown* count = game.engine().first<countdown>();
  ASSERT_TRUE(count);
  game.frames(1);
  EXPECT_TRUE(count->started);
  // Together with the frame just run this makes 120, the last on which the countdown still exists.
  // The pointer taken above is not used past this point, as the next frame removes the object.
  game.frames(119);
  EXPECT_TRUE(game.engine().exists<countdown>()) << "120 frames of count-in";
  EXPECT_EQ(game.engine().sound().count("play whistle"), 1);
  EXPECT_FALSE(game.engine().sound().is_playing("music_game"));
  game.frames(1);
  EXPECT_FALSE(game.engine().exists<countdown>()) << "the play begins on the next";
  EXPECT_TRUE(game.engine().sound().is_playing("music_game"));
}

TEST(Instructions, RemovesTheBannerInThreeRoomsOnly) {
  struct Case {
    const char* room;
    bool removes;
  } cases[] = {{"Jump_Rope", false},   {"Barbell", false}, {"Balance", false},
               {"Punching_Bag", true}, {"Stepper", true},  {"Dumbbell", true}};
  for (const Case& c : cases) {
    Harness android(room(c.room, OsKind::android));
    // Read before the test runs a frame of its own, so the banner must already be removed by the
    // time the harness hands over the room.
    EXPECT_EQ(android.engine().calls().count("ads.remove_banner"), c.removes ? 1 : 0) << c.room;
    Harness desktop(room(c.room));
    EXPECT_EQ(desktop.engine().calls().count("ads.remove_banner"), c.removes ? 1 : 0) << c.room << ", any system";
  }
}

TEST(Instructions, LogsBannerEventsWhileItExists) {
  Harness game(room("Dumbbell"));
  auto event = [](std::map<std::string, std::string> fields) { return AsyncEvent{"social", std::move(fields)}; };
  // All three events wait in the queue for the one frame below and are logged in posting order.
  // Each writes the heading line; only a banner_load adds a second line, so 2 + 2 + 1 gives five.
  game.engine().post_async(event({{"type", "banner_load"}, {"loaded", "1"}, {"width", "320"}, {"height", "50"}}));
  game.engine().post_async(event({{"type", "banner_load"}, {"loaded", "0"}}));
  game.engine().post_async(event({{"type", "something_else"}}));
  game.frames(1);
  std::vector<std::string> expected{"Social async event...", "Banner loaded: size=320,50", "Social async event...",
                                    "Banner failed to load!", "Social async event..."};
  EXPECT_EQ(game.log(), expected);
  // Starting the play takes the overlay away, so the next event finds nobody to log it and the log
  // keeps its five lines.
  start_play(game);
  game.engine().post_async(event({{"type", "banner_load"}, {"loaded", "1"}}));
  game.frames(1);
  EXPECT_EQ(game.log().size(), expected.size()) << "no overlay, no log";
}

TEST(Instructions, TheBarbellShowsItsVariantLessonOnlyWithProGear) {
  struct Case {
    int minigame;
    bool pro_gear;
    bool variant;
  } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {2, true, false}};
  // Both conditions are needed: minigame 1 without pro gear and minigames 0 and 2 with it all show
  // the plain lesson.
  for (const Case& c : cases) {
    HarnessOptions options = room("main");
    options.save_text = save_text({{"using", "progear", double(c.pro_gear)}, {"minigame_size", "0", 6}});
    Harness game(options);
    launch_from_hub(game, 0, c.minigame);
    ASSERT_TRUE(overlay_of(game));
    EXPECT_EQ(overlay_of(game)->index, c.minigame);
    EXPECT_EQ(overlay_of(game)->barbell_modified, c.variant) << c.minigame << " " << c.pro_gear;
  }
}

// The hand acts the controls out beside GOT IT, never over it: a new player
// must see what starts the play. Each room's hand, over two loops of its
// demonstration, against the button's picture (196 by 82 on its centre).
TEST(Instructions, TheHandNeverCoversGotIt) {
  for (const char* name : {"Jump_Rope", "Barbell", "Balance", "Punching_Bag", "Stepper", "Dumbbell"}) {
    SCOPED_TRACE(name);
    HarnessOptions options = room(name);
    options.drawing = true;
    Harness game(options);
    wait_until_overlay_open(game);
    game.frames(1);
    SpriteId id = game.engine().sprites().find("instructions_hand");
    ASSERT_NE(id, no_sprite);
    const Sprite& hand = game.engine().sprites().get(id);
    ASSERT_TRUE(hand.built());
    double lowest = 0;
    for (int frame = 0; frame < 400; ++frame) {
      game.frames(1);
      const instructions* overlay = overlay_of(game);
      double left = overlay->handx + hand.box_left, right = overlay->handx + hand.box_right;
      double bottom = overlay->handy + hand.box_bottom;
      // Only the button's sides and top are compared, so a hand wholly below the button but within
      // its width counts as covering too. The comparisons are strict: a box that merely touches
      // the edge passes.
      bool over_button = right > got_it_x - 98 && left < got_it_x + 98 && bottom > got_it_y - 41;
      EXPECT_FALSE(over_button) << "frame " << frame << ": the hand at " << overlay->handx << ", " << overlay->handy;
      if (over_button) break;
      lowest = std::max(lowest, bottom);
    }
    // Guards against an empty pass: a hand that stayed above the top of the screen would never
    // cover the button either.
    EXPECT_GT(lowest, 0);
  }
}

// The hand, frame by frame, from the room's start.
struct Sample {
  double x, y;
  int frame;
};

// Entry i holds the state after frame i + 1. Nothing is pressed here, so the overlay stays for the
// whole run and can be read without a null check.
std::vector<Sample> hand_path(const std::string& room_name, int frames) {
  Harness game(room(room_name));
  std::vector<Sample> path;
  for (int i = 0; i < frames; ++i) {
    game.frames(1);
    instructions* overlay = overlay_of(game);
    path.push_back({overlay->handx, overlay->handy, overlay->hand_frame});
  }
  return path;
}

// Where the hand stood each time its frame flipped, with how many flips it made there.
struct Stop {
  double x, y;
  int flips;
};

// A tap is two flips, down and up. Consecutive flips at one place are merged, while coming back
// after a flip elsewhere starts a new stop. A flip on the very first sample is not seen, having
// nothing before it to compare with.
std::vector<Stop> tap_stops(const std::vector<Sample>& path) {
  std::vector<Stop> stops;
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i].frame == path[i - 1].frame) continue;
    if (!stops.empty() && stops.back().x == path[i].x && stops.back().y == path[i].y)
      ++stops.back().flips;
    else
      stops.push_back({path[i].x, path[i].y, 1});
  }
  return stops;
}

TEST(HandDemonstration, JumpRopeTapsEveryThirteenFramesFromTheStart) {
  std::vector<Sample> path = hand_path("Jump_Rope", 60);
  std::vector<int> flips;
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i].x, 445);
    EXPECT_EQ(path[i].y, 440);
    // The first sample is compared with frame 0, the hand's resting picture, so that a flip on
    // frame 1 counts. Adding 1 to the index turns it into a frame number; the next flip after 53
    // would fall on 66, past the 60 sampled.
    int before = i == 0 ? 0 : path[i - 1].frame;
    if (path[i].frame != before) flips.push_back(int(i) + 1);
  }
  EXPECT_EQ(flips, (std::vector<int>{1, 14, 27, 40, 53})) << "the first tap while the panel still opens";
}

TEST(HandDemonstration, BalanceTapsFiveTimesOnEachSideInTurn) {
  std::vector<Stop> stops = tap_stops(hand_path("Balance", 400));
  ASSERT_GE(stops.size(), 4u);
  // The last stop is left out because the recording may end in the middle of its taps. The other
  // tests that use tap_stops do the same.
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    EXPECT_EQ(stops[i].x, i % 2 == 0 ? 205 : 437);
    EXPECT_EQ(stops[i].y, 500);
    // Five taps of two flips each.
    EXPECT_EQ(stops[i].flips, 10);
  }
}

TEST(HandDemonstration, PunchingBagPressesOnceOnEachSideInTurn) {
  std::vector<Stop> stops = tap_stops(hand_path("Punching_Bag", 200));
  ASSERT_GE(stops.size(), 6u);
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    EXPECT_EQ(stops[i].x, i % 2 == 0 ? 265 : 381);
    EXPECT_EQ(stops[i].y, 599);
    EXPECT_EQ(stops[i].flips, 2);
  }
}

TEST(HandDemonstration, StepperPressesEachPedalOnceInTurn) {
  std::vector<Sample> path = hand_path("Stepper", 200);
  EXPECT_EQ(path[0].x, 260) << "it waits at the left pedal while the panel opens";
  EXPECT_EQ(path[0].y, 585);
  std::vector<Stop> stops = tap_stops(path);
  ASSERT_GE(stops.size(), 6u);
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    EXPECT_EQ(stops[i].x, i % 2 == 0 ? 260 : 390);
    EXPECT_EQ(stops[i].flips, 2);
  }
}

TEST(HandDemonstration, BarbellDragsThenTapsOkAndTapsOneFewerFromTheSecondTime) {
  Harness game(room("Barbell"));
  struct Frame {
    double x, y;
    bool tap_fired;
  };
  std::vector<Frame> path;
  for (int i = 0; i < 700; ++i) {
    // Read before the frame runs: an alarm at 1 fires in the coming frame, and the tap is then
    // paired with where the hand stands after it.
    bool fires = overlay_of(game)->alarm[tap_timer] == 1;
    game.frames(1);
    path.push_back({overlay_of(game)->handx, overlay_of(game)->handy, fires});
  }
  // Taps made at the OK button (219, 530), visit by visit.
  std::vector<int> ok_taps;
  bool at_ok = false;
  for (const Frame& f : path) {
    bool here = f.x == 219 && f.y == 530;
    // Arriving at the button opens a new visit with zero taps, so back() below always belongs to
    // the current visit.
    if (here && !at_ok) ok_taps.push_back(0);
    at_ok = here;
    if (here && f.tap_fired) ++ok_taps.back();
  }
  ASSERT_GE(ok_taps.size(), 3u);
  EXPECT_EQ(ok_taps[0], 3);
  EXPECT_EQ(ok_taps[1], 2) << "the timer left running fired once more during the drag";
  EXPECT_EQ(ok_taps[2], 2);
  // Up is the smaller y, so the highest point is the minimum. If the hand never entered the column
  // at x 422, the huge start value would remain and fail the check.
  double highest = 1e9;
  for (const Frame& f : path)
    if (f.x == 422) highest = std::min(highest, f.y);
  // In steps of 5 the hand reaches 450, still below the 448 line, and takes one more step to 445.
  EXPECT_EQ(highest, 445) << "the drag goes up by 5 until at or above 448";
}

TEST(HandDemonstration, DumbbellSwipesLeftRightAndUpFromTheRestPoint) {
  std::vector<Sample> path = hand_path("Dumbbell", 400);
  // The places where the hand changes its frame, after the first approach.
  std::vector<std::pair<double, double>> turns;
  // Takes the place just before the flip, where the swipe ended, unlike tap_stops, which takes the
  // place after it.
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i].frame != path[i - 1].frame) turns.push_back({path[i - 1].x, path[i - 1].y});
  ASSERT_GE(turns.size(), 8u);
  // Far ends alternate with the rest point (418, 579): 68 to the left, 68 to the right, then 84
  // up.
  const std::pair<double, double> cycle[6] = {{350, 579}, {418, 579}, {486, 579}, {418, 579}, {418, 495}, {418, 579}};
  // Starts at 1 to skip the flip that ends the first approach, so turns[1] to turns[6] line up
  // with cycle[0] to cycle[5].
  for (size_t i = 1; i < 7 && i < turns.size(); ++i) EXPECT_EQ(turns[i], cycle[(i - 1) % 6]) << i;
}

}  // namespace
}  // namespace quillon::testing
