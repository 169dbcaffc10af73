// The upgrade shop's pictures: the panel, the strip of a row with the socket
// its icon sits in, the five item icons, titles and descriptions (one frame
// per item), the owned-count badge and the three looks of a row's button.
#include <array>
#include <string_view>

#include "art/hub/hub_art.h"
#include "platform/render/trig.h"

namespace quillon::hub_art {

namespace {

using kit::ButtonFace;
using kit::ButtonStyle;
using kit::Icon;

constexpr float panel_w = 580, panel_h = 700;
constexpr float row_w = 500, row_h = 96;
constexpr float icon_box = 88;
// The texts start left-aligned at their origin and have this much room before the button.
constexpr float text_room = 214, text_box_h = 96;
constexpr float button_w = 136, button_h = 84, button_margin = 8;

struct ItemWords {
  std::string_view title;
  std::array<std::string_view, 2> description;  // one line or two
};

constexpr std::array<ItemWords, 5> item_words{{
    {"Headband", {"More coins next play", ""}},
    {"Pro gear", {"Easier next play", ""}},
    {"Power bar", {"Unlimited energy", "for 3 minutes"}},
    {"VIP pass", {"Unlock the next", "mini-game"}},
    {"Energy drink", {"Refill energy", ""}},
}};

constexpr float title_cap = 24, line_cap = 17, line_gap = 23;

bool two_lines(int item) { return !item_words[size_t(item)].description[1].empty(); }

// The title and the first line of the description, as heights from the row's middle.
float title_y(int item) { return two_lines(item) ? -23 : -13; }
float first_line_y(int item) { return two_lines(item) ? 7 : 17; }

float fitted(Face face, std::string_view text, float cap) {
  float width = kit::text_width(face, text, cap);
  return width > text_room ? text_room / width : 1;
}

void row_strip(VectorCanvas& canvas, int) {
  Path strip = kit::rounded_rect(4, 4, row_w, row_h, 22);
  canvas.fill(kit::rounded_rect(4, 7, row_w, row_h, 22), faded(palette::panel_border, 0.12));
  canvas.fill(strip, palette::panel_shadow);
  canvas.fill(kit::rounded_rect(10, 8, row_w - 12, row_h * 0.42f, 18), faded(white, 0.35));
  // The socket the icon stands in.
  float cx = 4 + 46, cy = 4 + row_h / 2, r = 38;
  canvas.fill(kit::circle(cx, cy + 2, r), faded(palette::panel_border, 0.16));
  canvas.fill(kit::circle(cx, cy, r), Paint::linear(0, cy - r, 0, cy + r, {{0, white}, {1, palette::panel_fill}}));
  canvas.stroke(kit::circle(cx, cy, r - 1.5f), 3, faded(palette::panel_border, 0.18));
}

// A terry sweatband seen from a little above, with a white stripe round it.
void headband_icon(VectorCanvas& canvas, float cx, float cy) {
  kit::Tone red = kit::tone(palette::headband);
  kit::soft_shadow(canvas, cx, cy + 24, 30, 6, 0.25);
  float rx = 29, ry = 13, band = 15;
  Path back;
  back.arc(cx, cy - 4, rx, ry, 0, 180);
  canvas.stroke(back, band, red.shade);
  Path inside;
  inside.arc(cx, cy - 4, rx - 2, ry - 2, 10, 160);
  canvas.stroke(inside, 4, kit::darker(palette::headband, 0.4));
  Path front;
  front.arc(cx, cy + 4, rx, ry, 180, 180);
  canvas.stroke(front, band + 2, red.base);
  // The terry's ribs across the front.
  for (int i = 1; i < 10; ++i) {
    double a = 180 + i * 18.0;
    float px = cx + rx * float(cos_deg(a)), py = cy + 4 - ry * float(sin_deg(a));
    canvas.stroke(kit::capsule(px, py - band / 2 + 2, 0.6f, px, py + band / 2 - 1, 0.6f), 1.4f, faded(red.shade, 0.6));
  }
  Path stripe;
  stripe.arc(cx, cy + 4, rx, ry, 185, 170);
  canvas.stroke(stripe, 3.5f, white);
  Path shine;
  shine.arc(cx, cy + 1, rx - 3, ry - 3, 200, 50);
  canvas.stroke(shine, 3, faded(red.light, 0.9));
  // The little tag on the front.
  canvas.fill(kit::rounded_rect(cx + 4, cy + 9, 13, 11, 3), white);
  canvas.fill(kit::rounded_rect(cx + 7, cy + 12, 7, 5, 1.5f), red.base);
}

// A running shoe, toe to the right, with a zigzag stripe: the pro's gear.
void pro_gear_icon(VectorCanvas& canvas, float cx, float cy) {
  kit::soft_shadow(canvas, cx, cy + 22, 34, 6, 0.25);
  kit::Tone blue = kit::tone(palette::grade_b);
  canvas.save();
  canvas.translate(cx, cy + 4);
  Path upper;
  upper.move_to(-31, 10);
  upper.line_to(-33, -6);
  upper.quad_to(-33, -17, -25, -20);
  upper.quad_to(-18, -13, -10, -16);
  upper.line_to(-6, -25);
  upper.quad_to(-1, -27, 2, -22);
  upper.quad_to(10, -10, 24, -6);
  upper.quad_to(34, -3, 34, 6);
  upper.line_to(34, 10);
  upper.close();
  kit::blob(canvas, upper, blue);
  // The toe cap and the heel tab.
  Path toe;
  toe.move_to(20, -7);
  toe.quad_to(34, -3, 34, 6);
  toe.line_to(34, 10);
  toe.line_to(16, 10);
  toe.quad_to(14, 0, 20, -7);
  canvas.fill(toe, palette::sneaker);
  canvas.fill(kit::rounded_rect(-35, -14, 8, 18, 4), palette::primary);
  // The collar's lining and the laces.
  canvas.fill(kit::ellipse(-18, -16, 8, 3), blue.shade);
  for (int i = 0; i < 3; ++i) {
    float lx = -2 + i * 6.5f, ly = -18 + i * 4.2f;
    canvas.stroke(kit::capsule(lx - 3.5f, ly - 2.5f, 1.2f, lx + 3.5f, ly + 2.5f, 1.2f), 2.6f, white);
  }
  // A zigzag stripe along the side.
  Path stripe;
  stripe.add_polygon({-26, 2, -14, -8, -10, -2, 4, -12, 0, 0, -12, 6, -16, 0}, true);
  canvas.fill(stripe, palette::primary);
  // The sole, white with a grey tread.
  canvas.fill(kit::rounded_rect(-35, 8, 71, 11, 5.5f), palette::sneaker_sole);
  canvas.fill(kit::rounded_rect(-35, 7, 71, 8, 4), palette::sneaker);
  for (int i = 0; i < 6; ++i)
    canvas.fill(kit::rounded_rect(-28 + i * 10.0f, 15.5f, 5, 2.5f, 1.2f), palette::iron_light);
  canvas.restore();
}

// A wrapped energy bar lying at a slant, crimped at both ends.
void power_bar_icon(VectorCanvas& canvas, float cx, float cy) {
  kit::soft_shadow(canvas, cx, cy + 24, 32, 6, 0.25);
  canvas.save();
  canvas.translate(cx, cy);
  canvas.rotate(-24);
  kit::Tone wrap = kit::tone(palette::energy);
  for (int side : {-1, 1}) {
    Path crimp;
    float x0 = side * 25.0f, x1 = side * 36.0f;
    crimp.move_to(x0, -11);
    for (int k = 0; k <= 4; ++k) crimp.line_to(k % 2 == 0 ? x1 : x1 - side * 3.0f, -11 + k * 5.5f);
    crimp.line_to(x0, 11);
    crimp.close();
    canvas.fill(crimp, wrap.light);
  }
  Path body = kit::rounded_rect(-27, -15, 54, 30, 9);
  kit::blob(canvas, body, wrap);
  canvas.fill(kit::rounded_rect(-22, -11, 44, 6, 3), faded(white, 0.3));
  canvas.fill(kit::rounded_rect(-13, -10, 26, 20, 5), palette::cream_text);
  kit::bolt(canvas, 0, 0, 17, palette::grade_s);
  canvas.restore();
}

// A golden ticket with a star and the letters VIP.
void vip_pass_icon(VectorCanvas& canvas, float cx, float cy) {
  kit::soft_shadow(canvas, cx, cy + 24, 32, 6, 0.25);
  canvas.save();
  canvas.translate(cx, cy);
  canvas.rotate(10);
  kit::Tone gold = kit::tone(palette::grade_s);
  // Rounded corners, and a half-round notch bitten out of each end.
  Path ticket;
  ticket.move_to(-25, -21);
  ticket.line_to(25, -21);
  ticket.quad_to(32, -21, 32, -14);
  ticket.line_to(32, -7);
  ticket.arc(32, 0, 7, 7, 90, 180);
  ticket.line_to(32, 14);
  ticket.quad_to(32, 21, 25, 21);
  ticket.line_to(-25, 21);
  ticket.quad_to(-32, 21, -32, 14);
  ticket.line_to(-32, 7);
  ticket.arc(-32, 0, 7, 7, -90, 180);
  ticket.line_to(-32, -14);
  ticket.quad_to(-32, -21, -25, -21);
  ticket.close();
  kit::blob(canvas, ticket, gold);
  canvas.stroke(kit::rounded_rect(-26, -16, 52, 32, 4), 2, faded(gold.shade, 0.9));
  kit::LabelStyle style;
  style.fill = palette::brown_text;
  style.outline_width = 0;
  style.shadow_dy = 0;
  kit::label(canvas, "VIP", 5, 1, 14, style);
  kit::star(canvas, -15, 0, 6, white);
  canvas.restore();
}

// A can with a bolt on the front.
void energy_drink_icon(VectorCanvas& canvas, float cx, float cy) {
  kit::soft_shadow(canvas, cx, cy + 29, 22, 5, 0.25);
  kit::Tone can = kit::tone(palette::secondary);
  float w = 38, top = cy - 27, bottom = cy + 27;
  Path body;
  body.move_to(cx - w / 2, top + 5);
  body.line_to(cx + w / 2, top + 5);
  body.line_to(cx + w / 2, bottom - 4);
  body.arc(cx, bottom - 4, w / 2, 5, 0, -180);
  body.close();
  canvas.fill(body, Paint::linear(cx - w / 2, 0, cx + w / 2, 0,
                                  {{0, can.shade}, {0.3f, can.light}, {0.55f, can.base}, {1, can.shade}}));
  // The silver lid with its rim and tab.
  canvas.fill(kit::ellipse(cx, top + 5, w / 2, 5), palette::iron_light);
  canvas.fill(kit::ellipse(cx, top + 4, w / 2 - 2, 4), palette::steel);
  canvas.fill(kit::rounded_rect(cx - 6, top + 1, 12, 5, 2.5f), palette::iron_light);
  // A band of colour with the bolt on it.
  canvas.fill(kit::rounded_rect(cx - w / 2, cy - 9, w, 22, 2), faded(palette::outline, 0.25));
  kit::bolt(canvas, cx, cy + 2, 24, palette::grade_s);
  canvas.fill(kit::rounded_rect(cx - w / 2 + 5, top + 12, 4, bottom - top - 22, 2), faded(white, 0.45));
}

void item_icon(VectorCanvas& canvas, int item) {
  float c = icon_box / 2;
  switch (item) {
    case 0:
      headband_icon(canvas, c, c - 2);
      break;
    case 1:
      pro_gear_icon(canvas, c, c);
      break;
    case 2:
      power_bar_icon(canvas, c, c - 2);
      break;
    case 3:
      vip_pass_icon(canvas, c, c - 2);
      break;
    default:
      energy_drink_icon(canvas, c, c - 2);
      break;
  }
}

void item_title(VectorCanvas& canvas, int item) {
  kit::LabelStyle style;
  style.align = kit::Align::left;
  style.fill = palette::brown_text;
  style.outline_width = 0;
  style.shadow_dy = 0;
  std::string_view title = item_words[size_t(item)].title;
  style.xscale = fitted(Face::display, title, title_cap);
  kit::label(canvas, title, 0, text_box_h / 2 + title_y(item), title_cap, style);
}

void item_description(VectorCanvas& canvas, int item) {
  float y = text_box_h / 2 + first_line_y(item);
  for (std::string_view line : item_words[size_t(item)].description) {
    if (line.empty()) continue;
    float squeeze = fitted(Face::plain, line, line_cap);
    Path text = kit::text_path(Face::plain, line, line_cap, 0, y, kit::Align::left);
    canvas.save();
    canvas.scale(squeeze, 1);
    canvas.fill(text, palette::panel_border);
    canvas.restore();
    y += line_gap;
  }
}

void count_badge(VectorCanvas& canvas, int) {
  canvas.fill(kit::circle(18, 19.5f, 16), faded(palette::outline, 0.3));
  canvas.fill(kit::circle(18, 18, 16), white);
  canvas.fill(kit::circle(18, 18, 13), palette::brown_text);
  canvas.fill(kit::ellipse(15, 11.5f, 6.5f, 3), faded(white, 0.35));
}

// Buy (the price is drawn beside the coin by the game), use, equipped (dimmed: it takes no press).
void buy_button(VectorCanvas& canvas, int frame) {
  float cx = button_margin + button_w / 2, cy = button_margin + button_h / 2;
  switch (frame) {
    case 0:
      kit::pill_button(canvas, cx, cy, button_w, button_h, ButtonFace{ButtonStyle::primary, Icon::none, ""});
      kit::coin(canvas, cx - 42, cy - 4, 17);
      break;
    case 1:
      kit::pill_button(canvas, cx, cy, button_w, button_h, ButtonFace{ButtonStyle::secondary, Icon::none, "USE"});
      break;
    default:
      kit::pill_button(canvas, cx, cy, button_w, button_h, ButtonFace{ButtonStyle::cream, Icon::check, "ON"});
      break;
  }
}

}  // namespace

void declare_shop_pictures(SpriteBank& bank) {
  bank.declare(picture("shop_panel", panel_w, panel_h, panel_w / 2, panel_h / 2, [](VectorCanvas& canvas, int) {
    kit::popup_panel(canvas, 0, 0, panel_w, panel_h, "SHOP", palette::secondary);
  }));
  // The strip is centred on the row; its icon socket stands 204 px left of the centre.
  bank.declare(picture("shop_row", row_w + 8, row_h + 10, 4 + row_w / 2, 4 + row_h / 2, row_strip));
  bank.declare(picture("shop_item_icons", icon_box, icon_box, icon_box / 2, icon_box / 2, item_icon, 5));
  // Titles and descriptions start at their origin, level with the row's middle.
  bank.declare(picture("shop_item_titles", text_room + 4, text_box_h, 0, text_box_h / 2, item_title, 5));
  bank.declare(picture("shop_item_texts", text_room + 4, text_box_h, 0, text_box_h / 2, item_description, 5));
  bank.declare(picture("shop_count_badge", 36, 40, 18, 18, count_badge));
  bank.declare(picture("shop_buy_button", button_w + 2 * button_margin, button_h + 2 * button_margin,
                       button_margin + button_w / 2, button_margin + button_h / 2, buy_button, 3));
}

}  // namespace quillon::hub_art
