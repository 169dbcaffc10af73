#pragma once
// The mini-game table: one row per mini-game (0 to 5) with every fact that the
// shared code needs of it. The play frame, the results screen, the settlement,
// the selector, the instructions overlay, the loader and the records card read
// the row; nothing else decides by a room's number or name.
//
// The rows are written beside the mini-games (src/minigames/minigame_table.cpp)
// because they name the games' own object kinds; the mini-games lie above
// play and hand the rows down with `install_minigame_table`, which also hands
// core and the hub what they need of them (the loader's first pictures, the
// records card's lines, the selector their button opens).
//
// A row whose game is not built yet still gives its room, measure, clock,
// records, grade routine and overlay; only `build` and `main_object` are empty.
#include <climits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "core/state.h"
#include "platform/runtime/engine.h"
#include "platform/save/store.h"
#include "play/grades.h"

namespace quillon {

class MainObject;
// The hand that acts out a game's controls over the instructions overlay: the
// overlay and each game's demonstration lie above play.
class HandDemonstration;
using HandMaker = std::unique_ptr<HandDemonstration> (*)();

enum class Measure { score, time_shorter_better, time_longer_better };

// How the play frame's clock runs. Only the stepper's clock ends its play;
// every other game ends its own by creating the results screen.
struct ClockRun {
  bool counts_down;
  int start_seconds;
  bool ends_play_at_zero;
};
inline constexpr ClockRun clock_counts_up{false, 0, false};
inline constexpr ClockRun clock_counts_down_from_10{true, 10, false};
inline constexpr ClockRun clock_counts_down_from_11_to_the_end{true, 11, true};

// The game's grade routine: a score game's or a timed game's, as its measure says.
struct GradeRoutine {
  Graded (*by_score)(State&, SaveStore&, int score) = nullptr;
  Graded (*by_time)(State&, SaveStore&, PlayTime time) = nullptr;
};

inline constexpr int no_score_limit = INT_MAX;

struct MinigameRow {
  int number;             // 0 to 5
  int room;               // the mini-game number + 3
  const char* room_name;  // "Punching_Bag"
  const char* title;      // "Punching Bag", as the records card lists it
  // Its card on the selector's strip, declared by the game's art file.
  const char* selector_card;
  // Creates the game's own objects in its room; the frame around them is shared.
  void (*build)(Engine&);
  // The one object that counts the play's `reps`, found by its type.
  MainObject* (*main_object)(const Engine&);
  Measure measure;
  ClockRun clock;
  // The score or time record: its key in section "best", or its whole seconds in
  // the first best-time section and its fraction in the second (none for a score game).
  const SaveKey* record;
  const SaveKey* record_fraction;
  GradeRoutine grade;
  // The barbell counts only a play of exactly the required lifts (22, or 20 with pro gear).
  bool needs_exact_lifts;
  // Grade needed in every earlier game to unlock this one (-1: always open).
  int unlock_grade;
  // The score circle leaves the play once `reps` passes this.
  int score_circle_limit;
  // The pictures of the room, as a group, and the ones the loader draws first.
  const char* picture_group;
  std::vector<std::string> first_pictures;
  // The overlay's lesson picture, declared by the game's art file, and the
  // one it shows instead while pro gear is in use (none: the same lesson).
  const char* lesson_picture;
  const char* pro_gear_lesson_picture;
  bool overlay_removes_banner;
  HandMaker hand;

  bool timed() const { return measure != Measure::score; }
};

// The installed rows, in mini-game order.
std::span<const MinigameRow> minigame_rows();
// The row of a mini-game number; numbers outside 0 to 5 read as jump rope.
const MinigameRow& minigame_row(int minigame);
// The row of a room, or none outside the mini-game rooms.
const MinigameRow* minigame_row_of_room(int room);
// The row of the current room; the jump rope's in any other room.
const MinigameRow& room_minigame_row(const Engine& engine);

// Makes `rows` the table that play, the loader, the records card and the
// selector read. The rows must outlive their use.
void install_minigame_table(std::span<const MinigameRow> rows);

}  // namespace quillon
