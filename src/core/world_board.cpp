/*
 * Keeps the player's dealings with an online score board going without the game having to wait for
 * it. Calls from the game change the fields and then `keep()` the board file, while `pump()`
 * starts whatever requests are due. `frame()` collects the answers, matches them to `pending_` by
 * request id and hands them to the `took_` methods, which update identity, waiting plays, ranks or
 * pages. Joining comes before sending plays, as these carry the secret. Apart from the
 * mutex-guarded handover of finished file text to the writer thread, the state belongs to the
 * game's thread.
 */
#include "core/world_board.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/board_json.h"

namespace quillon {

namespace {

// `load()` reads "#" as this line's key, which matches no branch, so the line is skipped.
constexpr const char* file_first_line =
    "# Quillon's world board: this file holds your board secret; keep it to yourself";
// The board refuses a bigger replay; keeping one would only fill the file.
constexpr size_t max_replay = size_t(256) << 10;
// The two limits act differently: a long name is cut to its first 40 characters, a long token is
// rejected whole.
constexpr size_t max_name = 40, max_token = 128;

// The cast matters: `std::isalnum` is undefined for negative values, which a plain `char` above
// 127 can have.
bool token_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'; }

// Ids and secrets go into a path and a header: only plain characters, or nothing.
std::string clean_token(const std::string& text) {
  // Cutting an overlong id would give a different id, so the result is empty and callers treat it
  // as missing.
  if (text.empty() || text.size() > max_token) return {};
  for (char c : text)
    if (!token_character(c)) return {};
  return text;
}

// A made-up name is shown as it is: printable characters only, on one line.
std::string clean_name(const std::string& text) {
  // Dropping control characters also keeps a name from breaking the line-based board file. The
  // limit counts before trimming: three leading spaces and 40 letters end as 37 letters.
  std::string name;
  for (char c : text)
    if (c >= ' ' && c <= '~' && name.size() < max_name) name += c;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  return name;
}

// Strict on purpose: an equal value is not better, so the play already waiting keeps its place and
// its ticket.
bool better(const WaitingPlay& play, long long value) {
  return play.lower_is_better ? value < play.value : value > play.value;
}

// A row without a whole rank of at least 1 and a whole value is dropped. Other fields fall back
// instead: a grade of "A" stays A, while "A+" or "D" becomes F.
std::optional<BoardEntry> entry_of(const JsonValue& row) {
  if (!row.is_object()) return std::nullopt;
  BoardEntry entry;
  auto rank = row["rank"].whole();
  auto value = row["value"].whole();
  if (!rank || !value || *rank < 1) return std::nullopt;
  entry.rank = *rank;
  entry.value = *value;
  entry.name = clean_name(row["name"].text().value_or(""));
  std::string grade = row["grade"].text().value_or("F");
  entry.grade =
      grade.size() == 1 && std::string_view("SABCF").find(grade[0]) != std::string_view::npos ? grade[0] : 'F';
  entry.pro_gear = row["pro_gear"].flag().value_or(false);
  return entry;
}

// The id may stand under either key; the first that yields an id wins.
std::optional<std::string> player_of(const JsonValue& row) {
  for (const char* key : {"player", "player_id"})
    if (auto id = row[key].id_text()) return id;
  return std::nullopt;
}

bool accepted(int status) { return status == 200 || status == 201; }
// Refused for good: sending the same replay again cannot change the answer.
bool refused(int status) { return status == 400 || status == 413 || status == 422; }

}  // namespace

WorldBoard::WorldBoard(std::unique_ptr<BoardClient> client, std::unique_ptr<SaveBackend> store)
    : client_(std::move(client)), store_(std::move(store)) {
  // Runs before the writer thread exists, so nothing else can be using the store yet.
  load();
#ifndef __EMSCRIPTEN__
  if (store_) writer_ = std::thread([this] { write_loop(); });
#endif
}

// Text still waiting is written before the thread ends, because `write_loop()` looks at
// `stopping_` only once nothing is left to write. The flag is set under the mutex so that the
// writer cannot miss the wake-up.
WorldBoard::~WorldBoard() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

bool WorldBoard::may_send() const {
  return client_ && choice_ == BoardChoice::yes && client_->online() && (!owns_ || owns_());
}

// The fields must be emptied first, since `load()` sets just what it finds in the file. `ranks_`
// and `next_ticket_` stay, so tickets handed out earlier keep their meaning and are not issued
// twice.
void WorldBoard::read_again() {
  choice_ = BoardChoice::unasked;
  id_.clear();
  secret_.clear();
  name_.clear();
  waiting_.clear();
  waiting_ticket_.fill(0);
  // Answers to what was asked before are of another identity's pages.
  pending_.clear();
  pages_ = {};
  stale_.fill(false);
  page_retry_at_.fill(0);
  player_retry_at_ = play_retry_at_ = 0;
  load();
}

// Saying no leaves the identity in place, so a later yes goes on as the same player. A yes also
// clears the retry times, which lets `pump()` ask at once.
void WorldBoard::choose(bool yes) {
  choice_ = yes ? BoardChoice::yes : BoardChoice::no;
  if (!yes) {
    waiting_.clear();
    waiting_ticket_.fill(0);
  } else {
    player_retry_at_ = play_retry_at_ = 0;
    page_retry_at_.fill(0);
  }
  keep();
  pump();
}

// The first join counts too, as its answer brings the first name.
bool WorldBoard::naming() const { return in_flight(Ask::rename) || (!joined() && in_flight(Ask::make_player)); }

// One rename at a time. A failed one is not repeated by `pump()`; the old name simply stays.
void WorldBoard::redraw_name() {
  if (!may_send() || !joined() || in_flight(Ask::rename)) return;
  BoardRequest request;
  request.method = BoardRequest::Method::post;
  request.path = "/api/v1/players/me/name";
  request.secret = secret_;
  request.body = "{}";
  start(Ask::rename, std::move(request));
}

// Returns 0 when the play is not taken; real tickets start at 1. Being offline is no reason to
// refuse: the play is kept and `pump()` sends it later.
uint64_t WorldBoard::offer_play(int game, long long value, bool lower_is_better, std::string replay) {
  if (!client_ || choice_ != BoardChoice::yes || (owns_ && !owns_())) return 0;
  if (game < 0 || game >= board_games || replay.empty() || replay.size() > max_replay) return 0;
  WaitingPlay* kept = waiting_for(game);
  // With 500 waiting and higher being better, 480 is turned away and 620 takes the place of 500
  // under a new ticket. An answer still due for the 500 then no longer matches `waiting_ticket_`.
  if (kept && !better(*kept, value)) return 0;
  if (!kept) kept = &waiting_.emplace_back();
  *kept = {game, value, lower_is_better, std::move(replay)};
  uint64_t ticket = next_ticket_++;
  waiting_ticket_[game] = ticket;
  keep();
  play_retry_at_ = 0;
  pump();
  return ticket;
}

// Empty until the board has accepted the play and given a positive rank. Ranks are held in memory
// and are not part of the board file.
std::optional<long long> WorldBoard::rank_of(uint64_t ticket) const {
  auto found = ranks_.find(ticket);
  if (found == ranks_.end()) return std::nullopt;
  return found->second;
}

void WorldBoard::send_waiting() {
  player_retry_at_ = play_retry_at_ = 0;
  pump();
}

void WorldBoard::forget_plays() {
  waiting_.clear();
  waiting_ticket_.fill(0);
  keep();
}

void WorldBoard::want_page(int game, bool pro_gear) {
  if (game < 0 || game >= board_games || !may_send()) return;
  // Pro gear lists follow the plain ones: game 2 is list 2, and with pro gear list 8.
  int list = game + (pro_gear ? board_games : 0);
  if (in_flight(Ask::read_page, list)) return;
  BoardPage& page = pages_[list];
  // A page that is loading is not due, and a ready one is due only once marked stale, so asking on
  // every frame sends no extra requests.
  bool due = page.status == BoardPage::Status::idle ||
             (page.status == BoardPage::Status::unreachable && frame_ >= page_retry_at_[list]) ||
             (page.status == BoardPage::Status::ready && stale_[list]);
  if (!due) return;
  // A ready page stays ready while it is read again, so its old rows remain on show instead of a
  // loading state.
  if (page.status != BoardPage::Status::ready) page.status = BoardPage::Status::loading;
  // Cleared when the request starts, not when it is answered: a play accepted in between marks the
  // list again and causes another read.
  stale_[list] = false;
  // The top ten, and the player's own row wherever it stands.
  std::string board = "/api/v1/boards/" + std::to_string(game) + (pro_gear ? "?pro_gear=1&" : "?");
  BoardRequest top;
  top.path = board + "limit=" + std::to_string(board_top_rows);
  start(Ask::read_page, std::move(top), list);
  // Before joining there is no id to look for. `took_player()` marks the pages stale, so the own
  // row is asked for after that.
  if (id_.empty() || in_flight(Ask::read_you, list)) return;
  BoardRequest you;
  you.path = board + "around=" + id_ + "&limit=1";
  start(Ask::read_you, std::move(you), list);
}

void WorldBoard::refresh_pages() { stale_.fill(true); }

// A game out of range gets one shared, idle, empty page, so the reference stays valid.
const BoardPage& WorldBoard::page(int game, bool pro_gear) const {
  static const BoardPage none;
  return game >= 0 && game < board_games ? pages_[game + (pro_gear ? board_games : 0)] : none;
}

// `frame_` is set first because the retry times are reckoned from it. Answers are taken before
// `pump()`, so a join answered now lets the waiting plays go out in the same frame.
void WorldBoard::frame(int64_t frame) {
  frame_ = frame;
  if (!client_) return;
  client_->frame_begins(frame);
  for (BoardAnswer& answer : client_->take_answers()) {
    auto found = pending_.find(answer.request);
    // An answer whose request was dropped by `read_again()` ends here.
    if (found == pending_.end()) continue;
    // Copied because the erase destroys the entry, and erased before `pump()` runs, as
    // `in_flight()` would otherwise hold back a new request of the same kind.
    Pending pending = found->second;
    pending_.erase(found);
    take(pending, answer);
  }
  bool online = client_->online();
  if (online && !was_online_) {
    // Back online: what waits goes now, and a page that failed is read again.
    send_waiting();
    page_retry_at_.fill(0);
  }
  was_online_ = online;
  pump();
}

void WorldBoard::start(Ask ask, BoardRequest request, int game, uint64_t ticket) {
  uint64_t id = client_->start(std::move(request));
  pending_[id] = {ask, game, ticket};
}

// A negative `game` matches any. For page reads the number is the list, not the mini-game.
bool WorldBoard::in_flight(Ask ask, int game) const {
  for (const auto& [id, pending] : pending_)
    if (pending.ask == ask && (game < 0 || pending.game == game)) return true;
  return false;
}

WaitingPlay* WorldBoard::waiting_for(int game) {
  for (WaitingPlay& play : waiting_)
    if (play.game == game) return &play;
  return nullptr;
}

// Can be called at any time: it skips requests already on their way and those whose retry frame
// has not come. Without an identity it asks for one and stops there.
void WorldBoard::pump() {
  if (!may_send()) return;
  if (!joined()) {
    if (!in_flight(Ask::make_player) && frame_ >= player_retry_at_) {
      BoardRequest request;
      request.method = BoardRequest::Method::post;
      request.path = "/api/v1/players";
      request.body = "{}";
      start(Ask::make_player, std::move(request));
    }
    return;
  }
  if (frame_ < play_retry_at_) return;
  for (const WaitingPlay& play : waiting_) {
    uint64_t ticket = waiting_ticket_[play.game];
    bool sending = false;
    // Compared by ticket rather than by game, so a better play goes out even while the one it
    // replaced is still being answered.
    for (const auto& [id, pending] : pending_)
      if (pending.ask == Ask::send_play && pending.ticket == ticket) sending = true;
    if (sending) continue;
    BoardRequest request;
    request.method = BoardRequest::Method::post;
    request.path = "/api/v1/plays";
    request.secret = secret_;
    request.body = play.replay;
    request.content_type = "text/plain";
    start(Ask::send_play, std::move(request), play.game, ticket);
  }
}

void WorldBoard::take(const Pending& pending, const BoardAnswer& answer) {
  switch (pending.ask) {
    case Ask::make_player:
      took_player(answer);
      break;
    case Ask::rename:
      took_name(answer);
      break;
    case Ask::send_play:
      took_play(pending, answer);
      break;
    case Ask::read_page:
      took_page(pending, answer);
      break;
    case Ask::read_you:
      took_you(pending, answer);
      break;
  }
}

// Id and secret are taken together or not at all. A failure at frame 1200 allows the next try from
// frame 1500.
void WorldBoard::took_player(const BoardAnswer& answer) {
  JsonValue body = JsonValue::parse(answer.body);
  std::string id = clean_token(body["id"].id_text().value_or(""));
  std::string secret = clean_token(body["secret"].text().value_or(""));
  if (!accepted(answer.status) || id.empty() || secret.empty()) {
    player_retry_at_ = frame_ + board_retry_frames;
    return;
  }
  // Also when the player said no while the answer was on its way: nothing goes out then.
  id_ = id;
  secret_ = secret;
  name_ = clean_name(body["name"].text().value_or(""));
  keep();
  refresh_pages();
}

// A 401 drops the identity, and `pump()` then joins afresh. After other failures the current name
// stays.
void WorldBoard::took_name(const BoardAnswer& answer) {
  if (answer.status == 401) {
    forget_identity();
    return;
  }
  std::string name = clean_name(JsonValue::parse(answer.body)["name"].text().value_or(""));
  if (!accepted(answer.status) || name.empty()) return;
  name_ = name;
  keep();
  refresh_pages();
}

void WorldBoard::took_play(const Pending& pending, const BoardAnswer& answer) {
  // False when a better play has replaced this one, or the waiting plays were let go, since it was
  // sent.
  bool current = waiting_ticket_[pending.game] == pending.ticket;
  if (answer.status == 401) {
    // The board no longer knows this player (its data went): join again, the play still waits.
    forget_identity();
    return;
  }
  if (accepted(answer.status) || refused(answer.status)) {
    if (accepted(answer.status)) {
      if (auto rank = JsonValue::parse(answer.body)["rank"].whole(); rank && *rank > 0) ranks_[pending.ticket] = *rank;
      // Its rank is on one of the game's two lists: both are read again.
      stale_[pending.game] = stale_[pending.game + board_games] = true;
    }
    // The rank above is stored under the sent play's own ticket either way, but a newer play for
    // the same game must go on waiting.
    if (current) {
      waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                    [&](const WaitingPlay& play) { return play.game == pending.game; }),
                     waiting_.end());
      waiting_ticket_[pending.game] = 0;
      keep();
    }
    return;
  }
  // Other statuses count as passing trouble: the play stays, and this one retry time holds back
  // all waiting plays.
  play_retry_at_ = frame_ + board_retry_frames;
}

