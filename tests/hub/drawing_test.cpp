// The hub's screens drawn into the framebuffer: each shows its own pictures
// where the layout puts them (a missing or misplaced picture shows as the
// background instead).
#include "hub_support.h"

namespace quillon::testing {
namespace {

// Reads one pixel of the drawn picture, dropping any fraction of the coordinates. The tests here
// pass true to hub_options so that there is a picture to read.
Rgba pixel(Harness& game, double x, double y) {
  return game.engine().renderer().framebuffer().color_at(static_cast<int>(x), static_cast<int>(y));
}

// Compares channel by channel, so with the default tolerance a colour off by 24 in all three
// channels still matches, while one off by 25 in a single channel does not.
bool near(Rgba a, Rgba b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool orange(Rgba c) { return c.r > 220 && c.g > 100 && c.g < 190 && c.b < 120; }

TEST(HubDrawing, TheFrontScreenShowsItsButtonsAndBalance) {
  Harness game(hub_options(save_text({{"sec1", "coins", 1234567}}), true));
  game.frames(20);
  auto* play = the<play_button>(game);
  EXPECT_TRUE(orange(pixel(game, play->x - 90, play->y + 8))) << "the play button";
  auto* tag = the<prop_character_cost1>(game);
  EXPECT_TRUE(near(pixel(game, tag->x + 50, tag->y + 14), palette::panel_fill)) << "the price tag";
  // Counts cream pixels along one row, over the 112 columns 440 to 551, instead of testing one
  // point, since a single point may fall between the strokes of a digit.
  int cream = 0;
  for (int x = 440; x < 552; ++x)
    if (near(pixel(game, x, layout::coins_box.y), palette::cream_text, 30)) ++cream;
  EXPECT_GT(cream, 10) << "the balance is written in the coin box";
}

TEST(HubDrawing, TheStatsScreenShowsTheWeightTheTilesAndTheBody) {
  Harness game(hub_options(std::nullopt, true));
  open_stats(game, 0);
  EXPECT_TRUE(orange(pixel(game, 102 - 70, 772))) << "the first bottom tile";
  int inked = 0;
  // The background is read from the same row, far left of the writing, so the test does not depend
  // on a fixed background colour.
  Rgba background = pixel(game, 20, 130);
  for (int x = 200; x < 440; ++x)
    if (!near(pixel(game, x, 130), background, 40)) ++inked;
  EXPECT_GT(inked, 60) << "the weight is written above the mat";
  Rgba pink = rgb(0xFF6FA5);
  int top = 0;
  for (int y = 420; y < 560; ++y)
    if (near(pixel(game, 320, y), pink, 40)) ++top;
  EXPECT_GT(top, 5) << "the girl's pink top on the mat";
}

TEST(HubDrawing, TheSettingsPanelAndCardsCoverTheScreen) {
  Harness game(hub_options(std::nullopt, true));
  game.frames(5);
  // Sampled before the panel opens; the later reading of the same point must be darker by more
  // than 100 over the three channels together.
  Rgba corner = pixel(game, 10, 950);
  open_settings(game);
  EXPECT_TRUE(near(pixel(game, 122, 700), palette::panel_fill, 8)) << "the panel";
  Rgba dimmed = pixel(game, 10, 950);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, corner.r + corner.g + corner.b - 100) << "the backdrop";
  tap_on<credits>(game);
  game.frames(10);
  EXPECT_TRUE(near(pixel(game, 70, 600), palette::panel_fill, 8)) << "the credits card, wider than the panel";
  tap_on<exit_settings>(game);
}

TEST(HubDrawing, TheSponsorCardShowsWhileTheVideoPlays) {
  Harness game(hub_options(std::nullopt, true));
  tap_on<add_coins>(game);
  game.frames(30);
  EXPECT_TRUE(near(pixel(game, 110, 620), palette::panel_fill, 8)) << "the card";
  game.seconds(30);
  EXPECT_FALSE(near(pixel(game, 110, 620), palette::panel_fill, 8)) << "gone with the video";
}

}  // namespace
}  // namespace quillon::testing
