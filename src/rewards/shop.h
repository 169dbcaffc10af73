#pragma once
// The upgrade shop: a panel of the stats screen where coins buy the five
// items, at most one of each at a time, and where an item bought is used.
//
// The panel (`upgrades_popup`) takes the shape of the hub's cards and lies on
// the popup layer of the modal rule. Once open it makes one row per item
// (`upgrade_template`), each with its button (`upgrade_buy`); they go at once
// when the panel closes. A button never trusts memory for the owned count: it
// reads it from the save file on its first frame, whenever `update_quantity`
// asks it to, and at every press. A press buys or uses, never both: it uses
// only what the button showed as usable before the press.
#include <cstdint>

#include "core/clocks.h"
#include "hub/hub_cards.h"

namespace quillon {

// Item numbers: the order of the rows, of the art frames and of the save keys.
constexpr int item_headband = 0, item_pro_gear = 1, item_power_bar = 2, item_vip_pass = 3, item_energy_drink = 4;
constexpr double shop_x = 317, shop_y = 510;
// The allowance at which a VIP pass is no longer sold.
constexpr double vip_allowance_limit = 6;
// The pass's cap is the design's six; a seventh game must decide whether it opens that one too.
static_assert(vip_allowance_limit == minigame_count, "the VIP pass opens every mini-game of six");

class upgrades_popup : public HubCard {
 public:
  QUILLON_KIND(upgrades_popup)
  upgrades_popup();
  bool rows_made() const { return rows_made_; }

  static constexpr double prices[item_count] = {80, 85, 120, 200, 85};
  static constexpr double row_gap = 109, button_dx = 149;

 protected:
  void on_open() override;
  void on_close() override;
  void on_button(int action) override;

 private:
  bool rows_made_ = false;
};

class upgrade_buy;

// One row: the item's icon, title and description, and while its button
// exists a badge with the button's owned count.
class upgrade_template : public Object {
 public:
  QUILLON_KIND(upgrade_template)
  explicit upgrade_template(int item = 0) : icon(item) {}
  void on_create() override;
  void on_draw() override;
  upgrade_buy* buy_button() const;

  int icon;
  uint64_t buy_button_id = 0;
};

class upgrade_buy : public Object, public PowerBarWatcher {
 public:
  QUILLON_KIND(upgrade_buy)
  enum class Look { buy, use, equipped };
  explicit upgrade_buy(int item = 0, double price = 0);
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;
  void power_bar_ran_out() override;

  Look look() const { return look_; }
  double scale() const { return bounce_.scale(); }
  bool shows_price() const { return look_ == Look::buy && item_num < 1; }

  double cost;
  int index;
  double item_num = 0;  // the owned count as last read
  bool update_quantity = false;
  bool equipped = false;
  int char_index = 0;
  std::string_view item_name;  // its key in section "items"

 private:
  double read_owned() const;
  void buy();
  void buy_itemz();
  void use();
  void follow_state();

  Look look_ = Look::buy;
  bool read_once_ = false;
  PressBounce bounce_;
};

// What the stats screen's shop button opens.
void open_upgrade_shop(Engine& engine);

}  // namespace quillon
