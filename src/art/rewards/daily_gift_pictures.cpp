// The daily gift: the present on the stats screen, its bubbles and label,
// the dialog, the five boxes closed and opened, and their day labels.
#include <string>

#include "art/hub/hub_art.h"
#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "art/rewards/rewards_art.h"

namespace quillon::rewards_art {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// Box colours by box number, with their ribbons: a warmer one each day.
struct Wrapping {
  Rgba box, ribbon;
};
constexpr Wrapping wrappings[5] = {{palette::secondary, palette::energy},
                                   {rgb(0x3FA9F5), rgb(0xFFD34E)},
                                   {rgb(0xB85CF0), rgb(0xFFD34E)},
                                   {palette::primary, rgb(0xFFF6E6)},
                                   {rgb(0xFF5A5A), rgb(0xFFD34E)}};

void gift(VectorCanvas& canvas, int) { kit::gift_box(canvas, 60, 62, 104, palette::energy, rgb(0xFFD34E)); }

void bubble(VectorCanvas& canvas, int) {
  canvas.fill(kit::circle(10, 10, 9), faded(white, 0.45));
  canvas.stroke(kit::circle(10, 10, 8), 2, faded(white, 0.9));
  canvas.fill(kit::circle(7, 7, 2.5f), white);
}

// A dark see-through pill that the gift's text sits on, over the busy gym.
void label_backing(VectorCanvas& canvas, int) {
  canvas.fill(kit::rounded_rect(0, 0, 124, 34, 17), faded(palette::outline, 0.55));
}

// The boxes' places lean 22 px left of the dialog's x; the panel leans with them.
constexpr float dialog_width = 540, dialog_height = 460, dialog_lean = 22;

void dialog(VectorCanvas& canvas, int) {
  kit::popup_panel(canvas, 0, 0, dialog_width, dialog_height, "DAILY GIFT", palette::primary);
}

void closed_box(VectorCanvas& canvas, int frame) {
  const Wrapping& w = wrappings[frame];
  kit::gift_box(canvas, 55, 52, 100, w.box, w.ribbon);
}

// The box with its lid thrown off and a tick: collected.
void opened_box(VectorCanvas& canvas, int frame) {
  const Wrapping& w = wrappings[frame];
  kit::Tone b = kit::tone(kit::lighter(w.box, 0.35));
  kit::soft_shadow(canvas, 55, 92, 34, 6, 0.22);
  kit::blob(canvas, kit::rounded_rect(21, 44, 68, 46, 6), b, 0, false);
  canvas.fill(kit::rounded_rect(47, 44, 16, 46, 2), faded(w.ribbon, 0.6));
  canvas.fill(kit::ellipse(55, 45, 34, 7), kit::darker(w.box, 0.35));
  canvas.save();
  canvas.translate(82, 24);
  canvas.rotate(-28);
  kit::blob(canvas, kit::rounded_rect(-36, -10, 74, 20, 6), b, 0, true);
  canvas.restore();
  canvas.fill(kit::circle(55, 24, 21), palette::grade_c);
  canvas.stroke(kit::circle(55, 24, 21), 4, white);
  kit::draw_icon(canvas, Icon::check, 55, 24, 26, white, palette::grade_c);
}

void day_label(VectorCanvas& canvas, int frame) {
  kit::ribbon(canvas, 60, 18, 96, 30, wrappings[frame].box, "DAY " + std::to_string(frame + 1));
}

}  // namespace

void declare_daily_gift_pictures(SpriteBank& bank) {
  bank.declare(hub_art::picture("daily_gift", 120, 110, 60, 62, gift));
  bank.declare(hub_art::picture("gift_bubble", 20, 20, 10, 10, bubble));
  bank.declare(hub_art::picture("gift_label", 124, 34, 62, 17, label_backing));
  bank.declare(hub_art::picture("gift_dialog", dialog_width, dialog_height, dialog_width / 2 + dialog_lean,
                                dialog_height / 2, dialog));
  bank.declare(kit::button_picture("gift_dialog_close", ButtonStyle::danger, Icon::close, 84));
  bank.declare(hub_art::picture("gift_box_closed", 110, 104, 55, 52, closed_box, 5));
  bank.declare(hub_art::picture("gift_box_opened", 110, 104, 55, 52, opened_box, 5));
  bank.declare(hub_art::picture("gift_day_labels", 120, 40, 60, 18, day_label, 5));
}

}  // namespace quillon::rewards_art
