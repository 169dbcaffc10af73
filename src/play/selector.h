#pragma once
// The mini-game selector, opened by the stats screen's first bottom button: a
// popup that pages through the six mini-games on a strip drawn into an
// off-screen surface, shows the character's best grade or a lock, and
// launches the shown mini-game through the `loader` room.
#include "core/game.h"
#include "core/modal.h"
#include "core/popup_motion.h"
#include "hub/hub_kit.h"

namespace quillon {

void create_minigame_selector(Engine& engine, double x, double y);
bool minigame_selector_exists(const Engine& engine);
// What the stats screen's first bottom button opens, unless it is open already.
void open_minigame_selector(Engine& engine, double x, double y);

// The unlock rule for the chosen character: by its unlocked count, or by its
// best grades in the mini-games before.
bool minigame_unlocked(const State& state, int minigame);

class minigame_popup : public Panel {
 public:
  QUILLON_KIND(minigame_popup)
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;  // the close button in the panel's corner
  Layer layer() const override { return Layer::popup; }

  bool at_rest() const { return minix_offset == goal_minix_offset; }
  void page(int direction);
  void draw_unlock_words() const;

  double size() const { return motion_.scale(); }
  double screen_alpha() const { return motion_.backdrop_alpha(); }
  bool scale_down() const { return motion_.peaked(); }
  bool dead() const { return motion_.closing() || motion_.gone(); }

  int current_minigame = 0;
  double minix_offset = 158, goal_minix_offset = 158, init_minix_offset = 158;
  bool made_buttons = false;

 private:
  void slide();
  void fill_strip();
  void make_buttons();
  void close();
  PopupMotion motion_{stats_popup};
};

class play_minigame : public Object {
 public:
  QUILLON_KIND(play_minigame)
  void on_create() override;
  void on_step() override;
  void on_press() override;

  bool game_unlocked = false;
  int my_index = -1;
};

class back_minigame : public Object {
 public:
  QUILLON_KIND(back_minigame)
  void on_create() override;
  void on_step() override;
  void on_press() override;
};

class forward_minigame : public Object {
 public:
  QUILLON_KIND(forward_minigame)
  void on_create() override;
  void on_step() override;
  void on_press() override;
};

// Runs for the play button: sets its `game_unlocked` for the popup's mini-game (not for mini-game 0).
void can_play_minigame(play_minigame& button, const State& state, const minigame_popup& popup);

constexpr double strip_window_x = 136, strip_window_y = 236;
constexpr double strip_picture_width = 411;
constexpr double selector_depth = -1000;

}  // namespace quillon
