#pragma once
// A session of plays for the board's tests: a save that opens every mini-game
// to the girl with energy to spare, and what a play's results screen shows.
#include "../play/play_helpers.h"

namespace quillon::testing {

inline HarnessOptions session_options() {
  HarnessOptions o;
  o.first_room = "main";
  o.drawing = false;
  o.save_text = save_text({{"minigame_size", "0", 6}, {"sec1", "coins", 40}});
  return o;
}

// What the results screen of the play just ended shows.
struct Shown {
  int game;
  long long value;  // the points, or for a time seconds * 100 + the fraction
  char grade;
};

inline Shown shown(Harness& game) {
  results& screen = game.object<results>();
  static const char grades[] = {'F', 'C', 'B', 'A', 'S'};
  bool timed = screen.my_room_index >= 1 && screen.my_room_index <= 3;
  long long value =
      timed ? screen.play.current_seconds * 100LL + screen.play.current_milliseconds : screen.play.current_score;
  return {screen.my_room_index, value, grades[screen.play.grade]};
}

}  // namespace quillon::testing