// `pending.game` is the list number here. An answer without a `rows` array counts as a failure
// even if its status is good.
void WorldBoard::took_page(const Pending& pending, const BoardAnswer& answer) {
  BoardPage& page = pages_[pending.game];
  JsonValue body = JsonValue::parse(answer.body);
  const JsonValue& rows = body["rows"];
  if (!accepted(answer.status) || !rows.is_array()) {
    page.status = BoardPage::Status::unreachable;
    page.top.clear();
    page_retry_at_[pending.game] = frame_ + board_retry_frames;
    return;
  }
  page.status = BoardPage::Status::ready;
  page.top.clear();
  for (const JsonValue& row : rows.items()) {
    auto entry = entry_of(row);
    // Bad rows are passed over without failing the page, and do not use up one of the ten places.
    if (!entry || page.top.size() >= board_top_rows) continue;
    page.top.push_back(*entry);
    if (!id_.empty() && player_of(row) == id_) {
      page.you = entry;
      page.you_known = true;
    }
  }
}

// A failed answer changes nothing, so an own row known earlier stays. Otherwise the first readable
// row with the player's id wins.
void WorldBoard::took_you(const Pending& pending, const BoardAnswer& answer) {
  JsonValue body = JsonValue::parse(answer.body);
  if (!accepted(answer.status) || !body.is_object()) return;
  // The player's row, wherever the answer puts it; none when the board has none.
  std::optional<BoardEntry> found;
  auto mine = [&](const JsonValue& row) {
    if (!found && row.is_object() && player_of(row) == id_) found = entry_of(row);
  };
  for (const char* key : {"player", "you"}) mine(body[key]);
  for (const char* key : {"around", "rows"})
    for (const JsonValue& row : body[key].items()) mine(row);
  BoardPage& page = pages_[pending.game];
  // An empty `found` is stored too: together with `you_known` it says that the board has no row
  // for the player.
  page.you = found;
  page.you_known = true;
}

