// The upgrade shop in the hub: opening and closing the panel, buying each
// item with its price, using it, and the save file each press leaves behind.
#include "play/selector.h"
#include "shop_support.h"

namespace quillon::testing {
namespace {

// Drives the shop by taps at screen positions and checks the panel's motion, each button's look,
// the coins, the sounds and the save file. A test builds a game from save text and opens the shop,
// which must have its rows before a press can count. A first press buys and a second uses, after
// which the button reads equipped or offers the item for sale again. Many tests compare the whole
// save file as one map, so a key written by mistake fails them as surely as a missing one.
struct ItemCase {
  int item;
  double price;
};
// An entry's position must equal its item number, because a later test finds the price with
// item_cases[c.item].
constexpr ItemCase item_cases[] = {{0, 80}, {1, 85}, {2, 120}, {3, 200}, {4, 85}};

TEST(ShopPanel, OpensFromTheMiddleTileWithFiveRowsAndTheirButtons) {
  Harness game(hub_options());
  open_stats(game, 0);
  press_shop_tile(game);
  EXPECT_EQ(sounds_of(game, "play menu_open"), 1);
  EXPECT_EQ(game.state().menu_open, 1);
  auto* panel = the<upgrades_popup>(game);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->x, 317);
  EXPECT_EQ(panel->y, 510);
  // Up by 0.15 to 1.2 in eight frames, back by 0.05 to 1 in four; the tap's two frames are the first.
  std::vector<double> sizes{panel->motion().scale()};
  // sizes[n] is the scale after n + 2 frames, so sizes[6] is the peak of 1.2 at frame eight and
  // sizes[10] the rest at frame twelve. The limit of 30 ends the loop if the rows never come.
  while (!panel->rows_made() && sizes.size() < 30) {
    game.frames(1);
    sizes.push_back(panel->motion().scale());
  }
  ASSERT_EQ(sizes.size(), 11u);
  EXPECT_NEAR(sizes[0], 0.3, 1e-9);
  // The scale passes 1.05 twice, here on the way up and at sizes[9] on the way back, so both
  // halves of the motion are checked.
  EXPECT_NEAR(sizes[5], 1.05, 1e-9);
  EXPECT_NEAR(sizes[6], 1.2, 1e-9);
  EXPECT_NEAR(sizes[9], 1.05, 1e-9);
  // Compared exactly, unlike the sizes before it: the panel must come to rest at 1 itself, with no
  // rounding left over from the steps.
  EXPECT_EQ(sizes[10], 1);
  EXPECT_NEAR(panel->motion().backdrop_alpha(), 0.2, 1e-9);
  for (const ItemCase& c : item_cases) {
    upgrade_buy* button = button_of(game, c.item);
    ASSERT_NE(button, nullptr) << c.item;
    EXPECT_EQ(button->x, 317 + 149) << c.item;
    EXPECT_EQ(button->y, 330 + 109 * c.item) << c.item;
    EXPECT_EQ(button->cost, c.price) << c.item;
    EXPECT_EQ(button->item_name, item_key_of[c.item]);
    EXPECT_EQ(button->char_index, 0);
  }
  EXPECT_EQ(game.engine().count<upgrade_template>(), 5);
}

TEST(ShopPanel, APressDuringTheOpeningDoesNotCloseIt) {
  Harness game(hub_options());
  open_stats(game, 0);
  // The sound has already played on the way to the shop, so the test compares against this count
  // and not against zero.
  int closes = sounds_of(game, "play menu_close");  // the play button's
  press_shop_tile(game);
  // A tap takes two frames. The tile's tap and these four make ten, two short of the frame that
  // makes the rows, so each of them falls within the opening.
  for (int tap = 0; tap < 4; ++tap) game.tap(shop_close_x, shop_close_y);  // up to the tenth frame
  // Runs past the end of the opening, so that a press remembered until then would show as a close.
  game.frames(10);
  EXPECT_TRUE(the<upgrades_popup>(game)->rows_made());
  EXPECT_EQ(game.state().menu_open, 1);
  EXPECT_EQ(sounds_of(game, "play menu_close"), closes);
}

TEST(ShopPanel, TheCloseButtonTakesTheRowsAwayAtOnceAndShrinksThePanel) {
  Harness game(hub_options());
  open_shop(game);
  int closes = sounds_of(game, "play menu_close");
  // Pressed and released by hand instead of tapped, so that the checks see the panel after a
  // single frame of closing.
  game.press(shop_close_x, shop_close_y);
  game.frames(1);
  game.release();
  EXPECT_EQ(sounds_of(game, "play menu_close"), closes + 1);
  EXPECT_EQ(game.state().menu_open, 0);
  EXPECT_FALSE(game.engine().exists<upgrade_buy>());
  EXPECT_FALSE(game.engine().exists<upgrade_template>());
  auto* panel = the<upgrades_popup>(game);
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->motion().scale(), 1.0, 1e-9) << "from 1.2, one frame of 0.2 with the press";
  press_shop_tile(game);
  // One panel is the old one still shrinking. A second would mean that the tile had opened a new
  // shop on top of it.
  EXPECT_EQ(game.engine().count<upgrades_popup>(), 1) << "the tile waits while the shop closes";
  EXPECT_EQ(game.state().menu_open, 0);
  int frames = 2;  // the tap's
  // The scale stood at 1.0 after the first frame of closing, so at 0.2 a frame five more bring it
  // to 0. Two of them passed during the tile's tap, which is why the count starts at 2.
  while (the<upgrades_popup>(game)) {
    game.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "down by 0.2 a frame";
  press_shop_tile(game);
  EXPECT_TRUE(game.engine().exists<upgrades_popup>()) << "the tile opens it again";
  EXPECT_EQ(game.state().menu_open, 1);
}

TEST(ShopPanel, APressOnARowsButtonNeverClosesIt) {
  // The five prices add up to 570, so 1000 coins let each press buy and none is refused for want
  // of money.
  Harness game(hub_options(save_text({{"sec1", "coins", 1000}})));
  open_shop(game);
  int closes = sounds_of(game, "play menu_close");
  for (const ItemCase& c : item_cases) press_item(game, c.item);
  EXPECT_TRUE(game.engine().exists<upgrade_buy>());
  EXPECT_EQ(game.state().menu_open, 1);
  EXPECT_EQ(sounds_of(game, "play menu_close"), closes);
}

TEST(ShopPanel, BackAndTheOtherTilesWaitWhileItIsOpen) {
  Harness game(hub_options());
  open_shop(game);
  // The loop taps the shop's own tile as well, so the single opening sound also shows that the
  // shop does not open twice.
  for (bottom_button* button : game.engine().every<bottom_button>()) game.tap(button->x, button->y);
  tap_on<back>(game);
  game.frames(10);
  EXPECT_EQ(sounds_of(game, "play menu_open"), 1) << "only the shop's own opening";
  EXPECT_EQ(the<back>(game)->scroll_back, 0);
  EXPECT_FALSE(game.engine().exists<minigame_popup>());
}

TEST(Buying, EachItemWithExactlyItsPriceLeavesNoCoins) {
  for (const ItemCase& c : item_cases) {
    // A fresh game for each item, holding its exact price, so that a price check asking for more
    // than the price would refuse the purchase.
    Harness game(hub_options(save_text({{"sec1", "coins", c.price}})));
    open_shop(game);
    upgrade_buy* button = button_of(game, c.item);
    ASSERT_EQ(button->look(), upgrade_buy::Look::buy);
    EXPECT_TRUE(button->shows_price());
    // The button is held for one frame so that its new look and the start of the bounce can be
    // read before the release.
    game.press(shop_button_x, shop_button_y(c.item));
    game.frames(1);
    EXPECT_EQ(button->look(), upgrade_buy::Look::use) << c.item << ": usable from the next frame";
    EXPECT_LT(button->scale(), 1) << c.item << ": it bounces";
    game.release();
    EXPECT_EQ(game.state().coins, 0) << c.item;
    EXPECT_EQ(sounds_of(game, "play buy"), 1) << c.item;
    // The item's count is stored under its name and its purchases under its number. scroll/char is
    // there even when nothing is bought, and the energy drink alone adds a further key.
    std::map<std::string, double> want = {{"sec1/coins", 0},
                                          {"scroll/char", 0},
                                          {std::string("items/") + item_key_of[c.item], 1},
                                          {"bought_items/" + std::to_string(c.item), 1}};
    if (c.item == 4) want["bought/energy_drink"] = 1;
    EXPECT_EQ(save_file_keys(game), want) << c.item;
    EXPECT_EQ(button->item_num, 1) << c.item;
  }
}

TEST(Buying, OneCoinShortDoesNothingAtAll) {
  for (const ItemCase& c : item_cases) {
    Harness game(hub_options(save_text({{"sec1", "coins", c.price - 1}})));
    open_shop(game);
    upgrade_buy* button = button_of(game, c.item);
    game.press(shop_button_x, shop_button_y(c.item));
    game.frames(1);
    EXPECT_EQ(button->scale(), 1) << c.item << ": no bounce";
    game.release();
    // Gives a purchase delayed past the release time to appear before the checks.
    game.frames(2);
    EXPECT_EQ(button->look(), upgrade_buy::Look::buy) << c.item;
    EXPECT_EQ(game.state().coins, c.price - 1) << c.item;
    EXPECT_EQ(sounds_of(game, "play buy"), 0) << c.item;
    // Only the coins from the starting save and scroll/char, so a refused press may not even write
    // a zero for the item.
    std::map<std::string, double> want = {{"sec1/coins", c.price - 1}, {"scroll/char", 0}};
    EXPECT_EQ(save_file_keys(game), want) << c.item;
  }
}

TEST(Using, ASecondPressUsesWhatTheFirstBought) {
  // The first three items stay in force and read equipped. The vip pass and the energy drink are
  // spent at once, so their buttons offer them for sale again.
  struct Case {
    int item;
    upgrade_buy::Look after;
    std::map<std::string, double> used;  // the keys the use adds or changes
  } cases[] = {
      {0, upgrade_buy::Look::equipped, {{"using/headband", 1}}},
      {1, upgrade_buy::Look::equipped, {{"using/progear", 1}}},
      {2, upgrade_buy::Look::equipped, {{"powerbar/use", 1}, {"powerbar/time", 180}}},
      {3, upgrade_buy::Look::buy, {{"minigame_size/0", 2}}},
      {4, upgrade_buy::Look::buy, {{"sec1/energy", 6}}},
  };
  // Below the 400 coins of achievement 10, which the hub's checker would write.
  for (const Case& c : cases) {
    // The coins cover any one price, the dearest being 200, and a second purchase in place of a
    // use would show in the coins and the sounds.
    Harness game(hub_options(save_text({{"sec1", "coins", 390}})));
    open_shop(game);
    double price = item_cases[c.item].price;
    press_item(game, c.item);
    upgrade_buy* button = button_of(game, c.item);
    ASSERT_EQ(button->look(), upgrade_buy::Look::use) << c.item;
    press_item(game, c.item);
    EXPECT_EQ(button->look(), c.after) << c.item;
    EXPECT_EQ(button->item_num, 0) << c.item << ": read again";
    EXPECT_EQ(game.state().coins, 390 - price) << c.item << ": using costs nothing";
    EXPECT_EQ(sounds_of(game, "play buy"), 1) << c.item;
    std::map<std::string, double> want = {{"sec1/coins", 390 - price},
                                          {"scroll/char", 0},
                                          {std::string("items/") + item_key_of[c.item], 0},
                                          {"bought_items/" + std::to_string(c.item), 1}};
    if (c.item == 4) want["bought/energy_drink"] = 1;
    // Merged last, so the keys of the use are added to those of the purchase. For the headband the
    // whole file is coins 310, scroll/char 0, items/headband 0, bought_items/0 1 and
    // using/headband 1.
    for (const auto& [key, value] : c.used) want[key] = value;
    EXPECT_EQ(save_file_keys(game), want) << c.item;
  }
}

TEST(Using, TheFlagsInTheGameStateFollow) {
  Harness game(hub_options(save_text({{"sec1", "coins", 1000}})));
  open_shop(game);
  // Each item is bought and used before the next, all in one game, so an item that upset another's
  // flag would be caught.
  for (int item : {0, 1, 2, 3, 4}) {
    press_item(game, item);
    press_item(game, item);
  }
  const State& s = game.state();
  EXPECT_EQ(s.head_band_use, 1);
  EXPECT_EQ(s.pro_gear_use, 1);
  EXPECT_EQ(s.power_bar_use, 1);
  // Still the full 180, since only the four presses for the last two items follow, about twelve
  // frames in all.
  EXPECT_EQ(s.power_bar_timer, 180);
  EXPECT_EQ(s.char1_minigame, 2);
  EXPECT_EQ(s.energy, 6);
  EXPECT_EQ(s.bought_energy_drinks, 1);
}

TEST(Using, AnItemInUseShowsEquippedAndIgnoresPresses) {
  // 500 coins would pay for any of the three, so a press ignored here is ignored because the item
  // is in use.
  Harness game(hub_options(save_text({{"sec1", "coins", 500},
                                      {"using", "headband", 1},
                                      {"using", "progear", 1},
                                      {"powerbar", "use", 1},
                                      {"powerbar", "time", 90}})));
  open_shop(game);
  game.frames(1);
  for (int item : {0, 1, 2}) {
    upgrade_buy* button = button_of(game, item);
    EXPECT_EQ(button->look(), upgrade_buy::Look::equipped) << item;
    EXPECT_FALSE(button->shows_price()) << item;
    game.press(shop_button_x, shop_button_y(item));
    game.frames(1);
    EXPECT_EQ(button->scale(), 1) << item;
    game.release();
  }
  EXPECT_EQ(game.state().coins, 500);
  EXPECT_EQ(sounds_of(game, "play buy"), 0);
  // The starting save has no such key, and this value, which is no possible count, shows that the
  // presses wrote none.
  EXPECT_EQ(game.saved("items", "headband"), -12345);
}

// A count the shop never writes reads as the nearest it does: one owned, to be used.
TEST(Using, AnOwnedCountOfTwoReadsAsOneThatAPressUses) {
  // 300 coins would also pay for a new headband at 80, so unchanged coins prove that the press
  // used the owned one.
  Harness game(hub_options(save_text({{"sec1", "coins", 300}, {"items", "headband", 2}})));
  open_shop(game);
  upgrade_buy* button = button_of(game, 0);
  EXPECT_EQ(button->item_num, 1);
  EXPECT_EQ(button->look(), upgrade_buy::Look::use);
  press_item(game, 0);
  game.frames(2);
  EXPECT_EQ(button->look(), upgrade_buy::Look::equipped);
  EXPECT_EQ(game.state().coins, 300);
  EXPECT_EQ(game.state().head_band_use, 1);
  EXPECT_EQ(sounds_of(game, "play buy"), 0);
  // The stored count ends at 0 and not 1: the two in the save give a single use. No bought_items
  // key appears, because nothing was bought.
  std::map<std::string, double> want = {
      {"sec1/coins", 300}, {"items/headband", 0}, {"using/headband", 1}, {"scroll/char", 0}};
  EXPECT_EQ(save_file_keys(game), want);
}

TEST(Using, TheEnergyDrinkAtFullEnergyIsGoneAndEnergyStaysSix) {
  // Exactly one drink's price. Full energy blocks neither the purchase nor the use, so the drink
  // is spent and the energy stays at its limit.
  Harness game(hub_options(save_text({{"sec1", "coins", 85}, {"sec1", "energy", 6}})));
  open_shop(game);
  press_item(game, 4);
  press_item(game, 4);
  EXPECT_EQ(game.state().energy, 6);
  std::map<std::string, double> want = {{"sec1/coins", 0},        {"sec1/energy", 6},         {"scroll/char", 0},
                                        {"items/energydrink", 0}, {"bought/energy_drink", 1}, {"bought_items/4", 1}};
  EXPECT_EQ(save_file_keys(game), want);
}

TEST(Using, TheEnergyDrinkDuringARefillEndsItAtTheNextTick) {
  // The same moment as the harness's clock at the start, so the refill begins at the stored 40
  // seconds with no time away added.
  constexpr double now = 20445.5;
  Harness game(hub_options(save_text({{"sec1", "coins", 85},
                                      {"sec1", "energy", 0},
                                      {"energy", "filling", 1},
                                      {"energy", "seconds", 40},
                                      {"energy", "date", now}})));
  open_shop(game);
  press_item(game, 4);
  press_item(game, 4);
  EXPECT_EQ(game.state().energy, 6);
  EXPECT_EQ(game.saved("sec1", "energy"), 6);
  // The use itself clears the flag and the seconds in the save. The state's own flag and the
  // stored date are checked only after the next tick, which clears them.
  EXPECT_EQ(game.saved("energy", "filling"), 0);
  EXPECT_EQ(game.saved("energy", "seconds"), 0);
  game.frames(31);
  EXPECT_EQ(game.state().energy_filling, 0) << "the refill's next tick finds the energy full";
  EXPECT_EQ(game.state().energy_seconds, 0);
  EXPECT_EQ(game.saved("energy", "date"), 0);
}

TEST(VipPass, AtAnAllowanceOfSixNothingIsChargedButTheButtonBounces) {
  // 200 is exactly the price, so it is the allowance of six that stops the purchase and not the
  // coins.
  Harness game(hub_options(save_text({{"sec1", "coins", 200}, {"minigame_size", "0", 6}})));
  open_shop(game);
  upgrade_buy* button = button_of(game, 3);
  game.press(shop_button_x, shop_button_y(3));
  game.frames(1);
  EXPECT_LT(button->scale(), 1);
  game.release();
  game.frames(2);
  EXPECT_EQ(button->look(), upgrade_buy::Look::buy);
  EXPECT_EQ(game.state().coins, 200);
  EXPECT_EQ(sounds_of(game, "play buy"), 0);
  // Achievement 2 (an allowance of six) is the hub checker's, not the shop's.
  std::map<std::string, double> want = {
      {"sec1/coins", 200}, {"minigame_size/0", 6}, {"scroll/char", 0}, {"achievements/ach2", 1}};
  EXPECT_EQ(save_file_keys(game), want);
}

TEST(VipPass, WithTooFewCoinsItDoesNotEvenBounce) {
  // One coin less than in the test before, with the same allowance. The missing bounce shows that
  // the coins are checked before the allowance.
  Harness game(hub_options(save_text({{"sec1", "coins", 199}, {"minigame_size", "0", 6}})));
  open_shop(game);
  game.press(shop_button_x, shop_button_y(3));
  game.frames(1);
  EXPECT_EQ(button_of(game, 3)->scale(), 1);
}

TEST(VipPass, UsedAboveSixTheAllowanceKeepsRising) {
  // The pass is already owned and the save holds no coins. Six stops only the purchase: using an
  // owned pass still raises the allowance from 6 to 7.
  Harness game(hub_options(save_text({{"items", "vip", 1}, {"minigame_size", "0", 6}})));
  open_shop(game);
  ASSERT_EQ(button_of(game, 3)->look(), upgrade_buy::Look::use);
  press_item(game, 3);
  EXPECT_EQ(game.state().char1_minigame, 7);
  EXPECT_EQ(game.saved("minigame_size", "0"), 7);
  EXPECT_EQ(game.saved("items", "vip"), 0);
}

}  // namespace
}  // namespace quillon::testing
