/*
 * Draws the lesson panel over a mini-game's room and lets its got-it button close it. On creation
 * it picks the room's row of the mini-game table, which supplies the pictures and the
 * demonstration hand. Each step advances the opening and closing motion, and presses and the
 * hand's moves count only once the panel is open; the hand's taps arrive through the alarm
 * instead. When the motion is gone the overlay destroys itself.
 */
#include "minigames/instructions/instructions.h"

#include <charconv>
#include <cmath>

#include "core/number_text.h"
#include "play/minigame_table.h"
#include "play/motion.h"
#include "play/play_frame.h"

namespace quillon {

namespace {

bool is_true(const std::string& text) { return text == "1" || text == "true"; }

}  // namespace

void install_instructions_overlay() {
  set_instructions_overlay({.create = [](Engine& engine, double x, double y) { engine.create<instructions>(x, y); },
                            .exists = [](const Engine& engine) { return engine.exists<instructions>(); }});
}

void instructions::on_create() {
  depth = overlay_depth;
  row = &room_minigame_row(engine());
  index = row->number;
  // Without a pro gear picture in the row this stays false, and on_draw falls back to the ordinary
  // lesson.
  barbell_modified = row->pro_gear_lesson_picture && state().pro_gear_use == 1;
  handx = x;
  handy = y;
  if (row->overlay_removes_banner) engine().ads().remove_banner();
  if (row->hand) hand = row->hand();
  if (hand) hand->start(*this);
}

double instructions::got_it_y() const { return y + instructions_panel_height / 2 - 10; }

void instructions::on_step() {
  // Read before the motion advances, so the step on which the panel finishes opening takes no
  // press yet.
  bool was_open = motion.open();
  motion.step();
  if (motion.gone()) {
    destroy();
    return;
  }
  if (!was_open) return;
  press_test();
  if (!motion.closing()) instructions_hand_animation(*this);
}

// The got-it button's zone, from its centre.
constexpr double got_it_half_width = 98, got_it_half_height = 41;

void instructions::press_test() {
  const Input& input = engine().input();
  if (!input.pressed(0)) return;
  if (std::abs(input.x(0) - x) > got_it_half_width || std::abs(input.y(0) - got_it_y()) > got_it_half_height) return;
  sound_effect("menu_close");
  motion.close();
}

std::vector<Box> instructions::press_areas() const {
  if (!is_open() || closing()) return {};
  double y = got_it_y();
  return {{x - got_it_half_width, y - got_it_half_height, x + got_it_half_width, y + got_it_half_height}};
}

void instructions::on_alarm(int timer) {
  // A tick dropped while closing is not re-armed, since the hand's tap() that would do so is not
  // run.
  if (timer == tap_timer && !closing()) instructions_hand_tap(*this);
}

void instructions::on_async(const AsyncEvent& event) {
  if (event.type != "social") return;
  DebugLog& log = engine().log();
  log.line("Social async event...");
  if (event.text("type") != "banner_load") return;
  if (is_true(event.text("loaded")))
    log.line("Banner loaded: size=" + number_text(event.number("width")) + "," + number_text(event.number("height")));
  else
    log.line("Banner failed to load!");
}

void instructions::on_draw() {
  Renderer& r = renderer();
  SpriteBank& bank = engine().sprites();
  double scale = motion.scale();
  // The cap holds the dimming at 0.35 if the scale rises above 1; at half scale it is 0.175.
  r.fill_rect(0, 0, room_width, room_height, black, 0.35 * std::min(scale, 1.0));
  DrawParams size;
  size.xscale = size.yscale = scale;
  if (SpriteId panel = sprite_named("instructions_panel"); panel != no_sprite && scale > 0)
    r.draw_sprite(bank.get(panel), 0, x, y, size);
  if (is_open()) {
    const char* lesson = barbell_modified ? row->pro_gear_lesson_picture : row->lesson_picture;
    if (SpriteId picture = lesson ? sprite_named(lesson) : no_sprite; picture != no_sprite)
      r.draw_sprite(bank.get(picture), 0, x, y + 15);
    if (SpriteId button = sprite_named("got_it_button"); button != no_sprite)
      r.draw_sprite(bank.get(button), 0, x, got_it_y());
  }
  // This local `hand` is a picture id and hides the member of the same name.
  if (SpriteId hand = sprite_named("instructions_hand"); hand != no_sprite)
    r.draw_sprite(bank.get(hand), hand_frame, handx, handy);
}

}  // namespace quillon
