#pragma once
// Helpers for playing the hub like a person: find an object, tap on it, open
// a character's stats panel the way a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/kit/palette.h"
#include "harness.h"
#include "hub/front_screen.h"
#include "hub/hub_cards.h"
#include "hub/layout.h"
#include "hub/settings_panel.h"
#include "hub/stats_screen.h"

namespace quillon::testing {

// The hub from its first frame, without drawing.
inline HarnessOptions hub_options(std::optional<std::string> save = std::nullopt, bool drawing = false) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = drawing;
  options.save_text = std::move(save);
  return options;
}

template <typename Kind>
Kind* the(Harness& game) {
  return game.engine().first<Kind>();
}

// Taps the middle of the first object of a kind; fails the test if there is none.
template <typename Kind>
void tap_on(Harness& game) {
  Kind* object = the<Kind>(game);
  ASSERT_NE(object, nullptr) << "nothing to tap";
  game.tap(object->x, object->y);
}

// Picks a character as a player does (the play button for the girl, a tap on
// a man) and waits until the panel exists.
inline void pick(Harness& game, int character) {
  if (character == 0)
    tap_on<play_button>(game);
  else if (character == 1)
    tap_on<idle_man>(game);
  else
    tap_on<idle_man2>(game);
  if (character == 0) game.frames(5);
  ASSERT_TRUE(game.engine().exists<back>()) << "the stats panel did not open";
}

// Picks a character and waits until its panel has slid in.
inline void open_stats(Harness& game, int character) {
  pick(game, character);
  game.frames(70);
}

// Opens the settings panel and waits until its controls are made.
inline void open_settings(Harness& game) {
  tap_on<settings>(game);
  game.frames(10);
  ASSERT_TRUE(game.engine().exists<exit_settings>()) << "the settings panel did not open";
}

inline int count_of(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

}  // namespace quillon::testing