// The choice and the waiting plays stay. With the retry time at 0, the next `pump()` can join
// again and send those plays under the new secret.
void WorldBoard::forget_identity() {
  id_.clear();
  secret_.clear();
  name_.clear();
  player_retry_at_ = 0;
  keep();
}

std::string WorldBoard::file_text() const {
  std::string text = std::string(file_first_line) + "\n";
  if (choice_ != BoardChoice::unasked)
    text += std::string("choice ") + (choice_ == BoardChoice::yes ? "yes" : "no") + "\n";
  if (!id_.empty()) text += "id " + id_ + "\n";
  if (!secret_.empty()) text += "secret " + secret_ + "\n";
  if (!name_.empty()) text += "name " + name_ + "\n";
  // The replay's length stands in its header line, so the replay itself may contain line breaks. A
  // lower-is-better play of 1500 in game 2 with 8 bytes gives "wait 2 1500 1 8", then those bytes
  // and a line break.
  for (const WaitingPlay& play : waiting_)
    text += "wait " + std::to_string(play.game) + " " + std::to_string(play.value) + " " +
            (play.lower_is_better ? "1" : "0") + " " + std::to_string(play.replay.size()) + "\n" + play.replay + "\n";
  return text;
}

std::string WorldBoard::shown_text() const {
  std::string text;
  if (choice_ != BoardChoice::unasked)
    text += std::string("choice ") + (choice_ == BoardChoice::yes ? "yes" : "no") + "\n";
  if (!id_.empty()) text += "id " + id_ + "\n";
  if (joined()) text += "joined\n";
  if (!name_.empty()) text += "name " + name_ + "\n";
  for (const WaitingPlay& play : waiting_)
    text += "wait " + std::to_string(play.game) + " " + std::to_string(play.value) + " " +
            (play.lower_is_better ? "1" : "0") + "\n";
  return text;
}

