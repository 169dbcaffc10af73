/*
 * Runs the paged world board card and the card that asks whether the game may send. One index,
 * page_, picks both the mini-game and the list: the first games() pages are the ordinary boards,
 * and while sending() holds the same number again follow for pro gear. on_create loads the sources
 * and the player's saved bests, and on_step then keeps the board informed of the page in view. The
 * text methods work out their words from the board's state at each call, and draw_content draws
 * what they return. The opt-in card hands its answer to the same board, which is how the panel
 * learns of it.
 */
#include "hub/board_panel.h"

#include "art/kit/palette.h"
#include "core/number_text.h"

namespace quillon {

namespace {

// Offsets from the card's x and y at full size; they are multiplied by the scale when drawn.
constexpr double title_dy = -322, subtitle_dy = -282, arrow_dx = 212, arrow_size = 96;
// Row i sits at first_row + i * row_gap, so a tenth row lands at -236 + 9 * 40 = 124, still above
// the own line at 184.
constexpr double first_row = -236, row_gap = 40;
constexpr double rank_dx = -206, name_dx = -186, value_dx = 150, grade_dx = 182, pro_dx = 230;
constexpr double own_dy = 184, notes_dy = -120, note_gap = 34;
constexpr double name_dy = 276, redraw_dx = 222, switch_dy = 362;
constexpr double text_width = 500;
constexpr double row_text = 18, note_text = 19, own_text = 21, subtitle_text = 16;

constexpr const char* offline_line = "Offline: your best plays go to the board when you are back";

// Picks the frame of the board_grade picture; a grade outside C, B, A and S gets frame 0.
int grade_frame(char grade) {
  switch (grade) {
    case 'C':
      return 1;
    case 'B':
      return 2;
    case 'A':
      return 3;
    case 'S':
      return 4;
    default:
      return 0;
  }
}

// board_opt_in::draw_content has one y offset for each of these lines, so the two lists must
// change length together.
const std::vector<std::string> opt_in_lines = {
    "Join the world board?",
    "When you set a new record, the game sends",
    "the replay of that play and a made-up name.",
    "Nothing else about you is sent.",
    "You can turn it off on the board at any time.",
};

}  // namespace

const std::vector<std::string>& board_opt_in_lines() { return opt_in_lines; }

// The redraw button shares name_dy with the name line, and the arrows share title_dy with the
// title, so moving one constant moves the pair.
board_panel::board_panel() : HubCard({"board_panel", 860, hub_popup, Layer::settings, -550}) {
  add_button("icon_button_back", -arrow_dx, title_dy, arrow_size, arrow_size, back);
  add_button("icon_button_forward", arrow_dx, title_dy, arrow_size, arrow_size, forward);
  add_button("hub_close_button", 262, -416, 80, 80, close_panel);
  add_button("board_redraw_button", redraw_dx, name_dy, 80, 80, redraw);
  add_button("board_switch", 0, switch_dy, 330, 80, switch_sending);
}

void board_panel::on_create() {
  HubCard::on_create();
  sources_ = record_sources_now();
  // read_records makes one text per source in source order, so own_bests_ and sources_ share an
  // index. The save must be open around the read. The bests are not read again while this panel
  // lives.
  save().open();
  own_bests_ = read_records(save());
  save().close();
  board().refresh_pages();
}

void board_panel::on_step() {
  // Taken before the base step, which is what moves the card from opening to open. Comparing the
  // two gives the single step of the change, so the opt-in card is made once and not on every
  // step.
  bool opening = !is_open();
  HubCard::on_step();
  if (opening && is_open() && board().exists() && board().choice() == BoardChoice::unasked)
    engine().create<board_opt_in>(x, y);
  // Turned off on a page of pro gear: the same game's own bests.
  if (page_ >= page_count()) page_ = game();
  // By now page_ has been brought back into range: with 5 games, switching off on page 7 leaves 5
  // pages and turns page_ into 7 % 5 = 2. The board is therefore asked for the page that will be
  // drawn.
  if (is_open()) board().want_page(game(), pro_gear_page());
}

// A choice still unasked counts as off, so nothing but a yes opens the pro gear pages and the
// board's lists.
bool board_panel::sending() const { return board().exists() && board().choice() == BoardChoice::yes; }

// The page stops at both ends instead of wrapping. HubCard::on_press has already turned away a
// button that button_live refuses.
void board_panel::on_button(int action) {
  switch (action) {
    case back:
      if (page_ > 0) --page_;
      break;
    case forward:
      if (page_ + 1 < page_count()) ++page_;
      break;
    case close_panel:
      close();
      break;
    case switch_sending:
      board().choose(!sending());
      break;
    case redraw:
      board().redraw_name();
      break;
  }
}

int board_panel::button_frame(int action) const { return action == switch_sending && !sending() ? 1 : 0; }

// Decides both whether a press is taken and whether the button is drawn dimmed. The redraw button
// needs a joined player, a connection and no name request already under way.
bool board_panel::button_live(int action) const {
  WorldBoard& world = board();
  switch (action) {
    case back:
      return page_ > 0;
    case forward:
      return page_ + 1 < page_count();
    case switch_sending:
      return world.exists();
    case redraw:
      return sending() && world.joined() && world.online() && !world.naming();
    default:
      return true;
  }
}

// With 5 games, page 7 is past the ordinary pages 0 to 4, and game() folds it to game 2.
bool board_panel::pro_gear_page() const { return page_ >= games(); }

std::string board_panel::title() const { return games() > 0 ? sources_[game()].title : std::string(); }

std::string board_panel::subtitle() const { return pro_gear_page() ? "Plays with pro gear" : ""; }

// A time is counted in hundredths of a second: 1234 splits into 12 and 34 with the seconds mark
// between them. Other values are points.
std::string board_panel::value_text(long long value) const {
  bool timed = games() > 0 && sources_[game()].is_time;
  if (!timed) return string_commas(static_cast<double>(value)) + " points";
  return string_prepend(static_cast<double>(value / 100)) + "\"" + string_prepend(static_cast<double>(value % 100));
}

// Returns an empty list when sending is off, the board is offline or the page is not ready;
// notes() says which of these it is.
std::vector<std::string> board_panel::rows() const {
  std::vector<std::string> lines;
  if (!sending() || !board().online()) return lines;
  const BoardPage& page = board().page(game(), pro_gear_page());
  if (page.status != BoardPage::Status::ready) return lines;
  for (const BoardEntry& entry : page.top) {
    std::string line = std::to_string(entry.rank) + "  " + entry.name + "  " + value_text(entry.value) + "  " +
                       std::string(1, entry.grade);
    if (entry.pro_gear) line += "  PRO";
    lines.push_back(line);
  }
  return lines;
}

// Speaks from the save while sending is off and from the board's page while it is on.
std::string board_panel::own_line() const {
  WorldBoard& world = board();
  if (!sending()) {
    // The index check covers an empty list, where game() is still 0. The dash is the text
    // read_records gives for a missing record.
    std::string best = game() < static_cast<int>(own_bests_.size()) ? own_bests_[game()] : "-";
    if (best == "-") return "No record of your own yet";
    bool timed = games() > 0 && sources_[game()].is_time;
    return "Your best: " + best + (timed ? "" : " points");
  }
  const BoardPage& page = world.page(game(), pro_gear_page());
  if (!world.online() || page.status != BoardPage::Status::ready) return {};
  // A joined player whose place is not known yet gets no line, since saying he is absent could be
  // untrue. Without joining there is no place to wait for, so the absence is said at once.
  if (!page.you) return world.joined() && !page.you_known ? "" : "You are not on this board yet";
  return "You: #" + string_commas(static_cast<double>(page.you->rank)) + ", " + value_text(page.you->value);
}

// The order matters: no board at all, then switched off, then offline, and only then the page's
// own status. A ready page with plays returns nothing, because the notes are drawn where the rows
// go.
std::vector<std::string> board_panel::notes() const {
  WorldBoard& world = board();
  if (!world.exists()) return {"There is no world board for this game here,", "so these are your own bests"};
  if (!sending()) return {"The world board is off:", "these are your own bests"};
  if (!world.online()) return {offline_line};
  const BoardPage& page = world.page(game(), pro_gear_page());
  switch (page.status) {
    case BoardPage::Status::idle:
    case BoardPage::Status::loading:
      return {"Loading the board..."};
    case BoardPage::Status::unreachable:
      return {"The board cannot be reached just now;", "it is tried again in a moment"};
    case BoardPage::Status::ready:
      if (page.top.empty()) return {"No plays on this board yet"};
      return {};
  }
  return {};
}

// A name in hand is tested before a request under way, so it stays shown for as long as the board
// still gives it.
std::string board_panel::name_line() const {
  WorldBoard& world = board();
  if (!sending()) return {};
  if (world.joined() && !world.name().empty()) return "Your name: " + world.name();
  if (world.naming()) return "Your name is on its way...";
  return "Your name comes when the board is reached";
}

void board_panel::draw_content(double scale) {
  using Align = TextStyle::Align;
  draw_line(0, title_dy, title(), 30, Face::display, palette::brown_text, Align::center, scale);
  if (pro_gear_page())
    draw_line(0, subtitle_dy, subtitle(), subtitle_text, Face::plain, palette::brown_text, Align::center, scale);

  // Notes are wrapped to the panel's width at word boundaries.
  std::vector<std::string> lines;
  // Widths are measured at full size, not at the current scale, so the line breaks stay put while
  // the card grows or shrinks.
  FontId note_font = engine().text().add_font(Face::plain, note_text);
  for (const std::string& note : notes()) {
    std::string line;
    size_t at = 0;
    // The last word ends at note.size(), which puts at one past it and ends the loop.
    while (at <= note.size()) {
      size_t space = note.find(' ', at);
      if (space == std::string::npos) space = note.size();
      std::string word = note.substr(at, space - at);
      std::string longer = line.empty() ? word : line + " " + word;
      // A word is put on an empty line without a width check, so one wider than the panel gets its
      // own line and no blank line is pushed before it.
      if (!line.empty() && engine().text().text_width(note_font, longer) > text_width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      at = space + 1;
    }
    if (!line.empty()) lines.push_back(line);
  }
  for (size_t i = 0; i < lines.size(); ++i)
    draw_line(0, notes_dy + note_gap * static_cast<double>(i), lines[i], note_text, Face::plain, palette::brown_text,
              Align::center, scale);

  // These are the same conditions as in rows(), which gives this list as text; a change to one
  // belongs in the other.
  if (sending()) {
    const BoardPage& page = board().page(game(), pro_gear_page());
    if (page.status == BoardPage::Status::ready && board().online()) {
      for (size_t i = 0; i < page.top.size(); ++i) {
        const BoardEntry& entry = page.top[i];
        double dy = first_row + row_gap * static_cast<double>(i);
        if (i % 2 == 0) draw_picture_scaled(engine(), "board_row_band", 0, x, y + dy * scale, scale);
        draw_line(rank_dx, dy, std::to_string(entry.rank), row_text, Face::display, palette::primary_dark, Align::right,
                  scale);
        draw_line(name_dx, dy, entry.name, row_text, Face::display, palette::brown_text, Align::left, scale);
        draw_line(value_dx, dy, value_text(entry.value), row_text, Face::display, palette::brown_text, Align::right,
                  scale);
        draw_picture_scaled(engine(), "board_grade", grade_frame(entry.grade), x + grade_dx * scale, y + dy * scale,
                            scale);
        if (entry.pro_gear)
          draw_picture_scaled(engine(), "board_pro_mark", 0, x + pro_dx * scale, y + dy * scale, scale);
      }
    }
  }
  std::string own = own_line();
  // The band is drawn only behind words, so an own line that is not known yet leaves no empty
  // strip.
  if (!own.empty()) draw_picture_scaled(engine(), "board_own_band", 0, x, y + own_dy * scale, scale);
  draw_line(0, own_dy, own, own_text, Face::display, palette::brown_text, Align::center, scale);
  draw_line(-250, name_dy, name_line(), row_text, Face::plain, palette::brown_text, Align::left, scale);
}

board_opt_in::board_opt_in() : HubCard({"board_opt_in_card", 520}) {
  add_button("board_yes_button", -112, 178, 176, 84, yes);
  add_button("board_not_now_button", 112, 178, 210, 84, not_now);
}

// Not now is passed on as a refusal. The panel makes this card only while the choice is unasked.
void board_opt_in::on_button(int action) {
  board().choose(action == yes);
  close();
}

void board_opt_in::draw_content(double scale) {
  constexpr double dys[] = {-150, -76, -40, 8, 56};
  for (size_t i = 0; i < opt_in_lines.size(); ++i) {
    bool heading = i == 0;
    draw_line(0, dys[i], opt_in_lines[i], heading ? 30 : 18, heading ? Face::display : Face::plain, palette::brown_text,
              TextStyle::Align::center, scale);
  }
}

}  // namespace quillon
