/*
 * Runs the hub's front screen, where a character is picked or bought and the coin balance is
 * shown. The coins, the owned flags and the chosen character live in the game's State, and the
 * picks and purchases made here also write them to the save between open() and close(). The play
 * button's scroll acts as the gate: open_stats_panel sets it to 1, and the presses that pick a
 * character need it to be 0. A price tag makes its own buy button, and a purchase removes both and
 * starts the man's hint. build_main_room creates the objects in an order that some of them depend
 * on.
 */
#include "hub/front_screen.h"

#include <algorithm>
#include <cmath>

#include "art/characters/rig.h"
#include "art/groups.h"
#include "art/kit/palette.h"
#include "core/number_text.h"
#include "core/save_keys.h"
#include "hub/hub_cards.h"
#include "hub/layout.h"
#include "hub/main_screen_manager.h"
#include "hub/settings_panel.h"
#include "hub/stats_screen.h"
#include "platform/runtime/geometry.h"

namespace quillon {

namespace {

// Sizes of the press areas, centred on each button's position; they do not scale the pictures.
constexpr double play_button_width = 204, play_button_height = 100;
constexpr double buy_button_width = 144, buy_button_height = 84;
constexpr double round_button_touch = 84;

}  // namespace

// The choice goes to State and the save before the panel's objects are made. Setting scroll to 1
// then shuts out further picks; without a play button the objects are still made, but that step is
// skipped.
void open_stats_panel(Game& game, int character) {
  State& s = game.state();
  s.chosen_char = character;
  game.save().open();
  save_key::chosen_char.write(game.save(), character);
  game.save().close();
  create_stats_objects(game.engine());
  if (play_button* button = game.engine().first<play_button>()) button->scroll = 1;
}

void logo::on_create() { depth = 20; }

void logo::on_draw() { draw_picture(engine(), "logo", 0, x, y); }

void play_button::on_create() { depth = 0; }

Box play_button::box() const { return centred_box(x, y, play_button_width, play_button_height); }

// A second press while the timer runs is dropped, so it cannot push the opening further back.
void play_button::on_press() {
  if (alarm[open_stats_timer] > 0 || !press_may_act(engine(), Layer::front_screen)) return;
  sound_effect("menu_close");
  bounce_.drop(0.8);
  alarm[open_stats_timer] = play_button_delay;
}

// A man can be tapped during the delay, which opens his panel and sets scroll to 1. Without the
// scroll test the late timer would replace that choice with character 0.
void play_button::on_alarm(int timer) {
  if (timer == open_stats_timer && scroll == 0) open_stats_panel(game(), 0);
}

void play_button::on_step() {
  scroll_to_stats(*this);
  bounce_.step();
}

void play_button::on_draw() { draw_picture_scaled(engine(), "hub_play_button", 0, x, y, bounce_.scale()); }

void IdleCharacter::on_create() {
  depth = 50;
  // The loop is stepped by hand in frame_, so the engine's own animation is held still.
  image_speed = 0;
}

void IdleCharacter::on_step() {
  // Runs 0 to 63 and back to 0. A change of picture does not touch the count, so the new picture
  // goes on from the same frame.
  frame_ = frame_ >= idle_loop_frames - 1 ? 0 : frame_ + 1;
  follow_body_state();
}

// The record is loaded by the hub's manager, made after the front screen, and
// a play or a purchase changes it: followed every frame, made when it changes.
void IdleCharacter::follow_body_state() {
  const State& s = state();
  int c = figure_character_;
  // Character 0 needs no purchase; the other two are owned when their flag is exactly 1.
  bool owned = c == 0 || (c == 1 ? s.char2_got : s.char3_got) == 1;
  int body = owned ? s.shown_body_state(c) : 0;
  // Leaving early when nothing changed keeps the name lookup and the picture request below from
  // running every frame.
  if (body == body_state_) return;
  body_state_ = body;
  if (body == 0) {
    shown_ = picture_;
    return;
  }
  shown_ = body_picture_name(c, body);
  engine().show_pictures_also({picture_groups::hub, Figure{c, body}});
}

// Draws nothing while the sprite cannot be found. Otherwise the picture is shifted so that the
// middle of its box falls on y: with a box from -200 to 0 at scale 0.35, middle is -35, the
// picture is drawn at y + 35 and the feet are there too.
void IdleCharacter::on_draw() {
  SpriteId id = engine().sprites().find(shown_);
  if (id == no_sprite) return;
  const Sprite& picture = engine().sprites().get(id);
  double middle = (picture.box_top + picture.box_bottom) / 2 * scale_;
  double feet = y - middle + picture.box_bottom * scale_;
  // Taking 0.42 of the box width to each side makes the shadow 84 % as wide as the figure.
  double half_width = (picture.box_right - picture.box_left) * scale_ * 0.42;
  renderer().fill_ellipse(x - half_width, feet - 14, x + half_width, feet + 10, palette::outline, 0.22, 10);
  DrawParams params;
  params.xscale = params.yscale = scale_;
  renderer().draw_sprite(picture, frame_, x, y - middle, params);
}

// A square around the pick circle; on_press narrows it to the circle.
Box PickableMan::box() const { return centred_box(x, y, 2 * pick_radius, 2 * pick_radius); }

void PickableMan::on_press() {
  const State& s = state();
  double owned = character_ == 1 ? s.char2_got : s.char3_got;
  // The corners of the square do not count: a tap 80 right and 80 down is inside the box but about
  // 113 away, past the radius of 100.
  if (point_distance(engine().input().x(), engine().input().y(), x, y) >= pick_radius) return;
  if (owned != 1 || !press_may_act(engine(), Layer::front_screen)) return;
  play_button* button = engine().first<play_button>();
  if (!button || button->scroll != 0) return;
  open_stats_panel(game(), character_);
}

// Opens the panel without the tests for ownership and scroll that on_press makes, so whoever sets
// this timer has to be sure of both.
void PickableMan::on_alarm(int timer) {
  if (timer == open_stats_timer) open_stats_panel(game(), character_);
}

// Five seconds of hint, the first half second of them a hop.
constexpr int pick_hint_frames = 150, hop_frames = 15;

void PickableMan::show_pick_hint() { hint_frames_ = pick_hint_frames; }

void PickableMan::on_step() {
  IdleCharacter::on_step();
  if (hint_frames_ > 0) --hint_frames_;
  // The first step after the hint starts gives 1. The sine peaks near 24 pixels at frames 7 and 8
  // and is back at about 0 on frame 15, so the man lands without a jump.
  int into = pick_hint_frames - hint_frames_;
  hop_ = hint_frames_ > 0 && into <= hop_frames ? 24 * std::sin(3.14159265358979 * into / hop_frames) : 0;
}

void PickableMan::on_draw() {
  // y is moved only for the drawing and then put back, because it is also the centre of the press
  // area and the height the hint text is measured from.
  double standing = y;
  y -= hop_;
  IdleCharacter::on_draw();
  y = standing;
  if (hint_frames_ <= 0) return;
  ShadedStyle style;
  style.base = palette::secondary;
  style.outline = palette::outline;
  engine().text().draw_text_shaded(renderer(), display_font(engine(), small_text + 2), x, y - 190, "Tap to choose",
                                   style);
}

// At x of 0 or less the whole figure is skipped, with its shadow and hint.
void idle_man2::on_draw() {
  if (x > 0) PickableMan::on_draw();
}

// Reads the owned flag from the save itself, because the hub's manager, which loads the record, is
// made after the tags. An owned man's tag goes at once and makes no buy button.
void PriceTag::on_create() {
  depth = 30;
  cost = character_prices[character_];
  const SaveKey& key = character_ == 1 ? save_key::char2_got : save_key::char3_got;
  save().open();
  double owned = key.read(save());
  save().close();
  (character_ == 1 ? state().char2_got : state().char3_got) = owned;
  if (owned == 1) {
    destroy();
    return;
  }
  // The buy button stands 200 above the tag, 10 to the right for character 1 and 10 to the left
  // for character 2.
  double side = character_ == 1 ? 10 : -10;
  if (character_ == 1)
    engine().create<buy_char2>(x + side, y - 200);
  else
    engine().create<buy_char3>(x + side, y - 200);
}

void PriceTag::on_draw() {
  draw_picture(engine(), "hub_price_tag", 0, x, y);
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  style.color = palette::brown_text;
  engine().text().draw_text(renderer(), display_font(engine(), normal_text_size), x + 18, y, number_text(cost), style);
}

void BuyButton::on_create() { depth = 10; }

Box BuyButton::box() const { return centred_box(x, y, buy_button_width, buy_button_height); }

// Null once the tag is destroyed; on_press then does nothing.
PriceTag* BuyButton::tag() const {
  if (character_ == 1) return engine().first<prop_character_cost1>();
  return engine().first<prop_character_cost2>();
}

// With too few coins the press has no effect, while a balance equal to the cost is enough: 300
// coins at a price of 300 leave 0.
void BuyButton::on_press() {
  PriceTag* price = tag();
  State& s = state();
  if (!price || !press_may_act(engine(), Layer::front_screen)) return;
  if (s.coins < price->cost) return;
  s.coins -= price->cost;
  (character_ == 1 ? s.char2_got : s.char3_got) = 1;
  // The owned flag and the reduced balance are written in the same open and close, so the save
  // gets both halves of the purchase together.
  save().open();
  (character_ == 1 ? save_key::char2_got : save_key::char3_got).write(save(), 1);
  save_key::coins.write(save(), s.coins);
  save().close();
  // The tag goes together with the button, since the price was read from it above and is no longer
  // needed.
  price->destroy();
  destroy();
  PickableMan* man = character_ == 1 ? static_cast<PickableMan*>(engine().first<idle_man>())
                                     : static_cast<PickableMan*>(engine().first<idle_man2>());
  if (man) man->show_pick_hint();
}

void BuyButton::on_step() { bounce_.step(); }

void BuyButton::on_draw() { draw_picture_scaled(engine(), "hub_buy_button", 0, x, y, bounce_.scale()); }

void draw_coin_balance(Engine& engine, double coins, double x, double y) {
  draw_picture(engine, "hub_coins_box", 0, x, y);
  // Right-aligned before the plus button, narrowed to 90 % and more if a long balance needs it.
  constexpr double right = 16, room = 96;
  FontId font = display_font(engine, 24);
  std::string text = string_commas(coins);
  double width = engine.text().text_width(font, text);
  TextStyle style;
  style.halign = TextStyle::Align::right;
  style.valign = TextStyle::VAlign::middle;
  style.color = palette::cream_text;
  // Only the width shrinks: text 100 wide keeps 0.9, text 160 wide gets 96 / 160 = 0.6. The test
  // for a width of 0 avoids a division by zero.
  style.xscale = std::min(0.9, width > 0 ? room / width : 0.9);
  style.shadow = palette::outline;
  style.shadow_alpha = 0.35;
  engine.text().draw_text(engine.renderer(), font, x + right, y, text, style);
}

void coins_box::on_create() { depth = 5; }

void coins_box::on_draw() { draw_coin_balance(engine(), state().coins, x, y); }

void add_coins::on_create() { depth = 4; }

Box add_coins::box() const { return centred_box(x, y, round_button_touch, round_button_touch); }

// Pressing only asks for the video; the balance is not changed here.
void add_coins::on_press() {
  if (!press_may_act(engine(), Layer::coins)) return;
  engine().video().show(settings().video_reward_zone);
  bounce_.drop(0.8);
}

void add_coins::on_step() { bounce_.step(); }

void add_coins::on_draw() { draw_picture_scaled(engine(), "hub_add_button", 0, x, y, bounce_.scale()); }

void prop_stage::on_create() { depth = 80; }
void prop_stage::on_draw() { draw_picture(engine(), "hub_stage", 0, x, y); }

// The engine's context must point to a Game, as the cast does not check it.
void build_main_room(Engine& engine) {
  // The hub reads the whole record again: the one moment a copy that plays without saving
  // can take over a save whose keeper has quit, before any object reads the record.
  static_cast<Game*>(engine.context())->take_over_save();
  engine.create<prop_stage>(layout::stage.x, layout::stage.y);
  engine.create<logo>(layout::logo.x, layout::logo.y);
  engine.create<idle_girl>(layout::idle_girl.x, layout::idle_girl.y);
  engine.create<idle_man>(layout::idle_man.x, layout::idle_man.y);
  engine.create<idle_man2>(layout::idle_man2.x, layout::idle_man2.y);
  engine.create<play_button>(layout::play_button.x, layout::play_button.y);
  engine.create<prop_character_cost1>(layout::price_tag_man.x, layout::price_tag_man.y);
  engine.create<prop_character_cost2>(layout::price_tag_man2.x, layout::price_tag_man2.y);
  engine.create<coins_box>(layout::coins_box.x, layout::coins_box.y);
  engine.create<add_coins>(layout::add_coins.x, layout::add_coins.y);
  create_front_buttons(engine);
  // Made after the characters and tags, which is why the tags read their flags themselves and the
  // characters follow the record every frame.
  engine.create<main_screen_manager>(0, 0);
  engine.create<sponsor_card>(0, 0);
}

}  // namespace quillon