std::string board_file_from_shown(const std::string& shown) {
  // Must not be empty and must pass `clean_token()`, or `load()` would drop the identity and stop
  // at the first waiting play. "wait 2 1500 1" becomes "wait 2 1500 1 8" followed by this word.
  constexpr const char* placeholder = "replayed";
  std::string text = std::string(file_first_line) + "\n";
  std::istringstream lines(shown);
  std::string line;
  while (std::getline(lines, line)) {
    // Text with Windows line ends would otherwise carry the "\r" into the copied lines, where
    // "yes\r" is not "yes".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "joined") {
      text += std::string("secret ") + placeholder + "\n";
    } else if (key == "wait") {
      long long game = -1, value = 0, lower = 0;
      if (!(words >> game >> value >> lower)) continue;
      text += "wait " + std::to_string(game) + " " + std::to_string(value) + " " + std::to_string(lower) + " " +
              std::to_string(std::string(placeholder).size()) + "\n" + placeholder + "\n";
    } else if (key == "choice" || key == "id" || key == "name") {
      text += line + "\n";
    }
  }
  return text;
}

void WorldBoard::load() {
  if (!store_) return;
  std::optional<std::string> text = store_->load();
  if (!text) return;
  size_t at = 0;
  while (at < text->size()) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(at, end - at);
    // May end up one past the text when the last line has no line break; the size check for a
    // waiting play allows for that before it subtracts.
    at = end + 1;
    std::istringstream words(line);
    std::string key;
    words >> key;
    // Taken from the line rather than from `words`, so a name keeps its inner spaces.
    std::string rest = line.size() > key.size() + 1 ? line.substr(key.size() + 1) : "";
    if (key == "choice") {
      if (rest == "yes") choice_ = BoardChoice::yes;
      if (rest == "no") choice_ = BoardChoice::no;
    } else if (key == "id") {
      id_ = clean_token(rest);
    } else if (key == "secret") {
      secret_ = clean_token(rest);
    } else if (key == "name") {
      name_ = clean_name(rest);
    } else if (key == "wait") {
      long long game = -1, value = 0, lower = 0, size = -1;
      words >> game >> value >> lower >> size;
      // With a bad length there is no telling where the next line starts, so reading stops and
      // what was read so far is kept.
      if (!words || size <= 0 || static_cast<size_t>(size) > max_replay || at > text->size() ||
          static_cast<size_t>(size) > text->size() - at)
        break;
      std::string replay = text->substr(at, static_cast<size_t>(size));
      at += static_cast<size_t>(size) + 1;
      // `at` has already moved past the replay, so an unknown game or a second play for the same
      // game is skipped and reading goes on.
      if (game < 0 || game >= board_games || waiting_for(static_cast<int>(game))) continue;
      waiting_.push_back({static_cast<int>(game), value, lower == 1, std::move(replay)});
      // The file holds no tickets, so each loaded play gets a new one.
      waiting_ticket_[game] = next_ticket_++;
    }
  }
  // Half an identity is none: the board would not know it.
  if (id_.empty() || secret_.empty()) {
    id_.clear();
    secret_.clear();
  }
}

