// The mini-game selector: which mini-games open, paging the strip, launching
// through the loader, closing, and a strip surface that gets lost.
#include "play_helpers.h"

namespace quillon::testing {
namespace {

// The tests play the selector through a whole game: hub() sets up a start in the main room,
// open_selector_from_hub brings up the popup, and taps at fixed room positions work its arrows,
// play button and close button. What happened is then read back from the popup object, the shared
// State, the save file, the sound log and the room name. The two UnlockRule tests need no game and
// ask minigame_unlocked about a bare State. Paging is a slide over many frames, so tests move with
// page_to, which takes a number of pages to move and not a page to reach.
constexpr double close_x = 552, close_y = 168;

// Save text is set only when the caller gives some. Drawing stays off except in the tests that
// read pixels or lose surfaces.
HarnessOptions hub(std::string save = "", bool drawing = false) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = drawing;
  if (!save.empty()) options.save_text = std::move(save);
  return options;
}

// Gives null once the popup has left the engine, which the closing test uses as its end signal.
// Look the popup up again after any step that may remove it.
minigame_popup* popup_of(Harness& game) { return game.engine().first<minigame_popup>(); }
play_minigame* play_button_of(Harness& game) { return game.engine().first<play_minigame>(); }

// Either way in is enough: the unlocked count opens that many games from the left, and good grades
// in all the earlier games open the next one. Games 1 to 3 open on A (3) in the games before them;
// with A in the first four, game 4 stays shut, and S (4) in those four opens it. The gap row shows
// that one unfinished game blocks everything after it, whatever the later grades are.
TEST(UnlockRule, ByEarlierGradesOrByTheUnlockedCount) {
  struct Case {
    const char* what;
    std::array<double, 6> grades;
    double count;
    std::array<bool, 6> open;
  } cases[] = {
      {"nothing finished", {-1, -1, -1, -1, -1, -1}, 1, {true, false, false, false, false, false}},
      {"B in jump rope", {2, -1, -1, -1, -1, -1}, 1, {true, false, false, false, false, false}},
      {"A in jump rope", {3, -1, -1, -1, -1, -1}, 1, {true, true, false, false, false, false}},
      {"A in the first three", {3, 3, 3, -1, -1, -1}, 1, {true, true, true, true, false, false}},
      {"A in the first four", {3, 4, 3, 3, -1, -1}, 1, {true, true, true, true, false, false}},
      {"S in the first four", {4, 4, 4, 4, -1, -1}, 1, {true, true, true, true, true, false}},
      {"S in the first five", {4, 4, 4, 4, 4, -1}, 1, {true, true, true, true, true, true}},
      {"a gap", {3, -1, 3, 3, 3, 3}, 1, {true, true, false, false, false, false}},
      {"one VIP pass", {-1, -1, -1, -1, -1, -1}, 2, {true, true, false, false, false, false}},
      {"count 4 and an A", {3, 3, -1, -1, -1, -1}, 4, {true, true, true, true, false, false}},
      {"count 6", {-1, -1, -1, -1, -1, -1}, 6, {true, true, true, true, true, true}},
  };
  // Every row runs for all three characters, because grades and counts are kept per character. A
  // new State each time keeps one character's values out of the next check.
  for (const Case& c : cases)
    for (int character = 0; character < 3; ++character) {
      State state;
      state.chosen_char = character;
      for (int m = 0; m < 6; ++m) state.char_global_grade[character][m] = c.grades[m];
      state.minigame_allowance_of(character) = c.count;
      for (int m = 0; m < 6; ++m) EXPECT_EQ(minigame_unlocked(state, m), c.open[m]) << c.what << ", game " << m;
    }
}

// Character 0 has an S and char1_minigame is 6, yet game 1 stays locked for chosen character 1, so
// that field is not the count of the character with index 1. An A of the character's own then
// opens the game.
TEST(UnlockRule, ReadsOnlyTheChosenCharacter) {
  State state;
  state.chosen_char = 1;
  state.char_global_grade[0][0] = 4;
  state.char1_minigame = 6;
  EXPECT_FALSE(minigame_unlocked(state, 1));
  state.char_global_grade[1][0] = 3;
  EXPECT_TRUE(minigame_unlocked(state, 1));
}

TEST(Selector, GrowsSettlesAndThenMakesItsButtons) {
  Harness game(hub());
  open_selector_from_hub(game, 0);
  minigame_popup* popup = popup_of(game);
  EXPECT_TRUE(popup->made_buttons);
  EXPECT_EQ(popup->size(), 1);
  EXPECT_EQ(popup->screen_alpha(), 0.2);
  EXPECT_EQ(game.engine().count<back_minigame>(), 1);
  EXPECT_EQ(game.engine().count<forward_minigame>(), 1);
  EXPECT_EQ(game.object<forward_minigame>().x, 514);
  EXPECT_EQ(play_button_of(game)->x, 305);
  EXPECT_EQ(play_button_of(game)->y, 665);
  EXPECT_TRUE(game.engine().renderer().surface_exists(game.state().minigame_popup_surface));
}

TEST(Selector, TheGrowthTakesEightFramesAndTheSettlingFour) {
  Harness game(hub());
  game.frames(2);
  // Made directly, so that the count begins with the popup's very first frame.
  create_minigame_selector(game.engine(), 320, 405);
  minigame_popup* popup = popup_of(game);
  std::vector<double> sizes;
  // The limit of 30 ends the loop if the buttons never come; the size check below then stops the
  // test before sizes[7] and sizes[11] are read.
  while (!popup->made_buttons && sizes.size() < 30) {
    game.frames(1);
    sizes.push_back(popup->size());
  }
  ASSERT_EQ(sizes.size(), 12u);
  EXPECT_DOUBLE_EQ(sizes[7], 1.2);
  EXPECT_DOUBLE_EQ(sizes[11], 1);
  EXPECT_DOUBLE_EQ(popup->screen_alpha(), 0.2);
}

// Page 0 rests at offset 158 and each page lies 411 further left, so page 1 rests at 158 - 411 =
// -253. Each frame covers a third of what is left: after 17 steps about 0.4 of the 411 pixels
// remain, and the next frame snaps to the goal.
TEST(Selector, PagingSlidesFourHundredElevenPixelsInEighteenFrames) {
  Harness game(hub());
  open_selector_from_hub(game, 0);
  minigame_popup* popup = popup_of(game);
  game.tap(back_x, arrow_y);
  EXPECT_EQ(popup->current_minigame, 0) << "no page before the first";
  // Press and release are given apart here so that exactly one frame is known to have run when the
  // counting starts.
  game.press(forward_x, arrow_y);
  game.frames(1);
  game.release();
  EXPECT_EQ(popup->current_minigame, 1);
  EXPECT_EQ(popup->goal_minix_offset, 158 - 411);
  EXPECT_EQ(popup_of(game), popup) << "an arrow press does not close the popup";
  int frames = 1;  // the press frame made the first step
  while (!popup->at_rest()) {
    // One more tap in mid-slide. A tap runs two frames, so the count goes from 3 to 5 and this
    // branch is taken just once.
    if (frames == 3) {
      game.tap(forward_x, arrow_y);
      frames += 2;
      continue;
    }
    game.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 18) << "17 steps of a third and the snap";
  EXPECT_EQ(popup->current_minigame, 1) << "presses during the slide are ignored";
  EXPECT_EQ(popup->minix_offset, 158 - 411);
  // Four pages on from page 1, which is the last page, 5.
  page_to(game, 4);
  EXPECT_EQ(popup->current_minigame, 5);
  game.tap(forward_x, arrow_y);
  EXPECT_EQ(popup->current_minigame, 5) << "no page after the last";
  game.tap(back_x, arrow_y);
  EXPECT_EQ(popup->current_minigame, 4);
}

// The arrows with no page beyond them take no press and look dimmed there.
TEST(Selector, TheEndPagesDimTheArrowThatLeadsNowhere) {
  Harness game(hub());
  open_selector_from_hub(game, 0);
  // The same two arrow objects serve all the pages, so these pointers are kept through the whole
  // loop.
  auto* back_arrow = game.engine().first<back_minigame>();
  auto* forward_arrow = game.engine().first<forward_minigame>();
  ASSERT_TRUE(back_arrow && forward_arrow);
  struct Look {
    int page;
    double back_alpha, forward_alpha;
  };
  const Look looks[] = {{0, 0.6, 1}, {1, 1, 1}, {4, 1, 1}, {5, 1, 0.6}};
  int page = 0;
  for (const Look& look : looks) {
    // The step is the difference from the page before: 0, 1, 3 and then 1.
    page_to(game, look.page - page);
    page = look.page;
    ASSERT_EQ(popup_of(game)->current_minigame, look.page);
    EXPECT_EQ(back_arrow->image_alpha, look.back_alpha) << "page " << look.page;
    EXPECT_EQ(forward_arrow->image_alpha, look.forward_alpha) << "page " << look.page;
  }
}

TEST(Selector, LockedMinigamesShowTheLockedButtonAndDoNotLaunch) {
  // An A in jump rope opens game 1 and nothing beyond it, hence frame 0 for two pages and the
  // locked frame 1 for the other four.
  Harness game(hub(save_text({{"global_char0", "0", 3}})));
  open_selector_from_hub(game, 0);
  const int expected_frames[6] = {0, 0, 1, 1, 1, 1};
  for (int m = 0; m < 6; ++m) {
    if (m > 0) page_to(game, 1);
    EXPECT_EQ(play_button_of(game)->image_index, expected_frames[m]) << m;
  }
  // The loop has ended on page 5, which is locked, so this tap must change nothing.
  int sounds = int(game.sounds().size());
  game.tap(play_x, play_y);
  game.frames(2);
  EXPECT_EQ(game.room(), "main");
  EXPECT_EQ(int(game.sounds().size()), sounds) << "no sound, no message";
  EXPECT_EQ(game.saved("sec1", "energy"), -12345);
}

// A saved count of 6 opens all the games. The loader's goto number is the page plus 3: page 3
// gives 6 here, and jump rope on page 0 gives 3 in the power bar test.
TEST(Selector, LaunchSpendsOneEnergyAndGoesThroughTheLoader) {
  Harness game(hub(save_text({{"minigame_size", "0", 6}, {"sec1", "energy", 4}})));
  open_selector_from_hub(game, 0);
  // The id is copied before the launch, so that the freed surface can still be asked about
  // afterwards.
  SurfaceId strip = game.state().minigame_popup_surface;
  page_to(game, 3);
  EXPECT_TRUE(game.engine().sound().is_playing("music_title"));
  game.press(play_x, play_y);
  // Just one frame, to catch the game while it is still in the loader room.
  game.frames(1);
  game.release();
  EXPECT_EQ(game.saved("sec1", "energy"), 3);
  EXPECT_EQ(game.saved("loader", "goto"), 6);
  EXPECT_TRUE(game.engine().sound().is_paused("music_title"));
  EXPECT_FALSE(game.engine().renderer().surface_exists(strip));
  EXPECT_EQ(game.room(), "loader");
  EXPECT_TRUE(game.frames_until_room("Punching_Bag", 40));
  game.frames(1);
  EXPECT_EQ(game.state().menu_open, 1) << "left as it was until the hub starts again";
}

// With the bar in use the energy is neither needed nor spent: it stays 0 and does not go below.
TEST(Selector, APowerBarLaunchesAtNoEnergyAndCostsNothing) {
  Harness game(hub(save_text({{"powerbar", "use", 1}, {"powerbar", "time", 100}, {"sec1", "energy", 0}})));
  open_selector_from_hub(game, 0);
  game.tap(play_x, play_y);
  EXPECT_EQ(game.saved("loader", "goto"), 3);
  EXPECT_EQ(game.saved("sec1", "energy"), 0);
  EXPECT_EQ(game.state().energy, 0);
  EXPECT_TRUE(game.frames_until_room("Jump_Rope", 40));
}

TEST(Selector, NoEnergyAndNoPowerBarMeansNoLaunch) {
  Harness game(hub(save_text({{"sec1", "energy", 0}})));
  open_selector_from_hub(game, 0);
  game.tap(play_x, play_y);
  // As long as the other tests allow the loader for reaching a mini-game, so a launch would have
  // shown by now.
  game.frames(40);
  EXPECT_EQ(game.room(), "main");
  EXPECT_EQ(game.saved("loader", "goto"), -12345);
}

// The buttons go at once and menu_open is cleared, but the popup stays in the engine, already
// dead(), while it shrinks. Its surface is released by the time it has gone.
TEST(Selector, TheCloseButtonShrinksThePopupAwayAndReleasesItsSurface) {
  Harness game(hub());
  open_selector_from_hub(game, 0);
  SurfaceId strip = game.state().minigame_popup_surface;
  int closes = game.engine().sound().count("play menu_close");
  game.tap(close_x, close_y);
  EXPECT_EQ(game.engine().sound().count("play menu_close"), closes + 1);
  EXPECT_EQ(game.state().menu_open, 0);
  EXPECT_FALSE(game.engine().exists<back_minigame>());
  EXPECT_FALSE(game.engine().exists<forward_minigame>());
  EXPECT_FALSE(game.engine().exists<play_minigame>());
  minigame_popup* popup = popup_of(game);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->dead());
  int frames = 0;
  // Sizes run 1.0, 0.8, 0.6, 0.4, 0.2, 0; the tap has used two of these frames and four are left.
  // The loop asks the engine each time and does not touch the old pointer.
  while (popup_of(game)) {
    game.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "from 1.2 down by 0.2 a frame: six frames with the two of the tap";
  EXPECT_FALSE(game.engine().renderer().surface_exists(strip));
  EXPECT_EQ(game.state().minigame_popup_surface, no_surface);
}

// The State keeps the old id although its surface is gone, and neither paging nor further frames
// make a new one. Code that uses the id has to check that the surface exists.
TEST(Selector, ALostStripSurfaceIsNotMadeAgain) {
  Harness game(hub("", true));
  open_selector_from_hub(game, 0);
  SurfaceId strip = game.state().minigame_popup_surface;
  game.engine().renderer().lose_surfaces();
  page_to(game, 2);
  game.frames(5);
  EXPECT_EQ(game.state().minigame_popup_surface, strip);
  EXPECT_FALSE(game.engine().renderer().surface_exists(strip));
  EXPECT_EQ(popup_of(game)->current_minigame, 2) << "the selector still works without its strip";
}

// The corner of the strip window where the best grade or the lock is drawn.
uint64_t badge_pixels(Harness& game) {
  // Folds the 60 by 60 pixels into one number, with a multiplication after each pixel so that
  // their order counts too. The value is good only for comparing two pictures, and the game must
  // have drawing on.
  const Image& screen = game.engine().renderer().framebuffer();
  uint64_t hash = 1469598103934665603ull;
  for (int y = 262; y < 322; ++y)
    for (int x = 402; x < 462; ++x) hash = (hash ^ screen.at(x, y)) * 1099511628211ull;
  return hash;
}

TEST(Selector, ShowsTheBestGradeOrTheLockInTheCorner) {
  Harness none(hub("", true)), graded(hub(save_text({{"global_char0", "0", 2}}), true));
  open_selector_from_hub(none, 0);
  open_selector_from_hub(graded, 0);
  EXPECT_NE(badge_pixels(none), badge_pixels(graded)) << "a finished mini-game shows its grade";
  // Taken before paging, while the open first game is still in the window.
  uint64_t unlocked_card = badge_pixels(none);
  page_to(none, 1);
  EXPECT_NE(badge_pixels(none), unlocked_card);
}

}  // namespace
}  // namespace quillon::testing
