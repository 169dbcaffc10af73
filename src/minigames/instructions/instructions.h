#pragma once
// The instructions overlay that opens every play: a panel pops open with the
// lesson picture of the room's mini-game and a got-it button, while a hand
// acts out the controls over it. The countdown of the play frame waits until
// the overlay has closed and removed itself.
#include "core/game.h"
#include "core/popup_motion.h"

namespace quillon {

class instructions;
struct MinigameRow;

// How a game's hand acts out its controls: where it starts and what it arms at
// creation, one move per open frame, and what a firing of the tap timer does.
// Each mini-game's row of the table names its demonstration.
struct HandDemonstration {
  void (*start)(instructions& overlay);
  void (*move)(instructions& overlay);
  void (*tap)(instructions& overlay);
};
extern const HandDemonstration jump_rope_hand, barbell_hand, balance_hand, punching_bag_hand, stepper_hand,
    dumbbell_hand;

// A sixth of the way to 1.1 a frame, onto it once within 0.5, then back by 0.2
// to 1 from the next frame: seven frames from nothing to open. Closing shrinks
// by 0.2 a frame from where it is.
constexpr PopupShape instructions_popup{
    .peak = 1.1, .grow_divisor = 6, .settle_by = 0.2, .first_close_by = 0.2, .close_by = 0.2};

class instructions : public Object {
 public:
  QUILLON_KIND(instructions)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;
  void on_async(const AsyncEvent& event) override;
  std::vector<Box> press_areas() const override;  // the got-it button, once open

  bool is_open() const { return motion.open(); }
  bool closing() const { return motion.closing() || motion.gone(); }
  double got_it_y() const;

  const MinigameRow* row = nullptr;  // the room's mini-game
  int index = 0;
  PopupMotion motion{instructions_popup};

  double handx = 0, handy = 0;
  int hand_frame = 0;
  int hand_rate = 13;
  bool barbell_modified = false;

  // What the demonstrations remember between frames.
  int phase = 0;
  bool tapping = false;
  bool right_side = false;
  bool arrived = false;
  bool moving = false;
  int squat_counter = 0;
  int balance_counter = 0;
  int punch_count = 0;
  int step_frame = 0;

 private:
  void press_test();
};

constexpr int tap_timer = 0;
constexpr double instructions_panel_height = 620;

// Hands the play frame's count-in the overlay it opens and waits for.
void install_instructions_overlay();

// One frame of the hand's demonstration, and the tap timer's firing.
void instructions_hand_animation(instructions& overlay);
void instructions_hand_tap(instructions& overlay);

}  // namespace quillon
