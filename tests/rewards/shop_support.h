#pragma once
// Helpers for the shop's scenarios: open it from a stats screen as a player
// does, find a row's button, press it, and read the whole save file back.
#include <map>
#include <sstream>
#include <string>

#include "../hub/hub_support.h"
#include "rewards/shop.h"

namespace quillon::testing {

// Where the shop stands and its close button, as the player sees them.
constexpr double shop_close_x = 317 + 262, shop_close_y = 510 - 320;
// The rows stand 109 px apart from 180 px above the panel's centre; the buttons 149 px right of them.
constexpr double shop_button_x = 317 + 149;
constexpr double shop_button_y(int item) { return 510 - 180 + 109 * item; }

constexpr const char* item_key_of[5] = {"headband", "progear", "powerbar", "vip", "energydrink"};

inline void press_shop_tile(Harness& game) {
  game.tap(layout::bottom_buttons[1].x - room_width, layout::bottom_buttons[1].y);
}

// Opens the character's stats screen and the shop on it, and waits for its rows.
inline void open_shop(Harness& game, int character = 0) {
  open_stats(game, character);
  press_shop_tile(game);
  for (int i = 0; i < 30 && !game.engine().exists<upgrade_buy>(); ++i) game.frames(1);
  ASSERT_EQ(game.engine().count<upgrade_buy>(), 5) << "the shop did not open";
  game.frames(1);  // the buttons' first frame reads the owned counts
}

inline upgrade_buy* button_of(Harness& game, int item) {
  for (upgrade_buy* button : game.engine().every<upgrade_buy>())
    if (button->index == item) return button;
  return nullptr;
}

// A tap on the item's button where the player sees it, and one frame more.
inline void press_item(Harness& game, int item) {
  game.tap(shop_button_x, shop_button_y(item));
  game.frames(1);
}

inline void close_shop(Harness& game) {
  game.tap(shop_close_x, shop_close_y);
  for (int i = 0; i < 30 && game.engine().exists<upgrades_popup>(); ++i) game.frames(1);
  ASSERT_FALSE(game.engine().exists<upgrades_popup>());
}

// Every "section/key" of the save file on disk with its value.
inline std::map<std::string, double> save_file_keys(Harness& game) {
  std::map<std::string, double> keys;
  std::istringstream lines(game.save_file_text());
  std::string line, section;
  while (std::getline(lines, line)) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    keys[section + "/" + line.substr(0, equals)] = std::stod(line.substr(equals + 1));
  }
  return keys;
}

inline int sounds_of(Harness& game, const std::string& call) { return count_of(game.sounds(), call); }

}  // namespace quillon::testing
