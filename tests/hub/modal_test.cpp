// The hub's one modal rule: what each open panel, card, dialog or flag lets
// through, and the sponsor card of a rewarded video lying over the selector.
#include "hub_support.h"
#include "play/selector.h"

namespace quillon::testing {
namespace {

// A panel of a given layer, as another area would make one.
class stand_in : public Panel {
 public:
  QUILLON_KIND(stand_in)
  explicit stand_in(Layer layer) : layer_(layer) {}
  Layer layer() const override { return layer_; }

 private:
  Layer layer_;
};

TEST(ModalRule, APressActsOnlyWhileNothingIsOpenAboveItsLayer) {
  using Opener = void (*)(Harness&);
  struct Case {
    const char* what;
    Opener open;
    // front screen, stats panel, popup, coins, settings, card
    std::array<bool, 6> acts;
  } cases[] = {
      {"nothing", [](Harness&) {}, {true, true, true, true, true, true}},
      {"menu_open", [](Harness& game) { game.state().menu_open = 1; }, {false, false, true, true, true, true}},
      {"daily_gift_open",
       [](Harness& game) { game.state().daily_gift_open = 1; },
       {false, false, true, true, true, true}},
      {"a panel of the stats screen",
       [](Harness& game) { game.engine().create<stand_in>(0, 0, Layer::popup); },
       {false, false, true, true, true, true}},
      {"settings_open",
       [](Harness& game) { game.state().settings_open = 1; },
       {false, false, false, false, true, true}},
      {"a card",
       [](Harness& game) { game.engine().create<stand_in>(0, 0, Layer::card); },
       {false, false, false, false, false, true}},
      {"the sponsor card", [](Harness& game) { tap_on<add_coins>(game); }, {false, false, false, false, false, false}},
  };
  const Layer layers[6] = {Layer::front_screen, Layer::stats_panel, Layer::popup,
                           Layer::coins,        Layer::settings,    Layer::card};
  for (const Case& c : cases) {
    Harness game(hub_options());
    game.frames(2);
    c.open(game);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(press_may_act(game.engine(), layers[i]), c.acts[i]) << c.what << ", layer " << i;
  }
}

TEST(ModalRule, TheSponsorCardTakesThePressesOfTheSelectorToo) {
  Harness game(hub_options());
  game.frames(2);
  tap_on<play_button>(game);
  game.frames(40);
  game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  game.frames(20);
  minigame_popup* popup = the<minigame_popup>(game);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->made_buttons);
  tap_on<add_coins2>(game);  // the coin button stays usable over the selector
  ASSERT_TRUE(the<sponsor_card>(game)->showing());
  tap_on<forward_minigame>(game);
  game.tap(552, 168);  // the selector's close button
  EXPECT_EQ(popup->current_minigame, 0) << "no paging under the card";
  EXPECT_FALSE(popup->dead()) << "no closing under the card";
  game.seconds(30);
  ASSERT_FALSE(the<sponsor_card>(game)->showing());
  tap_on<forward_minigame>(game);
  EXPECT_EQ(popup->current_minigame, 1) << "once the video is over the selector answers again";
}

}  // namespace
}  // namespace quillon::testing
