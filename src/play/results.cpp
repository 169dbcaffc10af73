/*
 * Settles a finished play when it is created, then presents the outcome over a frozen picture of
 * the room. The panel pops in first, the buttons appear, and the steps count up the grade bar, the
 * coins and the weight in turn before the grade stamp lands. The buttons accept a press only after
 * that. Leaving takes two frames: a press saves the destination and sets alarms, and these change
 * the room. Energy, refill and power bar run on the live state meanwhile, while the daily
 * countdown runs on copies held by the screen.
 */
#include "play/results.h"

#include <cmath>
#include <string>

#include "art/groups.h"
#include "core/clocks.h"
#include "core/save_keys.h"
#include "core/start_up.h"
#include "play/minigame_table.h"
#include "play/motion.h"
#include "play/numbers.h"
#include "play/play_frame.h"
#include "play/play_text.h"

namespace quillon {

namespace {

// A button that does not take presses yet (or any more) looks dimmed.
void show_whether_live(Object& button, bool live) {
  button.image_alpha = live ? 1 : 0.6;
  button.image_blend = live ? white : rgb(0xB4B4B4);
}

constexpr int power_bar_timer = 1, refill_timer = 3, daily_timer = 4, interstitial_timer = 5;
// The buttons act on the frame after their press.
constexpr int home_timer = 6, restart_timer = 7, leave_timer = 0;

DrawParams faded_params(double alpha) {
  DrawParams params;
  params.alpha = alpha;
  return params;
}

// Null when the picture is not there, so callers test the result and skip that part of the
// drawing.
const Sprite* picture(const Object& object, std::string_view name) {
  SpriteId id = object.engine().sprites().find(name);
  return id == no_sprite ? nullptr : &object.engine().sprites().get(id);
}

// Layout of the panel, in room pixels.
constexpr double bar_right = 500, bar_width = 360, bar_y = 392;
constexpr double rows_x = 150, energy_row_y = 478, coins_row_y = 540, pounds_row_y = 602;
constexpr double stamp_x = 462, stamp_y = 548;
constexpr double play_line_y = 276, best_line_y = 330;
// Under the grade stamp, in the box of the counts.
constexpr double board_line_x = 470, board_line_y = 632, board_line_cap = 17;
// Cap heights: the counts (outlined), the play's own time or score.
constexpr double counts_cap = 34, play_line_cap = giant_text * 0.8;

}  // namespace

// The sizes must match those the drawing below uses. The counts need only the characters of texts
// such as "+12" and "-3 lbs", so their list has to grow if those texts change.
void make_results_text_soon(Engine& engine) {
  engine.make_font_soon(Face::display, counts_cap, "0123456789+ lbs");
  engine.make_font_soon(Face::display, play_line_cap);
  engine.make_font_soon(Face::display, normal_text);
  engine.make_font_soon(Face::display, board_line_cap);
}

void results::on_create() {
  depth = results_depth;
  SoundPlayer& sound = engine().sound();
  if (sound.is_playing("music_game")) sound.stop("music_game");
  sound_effect("end_whistle");
  motion = PopupMotion(results_pop_in);
  opening = true;
  my_room_index = room_minigame(engine());

  PlayMeasure measure;
  if (MainObject* main = find_main_object(engine(), my_room_index)) {
    measure.has_main_object = true;
    measure.reps = main->reps;
  }
  if (clock* play_clock = engine().first<clock>()) {
    measure.has_clock = true;
    measure.time = play_clock->time();
  }
  // Noted before `settle_play` is given the state, so the outcome reports the gear as it was
  // during the play.
  bool pro_gear = state().pro_gear_use == 1;
  play = settle_play(state(), save(), my_room_index, measure);
  const MinigameRow& row = minigame_row(my_room_index);
  PlayOutcome outcome{my_room_index, row.timed(), play.current_score, play.grade, pro_gear};
  // Timed outcomes are sent as hundredths: 7 seconds and fraction 12 give 712. A score game keeps
  // the score set above.
  if (row.timed()) outcome.value = play.current_seconds * 100LL + play.current_milliseconds;
  game().finish_play(outcome);
  // A new record goes to the world board, when the player said yes.
  if (play.new_record && game().last_play())
    board_ticket = board().offer_play(my_room_index, outcome.value, row.measure == Measure::time_shorter_better,
                                      game().last_play()->replay);
  // The room stands still behind its snapshot from now on, so of its pictures
  // only the play frame's and the results' are drawn: the room's own may go.
  // The ways on are home and the loader: the hub's pictures, the stats mat
  // as this play left it and the splash are kept or made while the results count.
  engine().show_pictures({{picture_groups::play}});
  std::vector<PictureGroup> next = engine().room_pictures(main_room);
  next.push_back({picture_groups::hub, state().chosen_figure()});
  next.push_back({picture_groups::splash});
  engine().prefetch_pictures(next);

  spr_surf = renderer().snapshot(engine().sprites(), "results_snapshot_" + std::to_string(id()));
  // The snapshot comes first because it must show the room as the play left it. The results object
  // is the exception to the deactivation, and its buttons are created later, so they stay live as
  // well.
  engine().deactivate_all(this);
  if (state().power_bar_use == 1) alarm[power_bar_timer] = 1;

  // `result` is the empty share of the bar, so 1 means no fill. The stamp starts at 20 times its
  // size and shrinks to 1.
  result = 1;
  added_coins = 0;
  n_weight_lost = 0;
  grade_scale = 20;
  const State& s = state();
  // Taken after the settlement, so these copies already include what it changed.
  temp_daily_hours = s.daily_hours;
  temp_daily_minutes = s.daily_minutes;
  temp_daily_seconds = s.daily_seconds;
  temp_energy = s.energy;
  temp_power_bar_use = s.power_bar_use;
}

// The negation of the first three conditions in `count_one_step`; change them together, or the
// stamp shows too early or not at all.
bool results::counting_done() const {
  return !(result > 1 - play.max_result + size_tolerance) && added_coins >= play.max_added_coins &&
         !(n_weight_lost > play.weight_lost);
}

void results::on_step() {
  bool daily_running = temp_daily_hours > 0 || temp_daily_minutes > 0 || temp_daily_seconds > 0;
  // Sets the alarm only when it is idle, so the steps in between do not delay the next tick.
  if (daily_running && alarm[daily_timer] < 0) alarm[daily_timer] = 30;
  keep_refill_running();
  if (opening)
    pop_in();
  else
    count_one_step();
}

void results::keep_refill_running() {
  State& s = state();
  // Needs energy to have been out both when the screen opened and now, with no power bar in use at
  // the opening. Once energy is above zero this stops, but the alarm goes on for as long as
  // `refill_tick` asks.
  if (!(temp_energy <= 0 && temp_power_bar_use == 0 && s.energy <= 0)) return;
  start_refill(s, save());
  if (alarm[refill_timer] < 0) alarm[refill_timer] = 30;
}

// Runs until the motion reports its end, and then creates the buttons once. Without energy there
// is no restart button, and home takes its place at 331.
void results::pop_in() {
  if (!motion.step()) return;
  opening = false;
  if (state().energy > 0) {
    engine().create<home_button>(186, 695);
    engine().create<restart_button>(331, 695);
  } else {
    engine().create<home_button>(331, 695);
  }
}

// One unit of one count per step, each count waiting for the one before it. For a `max_result` of
// 0.75, 75 steps bring `result` down to 0.25.
void results::count_one_step() {
  if (result > 1 - play.max_result + size_tolerance) {
    fill_steps_ += 1;
    // Worked out from the whole step count each time, so rounding errors do not add up over the
    // fill.
    result = 1 - fill_steps_ / 100.0;
    dscale = 3.6 * fill_steps_;
  } else if (added_coins < play.max_added_coins) {
    added_coins += 1;
    sound_effect("coin_beep");
  } else if (n_weight_lost > play.weight_lost) {
    // Weight counts downwards from 0, so a loss is a negative number: -3 takes three steps.
    n_weight_lost -= 1;
  } else if (grade_scale > 1) {
    // Halves the excess over 1: 20, 10.5, 5.75, 3.375, 2.1875, 1.59375. The sixth step would leave
    // about 0.3, which is under 0.5, so it snaps to 1. That ends this branch for good, and the
    // sound and the interstitial alarm come only once.
    grade_scale -= (grade_scale - 1) / 2;
    if (grade_scale - 1 < 0.5) {
      grade_scale = 1;
      sound_effect("grade_stamp");
      alarm[interstitial_timer] = 10;
    }
  }
}

// `daily_tick` works on a whole `State`, so a temporary one carries the three copied fields there
// and back. The live state's daily fields are not touched here.
void results::daily_tick_of_copy() {
  State copy;
  copy.daily_hours = temp_daily_hours;
  copy.daily_minutes = temp_daily_minutes;
  copy.daily_seconds = temp_daily_seconds;
  bool still_counting = daily_tick(copy, save(), engine().clock().now());
  temp_daily_hours = copy.daily_hours;
  temp_daily_minutes = copy.daily_minutes;
  temp_daily_seconds = copy.daily_seconds;
  if (still_counting) alarm[daily_timer] = 30;
}

void results::on_alarm(int timer) {
  switch (timer) {
    case power_bar_timer:
      if (power_bar_tick(state(), save())) alarm[power_bar_timer] = 30;
      break;
    case refill_timer:
      if (refill_tick(state(), save(), engine().clock().now())) alarm[refill_timer] = 30;
      break;
    case daily_timer:
      daily_tick_of_copy();
      break;
    case home_timer:
      engine().goto_room("main");
      break;
    case restart_timer:
      spend_restart();
      break;
    case interstitial_timer:
      engine().ads().show_interstitial();
      // Loads the next one straight after showing this one.
      engine().ads().load_interstitial();
      break;
    default:
      break;
  }
}

void results::go_home() {
  // Makes `on_draw` use the hub background from now on, since the snapshot is removed in the next
  // line and the room changes a frame later.
  snapshot_dropped_ = true;
  engine().sprites().remove(spr_surf);
  spr_surf = no_sprite;
  alarm[home_timer] = 1;
}

// Drawing turns to the hub background at once, but the snapshot itself is removed on the next
// frame, in `spend_restart`.
void results::restart() {
  snapshot_dropped_ = true;
  alarm[restart_timer] = 1;
}

void results::spend_restart() {
  engine().sprites().remove(spr_surf);
  spr_surf = no_sprite;
  // A power bar in use makes the restart free. Otherwise the button has already checked that
  // energy is above 0, so the subtraction does not go below zero from a whole number.
  if (state().power_bar_use == 1) return;
  state().energy -= 1;
  save().open();
  save_key::energy.write(save(), state().energy);
  save().close();
}

void results::on_draw() {
  Renderer& r = renderer();
  // The order matters: the flag is tested before the sprite is looked up, and the hub background
  // stands in once the snapshot is given up.
  if (!snapshot_dropped_ && spr_surf != no_sprite)
    r.draw_sprite(engine().sprites().get(spr_surf), 0, 0, 0);
  else if (const Sprite* background = picture(*this, "hub_background"))
    r.draw_sprite(*background, 0, 0, 0);
  r.fill_rect(0, 0, room_width, room_height, black, 0.27);
  if (const Sprite* panel = picture(*this, "results_panel")) {
    DrawParams params;
    params.xscale = params.yscale = motion.scale();
    if (motion.scale() > 0) r.draw_sprite(*panel, 0, x, y, params);
  }
  if (!opening) draw_bar();
  draw_counts();
  draw_measure();
  if (!opening) draw_plain(engine(), board_line_cap, board_line_x, board_line_y, board_line(), rgb(0x6E2A10));
}

// The bar's right end stays put; the fill and its pointer run leftwards.
void results::draw_bar() const {
  Renderer& r = renderer();
  double left = bar_right - bar_width;
  if (const Sprite* bar = picture(*this, "grade_bar")) r.draw_sprite(*bar, 0, left, bar_y);
  // With `result` at 0.25 the fill is 270 pixels wide: the part of the picture from 90 onwards,
  // drawn from 230 to 500. Cutting it from the same offset keeps its colours in line with the bar
  // beneath.
  double fill = (1 - result) * bar_width;
  if (fill > 0)
    if (const Sprite* glow = picture(*this, "grade_fill"))
      r.draw_sprite_part(*glow, 0, bar_width - fill, 0, fill, glow->height, bar_right - fill, bar_y - glow->height / 2,
                         faded_params(0.3));
  if (const Sprite* pointer = picture(*this, "grade_pointer")) r.draw_sprite(*pointer, 0, bar_right - fill, bar_y + 18);
}

void results::draw_counts() const {
  Renderer& r = renderer();
  const State& s = state();
  auto icon = [&](std::string_view name, double row_y) {
    if (const Sprite* sprite = picture(*this, name)) r.draw_sprite(*sprite, 0, rows_x, row_y);
  };
  if (!opening) {
    icon("energy_sign", energy_row_y);
    icon("coin", coins_row_y);
    icon("scale_icon", pounds_row_y);
  }
  // The energy shown is the live value, so a refill appears at once. It passes through
  // `whole_number` because a saved double may not fit an int.
  if (s.power_bar_use != 1) {
    if (!opening)
      draw_outlined(engine(), counts_cap, rows_x + 42, energy_row_y, std::to_string(whole_number(s.energy)),
                    TextStyle::Align::left);
  } else if (const Sprite* unlimited = picture(*this, "energy_unlimited")) {
    r.draw_sprite(*unlimited, 0, rows_x + 80, energy_row_y);
  }
  draw_outlined(engine(), counts_cap, rows_x + 42, coins_row_y, std::string(1, '+').append(std::to_string(added_coins)),
                TextStyle::Align::left);
  draw_outlined(engine(), counts_cap, rows_x + 42, pounds_row_y,
                std::to_string(whole_number(std::round(n_weight_lost))) + " lbs", TextStyle::Align::left);
  // The stamp waits for all three counts, and the grade code picks its frame.
  if (!counting_done()) return;
  if (const Sprite* stamp = picture(*this, "grade_letters")) {
    DrawParams params;
    params.xscale = params.yscale = grade_scale;
    params.angle = 12;
    r.draw_sprite(*stamp, play.grade, stamp_x, stamp_y, params);
  }
}

// Four layers: a shadow, a light edge, a dark edge and the face.
std::string results::board_line() const {
  if (board_ticket == 0) return {};
  // Asked again at each draw, so the line appears as soon as a rank is known. Until then, and for
  // a play that was not offered, it is empty. Rank 12 reads "#12 on the world board".
  std::optional<long long> rank = board().rank_of(board_ticket);
  if (!rank) return {};
  return "#" + string_commas(static_cast<double>(*rank)) + " on the world board";
}

void results::draw_measure() const {
  std::string best, current;
  if (minigame_row(my_room_index).timed()) {
    best = "Best: " + play_time_text(play.best_seconds, play.best_milliseconds);
    current = play_time_text(play.current_seconds, play.current_milliseconds);
  } else {
    best = "Best: " + std::to_string(play.best_score);
    current = std::to_string(play.current_score) + " Points";
  }
  // The faces are dark enough for their size on the cream panel: 3:1 for the
  // large time or score, 4.5:1 for the small best line.
  struct Colours {
    Rgba dark_edge, face;
  };
  // Painted from back to front, with the face last at the true position. While the panel pops in,
  // only the face of the play's own value is drawn, and the best line waits.
  auto layered = [&](double cap, double line_y, const std::string& text, bool face_only, Colours colours) {
    if (!face_only) {
      draw_plain(engine(), cap, x, line_y + 4, text, faded(black, 0.3));
      draw_plain(engine(), cap, x, line_y - 1, text, rgb(0xFFE2B8));
      draw_plain(engine(), cap, x, line_y + 2, text, colours.dark_edge);
    }
    draw_plain(engine(), cap, x, line_y, text, colours.face);
  };
  layered(play_line_cap, play_line_y, current, opening, {rgb(0xA8441E), rgb(0xE2661F)});
  if (!opening) layered(normal_text, best_line_y, best, false, {rgb(0x6E2A10), rgb(0xA8441E)});
}

void ResultsButton::on_step() {
  if (opening) {
    if (motion.step()) opening = false;
    image_xscale = motion.scale();
  } else {
    grow_back(image_xscale);
  }
  image_yscale = image_xscale;
  // Asked at every step, so a button brightens by itself when the stamp lands and dims again if
  // its condition stops holding.
  show_whether_live(*this, accepts_press());
}

void home_button::on_create() {
  depth = results_depth - 1;
  sprite = sprite_named("icon_button_home");
  image_xscale = image_yscale = 0;
}

bool home_button::accepts_press() const {
  results* screen = engine().first<results>();
  // `first` may find no results screen, so the pointer is tested before use. The callers depend on
  // this: after a true answer they use their own pointer untested.
  return screen && screen->stamp_landed() && !opening;
}

void home_button::on_press() {
  results* screen = engine().first<results>();
  if (!accepts_press()) return;
  engine().ads().remove_banner();
  State& s = state();
  s.scroll_set = 1;
  save().open();
  save_key::scroll_set.write(save(), 1);
  save_key::chosen_char.write(save(), s.chosen_char);
  save_key::loader_goto.write(save(), main_room);
  save().close();
  // Follows the closing of the save file, so the destination is written before the alarm that
  // leaves the room is set.
  screen->go_home();
  image_xscale = image_yscale = 0.7;
}

void restart_button::on_create() {
  depth = results_depth - 1;
  sprite = sprite_named("icon_button_restart");
  image_xscale = image_yscale = 0;
}

void restart_button::on_alarm(int timer) {
  if (timer == leave_timer) engine().goto_room("loader");
}

bool restart_button::accepts_press() const {
  results* screen = engine().first<results>();
  const State& s = state();
  // Checked again at press time, since energy can change after the button was created.
  return screen && screen->stamp_landed() && (s.energy > 0 || s.power_bar_use == 1);
}

void restart_button::on_press() {
  results* screen = engine().first<results>();
  if (!accepts_press()) return;
  screen->restart();
  save().open();
  // Names the current room as the destination, so the same mini-game is played again. The file is
  // closed before the next frame, when `spend_restart` opens it for the energy.
  save_key::loader_goto.write(save(), engine().room().number);
  save().close();
  image_xscale = image_yscale = 0.7;
  // Set in the same press as the screen's restart alarm and with the same delay, so spending the
  // energy and leaving for the loader fall on the same frame.
  alarm[leave_timer] = 1;
}

}  // namespace quillon
