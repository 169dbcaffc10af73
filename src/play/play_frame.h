#pragma once
// The frame every mini-game room is built from: background, count-in (behind
// the instructions overlay), clock, score circle, pause button and the short
// hit and miss marks. Nothing of a play is live while a `countdown` exists;
// every object that must wait for the start asks exactly that.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/popup_motion.h"
#include "play/grades.h"

namespace quillon {

// The one object of a mini-game room that counts the repetitions of a play.
class MainObject : public Object {
 public:
  int reps = 0;
};

// The main object of a mini-game, found by the type its table row names.
MainObject* find_main_object(const Engine& engine, int minigame);

// The mini-game of the current room (room 3 + number), 0 in any other room.
int room_minigame(const Engine& engine);
bool play_has_started(const Engine& engine);

// The instructions overlay that the count-in opens and waits for belongs to
// the mini-games (minigames/instructions), a layer above the play frame,
// which hand it down through this hook.
struct InstructionsOverlay {
  void (*create)(Engine& engine, double x, double y) = nullptr;
  bool (*exists)(const Engine& engine) = nullptr;
};
void set_instructions_overlay(const InstructionsOverlay& overlay);

class countdown : public Object {
 public:
  QUILLON_KIND(countdown)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;

  bool started = false;
};

class clock : public Object {
 public:
  QUILLON_KIND(clock)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  PlayTime time() const { return {seconds, milliseconds}; }

  int seconds = 0;
  int milliseconds = 0;  // frames of the current second, 0 to 30
  bool counts_down = false;
  bool time_started = false;
  int64_t old_time = 0;

 private:
  void tick();
};

class pause : public Object {
 public:
  QUILLON_KIND(pause)
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_interrupt() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  bool paused = false;
  SpriteId spr_surf = no_sprite;
  // Leaving the room from the paused screen: the snapshot goes with the room.
  void drop_snapshot();

 private:
  void freeze();
  void unfreeze();
  double line() const { return y + 5; }
};

// The way out of a paused play: home as the results' home goes, with the play
// left unsettled (no grade, no coins, no record; the energy spent at launch
// stays spent). Made by the pause after it has frozen the play region, so it
// stays live over the frozen play; it goes with the resume.
class pause_home : public Object {
 public:
  QUILLON_KIND(pause_home)
  pause_home();
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_alarm(int timer) override;

  bool opening = true;
  bool leaving = false;

 private:
  PopupMotion motion_;
};

class score_circle : public Object {
 public:
  QUILLON_KIND(score_circle)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int what_index = 0;
};

class good : public Object {
 public:
  QUILLON_KIND(good)
  void on_create() override;
  void on_step() override;
};

class miss : public Object {
 public:
  QUILLON_KIND(miss)
  void on_create() override;
  void on_step() override;
  // The dumbbell shows its perfect swipe with the same mark.
  void show_perfect();
};

class play_background : public Object {
 public:
  QUILLON_KIND(play_background)
  void on_create() override;
  void on_draw() override;
};

// What the score circle shows for a count: one large digit, two large
// digits, or the first three digits small; offsets from the circle's centre.
struct DigitPlace {
  int digit;
  bool large;
  double dx, dy;
};
std::vector<DigitPlace> score_digits(int reps);
// The clock's four digits: two of the seconds (the first two from 100 on) and two of the fraction.
std::array<int, 4> clock_digits(int seconds, int fraction);

// Depths of the frame: lower is drawn later, on top.
constexpr double background_depth = 10000;
constexpr double frame_depth = -900;
constexpr double overlay_depth = -10000;
// The paused screen's home button, under "PAUSED".
constexpr double pause_home_x = 320, pause_home_y = 610;

}  // namespace quillon
