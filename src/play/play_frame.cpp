/*
 * Runs the shared part of a play: count-in, clock, score circle, pause and the brief marks. The
 * `countdown` object waits until the overlay hook reports nothing open, then counts on its own
 * alarms; its destruction is what starts the clock and lets the pause button work. Pausing shows a
 * snapshot and deactivates the region below the pause line, and resuming undoes both. The score
 * circle looks up the game's main object anew at each step and draw, so it holds no pointer to it.
 */
#include "play/play_frame.h"

#include <string>

#include "core/clocks.h"
#include "core/start_up.h"
#include "play/minigame_table.h"
#include "play/motion.h"
#include "play/play_text.h"
#include "play/results.h"

namespace quillon {

namespace {

// The countdown's timers: the count frames, the go picture, the start.
constexpr int count_timer = 0, go_timer = 1, start_timer = 2;
// The pause button keeps the power bar ticking during the play.
constexpr int power_bar_timer = 0;

void draw_sprite_at(const Object& object, SpriteId id, int frame, double x, double y, DrawParams params = {}) {
  // Makes an absent picture harmless here, which `pause::on_draw` relies on after its snapshot has
  // been dropped.
  if (id == no_sprite) return;
  object.engine().renderer().draw_sprite(object.engine().sprites().get(id), frame, x, y, params);
}

InstructionsOverlay overlay;

}  // namespace

void set_instructions_overlay(const InstructionsOverlay& given) { overlay = given; }

MainObject* find_main_object(const Engine& engine, int minigame) {
  const MinigameRow& row = minigame_row(minigame);
  if (row.main_object) return row.main_object(engine);
  // A game whose folder has not landed names no type yet: its own room holds
  // at most a stand-in (the tests' own), whatever its kind.
  if (engine.room().number != row.room) return nullptr;
  for (Instance* instance : engine.all())
    if (auto* main = dynamic_cast<MainObject*>(instance)) return main;
  return nullptr;
}

int room_minigame(const Engine& engine) { return room_minigame_row(engine).number; }

bool play_has_started(const Engine& engine) { return !engine.exists<countdown>(); }

void countdown::on_create() {
  depth = frame_depth + 50;
  sprite = sprite_named("countdown_numbers");
  image_speed = 0;
  image_index = 0;
  image_xscale = image_yscale = 0.75;
  if (overlay.create) overlay.create(engine(), 320, 470);
}

void countdown::on_step() {
  // `started` keeps later steps from setting the alarm again, which would hold the count at its
  // first frame. With no overlay hook set, the count begins on the first step.
  if (started || (overlay.exists && overlay.exists(engine()))) return;
  alarm[count_timer] = 30;
  started = true;
}

// 30 frames for each count frame, 30 for the go picture, then the play starts.
void countdown::on_alarm(int timer) {
  switch (timer) {
    case count_timer:
      image_index += 1;
      // Index 0 becomes 1 after 30 frames and 2 after 60; index 2 is held for another 30 before
      // the go picture, so the whole count-in takes 120 frames.
      if (image_index < 2)
        alarm[count_timer] = 30;
      else
        alarm[go_timer] = 30;
      break;
    case go_timer:
      sound_effect("whistle");
      sprite = sprite_named("countdown_go");
      image_index = 0;
      image_xscale = image_yscale = 0.6;
      alarm[start_timer] = 30;
      break;
    case start_timer:
      if (state().bgm == 1 && !engine().sound().is_playing("music_game")) engine().sound().play("music_game", true);
      // From here `play_has_started` is true, since it asks only whether a countdown exists.
      destroy();
      break;
    default:
      break;
  }
}

void clock::on_create() {
  depth = frame_depth;
  sprite = sprite_named("clock_panel");
  const ClockRun& run = room_minigame_row(engine()).clock;
  counts_down = run.counts_down;
  seconds = run.start_seconds;
  milliseconds = 0;
}

void clock::on_step() {
  if (!play_has_started(engine())) return;
  int64_t now = engine().clock().milliseconds();
  // The first step after the count-in only notes the time, so the wait before the start is not
  // counted.
  if (!time_started) {
    old_time = now;
    time_started = true;
  } else if (now != old_time) {
    // One tick for each step in which the time has changed, however much of it has passed: the
    // clock counts frames, not elapsed milliseconds.
    tick();
    old_time = now;
  }
  bool at_zero = seconds <= 0 && milliseconds <= 0;
  bool ends_play = room_minigame_row(engine()).clock.ends_play_at_zero;
  // The check for existing results prevents a second results screen, and so a second settlement,
  // while the clock stands at zero.
  if (counts_down && at_zero && ends_play && !engine().exists<results>()) engine().create<results>(320, 470);
}

// The fraction takes 31 values, 0 to 30, so a second lasts 31 ticks in both directions. Counting
// down, 11 and 0 becomes 10 and 30, and zero is reached after 11 * 31 = 341 ticks. At 0 and 0 it
// stays put.
void clock::tick() {
  if (!counts_down) {
    if (milliseconds < 30) {
      milliseconds += 1;
    } else {
      seconds += 1;
      milliseconds = 0;
    }
    return;
  }
  if (seconds > 0) {
    if (milliseconds > 0) {
      milliseconds -= 1;
    } else {
      seconds -= 1;
      milliseconds = 30;
    }
  } else if (milliseconds > 0) {
    milliseconds -= 1;
  }
}

std::array<int, 4> clock_digits(int seconds, int fraction) {
  // Both strings must have at least two characters, which the padding provides: 5 and 7 give the
  // digits 0, 5, 0, 7.
  std::string whole = string_prepend(seconds), part = string_prepend(fraction);
  return {whole[0] - '0', whole[1] - '0', part[0] - '0', part[1] - '0'};
}

void clock::on_draw() {
  draw_self();
  SpriteId digits = sprite_named("digits_clock"), separator = sprite_named("clock_separator");
  const double slots[4] = {-28, 0, 42, 70};
  std::array<int, 4> shown = clock_digits(seconds, milliseconds);
  for (int i = 0; i < 4; ++i) draw_sprite_at(*this, digits, shown[i], x + slots[i], y);
  draw_sprite_at(*this, separator, 0, x + 21, y);
}

void pause::on_create() {
  depth = frame_depth - 10;
  sprite = sprite_named("icon_button_pause");
}

void pause::on_step() {
  grow_back(image_xscale);
  image_yscale = image_xscale;
  sprite = sprite_named(paused ? "icon_button_play" : "icon_button_pause");
  const State& s = state();
  // A negative alarm is idle. Testing for it starts the chain of ticks once; without the test each
  // step would push the alarm back to 30 and it would never fire.
  if (play_has_started(engine()) && s.power_bar_use == 1 && s.power_bar_timer > 0 && alarm[power_bar_timer] < 0)
    alarm[power_bar_timer] = 30;
}

void pause::on_alarm(int timer) {
  if (timer == power_bar_timer && power_bar_tick(state(), save())) alarm[power_bar_timer] = 30;
}

void pause::on_press() {
  if (!play_has_started(engine()) || engine().exists<results>()) return;
  if (paused)
    unfreeze();
  else
    freeze();
}

// Taken away from the game mid-play: paused as if the button were pressed,
// and left paused until the player resumes.
void pause::on_interrupt() {
  if (!paused && play_has_started(engine()) && !engine().exists<results>()) freeze();
}

// The snapshot is taken while `paused` is still false and before the region is deactivated, so it
// shows the running play without the dimming and the "PAUSED" text.
void pause::freeze() {
  image_xscale = image_yscale = 0.7;
  spr_surf = renderer().snapshot(engine().sprites(), "pause_snapshot_" + std::to_string(id()));
  // The region begins 5 pixels below the button's own y, at 61 for a button at 56, and reaches one
  // room width past each side, so objects waiting off screen freeze too.
  engine().deactivate_region(-room_width, line(), 3 * room_width, 2 * room_height, true, this);
  paused = true;
  engine().create<pause_home>(pause_home_x, pause_home_y);
}

void pause::unfreeze() {
  engine().destroy_every<pause_home>();
  engine().sprites().remove(spr_surf);
  spr_surf = no_sprite;
  // The same rectangle as in `freeze`; if the two differed, some objects could stay inactive after
  // the resume.
  engine().activate_region(-room_width, line(), 3 * room_width, 2 * room_height, true);
  paused = false;
}

void pause::drop_snapshot() {
  engine().sprites().remove(spr_surf);
  // Clearing the id lets the paused screen be drawn once more without its snapshot, before the
  // room changes.
  spr_surf = no_sprite;
}

pause_home::pause_home() : motion_(results_pop_in) {}

void pause_home::on_create() {
  depth = frame_depth - 20;
  sprite = sprite_named("icon_button_home");
  image_xscale = image_yscale = 0;
}

void pause_home::on_step() {
  if (opening) {
    if (motion_.step()) opening = false;
    image_xscale = motion_.scale();
  } else {
    // After a press the scale goes from 0.7 back to 1 in three steps of 0.1.
    grow_back(image_xscale);
  }
  image_yscale = image_xscale;
}

void pause_home::on_press() {
  // `leaving` stays set, so a second press cannot save again or push back the alarm that changes
  // the room.
  if (opening || leaving) return;
  leaving = true;
  engine().ads().remove_banner();
  State& s = state();
  s.scroll_set = 1;
  save().open();
  save().write("scroll", "set", 1);
  save().write("scroll", "char", s.chosen_char);
  save().write("loader", "goto", main_room);
  save().close();
  SoundPlayer& sound = engine().sound();
  if (sound.is_playing(game_music)) sound.stop(game_music);
  image_xscale = image_yscale = 0.7;
  // As the results' buttons, it acts on the frame after its press.
  alarm[0] = 1;
}

void pause_home::on_alarm(int timer) {
  if (timer != 0) return;
  if (pause* button = engine().first<pause>()) button->drop_snapshot();
  engine().goto_room("main");
}

void pause::on_draw() {
  if (paused) {
    draw_sprite_at(*this, spr_surf, 0, 0, 0);
    renderer().fill_rect(0, 0, room_width, room_height, black, 0.3);
    draw_outlined(engine(), big_text, room_width / 2.0, room_height / 2.0, "PAUSED");
  }
  draw_self();
}

void score_circle::on_create() {
  depth = frame_depth;
  sprite = sprite_named("score_circle");
  what_index = room_minigame(engine());
}

void score_circle::on_step() {
  MainObject* main = find_main_object(engine(), what_index);
  // Without a main object the circle stays. The limit itself still shows; only a count above it
  // removes the circle.
  if (main && main->reps > minigame_row(what_index).score_circle_limit) destroy();
}

// A negative count shows as 0. 47 gives a large 4 at -24 and a large 7 at +20; 1234 gives only 1,
// 2 and 3, small.
std::vector<DigitPlace> score_digits(int reps) {
  std::string shown = std::to_string(reps < 0 ? 0 : reps);
  auto at = [&](size_t i) { return shown[i] - '0'; };
  if (reps < 10) return {{at(0), true, 0, 0}};
  if (reps < 100) return {{at(0), true, -24, 2}, {at(1), true, 20, 2}};
  return {{at(0), false, -33, 2}, {at(1), false, -2, 2}, {at(2), false, 29, 2}};
}

void score_circle::on_draw() {
  draw_self();
  MainObject* main = find_main_object(engine(), what_index);
  SpriteId large = sprite_named("digits_large"), small = sprite_named("digits_small");
  for (const DigitPlace& place : score_digits(main ? main->reps : 0))
    draw_sprite_at(*this, place.large ? large : small, place.digit, x + place.dx, y + place.dy);
}

void good::on_create() {
  depth = frame_depth + 20;
  sprite = sprite_named("hit_mark");
}

void good::on_step() {
  image_alpha -= 0.1;
  y -= 4;
  // Ten steps of 0.1 from full opacity, rising 40 pixels. Repeated subtraction may not land
  // exactly on 0, so the comparison goes through `at_most`.
  if (at_most(image_alpha, 0)) destroy();
}

void miss::on_create() {
  depth = frame_depth + 20;
  sprite = sprite_named("miss_mark");
}

void miss::show_perfect() { sprite = sprite_named("perfect_mark"); }

void miss::on_step() {
  image_alpha -= 0.1;
  y -= 7;
  if (at_most(image_alpha, 0)) destroy();
}

void play_background::on_create() {
  depth = background_depth;
  sprite = sprite_named("hub_background");
}

void play_background::on_draw() { draw_sprite_at(*this, sprite, 0, 0, 0); }

}  // namespace quillon
