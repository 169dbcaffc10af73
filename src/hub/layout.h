#pragma once
// Where the hub's objects stand in the 640 x 960 portrait room. The stats
// panel's places are fixed by its design (created one screen to the right);
// the front screen's are ours: nothing overlaps and every button is at least
// 80 px square to the touch.
namespace quillon::layout {

struct Place {
  double x, y;
};

// Front screen, top row: the four small buttons at the left, coins at the right.
constexpr Place settings_button{52, 52};
constexpr Place like_button{142, 52};
constexpr Place more_games_button{232, 52};
constexpr Place leaderboard_button{322, 52};
constexpr Place coins_box{536, 58};
constexpr Place add_coins{601, 58};

constexpr Place logo{320, 196};

// The three characters stand on the gym floor, on one mat; the girl in the middle.
constexpr Place idle_girl{320, 536};
constexpr Place idle_man{112, 552};
constexpr Place idle_man2{528, 552};
constexpr Place stage{320, 672};
// Price tags stand at the bottom; each makes its buy button 200 px above it,
// which puts the buy buttons in one row with the play button, below the feet.
constexpr Place price_tag_man{112, 924};
constexpr Place price_tag_man2{528, 924};
constexpr Place play_button{320, 752};

// Stats panel, as created (640 px right of its places).
constexpr Place back_button{691, 50};
constexpr Place energy_bar{939, 50};
constexpr Place add_energy{1006, 56};
constexpr Place coins_box2{1176, 58};
constexpr Place add_coins2{1241, 58};
constexpr Place bottom_buttons[3] = {{742, 772}, {955, 772}, {1175, 772}};
constexpr Place stat_mats{960, 661};
constexpr Place daily_gift{1188, 563};
constexpr Place prop_plates2{1250, 615};

// The weight above the mat, from the top of the screen.
constexpr double weight_text_y = 130;
// The body stands this far above the mat's position.
constexpr double body_above_mat = 215;

// The settings panel, at the room's centre; its controls in a column.
constexpr Place settings_box{320, 480};
constexpr double control_x = 320 + 25;
// The rows are drawn back onto the panel's centre line.
constexpr double control_art_shift = 25;
constexpr double control_offsets[4] = {-102, -15, 75, 165};
constexpr Place exit_settings{320 + 200, 480 - 238};

}  // namespace quillon::layout
