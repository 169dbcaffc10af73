// The pictures every area shares: backgrounds, the splash, the logo, and the
// kit's signs, digits and buttons as ready-made pictures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "art/pictures.h"
#include "art/shared/scenes.h"

namespace quillon {
namespace {

using namespace kit;

// A sign drawn centred in a square picture whose origin is its centre.
PictureDecl centred(std::string name, float size, std::function<void(VectorCanvas&, float c)> draw, int frames = 1) {
  PictureDecl d;
  d.name = std::move(name);
  d.frames = frames;
  d.width = d.height = size;
  d.origin_x = d.origin_y = size / 2;
  // The wrapper hands the sign half the size, which is its centre on both axes, and drops the
  // frame number. It holds its own copies of the size and the drawing function, because it runs
  // after this function has returned.
  d.draw = [draw = std::move(draw), size](VectorCanvas& canvas, int) { draw(canvas, size / 2); };
  return d;
}

// A picture of a group.
PictureDecl in(const char* group, PictureDecl decl) {
  // Works on its own copy of the declaration and hands it back, so a call can be nested straight
  // inside declare().
  decl.group = group;
  return decl;
}

// The name becomes the picture's name, and the cap height drives all other measures in digits().
struct DigitSet {
  const char* name;
  float cap;
};
// Large: the score circle (two of them 44 px apart); small: its three-digit
// form (31 px apart); clock and coins: the play frame's clock and counters.
constexpr DigitSet digit_sets[] = {
    {"digits_large", 54}, {"digits_small", 36}, {"digits_clock", 40}, {"digits_coins", 30}};

// Builds one picture with ten frames, where frame n shows the digit n. Width, height and origin
// all follow from the cap height and the measured glyphs.
PictureDecl digits(const DigitSet& set) {
  float line = set.cap / 6, drop = set.cap / 10;
  float widest = 0;
  // All ten digits share the width of the widest, so a number keeps its spacing while its digits
  // change.
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, text_width(Face::display, std::string(1, d), set.cap));
  PictureDecl p;
  p.name = set.name;
  p.frames = 10;
  p.width = std::ceil(widest + 2 * line + 4);
  // Room for the glyph, a border above and below, the drop underneath and 4 spare, rounded up to
  // whole pixels. For the clock's cap of 40 that is 44.8 + 13.3 + 4 + 4 = 66.1, so 67.
  p.height = std::ceil(set.cap * 1.12f + 2 * line + drop + 4);
  p.origin_x = p.width / 2;
  // The room for the drop is at the bottom only, so the origin sits half a drop above the
  // picture's middle, on the digit's own centre. For the clock: (67 - 4) / 2 = 31.5.
  p.origin_y = (p.height - drop) / 2;
  float cx = p.origin_x, cy = p.origin_y;
  // The lambda copies the numbers it needs, since set and p are gone or moved by the time it
  // draws.
  p.draw = [cap = set.cap, cx, cy](VectorCanvas& canvas, int frame) {
    LabelStyle style;
    style.gloss = true;
    label(canvas, std::string(1, char('0' + frame)), cx, cy, cap, style);
  };
  return p;
}

// Two round dots in the digits' style (a colon glyph's dots run together under a thick outline).
PictureDecl clock_separator() {
  // Index 2 is the clock's entry in digit_sets, so reordering that table would size the dots for
  // another set. With its cap of 40 the radius is 4.4 and the outline about 4.4 more.
  float cap = digit_sets[2].cap, r = cap * 0.11f, line = cap / 9;
  PictureDecl p;
  p.name = "clock_separator";
  p.width = std::ceil(2 * (r + line) + 8);
  // The same sum as in digits(), where two borders of cap / 6 make cap / 3. Height and origin
  // therefore match the clock digits, 67 and 31.5, and the dots line up with them when placed at
  // the same y. Change both together.
  p.height = std::ceil(cap * 1.12f + cap / 3 + cap / 10 + 4);
  p.origin_x = p.width / 2;
  p.origin_y = (p.height - cap / 10) / 2;
  p.draw = [cap, r, line, cx = p.origin_x, cy = p.origin_y](VectorCanvas& canvas, int) {
    // The dots lie 9.6 above and below the centre. Their outlined radius is about 8.8, which
    // leaves some 1.5 px between the two rings.
    for (float dy : {-cap * 0.24f, cap * 0.24f}) {
      // Shadow, dark disc and white disc are stacked in this order; the rim is the part of the
      // dark disc that the white one leaves showing.
      canvas.fill(circle(cx, cy + dy + cap / 10, r + line), faded(black, 0.35));
      canvas.fill(circle(cx, cy + dy, r + line), palette::outline);
      canvas.fill(circle(cx, cy + dy, r), white);
    }
  };
  return p;
}

// Five frames, one per grade. The frame number goes straight to the grade helpers, so the frame
// order is their grade order.
PictureDecl grade_letters() {
  float cap = 120;
  PictureDecl p;
  p.name = "grade_letters";
  p.frames = 5;
  p.width = p.height = 180;
  p.origin_x = p.origin_y = 90;
  p.draw = [cap](VectorCanvas& canvas, int frame) {
    LabelStyle style;
    style.fill = lighter(grade_color(frame), 0.25);
    style.fill_bottom = grade_color(frame);
    style.outline = grade_outline(frame);
    style.outline_width = 10;
    style.shadow_dy = 8;
    style.gloss = true;
    // Drawn at 86, 4 above the origin. That is half the shadow's 8, so the letter and its shadow
    // together are centred on 90.
    label(canvas, std::string(1, grade_char(frame)), 90, 86, cap, style);
  };
  return p;
}

// One row of the table below. The group is set per button, because some are needed in play and the
// others in the hub.
struct ButtonEntry {
  const char* name;
  ButtonStyle style;
  Icon icon;
  const char* group;
};

// Round icon buttons, 96 px across: comfortably above the 80 px touch minimum.
constexpr ButtonEntry round_buttons[] = {
    {"icon_button_play", ButtonStyle::primary, Icon::play, picture_groups::play},
    {"icon_button_back", ButtonStyle::secondary, Icon::back, picture_groups::hub},
    {"icon_button_forward", ButtonStyle::secondary, Icon::forward, picture_groups::hub},
    {"icon_button_plus", ButtonStyle::primary, Icon::plus, picture_groups::hub},
    {"icon_button_settings", ButtonStyle::secondary, Icon::gear, picture_groups::hub},
    {"icon_button_like", ButtonStyle::danger, Icon::heart, picture_groups::hub},
    {"icon_button_more_games", ButtonStyle::secondary, Icon::more_games, picture_groups::hub},
    {"icon_button_leaderboard", ButtonStyle::primary, Icon::trophy, picture_groups::hub},
    {"icon_button_close", ButtonStyle::danger, Icon::close, picture_groups::hub},
    {"icon_button_pause", ButtonStyle::secondary, Icon::pause, picture_groups::play},
    {"icon_button_home", ButtonStyle::secondary, Icon::home, picture_groups::play},
    {"icon_button_restart", ButtonStyle::primary, Icon::restart, picture_groups::play},
    {"icon_button_reset", ButtonStyle::danger, Icon::reset, picture_groups::hub},
    {"icon_button_credits", ButtonStyle::secondary, Icon::info, picture_groups::hub},
    {"icon_button_shop", ButtonStyle::primary, Icon::shop, picture_groups::hub},
    {"icon_button_achievements", ButtonStyle::primary, Icon::medal, picture_groups::hub},
    {"icon_button_ok", ButtonStyle::secondary, Icon::check, picture_groups::hub},
    {"icon_button_video", ButtonStyle::primary, Icon::video, picture_groups::hub},
};

// Shared by the plain buttons and the music and sound switches, so they stay the same size side by
// side.
constexpr float round_button_size = 96;

void declare_buttons(SpriteBank& bank) {
  for (const ButtonEntry& b : round_buttons)
    bank.declare(in(b.group, button_picture(b.name, b.style, b.icon, round_button_size)));
  // Switches: frame 0 on, frame 1 off.
  const char* hub = picture_groups::hub;
  // The order of the two faces is the frame order, so swapping them would show the off look for a
  // switch that is on.
  bank.declare(
      in(hub, button_picture("icon_button_music",
                             {{ButtonStyle::secondary, Icon::music, {}}, {ButtonStyle::cream, Icon::music_off, {}}},
                             ButtonShape::round, round_button_size)));
  bank.declare(
      in(hub, button_picture("icon_button_sound",
                             {{ButtonStyle::secondary, Icon::speaker, {}}, {ButtonStyle::cream, Icon::speaker_off, {}}},
                             ButtonShape::round, round_button_size)));
  // The pills carry a word beside their icon, so they take a width and a height instead of one
  // size.
  bank.declare(in(hub, button_picture("pill_button_play", {{ButtonStyle::primary, Icon::play, "PLAY"}},
                                      ButtonShape::pill, 260, 96)));
  bank.declare(in(hub, button_picture("pill_button_ok", {{ButtonStyle::secondary, Icon::check, "OK"}},
                                      ButtonShape::pill, 220, 90)));
}

// The results count coins and energy; the hub's panels show the rest.
void declare_signs(SpriteBank& bank) {
  const char* hub = picture_groups::hub;
  const char* play = picture_groups::play;
  // The small shifts here and in the lock and star, by -1, +4 and +2, move the drawing within its
  // square. The origin stays at the middle, so code that places the picture is not affected.
  bank.declare(in(play, centred("coin", 64, [](VectorCanvas& c, float m) { coin(c, m, m - 1, 28); })));
  bank.declare(in(hub, centred("gift_box", 140, [](VectorCanvas& c, float m) { gift_box(c, m, m, 120); })));
  bank.declare(in(hub, centred("lock", 100, [](VectorCanvas& c, float m) { lock(c, m, m + 4, 84); })));
  bank.declare(in(play, centred("energy_sign", 64, [](VectorCanvas& c, float m) { bolt(c, m, m, 54); })));
  bank.declare(in(hub, centred("energy_unlimited", 96, [](VectorCanvas& c, float m) { infinity_bolt(c, m, m, 88); })));
  bank.declare(in(hub, centred("star", 80, [](VectorCanvas& c, float m) { star(c, m, m + 2, 34); })));
  bank.declare(in(hub, centred("medal", 100, [](VectorCanvas& c, float m) { medal(c, m, m, 88); })));
  bank.declare(in(hub, centred("trophy", 100, [](VectorCanvas& c, float m) { trophy(c, m, m, 88); })));
  PictureDecl shadow;
  shadow.name = "shadow";
  shadow.width = 200;
  shadow.height = 60;
  shadow.origin_x = 100;
  shadow.origin_y = 30;
  // Half-widths of 98 and 28 around the centre leave a 2 px margin inside the 200 by 60 picture.
  shadow.draw = [](VectorCanvas& c, int) { soft_shadow(c, 100, 30, 98, 28, 0.32); };
  bank.declare(in(hub, shadow));
  PictureDecl popup;
  popup.name = "panel_popup";
  popup.width = 560;
  popup.height = 640;
  popup.origin_x = 280;
  popup.origin_y = 320;
  // The panel fills the whole picture, so its size here must change together with the width,
  // height and origin above.
  popup.draw = [](VectorCanvas& c, int) { panel(c, 0, 0, 560, 640); };
  bank.declare(in(hub, popup));
}

}  // namespace

// Entry point for the shared art. The scenes and the icon set their groups themselves; the
// pictures built here get theirs through in().
void declare_shared_pictures(SpriteBank& bank) {
  declare_scenes(bank);
  declare_app_icon(bank);
  // The play frame's clock and score, and the results' grade; the daily
  // gift's boxes count their coins with the coins' digits.
  for (const DigitSet& set : digit_sets) {
    PictureDecl d = in(picture_groups::play, digits(set));
    // Compared as a string_view because == on two plain char pointers would compare addresses, not
    // text. The coins' digits are listed for the hub as well; the other sets stay in the play
    // group alone.
    if (std::string_view(set.name) == "digits_coins") d.shared_with = {picture_groups::hub};
    bank.declare(std::move(d));
  }
  bank.declare(in(picture_groups::play, clock_separator()));
  bank.declare(in(picture_groups::play, grade_letters()));
  declare_signs(bank);
  declare_buttons(bank);
}

}  // namespace quillon
