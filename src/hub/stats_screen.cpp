#include "hub/stats_screen.h"

#include <algorithm>
#include <cmath>

#include "art/characters/rig.h"
#include "art/groups.h"
#include "art/kit/palette.h"
#include "core/number_text.h"
#include "core/weight.h"
#include "hub/front_screen.h"
#include "hub/layout.h"
#include "hub/minigame_selector.h"
#include "hub/reward_panels.h"

namespace quillon {

namespace {

constexpr int back_delay = 5;
constexpr int slide_out_timer = 0;  // the back button slides the panel out when it fires
constexpr double round_button_touch = 84;
constexpr double bottom_button_width = 176, bottom_button_height = 150;
constexpr double caption_gap = 15;
constexpr double refill_clock_size = 19;

MinigameSelectorOpener selector_opener = nullptr;

// The panels the bottom buttons open, by frame.
void open_selector(Engine& engine) {
  if (selector_opener) selector_opener(engine, room_width / 2.0, room_height / 2.0 - 75);
}
void open_shop(Engine& engine) {
  if (reward_hooks().open_upgrade_shop) reward_hooks().open_upgrade_shop(engine);
}
void open_achievements(Engine& engine) {
  if (reward_hooks().open_achievements_panel) reward_hooks().open_achievements_panel(engine);
}

using PanelMaker = void (*)(Engine& engine);
constexpr PanelMaker bottom_panels[3] = {open_selector, open_shop, open_achievements};

template <typename Kind, typename... Args>
void create_if_missing(Engine& engine, layout::Place place, Args... args) {
  if (!engine.exists<Kind>()) engine.create<Kind>(place.x, place.y, args...);
}

// Once back is pressed the panel is leaving: a selector opened now would be
// left floating over the front screen when the panel is removed.
bool panel_leaving(const Engine& engine) {
  const back* button = engine.first<back>();
  return button && button->pressed();
}

// A bottom button's press: the panel, the menu-open sound and `menu_open`,
// while nothing is open over the stats screen and it is not leaving.
bool open_menu_panel(Engine& engine, PanelMaker make) {
  if (!press_may_act(engine, Layer::stats_panel) || panel_leaving(engine)) return false;
  auto* game = static_cast<Game*>(engine.context());
  if (make) make(engine);
  if (game->state().sfx == 1) engine.sound().play("menu_open");
  // Only a panel that really opened will close and clear the flag again.
  if (make) game->state().menu_open = 1;
  return true;
}

}  // namespace

void set_minigame_selector_opener(MinigameSelectorOpener opener) { selector_opener = opener; }

void create_stats_objects(Engine& engine) {
  create_if_missing<back>(engine, layout::back_button);
  create_if_missing<energy_bar>(engine, layout::energy_bar);
  create_if_missing<add_energy>(engine, layout::add_energy);
  create_if_missing<coins_box2>(engine, layout::coins_box2);
  create_if_missing<add_coins2>(engine, layout::add_coins2);
  if (!engine.exists<bottom_button>())
    for (int frame = 0; frame < 3; ++frame)
      engine.create<bottom_button>(layout::bottom_buttons[frame].x, layout::bottom_buttons[frame].y, frame);
  create_if_missing<stat_mats>(engine, layout::stat_mats);
  create_if_missing<gift_stand>(engine, layout::daily_gift);
  if (reward_hooks().create_daily_gift) reward_hooks().create_daily_gift(engine);
  create_if_missing<prop_plates2>(engine, layout::prop_plates2);
}

void back::on_create() { depth = 0; }

Box back::box() const { return centred_box(x, y, round_button_touch, round_button_touch); }

// The settings panel can be opened during the play button's six frames and
// then lies over the panel sliding in: it is modal for the panel too.
void back::on_press() {
  if (pressed_ || !press_may_act(engine(), Layer::stats_panel)) return;
  pressed_ = true;
  sound_effect("menu_close");
  bounce_.pop();
  alarm[slide_out_timer] = back_delay;
}

void back::on_alarm(int timer) {
  if (timer == slide_out_timer) scroll_back = 1;
}

void back::on_step() {
  bounce_.step();
  if (scroll_back == 1)
    scroll_back_to_front(engine(), *this);
  else
    slide_in();
}

void back::on_draw() { draw_picture_scaled(engine(), "hub_back_button", 0, x, y, bounce_.scale()); }

void energy_bar::on_create() {
  depth = 5;
  energy_display();
}

void energy_bar::energy_display() {
  double count = state().energy_seconds;
  if (counted_ && count == counted_seconds_) return;
  counted_ = true;
  counted_seconds_ = count;
  minutes_ = 5;
  seconds_ = 0;
  // A catch-up may leave a fraction of a second in the count: the display counts whole
  // seconds, or 120.5 counted seconds would show a second less than 120.
  double whole = std::floor(count);
  for (double second = 0; second < whole; ++second) {
    if (seconds_ > 0)
      --seconds_;
    else if (minutes_ > 0) {
      --minutes_;
      seconds_ = 59;
    } else
      break;
  }
}

void energy_bar::on_step() {
  slide_in();
  energy_display();
}

bool energy_bar::unlimited_shown() const { return state().power_bar_use != 0; }

std::string energy_bar::energy_text() const {
  return unlimited_shown() ? std::string() : number_text(state().energy) + "/" + number_text(max_energy);
}

std::string energy_bar::countdown_text() const {
  if (unlimited_shown() || state().energy > 0) return {};
  return string_prepend(minutes_) + ":" + string_prepend(seconds_);
}

void energy_bar::on_draw() {
  draw_picture(engine(), "hub_energy_bar", 0, x, y);
  if (unlimited_shown()) {
    draw_picture(engine(), "hub_unlimited", 0, x - 22, y);
    return;
  }
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  style.color = palette::cream_text;
  style.shadow = palette::outline;
  style.shadow_alpha = 0.35;
  // At 120 % of the counters' size, made at that size rather than enlarged;
  // centred in the part of the bar between the bolt and the plus button.
  engine().text().draw_text(renderer(), display_font(engine(), 24), x - 22, y, energy_text(), style);
  std::string countdown = countdown_text();
  if (countdown.empty()) return;
  // Over the sky: white with a dark outline, as the game's other clocks.
  ShadedStyle clock;
  clock.halign = TextStyle::Align::right;
  clock.base = white;
  clock.highlight = white;
  clock.outline = palette::outline;
  engine().text().draw_text_shaded(renderer(), display_font(engine(), refill_clock_size), x + 62, y - 36, countdown,
                                   clock);
}

void add_energy::on_create() { depth = 4; }
Box add_energy::box() const { return centred_box(x, y, round_button_touch, round_button_touch); }

void add_energy::on_press() {
  if (open_menu_panel(engine(), open_shop)) bounce_.drop(0.8);
}

void add_energy::on_step() {
  slide_in();
  bounce_.step();
}

void add_energy::on_draw() { draw_picture_scaled(engine(), "hub_add_button", 0, x, y, bounce_.scale()); }

void coins_box2::on_create() { depth = 5; }
void coins_box2::on_step() { slide_in(); }
void coins_box2::on_draw() { draw_coin_balance(engine(), state().coins, x, y); }

void add_coins2::on_create() { depth = 4; }
Box add_coins2::box() const { return centred_box(x, y, round_button_touch, round_button_touch); }

void add_coins2::on_press() {
  if (!press_may_act(engine(), Layer::coins)) return;
  engine().video().show(settings().video_reward_zone);
}

void add_coins2::on_step() { slide_in(); }
void add_coins2::on_draw() { draw_picture(engine(), "hub_add_button", 0, x, y); }

void bottom_button::on_create() { depth = 0; }

Box bottom_button::box() const { return centred_box(x, y, bottom_button_width, bottom_button_height); }

void bottom_button::on_press() {
  if (open_menu_panel(engine(), bottom_panels[frame_])) bounce_.pop();
}

void bottom_button::on_step() {
  slide_in();
  bounce_.step();
}

void bottom_button::on_draw() {
  draw_picture_scaled(engine(), "hub_bottom_buttons", frame_, x, y, bounce_.scale());
  SpriteId buttons = engine().sprites().find("hub_bottom_buttons");
  double lower_edge =
      buttons == no_sprite ? y + bottom_button_height / 2 : y + engine().sprites().get(buttons).box_bottom;
  double shift = frame_ == 2 ? caption_gap : 0;
  draw_picture(engine(), "hub_bottom_captions", frame_, x - shift, lower_edge + caption_gap);
}

namespace {

std::string mat_picture(int character, double body_state) {
  return body_picture_name(character, shown_body_state(body_state));
}

}  // namespace

void stat_mats::on_create() {
  depth = 40;
  take_character();
  frame_ = 0;
}

void stat_mats::take_character() {
  State& s = state();
  character_ = s.chosen();
  body_state_ = shown_body_state(s.body_state_of(character_));
  weight_ = s.weight_of(character_);
  picture_ = mat_picture(character_, body_state_);
  // Of the eighteen, the one picture the mat shows is made, as the screen opens.
  engine().show_pictures_also({picture_groups::hub, Figure{character_, body_state_}});
}

void stat_mats::on_step() {
  slide_in();
  frame_ = frame_ >= idle_loop_frames - 1 ? 0 : frame_ + 1;
  State& s = state();
  int chosen = s.chosen();
  if (chosen != character_ || picture_ != mat_picture(chosen, s.body_state_of(chosen))) take_character();
}

std::string stat_mats::weight_text() const { return number_text(weight_) + " lbs"; }

void stat_mats::on_draw() {
  draw_picture(engine(), "hub_stat_mats", 1, x, y);
  renderer().fill_ellipse(x - 74, y - 34, x + 74, y - 6, palette::outline, 0.22, 12);
  DrawParams body;
  body.xscale = body.yscale = 0.4;
  draw_picture(engine(), picture_, frame_, x, y - layout::body_above_mat, body);
  // Outlined: it stands over the sky and the window frame.
  ShadedStyle style;
  style.base = palette::primary;
  style.highlight = palette::primary_light;
  style.outline = palette::outline;
  engine().text().draw_text_shaded(renderer(), display_font(engine(), giant_text_size), x, layout::weight_text_y,
                                   weight_text(), style);
}

void gift_stand::on_create() { depth = 45; }
void gift_stand::on_step() { slide_in(); }
void gift_stand::on_draw() { draw_picture(engine(), "hub_gift_stand", 0, x, y); }

void prop_plates2::on_create() { depth = 45; }
void prop_plates2::on_step() { slide_in(); }
void prop_plates2::on_draw() { draw_picture(engine(), "hub_plates", 0, x, y); }

}  // namespace quillon
