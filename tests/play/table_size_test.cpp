// What follows the mini-game table's size, tried with a table of seven: the
// game's six rows and a test-only plank (hold a finger down, a point a
// second), passed in as the game's own rows are. The plank's card is a plain
// green picture of the test's own.
#include <vector>

#include "../hub/hub_support.h"
#include "core/save_keys.h"
#include "hub/board_panel.h"
#include "hub/hub_cards.h"
#include "minigames/minigames.h"
#include "play/minigame_table.h"
#include "play/selector.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

constexpr Rgba plank_green = rgb(0x00C040);

// The plank's record, beside the six games' in section "best".
constexpr SaveKey plank_best{"best", "6", 0, count_range};

Graded plank_get_grade(State&, SaveStore&, int score) { return {score >= 60 ? grade_s : grade_f, 0.5}; }

MinigameRow plank_row() {
  return {
      .number = 6,
      .room = 9,
      .room_name = "Plank",
      .title = "Plank",
      .selector_card = "test_plank_card",
      .build = nullptr,
      .main_object = nullptr,
      .measure = Measure::score,
      .clock = clock_counts_up,
      .record = &plank_best,
      .record_fraction = nullptr,
      .grade = {.by_score = plank_get_grade},
      .needs_exact_lifts = false,
      .unlock_grade = grade_a,
      .score_circle_limit = no_score_limit,
      .picture_group = "Plank",
      .first_pictures = {},
      .lesson_picture = nullptr,
      .pro_gear_lesson_picture = nullptr,
      .overlay_removes_banner = false,
      .hand = nullptr,
  };
}

// The seven rows for as long as it lives; the game's own six again after.
class SevenGames {
 public:
  explicit SevenGames(Harness& game) : rows_(game_minigame_rows().begin(), game_minigame_rows().end()) {
    rows_.push_back(plank_row());
    install_minigame_table(rows_);
    Image card = Image::make(411, 392, plank_green);
    game.engine().sprites().add_image("test_plank_card", std::move(card), 205.5f, 196);
  }
  ~SevenGames() { install_minigames(); }
  SevenGames(const SevenGames&) = delete;
  SevenGames& operator=(const SevenGames&) = delete;

 private:
  std::vector<MinigameRow> rows_;
};

HarnessOptions hub_drawn(std::string save) {
  HarnessOptions options;
  options.first_room = "main";
  options.save_text = std::move(save);
  return options;
}

// The middle of the strip window, where the shown card stands.
Rgba window_middle(Harness& game) {
  return game.engine().renderer().framebuffer().color_at(static_cast<int>(strip_window_x + 168),
                                                         static_cast<int>(strip_window_y + 120));
}

TEST(SevenGames, TheSelectorPagesToTheSeventhCardAndNoFurther) {
  struct Case {
    double allowance;
    int play_frame;  // 0 PLAY, 1 LOCKED
  } cases[] = {{1, 1}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowance);
    Harness game(hub_drawn(save_text({{"minigame_size", "0", c.allowance}})));
    SevenGames seven(game);
    open_selector_from_hub(game, 0);
    page_to(game, 5);
    EXPECT_NE(window_middle(game), plank_green) << "the dumbbell's page";
    page_to(game, 1);
    minigame_popup* popup = game.engine().first<minigame_popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->current_minigame, 6);
    EXPECT_EQ(window_middle(game), plank_green) << "the plank's own card";
    EXPECT_EQ(game.engine().first<play_minigame>()->image_index, c.play_frame);
    page_to(game, 1);
    EXPECT_EQ(popup->current_minigame, 6) << "the seventh page is the last";
    EXPECT_EQ(window_middle(game), plank_green);
  }
}

// The leaderboard button's panel pages through a board per row, with the
// player's own record from the save on each.
TEST(SevenGames, TheLeaderboardPanelHasAPageForTheSeventh) {
  // The plank's key is none of the game's six, so the file is written out here.
  Harness game(hub_options(std::string("[best]\n0=41\n6=95\n")));
  SevenGames seven(game);
  tap_on<leaderboard>(game);
  auto* panel = the<board_panel>(game);
  ASSERT_NE(panel, nullptr);
  game.frames(10);
  std::vector<std::string> titles, bests;
  for (int page = 0; page < 8; ++page) {
    titles.push_back(panel->title());
    bests.push_back(panel->own_line());
    game.tap(panel->x + 212, panel->y - 322);  // the forward arrow
    game.frames(2);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Jump Rope", "Barbell", "Balance", "Punching Bag", "Stepper", "Dumbbell",
                                              "Plank", "Plank"}));
  EXPECT_EQ(bests.front(), "Your best: 41 points");
  EXPECT_EQ(bests[6], "Your best: 95 points");
}

// The records card's rows: six stand 64 apart from 168 above the centre; a
// seventh and the rest close up so the last band (52 tall) ends above OK
// (80 tall, 236 below the centre).
TEST(SevenGames, TheRecordsCardsRowsEndAboveItsButton) {
  for (int row = 0; row < 6; ++row) EXPECT_EQ(record_row_dy(row, 6), -168 + 64 * row);
  EXPECT_EQ(record_row_dy(0, 7), -168);
  EXPECT_LT(record_row_dy(6, 7) + 26, 236 - 40) << "the seventh row clears OK";
  for (int row = 1; row < 7; ++row) EXPECT_GE(record_row_dy(row, 7) - record_row_dy(row - 1, 7), 52) << row;
}

}  // namespace
}  // namespace quillon::testing
