#pragma once
// Barbell: the lifter (`barbell_play`, the main object) shows the frame of the
// lift that the handle (`slider`) gives it and never animates by itself. The
// primary touch drags the handle along its track: down past 791 starts the
// lifting phase, back up to the top of the track (535) counts one lift. The
// OK button ends the play at any count; the results screen grades the time
// only when the count is exactly the target (22, or 20 with pro gear).
#include <memory>
#include <string>

#include "art/play/barbell_art.h"
#include "play/play_frame.h"

namespace quillon {

constexpr double slider_top = 535, slider_bottom = 844;
static_assert(slider_bottom - slider_top == barbell_track_travel);
static_assert(slider_top + barbell_track_deep == 792);

class barbell_play : public MainObject {
 public:
  QUILLON_KIND(barbell_play)
  void on_create() override;
  void on_draw() override;

  int sprindex = 0;  // the lift frame, 0 to 10, set by the handle
  int character = 0;
  int body_state = 0;
  std::string picture;  // the chosen character at its current body state
};

class slider : public Object {
 public:
  QUILLON_KIND(slider)
  void on_create() override;
  void on_step() override;

  // The lift frame of a handle height in the lowering (0) or lifting (1)
  // phase; -1 leaves the frame as it is.
  static int lift_frame(double handle_y, int phase);

  bool hook = false;
  double diffy = 0;
  int go_up = 0;  // 0 lowering, 1 lifting
  int kindz = 0;  // the groan that plays next

 private:
  void follow_finger();
  void move_lift(barbell_play& lifter);
  void lift_sound(const barbell_play& lifter);
};

class slider_bar : public Object {
 public:
  QUILLON_KIND(slider_bar)
  void on_create() override;
};

class barbell_ok : public Object {
 public:
  QUILLON_KIND(barbell_ok)
  void on_create() override;
  void on_press() override;
};

// The room's layout: the lifter left of the middle with its feet on the
// platform, the track where the right thumb rests, OK under the lifter.
constexpr double lifter_x = 232, lifter_y = 776;
constexpr double track_x = 532;
constexpr double ok_x = 232, ok_y = 904;
constexpr double lifter_depth = -6, track_depth = -4, handle_depth = -5, ok_depth = -5;

void build_barbell(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int barbell_number = 1;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded barbell_grade(PlayTime time);
Graded barbell_get_grade(State& state, SaveStore& save, PlayTime time);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_barbell_hand();

}  // namespace quillon
