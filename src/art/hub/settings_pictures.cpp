// The settings panel and the hub's cards: the panel with its rows, the close
// button, the reset question, the credits, the records and the sponsor card
// of a rewarded video.
#include "art/hub/hub_art.h"

namespace quillon::hub_art {

namespace {

using kit::ButtonFace;
using kit::ButtonShape;
using kit::ButtonStyle;
using kit::Icon;

// The rows stand 25 px right of the panel's centre; their pictures are drawn
// back onto the centre line so the column sits in the middle of the panel.
constexpr float row_shift = 25;

// One pill button with a face for each state of the option; a row with a single face has just one
// look.
PictureDecl row(std::string name, std::vector<ButtonFace> faces) {
  PictureDecl d = kit::button_picture(std::move(name), std::move(faces), ButtonShape::pill, 330, 74);
  // Added to the origin the button picture already has. A larger origin_x moves the drawing left
  // of the point it is placed at, here by 25 px.
  d.origin_x += row_shift;
  return d;
}

// A titled panel with its origin at the centre, so cards of different sizes are all placed by
// their middle.
PictureDecl card(std::string name, float w, float h, std::string title,
                 std::function<void(VectorCanvas&, float w, float h)> inside = {}) {
  // Captures by value because the draw function is kept in the declaration and runs after card()
  // has returned, when its parameters are gone.
  return picture(std::move(name), w, h, w / 2, h / 2, [w, h, title, inside](VectorCanvas& canvas, int) {
    kit::popup_panel(canvas, 0, 0, w, h, title);
    // Calling an empty std::function throws, and several cards pass none. Running it after the
    // panel puts the contents on top.
    if (inside) inside(canvas, w, h);
  });
}

// The band behind a record row, darker (frame 0) and lighter (1) in turn.
void record_band(VectorCanvas& canvas, int frame) {
  Rgba band = frame == 0 ? palette::panel_shadow : faded(palette::panel_shadow, 0.45);
  canvas.fill(kit::rounded_rect(0, 0, 432, 52, 16), band);
}

void sponsor_inside(VectorCanvas& canvas, float w, float h) {
  kit::draw_icon(canvas, Icon::video, w / 2, h / 2 - 84, 70, palette::primary, palette::panel_fill);
}

}  // namespace

void declare_settings_pictures(SpriteBank& bank) {
  bank.declare(card("hub_settings_panel", 440, 476, "SETTINGS"));
  bank.declare(row("hub_music_option", {ButtonFace{ButtonStyle::secondary, Icon::music, "MUSIC ON"},
                                        ButtonFace{ButtonStyle::cream, Icon::music_off, "MUSIC OFF"}}));
  bank.declare(row("hub_sound_option", {ButtonFace{ButtonStyle::secondary, Icon::speaker, "SOUND ON"},
                                        ButtonFace{ButtonStyle::cream, Icon::speaker_off, "SOUND OFF"}}));
  bank.declare(row("hub_reset_option", {ButtonFace{ButtonStyle::danger, Icon::reset, "RESET"}}));
  bank.declare(row("hub_credits_option", {ButtonFace{ButtonStyle::primary, Icon::info, "CREDITS"}}));
  bank.declare(kit::button_picture("hub_close_button", ButtonStyle::danger, Icon::close, 80));

  bank.declare(card("hub_reset_card", 470, 340, "RESET"));
  bank.declare(card("hub_credits_card", 540, 600, "CREDITS"));
  // The records card's rows follow the mini-games: the card draws a band for each.
  bank.declare(card("hub_records_card", 500, 620, "RECORDS"));
  bank.declare(picture("hub_record_band", 432, 52, 216, 26, record_band, 2));
  bank.declare(card("hub_sponsor_card", 480, 400, "SPONSOR", sponsor_inside));
  bank.declare(kit::button_picture("hub_yes_button", {ButtonFace{ButtonStyle::danger, Icon::check, "YES"}},
                                   ButtonShape::pill, 176, 80));
  bank.declare(kit::button_picture("hub_no_button", {ButtonFace{ButtonStyle::secondary, Icon::close, "NO"}},
                                   ButtonShape::pill, 176, 80));
  bank.declare(kit::button_picture("hub_ok_button", {ButtonFace{ButtonStyle::primary, Icon::check, "OK"}},
                                   ButtonShape::pill, 176, 80));
  bank.declare(picture("hub_progress_track", 368, 32, 184, 16, [](VectorCanvas& canvas, int) {
    canvas.fill(kit::rounded_rect(0, 0, 368, 32, 16), palette::panel_border);
    canvas.fill(kit::rounded_rect(4, 4, 360, 24, 12), palette::panel_shadow);
  }));
  bank.declare(picture("hub_progress_fill", 360, 24, 0, 0, [](VectorCanvas& canvas, int) {
    canvas.fill(
        kit::rounded_rect(0, 0, 360, 24, 12),
        Paint::linear(0, 0, 0, 24,
                      {{0, palette::secondary_light}, {0.5f, palette::secondary}, {1, palette::secondary_dark}}));
  }));
  bank.declare(picture("hub_coin", 48, 48, 24, 24, [](VectorCanvas& canvas, int) { kit::coin(canvas, 24, 24, 21); }));
}

}  // namespace quillon::hub_art
