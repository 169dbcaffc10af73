/*
 * Runs the daily gift from the bobbing present on the stats screen to the payment. One object
 * holds the place, the height and the press, while the picture and the bubbles are objects of
 * their own. A press on a ready gift creates the dialog, which makes five boxes above itself. The
 * box whose number matches the gift day pays its coins, moves the day on, restarts the countdown
 * and saves this in one opening of the file. A flag in the state blocks a second dialog from the
 * press until closing begins.
 */
#include "rewards/daily_gift.h"

#include <algorithm>
#include <cmath>

#include "art/kit/palette.h"
#include "core/number_text.h"
#include "core/save_keys.h"
#include "hub/hub_kit.h"
#include "hub/layout.h"
#include "hub/stats_screen.h"
#include "play/motion.h"

namespace quillon {

namespace {

constexpr int bubble_timer = 0;
// The gift and the dialog are separate objects with their own alarms, so both timers can be number
// 0.
constexpr int close_timer = 0;

// A lower depth draws later and so lies on top, which puts the boxes over the dialog.
constexpr double gift_depth = 40, bubble_depth = 39;
constexpr double dialog_depth = -800, box_depth = dialog_depth - 1;
constexpr double gift_touch = 110;
constexpr double label_dy = 86;  // the text below the gift
constexpr double box_touch = 110;
constexpr double close_dx = 210, close_dy = -175, close_size = 84;

// Grows by 0.15 to 1.2, settles by 0.05 onto 1; closes by 0.2 a frame from where it is.
constexpr PopupShape dialog_shape{.peak = 1.2,
                                  .grow_by = 0.15,
                                  .settle_by = 0.05,
                                  .first_close_by = 0.2,
                                  .close_by = 0.2,
                                  .backdrop_peak = 0.25,
                                  .backdrop_by = 0.025,
                                  .backdrop_close_by = 0.05};

// The arrow keys change the boxes' amounts for a test of the pictures; a box
// never pays less than nothing, and four digits are the most it shows.
constexpr int most_coins_shown = 9990;

// A picture that is not found is skipped without an error.
void draw_named(Engine& engine, const char* name, int frame, double x, double y, DrawParams params = {}) {
  SpriteId id = engine.sprites().find(name);
  if (id != no_sprite) engine.renderer().draw_sprite(engine.sprites().get(id), frame, x, y, params);
}

}  // namespace

bool daily_gift_ready(const State& s) {
  return s.daily_gift_day == -1 || (s.daily_hours == 0 && s.daily_minutes == 0 && s.daily_seconds == 0);
}

std::string daily_gift_text(const State& s) {
  if (daily_gift_ready(s)) return "REDEEM";
  return string_prepend(s.daily_hours) + ":" + string_prepend(s.daily_minutes) + ":" + string_prepend(s.daily_seconds);
}

void create_daily_gift(Engine& engine) {
  if (!engine.exists<daily_gift>()) engine.create<daily_gift>(layout::daily_gift.x, layout::daily_gift.y);
}

void daily_gift::on_create() {
  depth = gift_depth;
  home_x = x;
  alarm[bubble_timer] = 30;
  // The picture is a separate object one depth nearer than the label, and copies this object's x
  // and height in its own step.
  engine().create<floating_gift>(x, height);
}

void daily_gift::on_step() {
  slide_in();
  // The flag speaks of the number, not of the screen: height runs from 550 down to 540 in twenty
  // steps of a half, then back up. Halves are exact in a double, so both ends are met exactly.
  height += rising ? 0.5 : -0.5;
  if (height <= 540) rising = true;
  if (height >= 550) rising = false;
}

void daily_gift::on_alarm(int timer) {
  if (timer != bubble_timer) return;
  Random& random = engine().random();
  for (int i = 0; i < 2; ++i) {
    double bx = x + random.whole_range(-30, 30);
    double by = y - 40 - random.whole_range(3, 8);
    engine().create<gift_bubble>(bx, by);
  }
  // The alarm has to be set again each time, or the bubbles would end after the first pair.
  alarm[bubble_timer] = 10;
}

// The touch area bobs with the picture, while the label hangs on y.
Box daily_gift::box() const { return centred_box(x, height, gift_touch, gift_touch); }

void daily_gift::on_press() {
  State& s = state();
  // The flags alone decide for the stats screen's panels: the shop and the
  // selector clear `menu_open` at their closing press and may still be
  // shrinking away. What lies above them (settings, cards) still blocks.
  if (s.menu_open != 0 || s.daily_gift_open != 0 || !press_may_act(engine(), Layer::popup)) return;
  // Once the back button has been pressed, the gift opens nothing more.
  if (back* leaving = engine().first<back>(); leaving && leaving->pressed()) return;
  if (!daily_gift_ready(s)) return;
  sound_effect("menu_open");
  engine().create<daily_gift_dialog>(gift_dialog_x, gift_dialog_y);
  s.daily_gift_open = 1;
}

void daily_gift::on_draw() {
  std::string text = daily_gift_text(state());
  // The text itself serves as the sign of readiness, so the word here must stay equal to the one
  // in daily_gift_text().
  bool ready = text == "REDEEM";
  double text_y = y + label_dy;
  draw_named(engine(), "gift_label", 0, x, text_y);
  FontId font = display_font(engine(), small_text);
  TextStyle style;
  style.valign = TextStyle::VAlign::middle;
  style.halign = ready ? TextStyle::Align::center : TextStyle::Align::left;
  style.color = white;
  style.shadow = black;
  style.shadow_dy = 2;
  style.shadow_alpha = 0.3;
  // The countdown starts at a fixed left edge, half the width of "00:00:00" from the centre.
  // Centring the running text would make it jitter as digits of different width come and go.
  double text_x = ready ? x : x - engine().text().text_width(font, "00:00:00") / 2;
  engine().text().draw_text(renderer(), font, text_x, text_y, text, style);
}

void floating_gift::on_create() {
  depth = gift_depth - 1;
  sprite = sprite_named("daily_gift");
  image_speed = 0;
}

// It ends itself when the gift is gone, so the gift needs no clean-up for its picture.
void floating_gift::on_step() {
  daily_gift* gift = engine().first<daily_gift>();
  if (!gift) {
    destroy();
    return;
  }
  x = gift->x;
  y = gift->height;
}

void floating_gift::on_draw() { draw_named(engine(), "daily_gift", 0, x, y); }

void gift_bubble::on_create() {
  depth = bubble_depth;
  speed = engine().random().real_range(0.8, 2.3);
}

// The fade ends a bubble first: at 0.1 a step it is used up after about ten steps, with the size
// still near 0.5. By then the bubble has climbed about 8 to 23 px.
void gift_bubble::on_step() {
  y -= speed;
  size -= 0.05;
  fade -= 0.1;
  if (at_most(size, 0) || at_most(fade, 0)) destroy();
}

void gift_bubble::on_draw() {
  DrawParams params;
  params.xscale = params.yscale = size;
  params.alpha = fade;
  draw_named(engine(), "gift_bubble", 0, x, y, params);
}

daily_gift_dialog::daily_gift_dialog() : motion_(dialog_shape) {}

void daily_gift_dialog::on_create() {
  depth = dialog_depth;
  for (int i = 0; i < 5; ++i) {
    gift_box* box = engine().create<gift_box>(gift_boxes[i].x, gift_boxes[i].y);
    // Until it has its number, a box ignores steps and presses and draws nothing.
    box->index = i;
    box->coins = gift_boxes[i].coins;
  }
  // Until this alarm rings, a press on the close button is ignored even if the dialog is already
  // open.
  alarm[close_timer] = 15;
}

void daily_gift_dialog::on_alarm(int timer) {
  if (timer == close_timer) can_close = true;
}

Box daily_gift_dialog::box() const {
  if (!motion_.open()) return {};
  return centred_box(x + close_dx, y + close_dy, close_size, close_size);
}

void daily_gift_dialog::on_step() {
  motion_.step();
  // The flag falls with the first closing step, while the dialog is still shrinking.
  if (motion_.closing()) state().daily_gift_open = 0;
  if (motion_.gone()) {
    state().daily_gift_open = 0;
    destroy();
    return;
  }
  if (!motion_.open()) return;
  const Input& input = engine().input();
  int change = input.key_pressed(Key::up) ? 10 : input.key_pressed(Key::down) ? -10 : 0;
  if (change == 0) return;
  for (gift_box* box : engine().every<gift_box>()) box->coins = std::clamp(box->coins + change, 0, most_coins_shown);
}

void daily_gift_dialog::on_press() {
  if (!can_close || !motion_.open()) return;
  sound_effect("menu_close");
  // The boxes draw at their own size and would not shrink with the dialog, so they go before the
  // motion starts.
  engine().destroy_every<gift_box>();
  motion_.close();
}

void daily_gift_dialog::on_draw() {
  Renderer& r = renderer();
  r.fill_rect(0, 0, room_width, room_height, black, motion_.backdrop_alpha());
  double scale = motion_.scale();
  if (scale <= 0) return;
  DrawParams size;
  size.xscale = size.yscale = scale;
  draw_named(engine(), "gift_dialog", 0, x, y, size);
  draw_named(engine(), "gift_dialog_close", 0, x + close_dx * scale, y + close_dy * scale, size);
}

// A new save has day -1 and begins with box 0, just as day 0 does.
bool gift_box::is_next() const {
  double day = state().daily_gift_day;
  return day == -1 ? index == 0 : index == day;
}

void gift_box::on_create() { depth = box_depth; }

Box gift_box::box() const { return centred_box(x, y, box_touch, box_touch); }

// Boxes below the gift day count as opened: on day 2, boxes 0 and 1 are open and box 2 is next.
// Nothing here takes opened back, so after the fifth box, when the day returns to 0, this dialog
// still shows all five open.
void gift_box::on_step() {
  if (index < 0) return;
  double day = state().daily_gift_day;
  if (day != -1 && index < day) opened = true;
  // Eight steps of 0.15 lead to 1.2, the first size past 1.1; steps of 0.05 then lead back to 1.
  if (popping) {
    if (!grown) {
      size += 0.15;
      if (at_least(size, 1.1)) grown = true;
    } else {
      size -= 0.05;
      if (at_most(size, 1)) {
        size = 1;
        popping = false;
      }
    }
  } else if (size < 1) {
    size = at_least(size + 0.05, 1) ? 1 : size + 0.05;
  }
}

// Only the next box opens, and only once the countdown has run out.
void gift_box::on_press() {
  const State& s = state();
  // Right after a payment the following box already is the next one, and only the countdown keeps
  // it shut.
  bool at_zero = s.daily_hours == 0 && s.daily_minutes == 0 && s.daily_seconds == 0;
  if (index < 0 || opened || !is_next() || !at_zero) return;
  open();
}

void gift_box::open() {
  State& s = state();
  SaveStore& file = save();
  sound_effect("bonus");
  s.coins += std::max(coins, 0);
  opened = true;
  file.open();
  // On a new save it is box 0 that was opened, so the day becomes 1. Adding 1 to -1 would give 0
  // and offer the same box again.
  s.daily_gift_day = s.daily_gift_day == -1 ? 1 : s.daily_gift_day + 1;
  // Box numbers end at 4: opening box 4 gives day 5, which wraps to 0.
  if (s.daily_gift_day > 4) {
    if (s.achieves[13] == 0) save_key::achievement(13).write(file, 1);
    s.daily_gift_day = 0;
  }
  s.daily_hours = 23;
  s.daily_minutes = 59;
  s.daily_seconds = 59;
  // The countdown starts now: without its start a game closed within the
  // second would catch up from the last tick of the one before.
  s.daily_time = engine().clock().now();
  // Written in the same opening as the coins below, so the payment and the wait it starts are
  // stored together.
  save_key::daily_gift_day.write(file, s.daily_gift_day);
  save_key::daily_hours.write(file, s.daily_hours);
  save_key::daily_minutes.write(file, s.daily_minutes);
  save_key::daily_seconds.write(file, s.daily_seconds);
  save_key::daily_time.write(file, s.daily_time);
  save_key::coins.write(file, s.coins);
  file.close();
  // A small bounce: on_step() brings the size back through 0.95 to 1.
  size = 0.9;
}

void gift_box::on_draw() {
  if (index < 0) return;
  DrawParams params;
  params.xscale = params.yscale = size;
  draw_named(engine(), opened ? "gift_box_opened" : "gift_box_closed", index, x, y, params);
  // The day label and the digits are drawn without scaling, so they wait until the box has
  // settled.
  if (popping) return;
  draw_named(engine(), "gift_day_labels", index, x, y - 62);
  if (opened) return;
  std::string digits = std::to_string(coins);
  // At least two digits are shown, so 5 coins read as 05.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  SpriteId digit = sprite_named("digits_coins");
  if (digit == no_sprite) return;
  const Sprite& pictures = engine().sprites().get(digit);
  // Centres the digits on x: two of them start half a step to the left, three a whole step. The
  // value of each digit picks its frame.
  double step = pictures.width * 0.78, left = x - step * (double(digits.size()) - 1) / 2;
  for (size_t i = 0; i < digits.size(); ++i)
    renderer().draw_sprite(pictures, digits[i] - '0', left + step * double(i), y + 8);
}

}  // namespace quillon
