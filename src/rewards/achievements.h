#pragma once
// Achievements: fourteen flags that, once set, stay set. Rules 0 to 10 are
// checked by the hub on its beat (achievement_checker, handed to the hub as
// a hook); 11 and 12 follow the streak counters of the settlement; 13 is
// the gift's. The panel lists all fourteen on an off-screen surface that the
// rows and their sparkles draw onto every frame and the panel then shows;
// row 0 alone moves and holds the scroll, the others stand 115 px below it.
#include <array>
#include <string>

#include "core/game.h"
#include "core/modal.h"
#include "core/popup_motion.h"

namespace quillon {

inline constexpr int achievement_total = 14;

struct AchievementText {
  const char* title;
  const char* first_line;
  const char* second_line;  // empty for a one-line description
};

// Fills `ac_title` and `ac_info` (its lines) for achievement `bid`.
struct list_of_achieves {
  explicit list_of_achieves(int bid);
  std::string ac_title;
  std::string ac_info[2];
};

class achiev_popup : public Panel {
 public:
  QUILLON_KIND(achiev_popup)
  achiev_popup();
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;  // the close button in the panel's corner
  Layer layer() const override { return Layer::popup; }

  double scale() const { return motion_.scale(); }
  bool made_rows = false;
  int unlocked = 0;  // counted when the panel was made
  int total = achievement_total;
  SurfaceId achiev_surface = no_surface;

  double list_top() const { return y - 123; }

 private:
  void make_rows();
  void remove_rows();
  void free_surface();
  void close();

  PopupMotion motion_;
};

class achiev_template : public Object {
 public:
  QUILLON_KIND(achiev_template)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;
  void set_bid(int number);

  int bid = -1;
  std::string title;
  std::string info[2];

  // Row 0's scroll state.
  bool held = false;
  double grab_offset = 0, grab_row_y = 0, grab_finger_y = 0, finger_y = 0;
  bool flicking = false;
  bool flick_up = false;
  double flick_origin = 0, flick_distance = 0;

 private:
  void scroll();
  void follow_row_zero();
};

class sparkle : public Object {
 public:
  QUILLON_KIND(sparkle)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  double size = 0;
  bool growing = true;
  double turn = 0;
  int row = -1;  // the bid of its row
  double offset = 0;
};

// What the stats screen's achievements button opens.
void open_achievements_panel(Engine& engine);
// The rules of achievements 0 to 10, on the hub's beat.
void achievement_checker(Game& game);

constexpr double achievements_panel_x = room_width / 2.0, achievements_panel_y = room_height / 2.0 - 60;
constexpr double achiev_row_first_y = 56, achiev_row_spacing = 115;
constexpr double achiev_list_height = 462;

}  // namespace quillon
