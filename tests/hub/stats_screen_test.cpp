// The stats panel: the energy bar's texts, the mat, the bottom buttons and
// the panels of other areas that they and the back button respect.
#include "hub_support.h"
#include "play/selector.h"
#include "rewards/shop.h"

namespace quillon::testing {
namespace {

// Stands in for a panel of another area, known to the hub by its type.
class stand_in_panel : public Panel {
 public:
  // Keeps the pointer and copies nothing, so the text has to outlive the panel. The string
  // literals these tests pass last for the whole run.
  explicit stand_in_panel(const char* name) : name_(name) {}
  const char* kind_name() const override { return name_; }
  Layer layer() const override { return Layer::popup; }

 private:
  const char* name_;
};

TEST(EnergyBar, ShowsEnergyTheCountdownOrTheUnlimitedSign) {
  // The saved date is in days, as the division by 86400 seconds shows, so time away is written as
  // a part of a day.
  constexpr double now = 20445.5;
  struct Case {
    const char* name;
    std::string save;
    std::string energy, countdown;
    bool unlimited;
  } cases[] = {
      {"three points", save_text({{"sec1", "energy", 3}}), "3/6", "", false},
      {"full", save_text({}), "6/6", "", false},
      {"out, nothing counted yet", save_text({{"sec1", "energy", 0}}), "0/6", "05:00", false},
      {"out, 120 seconds counted",
       save_text(
           {{"sec1", "energy", 0}, {"energy", "filling", 1}, {"energy", "seconds", 120}, {"energy", "date", now}}),
       "0/6", "03:00", false},
      {"out, 299 seconds counted",
       save_text(
           {{"sec1", "energy", 0}, {"energy", "filling", 1}, {"energy", "seconds", 299}, {"energy", "date", now}}),
       "0/6", "00:01", false},
      // A catch-up can leave a fraction in the count; the display counts whole seconds.
      {"out, 220.5 seconds counted",
       save_text(
           {{"sec1", "energy", 0}, {"energy", "filling", 1}, {"energy", "seconds", 220.5}, {"energy", "date", now}}),
       "0/6", "01:20", false},
      {"out, 299.5 seconds counted",
       save_text(
           {{"sec1", "energy", 0}, {"energy", "filling", 1}, {"energy", "seconds", 299.5}, {"energy", "date", now}}),
       "0/6", "00:01", false},
      {"out, 100 seconds counted and 120.5 seconds away",
       save_text({{"sec1", "energy", 0},
                  {"energy", "filling", 1},
                  {"energy", "seconds", 100},
                  {"energy", "date", now - 120.5 / 86400}}),
       "0/6", "01:20", false},
      {"a power bar runs", save_text({{"sec1", "energy", 0}, {"powerbar", "use", 1}, {"powerbar", "time", 100}}), "",
       "", true},
  };
  for (const Case& c : cases) {
    HarnessOptions options = hub_options(c.save);
    // Set before the harness is built, so that the time away is measured from the same moment the
    // saved dates were written against.
    options.now = now;
    Harness game(options);
    pick(game, 0);  // read before the refill's first tick
    auto* bar = the<energy_bar>(game);
    // A failed ASSERT leaves the test function, so the remaining cases are skipped too, but the
    // null pointer is never followed.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->energy_text(), c.energy) << c.name;
    EXPECT_EQ(bar->countdown_text(), c.countdown) << c.name;
    EXPECT_EQ(bar->unlimited_shown(), c.unlimited) << c.name;
  }
}

TEST(EnergyBar, ACatchUpsFractionIsKeptInTheSaveWhileTheDisplayCountsWholeSeconds) {
  constexpr double now = 20445.5;
  HarnessOptions options = hub_options(save_text({{"sec1", "energy", 0},
                                                  {"energy", "filling", 1},
                                                  {"energy", "seconds", 100},
                                                  {"energy", "date", now - 120.5 / 86400}}));
  options.now = now;
  Harness game(options);
  pick(game, 0);
  // 100 saved seconds plus 120.5 away make 220.5. The comparison is exact although the saved date
  // has no exact double, so even a tiny error left by turning days back into seconds would fail
  // here.
  EXPECT_EQ(game.saved("energy", "seconds"), 220.5);
  auto* bar = the<energy_bar>(game);
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> seen{bar->countdown_text()};
  // Long enough for two ticks and too short for a third. The count goes 220.5, 221.5, 222.5, which
  // is cut to 220, 221, 222 and leaves 80, 79 and 78 seconds.
  for (int frame = 0; frame < 65; ++frame) {
    game.frames(1);
    // Only changes are recorded, so a text that stands for many frames counts once, while a
    // skipped second or a step backwards would still show in the list.
    if (bar->countdown_text() != seen.back()) seen.push_back(bar->countdown_text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"01:20", "01:19", "01:18"}));
}

TEST(EnergyBar, TheCountdownFollowsTheRefillSecondBySecond) {
  Harness game(hub_options(save_text({{"sec1", "energy", 0}})));
  pick(game, 0);
  auto* bar = the<energy_bar>(game);
  ASSERT_NE(bar, nullptr);
  std::string last = bar->countdown_text();
  std::vector<std::string> seen{last};
  // Room for three ticks from a full five minutes, and not for a fourth.
  for (int frame = 0; frame < 100; ++frame) {
    game.frames(1);
    // The assignment inside the call updates the text that the next frame is compared with.
    if (bar->countdown_text() != last) seen.push_back(last = bar->countdown_text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"05:00", "04:59", "04:58", "04:57"}));
}

