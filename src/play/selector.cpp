/*
 * Runs a popup that pages through the mini-games on a sliding strip and launches the one shown.
 * The popup holds the page number and the strip's offset; the arrows change them through page(),
 * and the play button reads the page to decide whether it is locked. The strip is painted into an
 * off-screen surface in the step, then shown and cleared in the draw, so the two work as a pair.
 * The surface's handle sits in the game state because two paths free it: the popup's end and a
 * launch.
 */
#include "play/selector.h"

#include <algorithm>
#include <cmath>

#include "art/kit/palette.h"
#include "art/play/play_art.h"
#include "core/save_keys.h"
#include "play/minigame_table.h"
#include "play/motion.h"
#include "play/numbers.h"
#include "play/play_text.h"

namespace quillon {

namespace {

// The corner of the panel where the best grade (or the lock) stands.
constexpr double badge_x = 432, badge_y = 292;
// The close button in the panel's top-right corner.
constexpr double close_x = 552, close_y = 168, close_half = 44;

// Null when the sprite is not found; callers then skip that drawing or fall back to fixed sizes.
const Sprite* picture(const Object& object, std::string_view name) {
  SpriteId id = object.engine().sprites().find(name);
  return id == no_sprite ? nullptr : &object.engine().sprites().get(id);
}

// A character's best grade as the save holds it; none for a game beyond the
// state's arrays (a table passed in that is larger than the game's own).
double best_grade_of(const State& state, int character, int minigame) {
  return minigame >= 0 && minigame < minigame_count ? state.char_global_grade[character][minigame] : no_grade;
}

// The grade picture's frame, or no_grade when none shows. Only a damaged save
// file holds a grade outside -1 to 4.
int chosen_best_grade(const State& state, int minigame) {
  double best = best_grade_of(state, state.chosen(), minigame);
  // Written as a negated comparison so that a NaN grade also counts as none. Anything above
  // no_grade is brought into 0 to grade_count - 1, since it picks a picture frame.
  if (!(best > no_grade)) return no_grade;
  return std::clamp(whole_number(best), 0, grade_count - 1);
}

}  // namespace

void create_minigame_selector(Engine& engine, double x, double y) { engine.create<minigame_popup>(x, y); }

bool minigame_selector_exists(const Engine& engine) { return engine.exists<minigame_popup>(); }

// A popup that is still shrinking away counts as existing until its last step destroys it, so a
// request during that time opens nothing.
void open_minigame_selector(Engine& engine, double x, double y) {
  if (!minigame_selector_exists(engine)) create_minigame_selector(engine, x, y);
}

// An allowance of 3 opens mini-games 0 to 2 outright. Beyond that, the chosen character needs at
// least this row's unlock grade in each earlier mini-game, and one miss locks it. Mini-game 0 has
// no earlier ones, so the loop is empty and it is open. The chosen character must be 0 to 2, as it
// indexes the array.
bool minigame_unlocked(const State& state, int minigame) {
  int character = state.chosen();
  const double allowances[character_count] = {state.char1_minigame, state.char2_minigame, state.char3_minigame};
  if (allowances[character] >= minigame + 1) return true;
  double needed = minigame_row(minigame).unlock_grade;
  for (int earlier = 0; earlier < minigame; ++earlier)
    if (best_grade_of(state, character, earlier) < needed) return false;
  return true;
}

void can_play_minigame(play_minigame& button, const State& state, const minigame_popup& popup) {
  int shown = popup.current_minigame;
  // Page 0 leaves the flag untouched; the button's step and the popup's draw both treat that page
  // as open without reading it.
  if (shown != 0) button.game_unlocked = minigame_unlocked(state, shown);
}

void minigame_popup::on_create() {
  depth = selector_depth;
  sprite = sprite_named("minigame_popup");
  image_speed = 0;
  double width = 336, height = 392;
  if (const Sprite* window = picture(*this, "strip_window")) {
    width = window->width;
    height = window->height;
  }
  // Must match the window art, because the draw places the surface at its own size; 336 by 392
  // stands in when the picture is absent.
  state().minigame_popup_surface = renderer().surface_create(static_cast<int>(width), static_cast<int>(height));
}

Box minigame_popup::box() const {
  if (!motion_.open()) return {};
  return {close_x - close_half, close_y - close_half, close_x + close_half, close_y + close_half};
}

// The motion advances first, and its end is handled before anything else: the surface is freed,
// its handle reset and the step left, so nothing below paints into a freed surface. Buttons appear
// in the step that reports the panel opened, and paging stops once it is closing.
void minigame_popup::on_step() {
  bool opened = motion_.step();
  if (motion_.gone()) {
    renderer().surface_free(state().minigame_popup_surface);
    state().minigame_popup_surface = no_surface;
    destroy();
    return;
  }
  if (!dead()) {
    if (opened) make_buttons();
    slide();
  }
  fill_strip();
}

void minigame_popup::make_buttons() {
  engine().create<back_minigame>(102, 449);
  engine().create<forward_minigame>(514, 449);
  engine().create<play_minigame>(305, 665);
  made_buttons = true;
}

// What opens a locked game, in words, on a band across the picture.
void minigame_popup::draw_unlock_words() const {
  int grade = minigame_row(current_minigame).unlock_grade;
  // A row with a negative unlock grade has no grade to ask for, so no band is drawn.
  if (grade < 0) return;
  std::string words = std::string(grade == grade_s ? "An S" : "An A") + " in every game before";
  const double band_top = strip_window_y + 262, band_height = 44;
  renderer().fill_rect(strip_window_x + 14, band_top, strip_window_x + 322, band_top + band_height, palette::outline,
                       0.72);
  draw_plain(engine(), 18, strip_window_x + 168, band_top + band_height / 2, words, white);
}

// Moves the goal by one picture width, against the direction of paging. From page 0 to 1 the goal
// goes from 158 to -253, which puts card 1 at -253 + 411 + 10 = 168, where card 0 stood. The page
// is not range-checked here; the arrows do that before calling.
void minigame_popup::page(int direction) {
  current_minigame += direction;
  init_minix_offset = minix_offset;
  goal_minix_offset -= strip_picture_width * direction;
}

// A third of the remaining way per frame, and a snap in the last half pixel.
void minigame_popup::slide() {
  // A start offset that differs from the goal marks a slide in progress; page() sets them apart
  // and the snap makes them equal again. A slide of 411 leaves 274 after one step, then about 183.
  if (goal_minix_offset == init_minix_offset) return;
  if (std::abs(goal_minix_offset - minix_offset) >= 0.5) {
    minix_offset += (goal_minix_offset - minix_offset) / 3;
  } else {
    // The exact assignment matters: at_rest() compares the two offsets for equality, and the
    // arrows refuse presses until it holds.
    minix_offset = goal_minix_offset;
    init_minix_offset = goal_minix_offset;
  }
}

void minigame_popup::fill_strip() {
  SurfaceId surface = state().minigame_popup_surface;
  // Nothing is painted until the panel has passed its peak, nor while it is smaller than full
  // size, so the cards do not stick out of a shrinking panel.
  if (!motion_.peaked() || !at_least(motion_.scale(), 1) || !renderer().surface_exists(surface)) return;
  if (!renderer().surface_set_target(surface)) return;
  for (const MinigameRow& row : minigame_rows()) {
    double at = minix_offset + row.number * strip_picture_width + 10;
    // A row without a card name, or whose picture is not found, leaves its place on the strip
    // blank.
    if (const Sprite* card = row.selector_card ? picture(*this, row.selector_card) : nullptr)
      renderer().draw_sprite(*card, 0, at, 196);
  }
  // Without this, later drawing would land in the strip's surface instead of on the screen.
  renderer().surface_reset_target();
}

void minigame_popup::on_press() {
  if (!motion_.open() || !press_may_act(engine(), layer())) return;
  close();
}

// Removes the buttons at once, so none can be pressed during the closing motion. The popup itself
// lives on until on_step finds the motion gone and frees the surface.
void minigame_popup::close() {
  sound_effect("menu_close");
  state().menu_open = 0;
  engine().destroy_every<back_minigame>();
  engine().destroy_every<forward_minigame>();
  engine().destroy_every<play_minigame>();
  motion_.close();
}

void minigame_popup::on_draw() {
  Renderer& r = renderer();
  r.fill_rect(0, 0, room_width, room_height, black, motion_.backdrop_alpha());
  if (const Sprite* panel = picture(*this, "minigame_popup"); panel && motion_.scale() > 0) {
    DrawParams params;
    params.xscale = params.yscale = motion_.scale();
    r.draw_sprite(*panel, 0, x, y, params);
  }
  SurfaceId surface = state().minigame_popup_surface;
  if (r.surface_exists(surface)) {
    r.draw_surface(surface, strip_window_x, strip_window_y);
    // Cleared once shown, so the next step paints on an empty surface; otherwise a slide would
    // leave trails of cards. It also makes the strip vanish when fill_strip stops painting.
    r.surface_clear(surface, transparent);
  }
  play_minigame* button = engine().first<play_minigame>();
  // The lock follows the play button's flag, so it shows only while that button exists.
  if (button && current_minigame != 0 && !button->game_unlocked) {
    int needed = std::clamp(minigame_row(current_minigame).unlock_grade, 0, grade_count - 1);
    if (const Sprite* lock = picture(*this, play_art::selector_lock_picture))
      r.draw_sprite(*lock, needed, badge_x, badge_y);
    draw_unlock_words();
  }
  int best = chosen_best_grade(state(), current_minigame);
  if (made_buttons && best > no_grade)
    if (const Sprite* grade = picture(*this, "selector_grade")) {
      DrawParams params;
      params.xscale = params.yscale = 0.85;
      r.draw_sprite(*grade, best, badge_x, badge_y, params);
    }
}

void play_minigame::on_create() {
  depth = selector_depth - 1;
  sprite = sprite_named("play_minigame_button");
  image_speed = 0;
}

// The index starts at -1, which no page has, so the first step always applies the unlock rule.
// After that the rule runs on a page change, and the following steps set the picture: frame 0 for
// playable, frame 1 for locked.
void play_minigame::on_step() {
  minigame_popup* popup = engine().first<minigame_popup>();
  if (!popup) {
    destroy();
    return;
  }
  if (popup->current_minigame != my_index) {
    can_play_minigame(*this, state(), *popup);
    my_index = popup->current_minigame;
  } else {
    image_index = my_index == 0 || game_unlocked ? 0 : 1;
  }
  grow_back(image_xscale);
  image_yscale = image_xscale;
}

void play_minigame::on_press() {
  State& s = state();
  minigame_popup* popup = engine().first<minigame_popup>();
  // Needs energy or an active power bar, and picture frame 0, which stands for an unlocked game
  // here.
  if (!popup || !(s.energy > 0 || s.power_bar_use == 1) || image_index != 0) return;
  if (!press_may_act(engine(), Layer::popup)) return;
  SoundPlayer& sound = engine().sound();
  if (sound.is_playing("music_title")) sound.pause("music_title");
  // Both surfaces are released before the room changes, and their handles reset so that later
  // existence checks do not meet a freed one.
  for (SurfaceId* surface : {&s.minigame_popup_surface, &s.achiev_surface}) {
    if (renderer().surface_exists(*surface)) renderer().surface_free(*surface);
    *surface = no_surface;
  }
  save().open();
  // An active power bar makes the play free; otherwise one energy is spent, 5 becoming 4, and
  // saved in the same open and close as the target room.
  if (s.power_bar_use != 1) {
    s.energy -= 1;
    save_key::energy.write(save(), s.energy);
  }
  // The launch goes through the loader room, so the mini-game's own room is handed over in the
  // save.
  save_key::loader_goto.write(save(), minigame_row(popup->current_minigame).room);
  save().close();
  engine().goto_room("loader");
  image_xscale = image_yscale = 0.7;
}

namespace {

// An arrow with no page beyond it takes no press and looks dimmed.
template <typename Arrow>
void arrow_step(Arrow& arrow, bool end_page) {
  grow_back(arrow.image_xscale);
  arrow.image_yscale = arrow.image_xscale;
  arrow.image_alpha = end_page ? 0.6 : 1;
  arrow.image_blend = end_page ? rgb(0xB4B4B4) : white;
}

// False when there is no popup, so an arrow without one is not dimmed.
bool on_page(const Engine& engine, int page) {
  const minigame_popup* popup = engine.first<minigame_popup>();
  return popup && popup->current_minigame == page;
}

}  // namespace

void back_minigame::on_create() {
  depth = selector_depth - 1;
  sprite = sprite_named("icon_button_back");
  // Run at creation too, so the arrow is already dimmed when it first shows on page 0.
  arrow_step(*this, on_page(engine(), 0));
}

void back_minigame::on_step() { arrow_step(*this, on_page(engine(), 0)); }

void back_minigame::on_press() {
  minigame_popup* popup = engine().first<minigame_popup>();
  // Refusing presses during a slide means page() starts from a settled strip.
  if (!popup || popup->current_minigame <= 0 || !popup->at_rest() || !press_may_act(engine(), Layer::popup)) return;
  popup->page(-1);
  image_xscale = image_yscale = 0.7;
}

void forward_minigame::on_create() {
  depth = selector_depth - 1;
  sprite = sprite_named("icon_button_forward");
  arrow_step(*this, on_page(engine(), minigame_count - 1));
}

void forward_minigame::on_step() { arrow_step(*this, on_page(engine(), minigame_count - 1)); }

void forward_minigame::on_press() {
  minigame_popup* popup = engine().first<minigame_popup>();
  int last = static_cast<int>(minigame_rows().size()) - 1;
  if (!popup || popup->current_minigame >= last || !popup->at_rest() || !press_may_act(engine(), Layer::popup)) return;
  popup->page(1);
  image_xscale = image_yscale = 0.7;
}

}  // namespace quillon
