/*
 * Puts the four small buttons on the front screen and runs the settings panel that the first one
 * opens. The panel grows over its backdrop and makes its four rows and the close button only once
 * it is open. Two rows are switches that flip a value in the shared state and save it at once; the
 * other two open cards. The close button holds the ids of panel and rows, removes the rows itself
 * and leaves the panel to shrink away.
 */
#include "hub/settings_panel.h"

#include "core/save_keys.h"
#include "hub/board_panel.h"
#include "hub/hub_cards.h"
#include "hub/layout.h"

namespace quillon {

namespace {

constexpr double small_button_touch = 84;
constexpr double control_width = 330, control_height = 84;
constexpr double switch_off_alpha = 0.75;

void save_option(Game& game, const SaveKey& key, double value) {
  game.save().open();
  key.write(game.save(), value);
  game.save().close();
}

}  // namespace

void create_front_buttons(Engine& engine) {
  engine.create<settings>(layout::settings_button.x, layout::settings_button.y);
  engine.create<like>(layout::like_button.x, layout::like_button.y);
  engine.create<more_games>(layout::more_games_button.x, layout::more_games_button.y);
  engine.create<leaderboard>(layout::leaderboard_button.x, layout::leaderboard_button.y);
}

void SmallButton::on_create() { depth = 0; }
void SmallButton::on_step() { bounce_.step(); }
void SmallButton::on_draw() {
  if (live())
    draw_picture_scaled(engine(), picture_, 0, x, y, bounce_.scale());
  else
    draw_picture_dimmed(engine(), picture_, 0, x, y, bounce_.scale());
}
Box SmallButton::box() const { return centred_box(x, y, small_button_touch, small_button_touch); }

bool SmallButton::may_press() const { return press_may_act(engine(), Layer::front_screen); }

void settings::on_press() {
  if (!may_press()) return;
  sound_effect("menu_open");
  engine().create<settings_box>(layout::settings_box.x, layout::settings_box.y);
  state().settings_open = 1;
  bounce();
}

namespace {

constexpr const char* not_available = "Not available in this version";

}  // namespace

bool like::live() const { return !game().settings().store_details_url.empty(); }

void like::on_press() {
  if (!may_press()) return;
  // A press without a store address still gets an answer, but neither bounce nor link.
  if (!live()) return show_notice(engine(), not_available);
  engine().links().open(game().settings().store_details_url);
  bounce();
}

bool more_games::live() const { return !game().settings().store_developer_url.empty(); }

void more_games::on_press() {
  if (!may_press()) return;
  if (!live()) return show_notice(engine(), not_available);
  engine().links().open(game().settings().store_developer_url);
  bounce();
}

void leaderboard::on_press() {
  if (!may_press()) return;
  sound_effect("menu_open");
  engine().create<board_panel>(room_width / 2.0, room_height / 2.0);
  bounce();
}

void settings_box::on_create() { depth = -500; }

void settings_box::on_step() {
  // step() has to report the opening in one frame only, since each true makes another set of
  // controls.
  if (motion_.step()) make_controls();
  if (motion_.gone()) destroy();
}

void settings_box::make_controls() {
  using layout::control_offsets;
  using layout::control_x;
  // Ids, not pointers: a row is looked up again at closing, and one already gone is just skipped.
  // With the panel at y 480 the rows stand at 378, 465, 555 and 645.
  std::array<uint64_t, 4> controls{
      engine().create<music_option>(control_x, y + control_offsets[0])->id(),
      engine().create<sound_option>(control_x, y + control_offsets[1])->id(),
      engine().create<reset>(control_x, y + control_offsets[2])->id(),
      engine().create<credits>(control_x, y + control_offsets[3])->id(),
  };
  engine().create<exit_settings>(layout::exit_settings.x, layout::exit_settings.y, controls, id());
}

void settings_box::on_draw() {
  renderer().fill_rect(0, 0, room_width, room_height, black, motion_.backdrop_alpha());
  if (motion_.scale() > 0) draw_picture_scaled(engine(), "hub_settings_panel", 0, x, y, motion_.scale());
}

void SettingsControl::on_create() { depth = -510; }
void SettingsControl::on_step() { bounce_.step(); }
// Undoes the shift of the controls: 345 - 25 = 320, so the box runs from 155 to 485 about the
// panel's centre line. Rows are at least 87 apart and 84 high, so their boxes do not overlap.
Box SettingsControl::box() const {
  return centred_box(x - layout::control_art_shift, y, control_width, control_height);
}

// Not a pure test: an accepted press also drops the bounce to 0.9, so call it once per press.
bool SettingsControl::may_press() {
  if (!press_may_act(engine(), Layer::settings)) return false;
  bounce_.drop(0.9);
  return true;
}

void SettingsControl::on_draw() {
  draw_picture_scaled(engine(), picture_, picture_frame(), x, y, bounce_.scale(), alpha());
}

// The music follows state().bgm in each step, so the press only has to change the value. Switching
// off pauses rather than stops, so the track can be resumed, and the is_paused test avoids pausing
// it again every frame. This works only while the row exists; start_music covers the hub's start.
void music_option::on_step() {
  SettingsControl::on_step();
  SoundPlayer& sound = engine().sound();
  if (state().bgm == 1) {
    if (!sound.is_playing(music))
      sound.play(music, true);
    else if (sound.is_paused(music))
      sound.resume(music);
  } else if (sound.is_playing(music) && !sound.is_paused(music)) {
    sound.pause(music);
  }
}

void music_option::on_press() {
  if (!may_press()) return;
  state().bgm = state().bgm == 1 ? 0 : 1;
  save_option(game(), save_key::bgm, state().bgm);
}

int music_option::picture_frame() const { return state().bgm == 1 ? 0 : 1; }
double music_option::alpha() const { return state().bgm == 1 ? 1 : switch_off_alpha; }

void sound_option::on_press() {
  if (!may_press()) return;
  state().sfx = state().sfx == 1 ? 0 : 1;
  save_option(game(), save_key::sfx, state().sfx);
}

int sound_option::picture_frame() const { return state().sfx == 1 ? 0 : 1; }
double sound_option::alpha() const { return state().sfx == 1 ? 1 : switch_off_alpha; }

// Nothing is reset here; the card asks first and acts on the answer.
void reset::on_press() {
  if (!may_press()) return;
  sound_effect("menu_open");
  // Low enough that its ribbon does not sit on the settings panel's.
  engine().create<reset_confirm>(room_width / 2.0, room_height / 2.0 + 80);
}

void credits::on_press() {
  if (!may_press()) return;
  sound_effect("menu_open");
  engine().create<credits_card>(room_width / 2.0, room_height / 2.0);
}

void exit_settings::on_create() { depth = -520; }
Box exit_settings::box() const { return centred_box(x, y, small_button_touch, small_button_touch); }

void exit_settings::on_press() {
  // Clearing settings_open below makes this test refuse a further press. The rows go at once, the
  // panel after its shrink, and either may already be gone when looked up.
  if (state().settings_open != 1 || !press_may_act(engine(), Layer::settings)) return;
  sound_effect("menu_close");
  if (auto* panel = dynamic_cast<settings_box*>(engine().find(panel_))) panel->start_closing();
  for (uint64_t control : controls_)
    if (Instance* row = engine().find(control)) row->destroy();
  state().settings_open = 0;
  destroy();
}

// Hidden under a card: it would look pressable over the card while it is not.
void exit_settings::on_draw() {
  if (press_may_act(engine(), Layer::settings)) draw_picture(engine(), "hub_close_button", 0, x, y);
}

}  // namespace quillon