// The text is made here, on the caller's thread, so the writer never reads the fields. A newer
// text replaces one not yet picked up; since each is the whole file, nothing is lost.
void WorldBoard::keep() {
  if (!store_ || (owns_ && !owns_())) return;
  std::string text = file_text();
  if (!writer_.joinable()) {
    store_->store(text);
    return;
  }
  {
    std::lock_guard hold(mutex_);
    to_write_ = std::move(text);
  }
  wake_.notify_one();
}

// Both conditions are needed, as the writer empties `to_write_` before it stores. Without a writer
// thread this returns at once, `keep()` having stored directly.
void WorldBoard::flush() {
  std::unique_lock hold(mutex_);
  written_.wait(hold, [this] { return !to_write_ && !writing_; });
}

void WorldBoard::write_loop() {
  std::unique_lock hold(mutex_);
  for (;;) {
    wake_.wait(hold, [this] { return to_write_ || stopping_; });
    if (to_write_) {
      std::string text = std::move(*to_write_);
      to_write_.reset();
      writing_ = true;
      // Released while storing, so that `keep()` does not have to wait for the disk.
      hold.unlock();
      store_->store(text);
      hold.lock();
      writing_ = false;
      written_.notify_all();
      // Goes round again before looking at `stopping_`, so text that arrived during the store is
      // written too.
      continue;
    }
    if (stopping_) return;
  }
}

}  // namespace quillon
