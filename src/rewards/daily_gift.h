#pragma once
// The daily gift: a present on the stats screen that pays coins once a day.
// When ready it reads "REDEEM"; a press opens a dialog of five boxes for days
// 1 to 5 (10 to 30 coins), of which only the next one opens. Opening it pays,
// starts the 23:59:59 countdown that the hub's clock runs down, and moves the
// gift day on; after the fifth box the cycle starts again and the first full
// cycle unlocks achievement 13. Everything a box changes is saved at once.
#include <string>

#include "core/modal.h"
#include "core/popup_motion.h"
#include "hub/slides.h"

namespace quillon {

// Ready on a new save (gift day -1) or when the countdown is at 0:0:0.
bool daily_gift_ready(const State& state);
// "REDEEM" when ready, else the countdown as HH:MM:SS.
std::string daily_gift_text(const State& state);

class daily_gift : public StatsPanelObject {
 public:
  QUILLON_KIND(daily_gift)
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_alarm(int timer) override;
  void on_draw() override;
  Box box() const override;

  double home_x = 0;
  double height = 550;  // where the gift picture bobs, 540 to 550
  bool rising = false;
};

class floating_gift : public Object {
 public:
  QUILLON_KIND(floating_gift)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

class gift_bubble : public Object {
 public:
  QUILLON_KIND(gift_bubble)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  double speed = 1;
  double size = 1;
  double fade = 1;
};

class daily_gift_dialog : public Panel {
 public:
  QUILLON_KIND(daily_gift_dialog)
  daily_gift_dialog();
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_alarm(int timer) override;
  void on_draw() override;
  Box box() const override;  // the close button
  Layer layer() const override { return Layer::popup; }

  bool opening() const { return !motion_.open() && !motion_.closing() && !motion_.gone(); }
  bool closing() const { return motion_.closing(); }
  bool can_close = false;

 private:
  PopupMotion motion_;
};

class gift_box : public Object {
 public:
  QUILLON_KIND(gift_box)
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;

  int index = -1;
  int coins = 0;
  double size = 0;
  bool popping = true;  // growing past 1.1, then settling to 1
  bool grown = false;
  bool opened = false;

 private:
  bool is_next() const;
  void open();
};

// The boxes of a cycle, by box number.
struct GiftBoxPlace {
  int coins;
  double x, y;
};
inline constexpr GiftBoxPlace gift_boxes[5] = {
    {10, 169, 434}, {15, 299, 434}, {20, 428, 434}, {25, 229, 559}, {30, 363, 559}};

constexpr double gift_dialog_x = 320, gift_dialog_y = 400;

// The gift on the stats screen, made with the screen's other objects.
void create_daily_gift(Engine& engine);

}  // namespace quillon
