/*
 * Shows the upgrade shop and handles buying and using its items. On opening, the popup makes a row
 * and a buy button for each item, and it destroys them on closing. A row only draws, and looks up
 * its button for the owned count. The button holds the logic: a press reads the owned count from
 * the save file, buys if there is none, and uses the item if the button already showed it as
 * usable. After either, the button reads the count again in its next step.
 */
#include "rewards/shop.h"

#include <string>

#include "art/kit/kit.h"
#include "core/number_text.h"
#include "core/save_keys.h"
#include "hub/main_screen_manager.h"

namespace quillon {

namespace {

constexpr double panel_height = 700;
constexpr double shop_depth = -1000;
// The rows stand below the title, 109 px apart.
constexpr double first_row_dy = -180;
// The close button sits on the panel's top right corner.
constexpr double close_dx = 262, close_dy = -320, close_touch = 84;
// The card has only this button, so on_button() closes without looking at the action.
constexpr int close_action = 0;
constexpr double button_width = 136, button_height = 84;
// Where the row's pictures and its badge stand, from the row's centre.
constexpr double icon_dx = -204, text_dx = -156;
constexpr double badge_dx = -176, badge_dy = -30;

// The caller must have the file open. This count only rises: using an item clears its owned flag
// but not this, which is what achievement 5 relies on.
void count_purchase(SaveStore& file, int item) {
  const SaveKey& purchases = save_key::purchase(item);
  purchases.write(file, purchases.read(file) + 1);
}

}  // namespace

void open_upgrade_shop(Engine& engine) { engine.create<upgrades_popup>(shop_x, shop_y); }

upgrades_popup::upgrades_popup()
    : HubCard({.panel_picture = "shop_panel",
               .height = panel_height,
               .motion = stats_popup,
               .layer = Layer::popup,
               .depth = shop_depth}) {
  add_button("hub_close_button", close_dx, close_dy, close_touch, close_touch, close_action);
}

void upgrades_popup::on_open() {
  // Keeps a repeated call from making a second set of rows and buttons.
  if (rows_made_) return;
  rows_made_ = true;
  for (int item = 0; item < item_count; ++item) {
    double row_y = y + first_row_dy + row_gap * item;
    auto* row = engine().create<upgrade_template>(x, row_y, item);
    auto* button = engine().create<upgrade_buy>(x + button_dx, row_y, item, prices[item]);
    // The row keeps an id and looks the button up each time, so it holds no pointer that could
    // outlive the button.
    row->buy_button_id = button->id();
  }
}

// The rows and buttons are objects of their own and draw apart from the card, so they are removed
// here and don't shrink with it.
void upgrades_popup::on_close() {
  state().menu_open = 0;
  engine().destroy_every<upgrade_template>();
  engine().destroy_every<upgrade_buy>();
}

void upgrades_popup::on_button(int) { close(); }

// One step above the panel; the buttons lie one step further up, over the rows.
void upgrade_template::on_create() { depth = shop_depth - 1; }

upgrade_buy* upgrade_template::buy_button() const { return dynamic_cast<upgrade_buy*>(engine().find(buy_button_id)); }

void upgrade_template::on_draw() {
  draw_picture(engine(), "shop_row", 0, x, y);
  draw_picture(engine(), "shop_item_icons", icon, x + icon_dx, y);
  draw_picture(engine(), "shop_item_titles", icon, x + text_dx, y);
  draw_picture(engine(), "shop_item_texts", icon, x + text_dx, y);
  const upgrade_buy* button = buy_button();
  if (!button) return;
  draw_picture(engine(), "shop_count_badge", 0, x + badge_dx, y + badge_dy);
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  style.color = white;
  engine().text().draw_text(renderer(), display_font(engine(), 17), x + badge_dx, y + badge_dy,
                            number_text(button->item_num), style);
}

upgrade_buy::upgrade_buy(int item, double price)
    : cost(price), index(item), item_name(save_key::owned_item(item).key) {}

void upgrade_buy::on_create() {
  depth = shop_depth - 2;
  // Fixed when the button is made: a VIP pass raises the allowance of the character chosen at that
  // moment.
  char_index = state().chosen();
}

Box upgrade_buy::box() const { return centred_box(x, y, button_width, button_height); }

// Opens and closes the file by itself, so it is called before the caller's own opening, as
// on_press() does ahead of buy() and use().
double upgrade_buy::read_owned() const {
  save().open();
  double owned = save_key::owned_item(index).read(save());
  save().close();
  return owned;
}

void upgrade_buy::on_step() {
  bounce_.step();
  // Reading means opening the save file, so it is done in the first step and after a change, not
  // in every frame.
  if (!read_once_ || update_quantity) {
    item_num = read_owned();
    update_quantity = false;
    read_once_ = true;
  }
  // This uses equipped as the previous step left it, since follow_state() comes after. Being
  // equipped wins over the count.
  look_ = equipped ? Look::equipped : item_num == 1 ? Look::use : Look::buy;
  follow_state();
}

// Items in use show as equipped; the VIP pass and the energy drink never are.
void upgrade_buy::follow_state() {
  const State& s = state();
  switch (index) {
    case item_headband:
      equipped = s.head_band_use == 1;
      break;
    case item_pro_gear:
      equipped = s.pro_gear_use == 1;
      break;
    case item_power_bar:
      equipped = s.power_bar_use == 1 && s.power_bar_timer > 0;
      break;
    default:
      break;
  }
}

// Only the power bar's button reacts. With equipped cleared and the count read again, the next
// step can offer the bar for sale.
void upgrade_buy::power_bar_ran_out() {
  if (index != item_power_bar) return;
  equipped = false;
  update_quantity = true;
}

void upgrade_buy::on_press() {
  if (!press_may_act(engine(), Layer::popup)) return;
  // Taken from the file, because item_num may lag until the next step. An item in use has a count
  // of 0 but can't be bought again while it is equipped.
  double owned = read_owned();
  if (owned < 1 && !equipped) {
    if (index == item_vip_pass)
      buy_itemz();
    else
      buy();
  }
  // What was bought just now shows as usable from the next frame only.
  if (look_ == Look::use) use();
}

void upgrade_buy::buy() {
  State& s = state();
  // Coins equal to the price are enough and leave 0.
  if (s.coins < cost) return;
  sound_effect("buy");
  s.coins -= cost;
  SaveStore& file = save();
  file.open();
  save_key::coins.write(file, s.coins);
  // Set to 1, not added to: at most one of each item is held, as on_press() buys only when the
  // count is below 1.
  save_key::owned_item(index).write(file, 1);
  if (index == item_energy_drink) {
    // Drinks are counted twice: this counter unlocks achievement 6 at three, and the purchase
    // count below serves achievement 5.
    s.bought_energy_drinks += 1;
    save_key::bought_energy_drinks.write(file, s.bought_energy_drinks);
  }
  count_purchase(file, index);
  file.close();
  update_quantity = true;
  bounce_.drop(0.8);
}

// The VIP pass is sold only while the allowance of the button's character is
// below six; above that the button bounces but nothing is charged.
void upgrade_buy::buy_itemz() {
  State& s = state();
  if (s.coins < cost) return;
  if (s.minigame_allowance_of(char_index) < vip_allowance_limit) {
    s.coins -= cost;
    SaveStore& file = save();
    file.open();
    save_key::coins.write(file, s.coins);
    save_key::owned_item(index).write(file, 1);
    count_purchase(file, index);
    file.close();
    update_quantity = true;
    sound_effect("buy");
  }
  bounce_.drop(0.8);
}

// Applies the item's effect to the state and the file in one opening, then clears the owned flag.
void upgrade_buy::use() {
  State& s = state();
  SaveStore& file = save();
  file.open();
  switch (index) {
    case item_headband:
      s.head_band_use = 1;
      save_key::head_band_use.write(file, 1);
      equipped = true;
      break;
    case item_pro_gear:
      s.pro_gear_use = 1;
      save_key::pro_gear_use.write(file, 1);
      equipped = true;
      break;
    case item_power_bar:
      // Flag and timer belong together: follow_state() shows the bar as equipped only while the
      // flag is 1 and the timer is above 0.
      s.power_bar_use = 1;
      s.power_bar_timer = power_bar_seconds;
      save_key::power_bar_use.write(file, 1);
      save_key::power_bar_timer.write(file, power_bar_seconds);
      if (main_screen_manager* manager = engine().first<main_screen_manager>()) manager->start_power_bar_tick();
      equipped = true;
      break;
    case item_vip_pass: {
      // Raises the allowance by one; from 5 it becomes 6, which is enough for achievement 2. The
      // state takes the value read back from the file, so the two agree.
      const SaveKey& allowance = save_key::minigame_allowance(char_index);
      allowance.write(file, s.minigame_allowance_of(char_index) + 1);
      s.minigame_allowance_of(char_index) = allowance.read(file);
      break;
    }
    case item_energy_drink:
      s.energy = max_energy;
      save_key::energy.write(file, max_energy);
      // The refill's own state is cleared by its next tick, which finds the energy full.
      if (s.energy_filling == 1) {
        save_key::energy_filling.write(file, 0);
        save_key::energy_seconds.write(file, 0);
      }
      break;
    default:
      break;
  }
  // One use consumes any item, the equipped ones included; the purchase count stays as it is.
  save_key::owned_item(index).write(file, 0);
  file.close();
  update_quantity = true;
  // Set at once and not left to the next step, so a second press before then can't use the item
  // twice.
  look_ = Look::buy;
  bounce_.drop(0.8);
}

void upgrade_buy::on_draw() {
  double scale = bounce_.scale();
  // The look's number picks the frame, so the order of Look must match the frames of the picture.
  draw_picture_scaled(engine(), "shop_buy_button", static_cast<int>(look_), x, y, scale);
  if (!shows_price()) return;
  // White with the dark edge of the button's own label, as the other looks have.
  ShadedStyle style;
  style.halign = TextStyle::Align::right;
  style.xscale = style.yscale = scale;
  style.base = white;
  style.highlight = white;
  style.outline = kit::darker(kit::button_tone(kit::ButtonStyle::primary).shade, 0.35);
  style.outline_px = 3.5;
  // The offsets are scaled too, so the price stays in place on the bouncing button: at 0.8 it ends
  // 38.4 px right of the centre instead of 48.
  engine().text().draw_text_shaded(renderer(), display_font(engine(), 26), x + 48 * scale, y - 4 * scale,
                                   number_text(cost), style);
}

}  // namespace quillon