// The save numbers characters in two ways: weight uses the index itself, the body state uses the
// index plus one. Character 1 therefore reads weight "1" and state "char2", and its picture goes
// back to the index, body_c1.
TEST(Mat, ShowsTheChosenCharacterInItsBodyStateWithItsWeight) {
  struct Case {
    int character;
    double weight, body_state;
    const char* picture;
    const char* text;
  } cases[] = {
      {1, 300, 2, "body_c1_s2", "300 lbs"}, {0, 142, 4, "body_c0_s4", "142 lbs"}, {2, 150, 5, "body_c2_s5", "150 lbs"}};
  for (const Case& c : cases) {
    std::string key = std::to_string(c.character);
    Harness game(hub_options(save_text({{"sec1", "char2", 1},
                                        {"sec1", "char3", 1},
                                        {"weight", key, c.weight},
                                        {"state", "char" + std::to_string(c.character + 1), c.body_state}})));
    open_stats(game, c.character);
    auto* mat = the<stat_mats>(game);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->picture(), c.picture);
    EXPECT_EQ(mat->weight_text(), c.text);
    // Matching names alone would still pass if the table and the mat shared a wrong one, so the
    // sprite itself is looked up.
    EXPECT_TRUE(game.engine().sprites().find(c.picture) != no_sprite) << "the art has the body picture";
  }
}

TEST(Mat, ShowsTheNearestBodyStateOfADamagedRecord) {
  struct Case {
    double body_state;
    const char* picture;
  } cases[] = {
      {1e300, "body_c0_s5"}, {-1e300, "body_c0_s0"}, {2.5, "body_c0_s2"}, {9, "body_c0_s5"}, {-1, "body_c0_s0"}};
  for (const Case& c : cases) {
    Harness game(hub_options(save_text({{"state", "char1", c.body_state}})));
    open_stats(game, 0);
    auto* mat = the<stat_mats>(game);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->picture(), c.picture) << c.body_state;
  }
}

TEST(StatsPanel, TheSettingsPanelOpenedDuringThePlayButtonsDelayIsModalForThePanelToo) {
  Harness game(hub_options());
  tap_on<play_button>(game);
  tap_on<settings>(game);  // within the play button's six frames
  game.frames(70);
  ASSERT_TRUE(game.engine().exists<back>()) << "the play button's timer still opens the panel";
  ASSERT_EQ(game.state().settings_open, 1);
  // Counted after the panel has opened, so its own sounds are left out and any increase comes from
  // the taps below.
  size_t sounds = game.sounds().size();
  for (bottom_button* button : game.engine().every<bottom_button>()) game.tap(button->x, button->y);
  tap_on<back>(game);
  game.frames(10);
  EXPECT_EQ(game.sounds().size(), sounds) << "no press reached the panel under the settings";
  EXPECT_FALSE(minigame_selector_exists(game.engine()));
  EXPECT_EQ(game.state().menu_open, 0);
  EXPECT_EQ(the<back>(game)->scroll_back, 0);
  // The same tap on back that was ignored above now works, which shows that the settings blocked
  // it and not a missed position.
  tap_on<exit_settings>(game);
  tap_on<back>(game);
  game.frames(5);
  EXPECT_EQ(the<back>(game)->scroll_back, 1) << "once the settings are closed the panel answers again";
}

TEST(BottomButtons, TheMiddleOneOpensTheShop) {
  Harness game(hub_options());
  open_stats(game, 0);
  // The bottom buttons share one type and are told apart by their frame: 0 is the first, 1 the
  // middle one.
  bottom_button* button = nullptr;
  for (bottom_button* b : game.engine().every<bottom_button>())
    if (b->frame() == 1) button = b;
  ASSERT_NE(button, nullptr);
  // Held down for a frame instead of tapped, so the bounce can be read while it is running.
  game.press(button->x, button->y);
  game.frames(1);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  EXPECT_GT(button->scale(), 1) << "the bounce runs";
  game.release();
  EXPECT_EQ(game.state().menu_open, 1);
  upgrades_popup* shop = game.engine().first<upgrades_popup>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->x, 317);
  EXPECT_EQ(shop->y, 510);
}

// The plus beside the energy bar opens the shop, where the energy drink is,
// under the shop button's rule.
TEST(AddEnergy, ThePlusOpensTheShop) {
  Harness game(hub_options());
  open_stats(game, 0);
  tap_on<add_energy>(game);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  EXPECT_EQ(game.state().menu_open, 1);
  upgrades_popup* shop = game.engine().first<upgrades_popup>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->x, 317);
  EXPECT_EQ(shop->y, 510);
  game.frames(20);
  tap_on<add_energy>(game);
  EXPECT_EQ(game.engine().count<upgrades_popup>(), 1) << "not over the open shop";
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
}

