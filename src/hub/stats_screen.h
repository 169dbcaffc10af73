#pragma once
// The stats screen: a panel of the `main` room that slides in when a
// character is picked. It shows the character on its mat with its weight, the
// energy bar with its refill countdown, the coin balance, the gift's place and
// three bottom buttons (mini-games, shop, achievements). Its back button
// slides everything back and removes the panel.
#include <string>

#include "hub/hub_kit.h"
#include "hub/slides.h"

namespace quillon {

// Creates each panel object whose kind does not exist yet, one screen to the right.
void create_stats_objects(Engine& engine);

class back : public StatsPanelObject {
 public:
  QUILLON_KIND(back)
  void on_create() override;
  void on_press() override;
  void on_alarm(int timer) override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  // From the press on: the panel is on its way out.
  bool pressed() const { return pressed_; }
  double scroll_back = 0;  // 1 while the panel slides out

 private:
  PressBounce bounce_;
  bool pressed_ = false;
};

// Energy points out of 6, the refill countdown while energy is out, or the
// unlimited sign while a power bar runs.
class energy_bar : public StatsPanelObject {
 public:
  QUILLON_KIND(energy_bar)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  // What the bar shows: empty strings for the parts not shown.
  std::string energy_text() const;     // "3/6"
  std::string countdown_text() const;  // "04:59" while energy is out
  bool unlimited_shown() const;

 private:
  // Keeps the countdown in step with the refill's counted seconds.
  void energy_display();
  bool counted_ = false;
  double counted_seconds_ = 0;
  int minutes_ = 5;
  int seconds_ = 0;
};

// A plus sign beside the energy bar; it has no action.
// The plus beside the energy bar opens the shop, where the energy drink is,
// as the shop's bottom button does and under the same rule.
class add_energy : public StatsPanelObject {
 public:
  QUILLON_KIND(add_energy)
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;

 private:
  PressBounce bounce_;
};

class coins_box2 : public StatsPanelObject {
 public:
  QUILLON_KIND(coins_box2)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

// Asks for a reward video, without a bounce.
class add_coins2 : public StatsPanelObject {
 public:
  QUILLON_KIND(add_coins2)
  void on_create() override;
  void on_press() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
};

// One of the three: frame 0 opens the mini-game selector, 1 the shop, 2 the achievements.
class bottom_button : public StatsPanelObject {
 public:
  QUILLON_KIND(bottom_button)
  explicit bottom_button(int frame = 0) : frame_(frame) {}
  void on_create() override;
  void on_press() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  int frame() const { return frame_; }
  double scale() const { return bounce_.scale(); }

 private:
  int frame_;
  PressBounce bounce_;
};

// The chosen character standing on its mat in its body state, its weight above.
class stat_mats : public StatsPanelObject {
 public:
  QUILLON_KIND(stat_mats)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int character() const { return character_; }
  int body_state() const { return body_state_; }
  const std::string& picture() const { return picture_; }
  std::string weight_text() const;  // "300 lbs"
  int frame() const { return frame_; }

 private:
  void take_character();
  int character_ = 0;
  int body_state_ = 0;
  double weight_ = 0;
  std::string picture_;
  int frame_ = 0;
};

// The low podium the daily gift stands on.
class gift_stand : public StatsPanelObject {
 public:
  QUILLON_KIND(gift_stand)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

class prop_plates2 : public StatsPanelObject {
 public:
  QUILLON_KIND(prop_plates2)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

}  // namespace quillon
