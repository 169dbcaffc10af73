// The front screen's own pictures: its buttons, the price tag, the coin
// counter and the mat the three characters stand on.
#include "art/hub/hub_art.h"

namespace quillon::hub_art {

namespace {

using kit::ButtonFace;
using kit::ButtonShape;
using kit::ButtonStyle;
using kit::Icon;

// A floor mat seen from the front: a rounded top face and a darker edge below it.
void floor_mat(VectorCanvas& canvas, float cx, float cy, float top_w, float bottom_w, float depth, float edge,
               Rgba color) {
  kit::Tone t = kit::tone(color);
  kit::soft_shadow(canvas, cx, cy + depth / 2 + edge, bottom_w * 0.52f, depth * 0.35f, 0.3);
  float top = cy - depth / 2, bottom = cy + depth / 2;
  auto face = [&](float dy) {
    Path p;
    float r = depth * 0.3f;
    p.move_to(cx - top_w / 2 + r, top + dy);
    p.line_to(cx + top_w / 2 - r, top + dy);
    p.quad_to(cx + top_w / 2, top + dy, cx + top_w / 2 + r * 0.3f, top + dy + r * 0.6f);
    p.line_to(cx + bottom_w / 2, bottom + dy - r * 0.6f);
    p.quad_to(cx + bottom_w / 2 + r * 0.1f, bottom + dy, cx + bottom_w / 2 - r, bottom + dy);
    p.line_to(cx - bottom_w / 2 + r, bottom + dy);
    p.quad_to(cx - bottom_w / 2 - r * 0.1f, bottom + dy, cx - bottom_w / 2, bottom + dy - r * 0.6f);
    p.line_to(cx - top_w / 2 - r * 0.3f, top + dy + r * 0.6f);
    p.quad_to(cx - top_w / 2, top + dy, cx - top_w / 2 + r, top + dy);
    p.close();
    return p;
  };
  canvas.fill(face(edge), t.shade);
  Path surface = face(0);
  canvas.fill(surface, Paint::linear(0, top, 0, bottom, {{0, t.light}, {0.35f, t.base}, {1, t.base}}));
  // Two soft stripes along the mat.
  for (float k : {0.3f, 0.7f}) {
    float y = top + depth * k;
    float half = (top_w + (bottom_w - top_w) * k) / 2 - depth * 0.35f;
    canvas.stroke(kit::capsule(cx - half, y, 1.5f, cx + half, y, 1.5f), 2, faded(white, 0.35));
  }
}

void price_tag(VectorCanvas& canvas, int) {
  kit::panel(canvas, 8, 14, 150, 62);
  kit::coin(canvas, 44, 45, 19);
  kit::lock(canvas, 20, 22, 34);
}

// The coin sits well inside the counter, clear of the energy bar's plus.
void coins_counter(VectorCanvas& canvas, int) {
  counter_capsule(canvas, 34, 240, 32, 52);
  kit::coin(canvas, 44, 32, 26);
}

}  // namespace

// The four small buttons are drawn a little smaller than their 84 px touch box.
constexpr float small_button = 72;

void declare_front_pictures(SpriteBank& bank) {
  bank.declare(kit::button_picture("hub_play_button", {ButtonFace{ButtonStyle::primary, Icon::play, "PLAY"}},
                                   ButtonShape::pill, 200, 96));
  bank.declare(kit::button_picture("hub_buy_button", {ButtonFace{ButtonStyle::secondary, Icon::none, "BUY"}},
                                   ButtonShape::pill, 140, 80));
  // Kept clear of the room's right edge, where the front screen's stands.
  bank.declare(kit::button_picture("hub_add_button", ButtonStyle::primary, Icon::plus, 56));
  bank.declare(kit::button_picture("hub_settings_button", ButtonStyle::secondary, Icon::gear, small_button));
  bank.declare(kit::button_picture("hub_like_button", ButtonStyle::danger, Icon::heart, small_button));
  bank.declare(kit::button_picture("hub_more_games_button", ButtonStyle::secondary, Icon::more_games, small_button));
  bank.declare(kit::button_picture("hub_leaderboard_button", ButtonStyle::primary, Icon::trophy, small_button));
  // The backing of a short notice over the sky: dark enough for cream text.
  bank.declare(picture("hub_notice_backing", 460, 56, 230, 28, [](VectorCanvas& canvas, int) {
    canvas.fill(kit::rounded_rect(0, 0, 460, 56, 28), faded(palette::outline, 0.88));
  }));
  // The price sits right of the coin, centred 18 px right of the tag's origin.
  bank.declare(picture("hub_price_tag", 166, 84, 83, 45, price_tag));
  // The balance is right-aligned 16 px right of the origin, before the plus button.
  bank.declare(picture("hub_coins_box", 250, 66, 146, 32, coins_counter));
  bank.declare(picture("hub_stage", 640, 110, 320, 40, [](VectorCanvas& canvas, int) {
    floor_mat(canvas, 320, 40, 560, 612, 56, 12, palette::mat_blue);
  }));
}

}  // namespace quillon::hub_art