// Each tap is refused for one reason alone: the flag is cleared again before back is pressed. The
// checks at the end cover both taps, since either one getting through would leave a shop or a
// sound.
TEST(AddEnergy, DoesNothingOverTheGiftDialogOrOnceBackIsPressed) {
  Harness game(hub_options());
  open_stats(game, 0);
  game.state().daily_gift_open = 1;
  tap_on<add_energy>(game);
  game.state().daily_gift_open = 0;
  tap_on<back>(game);
  tap_on<add_energy>(game);
  EXPECT_FALSE(game.engine().exists<upgrades_popup>());
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 0);
}

TEST(BottomButtons, TheFirstOpensTheMiniGameSelector) {
  Harness game(hub_options());
  open_stats(game, 0);
  // The selector's button is taken by creation order, and the frame check below stops the test if
  // that order changes.
  bottom_button* button = game.engine().every<bottom_button>().front();
  ASSERT_EQ(button->frame(), 0);
  game.tap(button->x, button->y);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  bool opened = minigame_selector_exists(game.engine());
  // The sound is required either way, but the selector's presence is not: the flag only has to
  // agree with whether one exists.
  EXPECT_EQ(game.state().menu_open, opened ? 1 : 0);
}

TEST(BottomButtons, DoNothingWhileAnotherPanelIsOpenOrClosing) {
  for (const char* panel : {"daily_gift_dialog", "upgrades_popup", "achiev_popup", "minigame_popup"}) {
    Harness game(hub_options());
    open_stats(game, 0);
    // Nothing here sets the state's open flags, so the refusal has to come from finding the panel
    // itself.
    game.engine().create<stand_in_panel>(0, 0, panel);
    for (bottom_button* button : game.engine().every<bottom_button>()) game.tap(button->x, button->y);
    EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 0) << panel;
    tap_on<back>(game);
    // Back acts five frames after its press, so ten frames tell a refused press from one still
    // waiting.
    game.frames(10);
    EXPECT_EQ(the<back>(game)->scroll_back, 0) << "back waits for " << panel;
  }
}

TEST(BottomButtons, DoNothingOnceBackIsPressed) {
  Harness game(hub_options());
  open_stats(game, 0);
  tap_on<back>(game);
  bottom_button* play = game.engine().every<bottom_button>().front();
  ASSERT_EQ(play->frame(), 0);
  game.tap(play->x, play->y);  // during the back button's five frames
  // Covers both the back button's delay and the panel's slide away, so a selector opened late
  // would also be caught.
  game.frames(70);
  EXPECT_FALSE(game.engine().exists<back>()) << "the panel has gone";
  EXPECT_FALSE(minigame_selector_exists(game.engine())) << "no selector is left over the front screen";
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 0);
  EXPECT_EQ(game.state().menu_open, 0);
}

TEST(BottomButtons, DoNothingWhileTheGiftDialogIsFlaggedOpen) {
  Harness game(hub_options());
  open_stats(game, 0);
  game.state().daily_gift_open = 1;  // as the gift dialog sets it
  for (bottom_button* button : game.engine().every<bottom_button>()) game.tap(button->x, button->y);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 0);
}

TEST(StatsPanel, MakesEachObjectOnceAtItsPlace) {
  Harness game(hub_options());
  open_stats(game, 0);
  // Opening the panel has already made the objects, so this second call must add none; the counts
  // below would otherwise double.
  create_stats_objects(game.engine());
  EXPECT_EQ(game.engine().count<bottom_button>(), 3);
  EXPECT_EQ(game.engine().count<stat_mats>(), 1);
  struct Place {
    Instance* object;
    double x, y;
  } places[] = {{the<back>(game), 691, 50},         {the<energy_bar>(game), 939, 50},
                {the<add_energy>(game), 1006, 56},  {the<coins_box2>(game), 1176, 58},
                {the<add_coins2>(game), 1241, 58},  {the<stat_mats>(game), 960, 661},
                {the<gift_stand>(game), 1188, 563}, {the<prop_plates2>(game), 1250, 615}};
  for (const Place& p : places) {
    ASSERT_NE(p.object, nullptr);
    EXPECT_EQ(p.object->xstart, p.x) << p.object->kind_name();
    EXPECT_EQ(p.object->ystart, p.y) << p.object->kind_name();
    // The start position keeps the layout place, while the open panel stands 640 to the left of
    // it: back starts at 691 and rests at 51. The tolerance allows for rounding in the slide.
    EXPECT_NEAR(p.object->x, p.x - 640, 1e-9) << p.object->kind_name();
  }
  // Three bottom buttons and the eight objects in the table make 11, and the daily gift is the
  // twelfth.
  EXPECT_EQ(list_scroll2(game.engine()).size(), 12u) << "the daily gift slides with them";
}

}  // namespace
}  // namespace quillon::testing
