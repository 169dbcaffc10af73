#pragma once
// The front screen of the hub: the logo, the three characters idling, the
// play button that picks the girl, the price tags and buy buttons of the two
// men (who are picked by a tap once owned), and the coin balance with its
// reward-video button. The settings, like, more-games and leaderboard buttons
// stand here too (settings_panel.h).
#include <string>

#include "hub/hub_kit.h"
#include "hub/slides.h"

namespace quillon {

constexpr double character_prices[character_count] = {0, 300, 350};
constexpr double pick_radius = 100;
constexpr int play_button_delay = 6;
constexpr int idle_loop_frames = 64;

// Opens the stats panel of a character: its objects are created if missing,
// it becomes `chosen_char` (saved) and the front screen starts sliding out.
void open_stats_panel(Game& game, int character);

class logo : public FrontScreenObject {
 public:
  QUILLON_KIND(logo)
  void on_create() override;
  void on_draw() override;
};

// The timer on which the play button and the men open their character's
// stats panel: after the press, or when the hub manager reopens it after a play.
constexpr int open_stats_timer = 0;

// Picks the girl; its step also drives the front screen's slide.
class play_button : public FrontScreenObject {
 public:
  QUILLON_KIND(play_button)
  void on_create() override;
  void on_press() override;
  void on_alarm(int timer) override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  double scroll = 0;       // 1 while the stats panel is open or opening
  double scroll_back = 0;  // 1 while the panel slides out

 private:
  PressBounce bounce_;
};

// A character idling in a 64-frame loop, over a soft shadow. The picture is
// placed so that its middle is the instance's position, which is also the
// centre of the pick radius.
// An owned character idles at its body state, in its stats mat's picture, so
// the front screen shows the progress; at state 0 (and while not owned) in
// the front screen's own loop.
class IdleCharacter : public FrontScreenObject {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  int frame() const { return frame_; }
  const std::string& picture() const { return shown_; }

 protected:
  IdleCharacter(const char* picture, double scale, int character)
      : picture_(picture), scale_(scale), figure_character_(character), shown_(picture) {}

 private:
  void follow_body_state();

  const char* picture_;
  double scale_;
  int figure_character_;
  int body_state_ = 0;
  std::string shown_;
  int frame_ = 0;
};

class idle_girl : public IdleCharacter {
 public:
  QUILLON_KIND(idle_girl)
  idle_girl() : IdleCharacter("idle_girl", 0.40, 0) {}
};

// A man who is picked by a tap once he is owned; his open-stats timer is the return from a play.
class PickableMan : public IdleCharacter {
 public:
  void on_press() override;
  void on_alarm(int timer) override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  int character() const { return character_; }
  // Just bought: a hop and a "Tap to choose" hint say he can be picked now.
  void show_pick_hint();
  bool pick_hint_shown() const { return hint_frames_ > 0; }

 protected:
  PickableMan(const char* picture, int character) : IdleCharacter(picture, 0.35, character), character_(character) {}

 private:
  int character_;
  int hint_frames_ = 0;
  double hop_ = 0;
};

class idle_man : public PickableMan {
 public:
  QUILLON_KIND(idle_man)
  idle_man() : PickableMan("idle_man", 1) {}
};

class idle_man2 : public PickableMan {
 public:
  QUILLON_KIND(idle_man2)
  idle_man2() : PickableMan("idle_man2", 2) {}
  void on_draw() override;
};

// The price tag of a locked man; it makes his buy button and goes once he is owned.
class PriceTag : public FrontScreenObject {
 public:
  void on_create() override;
  void on_draw() override;
  double cost = 0;

 protected:
  explicit PriceTag(int character) : character_(character) {}

 private:
  int character_;
};

class prop_character_cost1 : public PriceTag {
 public:
  QUILLON_KIND(prop_character_cost1)
  prop_character_cost1() : PriceTag(1) {}
};

class prop_character_cost2 : public PriceTag {
 public:
  QUILLON_KIND(prop_character_cost2)
  prop_character_cost2() : PriceTag(2) {}
};

class BuyButton : public FrontScreenObject {
 public:
  void on_create() override;
  void on_press() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;

 protected:
  explicit BuyButton(int character) : character_(character) {}

 private:
  PriceTag* tag() const;
  int character_;
  PressBounce bounce_;
};

class buy_char2 : public BuyButton {
 public:
  QUILLON_KIND(buy_char2)
  buy_char2() : BuyButton(1) {}
};

class buy_char3 : public BuyButton {
 public:
  QUILLON_KIND(buy_char3)
  buy_char3() : BuyButton(2) {}
};

// The coin balance, right-aligned in a capsule.
class coins_box : public FrontScreenObject {
 public:
  QUILLON_KIND(coins_box)
  void on_create() override;
  void on_draw() override;
};

// Asks the rewarded-video service for a video; the coins arrive later.
class add_coins : public FrontScreenObject {
 public:
  QUILLON_KIND(add_coins)
  void on_create() override;
  void on_press() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;

 private:
  PressBounce bounce_;
};

// The low mat the three characters stand on, a decoration.
class prop_stage : public FrontScreenObject {
 public:
  QUILLON_KIND(prop_stage)
  void on_create() override;
  void on_draw() override;
};

// Draws the coin balance as both coin boxes show it, in a box whose origin is at (x, y).
void draw_coin_balance(Engine& engine, double coins, double x, double y);

// The objects of the hub room, in the order the room makes them.
void build_main_room(Engine& engine);

}  // namespace quillon
