// Numbers that only a damaged save file holds (huge, negative, fractional) in
// the keys a play reads: the selector, a whole jump-rope play and its results
// must run as usual, with no crash under the sanitizers and no endless count.
#include <map>

#include "play/settlement.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

// The corner of the strip window where the best grade stands.
uint64_t badge_pixels(Harness& game) {
  const Image& screen = game.engine().renderer().framebuffer();
  // Folds the 60 by 60 pixels into one number that depends on their order. The unsigned product
  // wraps around, which is well defined, and only equality with another badge matters.
  uint64_t hash = 1469598103934665603ull;
  for (int y = 262; y < 322; ++y)
    for (int x = 402; x < 462; ++x) hash = (hash ^ screen.at(x, y)) * 1099511628211ull;
  return hash;
}

// Gets the expected picture by opening the selector in a second game whose save holds just this
// grade, so no pixel values are written down here. Each result is kept, since starting a game is
// slow and two cases below share grade_s.
uint64_t badge_of_grade(int grade) {
  static std::map<int, uint64_t> made;
  if (auto known = made.find(grade); known != made.end()) return known->second;
  HarnessOptions options;
  options.first_room = "main";
  if (grade > no_grade) options.save_text = save_text({{"global_char0", "0", double(grade)}});
  Harness game(options);
  open_selector_from_hub(game, 0);
  return made[grade] = badge_pixels(game);
}

std::string damaged_save(double v) {
  return save_text({{"best", "0", v},
                    {"global_char0", "0", v},
                    {"global_char0", "1", v},
                    {"global_char0", "2", v},
                    {"global_char0", "3", v},
                    {"global_char0", "4", v},
                    {"global_char0", "5", v},
                    {"minigame_size", "0", v},
                    {"sec1", "energy", v >= 1 ? v : 3},
                    {"ace", "row", v},
                    {"ace", "grade", v},
                    {"juice", "games", v},
                    {"using", "headband", v}});
}

TEST(DamagedSave, TheSelectorAndAWholeJumpRopePlayRunOnAnyNumbers) {
  struct Case {
    double value;
    int grade_shown;    // in the selector's corner
    int best_shown;     // on the results screen
    double best_saved;  // read in range, and raised by none of these plays
  } cases[] = {{1e300, grade_s, 1000000000, 9007199254740992},
               {-1e300, no_grade, 0, 0},
               {1e12, grade_s, 1000000000, 1e12},
               {2.5, grade_b, 2, 2},
               {-0.5, grade_f, 0, 0}};
  for (const Case& c : cases) {
    double v = c.value;
    SCOPED_TRACE(v);
    HarnessOptions options;
    options.first_room = "main";
    options.save_text = damaged_save(v);
    Harness game(options);
    open_selector_from_hub(game, 0);
    EXPECT_EQ(badge_pixels(game), badge_of_grade(c.grade_shown));
    page_to(game, 5);
    game.engine().set_drawing(false);  // drawn again on the results screen
    for (int i = 0; i < 5; ++i) {
      game.tap(back_x, arrow_y);
      game.frames(20);
    }
    ASSERT_EQ(game.object<minigame_popup>().current_minigame, 0);
    game.tap(play_x, play_y);
    ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
    start_play(game);
    jump_rope_bot(game, 0);
    game.engine().set_drawing(true);
    results* screen = results_screen(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->play.best_score, c.best_shown);
    wait_for_stamp(game);
    while (game.object<home_button>().opening) game.frames(1);
    game.tap(186, 695);
    EXPECT_TRUE(game.frames_until_room("main", 3));
    EXPECT_EQ(game.saved("best", "0"), c.best_saved);
  }
}

// A record is read in range before it is compared: -1e300 reads as no record at all.
TEST(DamagedSave, TimeRecordsOfAnySizeAreComparedInRange) {
  struct Case {
    int minigame;
    double stored;
    double after;  // seconds stored after a play of 9"20
  } cases[] = {{1, 1e300, 9}, {1, -1e300, 9}, {2, 1e300, 9007199254740992}, {2, -1e300, 9}, {3, 9.5, 9}, {3, 1e12, 9}};
  for (const Case& c : cases) {
    State state;
    SaveStore save{std::make_unique<MemorySaveBackend>()};
    save.write("best_time_seconds", std::to_string(c.minigame - 1), c.stored);
    save.write("best_time_milliseconds", std::to_string(c.minigame - 1), c.stored);
    PlayMeasure measure{c.minigame == 1, 22, true, {9, 20}};
    Settlement play = settle_play(state, save, c.minigame, measure);
    double now_stored = save.read("best_time_seconds", std::to_string(c.minigame - 1), -1);
    EXPECT_EQ(now_stored, c.after) << c.minigame << " " << c.stored;
    EXPECT_LE(std::abs(play.best_seconds), 1000000000) << "the screen's copy stays a number it can show";
  }
}

}  // namespace
}  // namespace quillon::testing
