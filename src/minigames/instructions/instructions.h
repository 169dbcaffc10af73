#pragma once
// The instructions overlay that opens every play: a panel pops open with the
// lesson picture of the room's mini-game and a got-it button, while a hand
// acts out the controls over it. The countdown of the play frame waits until
// the overlay has closed and removed itself.
#include <memory>

#include "core/game.h"
#include "core/popup_motion.h"

namespace quillon {

class instructions;
struct MinigameRow;

// How a game's hand acts out its controls over the overlay. The game's row
// names its maker; one is made with each overlay and keeps what the
// demonstration remembers between frames. The overlay holds what every hand
// has: its place, its frame, its tap rate and the tap timer.
class HandDemonstration {
 public:
  virtual ~HandDemonstration() = default;
  // At the overlay's creation: where the hand starts, what it arms.
  virtual void start(instructions& /*overlay*/) {}
  // One move in each frame the panel is open.
  virtual void move(instructions& /*overlay*/) {}
  // A firing of the tap timer, once the hand's frame has flipped.
  virtual void tap(instructions& /*overlay*/) {}

 protected:
  // The tap timer at the hand's rate, unless it runs already.
  static void arm_tap(instructions& overlay);
};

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
  std::unique_ptr<HandDemonstration> hand;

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
