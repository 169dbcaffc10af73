/*
 * Gives the hub's pop-up cards a common frame and builds the reset, credits, records and sponsor
 * cards. HubCard leaves the opening and closing to motion_: on_step advances it, presses count
 * only while it is open, and the card is destroyed when it reports gone. A derived card adds its
 * buttons in the constructor, then supplies on_button and draw_content. The record texts come from
 * a list of sources set from outside and are read through an open save. The sponsor card has no
 * such motion and instead shows and hides with the engine's local rewarded video.
 */
#include "hub/hub_cards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/kit/palette.h"
#include "core/number_text.h"

namespace quillon {

namespace {

constexpr double card_button_width = 176, card_button_height = 84;
// The credits and records cards have a single button, so their on_button does not look at the
// action.
constexpr int close_action = 0;
// Opacity of a button that button_live refuses.
constexpr double dimmed = 0.45;

// The face also settles the colour: credits_card draws display lines in brown and plain ones in
// the border colour.
struct CreditLine {
  const char* text;
  double cap_height;
  Face face;
};

// What the game ships with; the smallest line still reads on a phone.
constexpr std::array<CreditLine, 8> credit_lines{{
    {"Quillon", 40, Face::display},
    {"A game by the Quillon team", 19, Face::plain},
    {"Fonts: Dosis and Lato", 21, Face::display},
    {"SIL Open Font License 1.1", 18, Face::plain},
    {"stb by Sean Barrett", 21, Face::display},
    {"public domain / MIT", 18, Face::plain},
    {"SDL2", 21, Face::display},
    {"zlib License", 18, Face::plain},
}};
// One offset for each credit line. An offset too many fails to compile, but a missing one becomes
// 0 and puts its line at the card's middle.
constexpr double credit_line_y[credit_lines.size()] = {-160, -112, -58, -28, 22, 52, 102, 132};

// Null until set_record_sources is called, and the list is then empty. Cards copy the list when
// they are created, so a later change does not reach one already made.
RecordSources record_sources = nullptr;

std::vector<RecordSource> sources() { return record_sources_now(); }

// board_panel::own_line compares with this same text to tell that there is no record, so the two
// must stay equal.
constexpr const char* no_record = "-";

}  // namespace

void HubCard::on_create() { depth = look_.depth; }

// Covers the whole room and not just the panel; a press away from the buttons reaches on_press and
// does nothing there.
Box HubCard::box() const { return {0, 0, room_width, room_height}; }

// Empty unless the card is open, matching on_press, and measured at full size.
std::vector<Box> HubCard::press_areas() const {
  std::vector<Box> areas;
  if (!motion_.open()) return areas;
  for (const Button& button : buttons_)
    areas.push_back(centred_box(x + button.dx, y + button.dy, button.width, button.height));
  return areas;
}

// The order of adding is the order of drawing and of testing a press, so where two areas overlap
// the first one added takes the press.
void HubCard::add_button(const char* picture, double dx, double dy, double width, double height, int action) {
  buttons_.push_back({picture, dx, dy, width, height, action, PressBounce()});
}

// Destroying comes last, after the motion and the bounces have had their step.
void HubCard::on_step() {
  if (motion_.step()) on_open();
  for (Button& button : buttons_) button.bounce.step();
  if (motion_.gone()) destroy();
}

void HubCard::on_press() {
  if (!motion_.open() || !press_may_act(engine(), layer())) return;
  double px = engine().input().x(), py = engine().input().y();
  for (Button& button : buttons_) {
    if (!centred_box(x + button.dx, y + button.dy, button.width, button.height).contains(px, py)) continue;
    // A dimmed button uses up the press: the search ends here and does not go on to a button that
    // might lie under it.
    if (!button_live(button.action)) return;
    button.bounce.drop(0.8);
    on_button(button.action);
    return;
  }
}

// Only starts the closing motion; the object lives on until on_step finds it gone, so on_button
// can call this and return normally. A card that is not open ignores the call, which keeps the
// sound and on_close from running again.
void HubCard::close() {
  if (!motion_.open()) return;
  sound_effect("menu_close");
  motion_.close();
  on_close();
}

void HubCard::on_draw() {
  // The backdrop comes before the scale test, so it is drawn even when the panel has no size.
  renderer().fill_rect(0, 0, room_width, room_height, black, motion_.backdrop_alpha());
  double scale = motion_.scale();
  if (scale <= 0) return;
  draw_picture_scaled(engine(), look_.panel_picture, 0, x, y, scale);
  draw_content(scale);
  // Offsets grow with the card, but a button's bounce changes only its own size: at scale 0.5 a
  // button with dx 104 is drawn at x + 52 however far it has bounced.
  for (const Button& button : buttons_)
    draw_picture_scaled(engine(), button.picture, button_frame(button.action), x + button.dx * scale,
                        y + button.dy * scale, scale * button.bounce.scale(), button_live(button.action) ? 1 : dimmed);
}

// The font is requested at its full cap height and the text is scaled when drawn, so an opening
// card does not need a font for each size it passes through.
void HubCard::draw_line(double dx, double dy, const std::string& text, double cap_height, Face face, Rgba color,
                        TextStyle::Align align, double scale) {
  TextStyle style;
  style.halign = align;
  style.valign = TextStyle::VAlign::middle;
  style.xscale = style.yscale = scale;
  style.color = color;
  FontId font = engine().text().add_font(face, cap_height);
  engine().text().draw_text(renderer(), font, x + dx * scale, y + dy * scale, text, style);
}

reset_confirm::reset_confirm() : HubCard({"hub_reset_card", 340}) {
  add_button("hub_yes_button", -104, 92, card_button_width, card_button_height, yes);
  add_button("hub_no_button", 104, 92, card_button_width, card_button_height, no);
}

// Yes does not go through close(), so it plays the closing sound itself and leaves the rest to
// reset_progress.
void reset_confirm::on_button(int action) {
  if (action == yes) {
    sound_effect("menu_close");
    game().reset_progress();
  } else {
    close();
  }
}

void reset_confirm::draw_content(double scale) {
  draw_line(0, -28, "Reset all progress?", 30, Face::display, palette::brown_text, TextStyle::Align::center, scale);
  draw_line(0, 18, "Coins, characters and records start over.", 16, Face::plain, palette::brown_text,
            TextStyle::Align::center, scale);
}

credits_card::credits_card() : HubCard({"hub_credits_card", 600}) {
  add_button("hub_ok_button", 0, 226, card_button_width, card_button_height, close_action);
}

void credits_card::on_button(int) { close(); }

void credits_card::draw_content(double scale) {
  for (size_t i = 0; i < credit_lines.size(); ++i) {
    const CreditLine& line = credit_lines[i];
    Rgba color = line.face == Face::display ? palette::brown_text : palette::panel_border;
    draw_line(0, credit_line_y[i], line.text, line.cap_height, line.face, color, TextStyle::Align::center, scale);
  }
}

// Null is accepted and means no sources.
void set_record_sources(RecordSources source) { record_sources = source; }

std::vector<RecordSource> record_sources_now() {
  return record_sources ? record_sources() : std::vector<RecordSource>{};
}

// The caller opens and closes the save around this call. Each source yields exactly one text, a
// dash if it has no key or no record, so the result can be indexed like the source list.
std::vector<std::string> read_records(SaveStore& save) {
  std::vector<std::string> texts;
  for (const RecordSource& source : sources()) {
    if (!source.record) {
      // A source without a key still takes its place in the list; skipping it would shift the
      // texts after it to the wrong titles.
      texts.push_back(no_record);
    } else if (!source.is_time || !source.record_fraction) {
      // A timed source without a fraction key is also read here, as a plain number. Zero or less
      // counts as no record.
      double best = source.record->read(save);
      texts.push_back(best > 0 ? string_commas(best) : no_record);
    } else {
      double seconds = source.record->read(save);
      double fraction = source.record_fraction->read(save);
      // Both parts must be zero to mean no record, so 0 seconds with a fraction of 50 is still a
      // time.
      bool none = seconds == 0 && fraction == 0;
      texts.push_back(none ? no_record : string_prepend(seconds) + "\"" + string_prepend(fraction));
    }
  }
  return texts;
}

records_card::records_card() : HubCard({"hub_records_card", 620}) {
  add_button("hub_ok_button", 0, 236, card_button_width, card_button_height, close_action);
}

// Titles and texts are fetched together, so the same index means the same mini-game in both lists.
void records_card::on_create() {
  HubCard::on_create();
  sources_ = sources();
  save().open();
  records_ = read_records(save());
  save().close();
}

void records_card::on_button(int) { close(); }

// Up to 6 rows keep the gap of 64, as 320 / 5 is just that. More are squeezed to end at 152: 11
// rows get a gap of 32, and row 10 lands at -168 + 320. A single row skips the division by zero.
double record_row_dy(int row, int rows) {
  constexpr double first_row = -168, last_row = 152, row_gap = 64;
  double gap = rows > 1 ? std::min(row_gap, (last_row - first_row) / (rows - 1)) : row_gap;
  return first_row + gap * row;
}

void records_card::draw_content(double scale) {
  // The shorter length is taken so that neither list is read past its end.
  int rows = static_cast<int>(std::min(sources_.size(), records_.size()));
  for (int i = 0; i < rows; ++i) {
    double dy = record_row_dy(i, rows);
    draw_picture_scaled(engine(), "hub_record_band", i % 2, x, y + dy * scale, scale);
    draw_line(-180, dy, sources_[static_cast<size_t>(i)].title, 22, Face::display, palette::brown_text,
              TextStyle::Align::left, scale);
    draw_line(180, dy, records_[static_cast<size_t>(i)], 26, Face::display, palette::primary_dark,
              TextStyle::Align::right, scale);
  }
}

namespace {

// The card is placed by the room's centre and not by its own x and y, which build_main_room sets
// to 0.
constexpr double sponsor_x = room_width / 2.0, sponsor_y = room_height / 2.0;
// The close button on the card's top right corner while a video plays; OK
// under the words once the day's videos are watched.
constexpr double sponsor_close_dx = 205, sponsor_close_dy = -165, sponsor_close_touch = 84;
constexpr double sponsor_ok_dy = 128;

// Taking off 0.0001 first keeps noise from adding a second: 3599.00001 stays 3599 instead of
// becoming 3600. A span of 3661.2 rounds up to 3662, which is 1 hour, 1 minute and 2 seconds.
std::string clock_text(double seconds) {
  // Whole seconds, rounded up, of a span that a date-time in days carries with some noise.
  int whole = static_cast<int>(std::ceil(seconds - 1e-4));
  return string_prepend(whole / 3600) + ":" + string_prepend(whole / 60 % 60) + ":" + string_prepend(whole % 60);
}

}  // namespace

void sponsor_card::on_create() {
  depth = -5000;
  visible = showing();
}

// False also when the engine has no local video, so the card then stays hidden.
bool sponsor_card::showing() const {
  LocalRewardedVideo* video = engine().local_video();
  return video && video->showing();
}

void sponsor_card::on_step() {
  visible = showing();
  bounce_.step();
}

// An empty box while no video shows keeps this object, which stays in the room, from covering it.
Box sponsor_card::box() const { return showing() ? Box{0, 0, room_width, room_height} : Box{}; }

// Drawing aside, this is the one place that decides where the button is; press_areas and on_press
// both use it. It is OK under the words once the videos are used up, and otherwise the close
// button in the corner.
Box sponsor_card::button_box() const {
  LocalRewardedVideo* video = engine().local_video();
  if (!video || !video->showing()) return {};
  if (video->used_up()) return centred_box(sponsor_x, sponsor_y + sponsor_ok_dy, card_button_width, card_button_height);
  return centred_box(sponsor_x + sponsor_close_dx, sponsor_y + sponsor_close_dy, sponsor_close_touch,
                     sponsor_close_touch);
}

std::vector<Box> sponsor_card::press_areas() const {
  if (!showing()) return {};
  return {button_box()};
}

// Closes the video and not the card, which hides by itself when the next step finds nothing
// showing.
void sponsor_card::on_press() {
  LocalRewardedVideo* video = engine().local_video();
  if (!video || !video->showing() || !button_box().contains(engine().input().x(), engine().input().y())) return;
  sound_effect("menu_close");
  bounce_.drop(0.8);
  video->close();
}

std::string sponsor_card::headline() const {
  LocalRewardedVideo* video = engine().local_video();
  if (!video || !video->showing()) return {};
  if (video->used_up()) return "That's all for today";
  return "Coins in " + number_text(video->seconds_left()) + " s";
}

std::string sponsor_card::subline() const {
  LocalRewardedVideo* video = engine().local_video();
  if (!video || !video->showing()) return {};
  if (video->used_up()) return "More videos in " + clock_text(video->seconds_until_more());
  return "Closing it now pays nothing";
}

void sponsor_card::on_draw() {
  LocalRewardedVideo* video = engine().local_video();
  // Asked again here instead of relying on visible, which dates from the last step; the video may
  // have been closed since.
  if (!video || !video->showing()) return;
  renderer().fill_rect(0, 0, room_width, room_height, black, 0.6);
  double cx = sponsor_x, cy = sponsor_y;
  draw_picture(engine(), "hub_sponsor_card", 0, cx, cy);
  TextStyle title;
  title.halign = TextStyle::Align::center;
  title.valign = TextStyle::VAlign::middle;
  title.color = palette::brown_text;
  engine().text().draw_text(renderer(), display_font(engine(), 32), cx, cy - 26, headline(), title);
  TextStyle note = title;
  note.color = palette::panel_border;
  // With the videos used up there is no progress or reward to show, so the drawing ends with the
  // waiting time and OK.
  if (video->used_up()) {
    engine().text().draw_text(renderer(), plain_font(engine(), 20), cx, cy + 40, subline(), note);
    draw_picture_scaled(engine(), "hub_ok_button", 0, cx, cy + sponsor_ok_dy, bounce_.scale());
    return;
  }
  draw_picture(engine(), "hub_progress_track", 0, cx, cy + 42);
  // The bar's fill is the bar picture cut to the progress.
  SpriteId fill = engine().sprites().find("hub_progress_fill");
  // If the fill picture is not found only the fill is left out. Its left edge is fixed and the cut
  // moves right: at progress 0.25 a bar 240 wide shows its first 60.
  if (fill != no_sprite) {
    const Sprite& bar = engine().sprites().get(fill);
    renderer().draw_sprite_part(bar, 0, 0, 0, bar.width * video->progress(), bar.height, cx - bar.width / 2, cy + 30);
  }
  title.color = palette::primary_dark;
  std::string amount = std::string("+").append(string_commas(game().settings().reward_amount));
  engine().text().draw_text(renderer(), display_font(engine(), 30), cx + 20, cy + 104, amount, title);
  // Keeps the coin 40 left of where the amount begins, whatever its length: text 60 wide centred
  // on cx + 20 starts at cx - 10, and the coin stands at cx - 50. The width must be measured in
  // the font the amount is drawn with.
  draw_picture(engine(), "hub_coin", 0, cx - 20 - engine().text().text_width(display_font(engine(), 30), amount) / 2,
               cy + 104);
  engine().text().draw_text(renderer(), plain_font(engine(), 18), cx, cy + 158, subline(), note);
  draw_picture_scaled(engine(), "hub_close_button", 0, cx + sponsor_close_dx, cy + sponsor_close_dy, bounce_.scale());
}

}  // namespace quillon
