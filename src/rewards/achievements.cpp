/*
 * Unlocks achievements 0 to 10 and shows the list of all fourteen in a scrolling popup. The
 * checker tests the rules still locked against the game state and writes new unlocks to the save
 * file. The popup owns an off-screen surface and makes its rows when the opening motion reports;
 * row 0 follows the finger and the others take their place from it. In a frame the rows draw onto
 * the surface first, then the sparkles, then the panel shows and clears it, so the depth order
 * must hold. Closing drops rows and surface while the panel still shrinks.
 */
#include "rewards/achievements.h"

#include <algorithm>
#include <cmath>

#include "art/kit/palette.h"
#include "core/save_keys.h"
#include "core/start_up.h"
#include "hub/hub_kit.h"
#include "play/grades.h"
#include "play/motion.h"

namespace quillon {

namespace {

// The index is the achievement's number, shared with the cases of rule_met(), the flags in the
// state and the save keys, so no entry can move without changing those too.
constexpr AchievementText achievement_texts[achievement_total] = {
    {"Three's Company", "Unlock all characters", ""},
    {"Couch Potato", "Fail a mini-game", ""},
    {"Lock and Load", "Have all mini-games unlocked", ""},
    {"Triple S-rated", "Get S-rating three times", ""},
    {"Fitness Freak", "Reach fitness goals for all", "characters"},
    {"Collector", "Buy all items at least once", ""},
    {"Super Charged", "Buy three energy drinks", ""},
    {"Pro Athlete", "Score S on all stages", ""},
    {"Too Lazy", "Fail all mini-games once", ""},
    {"Skipper", "Perform one-hundred jumps", "with rope"},
    {"Fat Wallet", "Rack up 400 or more coins", ""},
    {"A-Student", "Get grade \"A\" or higher three", "times in a row"},
    {"Juiced Up", "Play six mini-games with", "unlimited energy"},
    {"Motivation", "Collect five daily gifts", ""},
};

// Rows and sparkles draw before the panel, which then shows the surface.
constexpr double panel_depth = -700, sparkle_depth = panel_depth + 1, row_depth = panel_depth + 2;

constexpr double two_line_lift = 4;

// This alarm is only a stopwatch: on_alarm() ignores it, and scroll() asks whether it is still
// running when the finger lifts.
constexpr int quick_release_timer = 0;
constexpr int sparkle_timer = 1;

// A touch above this line starts no drag, but a drag begun below it may go on above.
constexpr double grab_line = 300;
// The range of row 0's y on the surface. At -1089 the last row stands at -1089 + 13 * 115 = 406,
// inside the 462 px surface; a longer list needs a lower bottom limit.
constexpr double top_limit = 56, bottom_limit = -1089;
constexpr double row_x_from_panel = -180;
constexpr double close_dx = 238, close_dy = -262, close_size = 84;

// How many mini-games have at least `least` plays of `grade`.
int minigames_with(const State& s, int grade, double least) {
  // Each comparison adds 0 or 1, so ten plays of the grade in one mini-game still count once.
  int count = 0;
  for (int m = 0; m < minigame_count; ++m) count += s.grade_counters[m][grade] >= least;
  return count;
}

// The total over the mini-games. S counters of 2, 0, 1, 0, 0, 0 give 3 and meet rule 3, while
// minigames_with() gives 2 for them and rule 7 stays unmet.
double grade_sum(const State& s, int grade) {
  double sum = 0;
  for (int m = 0; m < minigame_count; ++m) sum += s.grade_counters[m][grade];
  return sum;
}

// Reads the purchase counters, which the shop only raises, and not the owned flags, which a use
// sets back to 0: an item bought and used up still counts. Reading stops at the first item without
// a purchase.
bool all_items_bought(SaveStore& save) {
  save.open();
  int counted = 0;
  while (counted < item_count && save_key::purchase(counted).read(save) != 0) ++counted;
  save.close();
  return counted == item_count;
}

// Call this with the save file closed, since rule 5 opens and closes it by itself. Numbers above
// 10 have no rule here and give false.
bool rule_met(int number, State& s, SaveStore& save) {
  switch (number) {
    case 0:
      return s.char2_got == 1 && s.char3_got == 1;
    case 1:
      return minigames_with(s, grade_f, 1) > 0;
    case 2:
      // One character with an allowance of six is enough.
      for (int c = 0; c < character_count; ++c)
        if (s.minigame_allowance_of(c) >= 6) return true;
      return false;
    case 3:
      return grade_sum(s, grade_s) >= 3;
    case 4:
      // Here no character may lag: the first one below body state 5 decides against the unlock.
      for (int c = 0; c < character_count; ++c)
        if (s.body_state_of(c) < 5) return false;
      return true;
    case 5:
      return all_items_bought(save);
    case 6:
      return s.bought_energy_drinks >= 3;
    case 7:
      // "Every mini-game" is the design's six; a seventh must say whether it counts here.
      static_assert(minigame_count == 6, "achievements 7 and 8 speak of the six mini-games");
      return minigames_with(s, grade_s, 1) == minigame_count;
    case 8:
      return minigames_with(s, grade_f, 1) == minigame_count;
    case 9:
      return s.rope_best >= 100;
    case 10:
      return s.coins >= 400;
    default:
      return false;
  }
}

achiev_popup* panel_of(const Engine& engine) { return engine.first<achiev_popup>(); }

// Found by its number, not by the order of creation. Null while there are no rows, as after
// close().
achiev_template* row_zero(const Engine& engine) {
  for (achiev_template* row : engine.every<achiev_template>())
    if (row->bid == 0) return row;
  return nullptr;
}

}  // namespace

// Rules 0 to 10, each only while it is locked; an unlock is saved at once.
void achievement_checker(Game& game) {
  State& s = game.state();
  SaveStore& save = game.save();
  for (int number = 0; number <= 10; ++number) {
    // The flag is tested first, so a rule is not asked again once it is met; for rule 5 this also
    // saves reading the file on each check.
    if (s.achieves[number] != 0 || !rule_met(number, s, save)) continue;
    s.achieves[number] = 1;
    save.open();
    save_key::achievement(number).write(save, 1);
    save.close();
  }
}

// A number outside 0 to 13 leaves the title and both lines empty.
list_of_achieves::list_of_achieves(int bid) {
  if (bid < 0 || bid >= achievement_total) return;
  const AchievementText& text = achievement_texts[bid];
  ac_title = text.title;
  ac_info[0] = text.first_line;
  ac_info[1] = text.second_line;
}

// While a panel exists, even one that is shrinking away, a further call does nothing.
void open_achievements_panel(Engine& engine) {
  if (!engine.exists<achiev_popup>()) engine.create<achiev_popup>(achievements_panel_x, achievements_panel_y);
}

achiev_popup::achiev_popup() : motion_(stats_popup) {}

void achiev_popup::on_create() {
  depth = panel_depth;
  achiev_surface = renderer().surface_create(room_width, static_cast<int>(achiev_list_height));
  // The state holds a copy of the handle; free_surface() resets both together.
  state().achiev_surface = achiev_surface;
  unlocked = 0;
  for (double flag : state().achieves) unlocked += flag == 1;
}

// An empty box while closing leaves the button nothing to be pressed on.
Box achiev_popup::box() const {
  if (motion_.closing() || motion_.gone()) return {};
  return centred_box(x + close_dx, y + close_dy, close_size, close_size);
}

// The rows are made in the step where the motion reports true. Surface and rows are released again
// at the end, in case close() has not done it, and only then does menu_open fall to 0, so it stays
// set until the panel has shrunk away.
void achiev_popup::on_step() {
  if (motion_.step()) make_rows();
  if (!motion_.gone()) return;
  free_surface();
  remove_rows();
  state().menu_open = 0;
  destroy();
}

void achiev_popup::make_rows() {
  for (int i = 0; i < achievement_total; ++i) {
    achiev_template* row =
        engine().create<achiev_template>(x + row_x_from_panel, achiev_row_first_y + achiev_row_spacing * i);
    // A new row still has number -1. The number must be set at once, because on_draw() uses it as
    // an index into the flags.
    row->set_bid(i);
  }
  made_rows = true;
}

void achiev_popup::remove_rows() { engine().destroy_every<achiev_template>(); }

void achiev_popup::free_surface() {
  if (renderer().surface_exists(achiev_surface)) renderer().surface_free(achiev_surface);
  achiev_surface = no_surface;
  state().achiev_surface = no_surface;
}

// Accepted whenever the panel is not closing already, growing included.
void achiev_popup::on_press() {
  if (!motion_.closing() && !motion_.gone()) close();
}

// The panel itself lives on after this, without rows or surface, until on_step() finds the motion
// gone.
void achiev_popup::close() {
  sound_effect("menu_close");
  motion_.close();
  remove_rows();
  free_surface();
}

void achiev_popup::on_draw() {
  Renderer& r = renderer();
  double scale = motion_.scale();
  // The backdrop is drawn before the scale is tested, so it can still fade while the panel has no
  // size.
  r.fill_rect(0, 0, room_width, room_height, black, motion_.backdrop_alpha());
  if (scale <= 0) return;
  DrawParams size;
  size.xscale = size.yscale = scale;
  if (SpriteId panel = sprite_named("achievements_panel"); panel != no_sprite)
    r.draw_sprite(engine().sprites().get(panel), 0, x, y, size);
  if (SpriteId button = sprite_named("achievements_close"); button != no_sprite)
    r.draw_sprite(engine().sprites().get(button), 0, x + close_dx * scale, y + close_dy * scale, size);
  if (r.surface_exists(achiev_surface)) {
    r.draw_surface(achiev_surface, 0, list_top());
    // Cleared right after it is shown, because the rows and sparkles of the next frame draw onto
    // it before the panel does. Otherwise moving rows would leave their old pictures behind.
    r.surface_clear(achiev_surface, transparent);
  }
  if (!made_rows) return;
  // The count in four layers: a shadow, a dark edge, a light edge and the face.
  std::string count = std::to_string(unlocked) + "/" + std::to_string(total);
  FontId font = display_font(engine(), big_text_size);
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  struct Layer {
    double dx, dy;
    Rgba color;
    double alpha;
  };
  const Layer layers[4] = {{0, 4, black, 0.25},
                           {0, 2, palette::outline, 1},
                           {0, -2, palette::primary_light, 1},
                           {0, 0, palette::primary, 1}};
  double count_y = y - 180;
  for (const Layer& layer : layers) {
    style.color = layer.color;
    style.alpha = layer.alpha;
    engine().text().draw_text(r, font, x + layer.dx, count_y + layer.dy, count, style);
  }
}

void achiev_template::on_create() { depth = row_depth; }

void achiev_template::set_bid(int number) {
  bid = number;
  list_of_achieves texts(bid);
  title = texts.ac_title;
  info[0] = texts.ac_info[0];
  info[1] = texts.ac_info[1];
  // Only an unlocked row starts this alarm. on_alarm() then sets it again each time, so the
  // sparkles go on as long as the row lives.
  if (bid >= 0 && bid < achievement_total && state().achieves[bid] == 1) alarm[sparkle_timer] = 1;
}

void achiev_template::on_alarm(int timer) {
  if (timer != sparkle_timer) return;
  Random& random = engine().random();
  double dx = random.whole_range(-25, 25), dy = random.whole_range(-25, 25);
  sparkle* star = engine().create<sparkle>(x + 40 + dx, y + dy);
  // The sparkle keeps the row's number and its distance from the row, not a pointer, so it follows
  // the scroll and may outlive the row.
  star->row = bid;
  star->offset = dy;
  alarm[sparkle_timer] = 10;
}

void achiev_template::on_step() {
  if (bid == 0)
    scroll();
  else
    follow_row_zero();
}

// The place is worked out afresh from row 0, so the rows can't drift apart: with row 0 at 56, row
// 3 stands at 56 + 3 * 115 = 401.
void achiev_template::follow_row_zero() {
  if (achiev_template* first = row_zero(engine())) y = first->y + achiev_row_spacing * bid;
}

// Runs for row 0 only. A grab keeps the distance between finger and row: grabbed at 400 with the
// row at 56, the offset is 344, and a finger at 370 puts the row at 26. While the finger is down
// the limits are skipped, so the list can be pulled past its ends and eases back after the lift.
void achiev_template::scroll() {
  const Input& input = engine().input();
  bool down = input.held(0);
  if (down && !held && !flicking && input.y(0) >= grab_line) {
    alarm[quick_release_timer] = 10;
    grab_row_y = y;
    grab_finger_y = input.y(0);
    grab_offset = input.y(0) - y;
    held = true;
  }
  if (held) {
    if (down) {
      finger_y = input.y(0);
      y = finger_y - grab_offset;
      return;
    }
    // finger_y is the last place read while the finger was down. In the example above moved is 370
    // - 400 = -30, so a quick lift starts an upward flick of 30 + 15 = 45 px. A late lift or a
    // move under 10 px just ends the drag.
    double moved = finger_y - grab_finger_y;
    if (alarm[quick_release_timer] > 0 && std::abs(moved) >= 10) {
      flicking = true;
      flick_up = moved < 0;
      flick_distance = std::abs(moved) + 15;
      flick_origin = y;
    }
    held = false;
  }
  if (y > top_limit) ease_towards(y, top_limit, 2);
  if (y <= bottom_limit) ease_towards(y, bottom_limit, 2);
  if (flicking) {
    // The row always lies the remaining distance short of the flick's target
    // (origin minus the whole flick going up), so the target is found from it.
    double target = flick_up ? y - flick_distance : y + flick_distance;
    // Each step covers half of what remains: from 26 with 45 px to go, y becomes 3.5, then -7.75,
    // with the target staying at -19. Halving would never quite arrive, so at half a pixel or less
    // the row is set onto the target.
    y += (target - y) / 2;
    flick_distance /= 2;
    if (flick_distance <= 0.5) {
      y = target;
      flicking = false;
    }
  }
}

// Positions are on the panel's surface, not on the screen, and x is fixed; the row's own x only
// places its sparkles. Once the target is set, no path may return before surface_reset_target(),
// or later drawing would land on the surface.
void achiev_template::on_draw() {
  achiev_popup* panel = panel_of(engine());
  Renderer& r = renderer();
  if (!panel || !r.surface_set_target(panel->achiev_surface)) return;
  auto draw = [&](const char* name, int frame, double at_x, double at_y) {
    if (SpriteId id = sprite_named(name); id != no_sprite) r.draw_sprite(engine().sprites().get(id), frame, at_x, at_y);
  };
  draw("achievement_row", 0, 133, y);
  draw("achievement_status", state().achieves[bid] == 1 ? 1 : 0, 182, y - 2.5);
  TextStyle style;
  style.xscale = style.yscale = 0.8;
  style.color = palette::brown_text;
  // Two lines 20 px apart would touch at the size a phone needs (14 CSS px at
  // 0.8): a two-line row lifts its title and first line 4 px, the second
  // line staying 5 px below the row's y, inside the card.
  double lift = info[1].empty() ? 0 : two_line_lift;
  engine().text().draw_text(r, display_font(engine(), big_text_size * 0.75), 225, y - 45 - lift, title, style);
  FontId plain = plain_font(engine(), 21.5);
  engine().text().draw_text(r, plain, 225, y - 15 - lift, info[0], style);
  if (!info[1].empty()) engine().text().draw_text(r, plain, 225, y + 5, info[1], style);
  r.surface_reset_target();
}

void sparkle::on_create() {
  depth = sparkle_depth;
  size = 0;
  growing = true;
}

// Grows to 1 and shrinks to 0 by 0.1 a step, then destroys itself. Setting the size to exactly 1
// at the top keeps the rounding of the growing steps out of the shrinking ones.
void sparkle::on_step() {
  if (growing) {
    size += 0.1;
    if (at_least(size, 1)) {
      size = 1;
      growing = false;
    }
  } else {
    size -= 0.1;
    if (at_most(size, 0)) {
      destroy();
      return;
    }
  }
  turn += 5;
  // When the row is gone, as after close(), the sparkle keeps its last y and shrinks away there.
  for (achiev_template* r : engine().every<achiev_template>())
    if (r->bid == row) y = r->y + offset;
}

void sparkle::on_draw() {
  achiev_popup* panel = panel_of(engine());
  Renderer& r = renderer();
  SpriteId star = sprite_named("achievement_sparkle");
  if (!panel || star == no_sprite || !r.surface_set_target(panel->achiev_surface)) return;
  DrawParams params;
  params.xscale = params.yscale = size;
  params.angle = turn;
  r.draw_sprite(engine().sprites().get(star), 0, x, y, params);
  r.surface_reset_target();
}

}  // namespace quillon
