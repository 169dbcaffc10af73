/*
 * Answers the board's HTTP requests from a pool of threads. The constructor gives Routes its
 * storage and options, then registers the Routes handlers through a wrapper that turns exceptions
 * into 503 or 500. A sent play goes from the secret through the rate limits to its canonical form,
 * a verifier slot and storage, and the answer is built from what storage gives back. The threads
 * share one Routes, with its limits and its semaphore of verifiers. bind() has to succeed before
 * run(), which holds its thread until stop() is called from another.
 */
#include "board/board_server.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <semaphore>
#include <thread>

#include "board/canonical.h"
#include "board/names.h"
#include "board/rate_limit.h"
#include "board/secrets.h"
#include "minigames/minigames.h"
#include "play/minigame_table.h"

namespace quillon::board {

using nlohmann::json;

namespace {

constexpr int default_rows = 10, most_rows = 100;
// How long a play may wait for a free verifier before it is told to come back.
constexpr auto verifier_wait = std::chrono::seconds(10);

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// UTC, with the milliseconds dropped: 1700000000000 gives 2023-11-14T22:13:20Z. gmtime_r fills a
// local tm, so handlers on different threads do not share a buffer as gmtime would have them do.
std::string date_text(long long ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

const char* measure_name(bool timed) { return timed ? "seconds" : "score"; }

// The mini-games' own rows, read here and not through play's installed table,
// which a board server that runs no game never installs.
const MinigameRow& row_of_game(int game) { return game_minigame_rows()[static_cast<size_t>(game)]; }

// Smaller is better, as the board sorts: each mini-game's own order.
long long order_key(const VerifiedPlay& play) {
  // Scores are negated so that the higher comes first: 1200 becomes -1200, below the -900 of 900.
  // Times are kept as they are.
  return row_of_game(play.game).measure == Measure::time_shorter_better ? play.value : -play.value;
}

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) { answer(res, status, {{"error", why}}); }

// The wait goes into both the header and the body, and `limit` tells the client whether the player
// or the address ran out.
void too_many(httplib::Response& res, int retry_seconds, const char* limit, const std::string& why) {
  res.set_header("Retry-After", std::to_string(retry_seconds));
  answer(res, 429, {{"error", why}, {"limit", limit}, {"retry_after", retry_seconds}});
}

// Whole KiB, rounded down: 262144 bytes reads as 256 KiB.
std::string too_big(size_t limit) { return "a replay is at most " + std::to_string(limit / 1024) + " KiB"; }

json row_json(const BoardRow& row) {
  return {{"rank", row.rank},
          {"player", row.player_id},
          {"name", row.name},
          {"value", row.value},
          {"grade", std::string(1, row.grade)},
          {"pro_gear", row.pro_gear},
          {"play", row.play_id},
          {"date", date_text(row.created_ms)}};
}

// A whole number from 0 to `most`, or nothing.
std::optional<long long> whole(const std::string& text, long long most) {
  // Eighteen digits stay below the largest long long, about 9.2e18, so the loop cannot overflow.
  // Signs and spaces are refused below as non-digits, while leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > most) return std::nullopt;
  return value;
}

}  // namespace

// Holds references to the server's own storage_ and options_, so it must not outlive them;
// BoardServer declares routes_ last, and it is destroyed first.
struct BoardServer::Routes {
  Storage& storage;
  const ServerOptions& options;
  std::function<Verdict(std::string_view)> verify;
  // Renames borrow the plays-per-minute figure but count in a limiter of their own, so drawing
  // names uses up no plays. The hourly figure for new players is divided by 60 to match the
  // others: 20 an hour is a third per minute.
  RateLimit new_players, player_plays, address_plays, renames;
  std::counting_semaphore<1024> verifiers;

  Routes(Storage& storage, const ServerOptions& options, int verifier_count)
      : storage(storage),
        options(options),
        verify(options.verify ? options.verify : verify_replay),
        new_players(options.players_per_hour_per_address / 60, options.players_per_hour_per_address),
        player_plays(options.plays_per_minute_per_player, std::max(1.0, options.plays_per_minute_per_player)),
        address_plays(options.plays_per_minute_per_address, std::max(1.0, options.plays_per_minute_per_address)),
        renames(options.plays_per_minute_per_player, std::max(1.0, options.plays_per_minute_per_player)),
        verifiers(verifier_count) {}

  // The key for the per-address limits. Behind the proxy, "a, b" gives b, the entry after the last
  // comma; if nothing but spaces follows that comma, the connection's own address is used.
  std::string address(const httplib::Request& req) const {
    if (options.behind_proxy && req.has_header("X-Forwarded-For")) {
      std::string forwarded = req.get_header_value("X-Forwarded-For");
      const size_t comma = forwarded.rfind(',');
      std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
      const size_t start = last.find_first_not_of(' ');
      if (start != std::string::npos) return last.substr(start);
    }
    return req.remote_addr;
  }

  // The player whose secret the request carries, or nothing after a 401.
  std::optional<Player> player(const httplib::Request& req, httplib::Response& res) {
    std::optional<std::string> secret = bearer_secret(req.get_header_value("Authorization"));
    std::optional<Player> found;
    // Storage is asked by the hash and never sees the secret itself.
    if (secret) found = storage.player_by_secret_hash(sha256_hex(*secret));
    if (!found) {
      res.set_header("WWW-Authenticate", "Bearer");
      refuse(res, 401,
             secret ? "no player has this secret" : "send the player's secret as Authorization: Bearer <secret>");
    }
    return found;
  }

  // The secret leaves the server only in this answer: storage gets its hash, so it cannot be shown
  // again. The player is stored first, so if storage throws, no secret is handed out for a player
  // that does not exist.
  void make_player(const httplib::Request& req, httplib::Response& res) {
    if (int wait = new_players.take(address(req)))
      return too_many(res, wait, "address", "too many new players from this address; try again later");
    Player player{random_hex(16), made_up_name()};
    const std::string secret = random_hex(secret_bytes);
    storage.add_player(player.id, sha256_hex(secret), player.name, now_ms());
    // Keeps caches on the way from holding the secret.
    res.set_header("Cache-Control", "no-store");
    answer(res, 201, {{"id", player.id}, {"secret", secret}, {"name", player.name}});
  }

  void rename(const httplib::Request& req, httplib::Response& res) {
    std::optional<Player> found = player(req, res);
    if (!found) return;
    // take() gives the seconds to wait, and 0 lets the request through.
    if (int wait = renames.take(found->id))
      return too_many(res, wait, "player", "too many new names for this player; try again later");
    found->name = made_up_name();
    storage.rename_player(found->id, found->name);
    answer(res, 200, {{"id", found->id}, {"name", found->name}});
  }

  void send_play(const httplib::Request& req, httplib::Response& res) {
    std::optional<Player> found = player(req, res);
    if (!found) return;
    // The player's limit is asked before the address's, so a player stopped here does not draw on
    // a count that others at the same address may share.
    if (int wait = player_plays.take(found->id))
      return too_many(res, wait, "player", "too many plays from this player; try again later");
    if (int wait = address_plays.take(address(req)))
      return too_many(res, wait, "address", "too many plays from this address; try again later");
    if (req.body.size() > options.body_limit) return refuse(res, 413, too_big(options.body_limit));

    // What is verified is what is kept and shown: the canonical form, never the file as sent.
    const std::string replay = canonical_replay(req.body);
    Verdict verdict;
    // From here a slot is held, and the code below must reach release() or the board has one
    // verifier fewer until it restarts.
    if (!verifiers.try_acquire_for(verifier_wait)) {
      res.set_header("Retry-After", "5");
      return refuse(res, 503, "the board is busy verifying plays; try again shortly");
    }
    // A std::exception from the verifier becomes a refusal, so control still comes to the release,
    // and the player gets a 422 with the reason instead of the wrapper's 500.
    try {
      verdict = verify(replay);
    } catch (const std::exception& e) {
      verdict = {std::nullopt, std::string("the replay could not be verified: ") + e.what()};
    }
    // Given back before the database work, so that slow storage does not keep other plays from
    // being verified.
    verifiers.release();
    if (!verdict.play) return refuse(res, 422, verdict.refusal.empty() ? "the replay did not verify" : verdict.refusal);
    const VerifiedPlay& play = *verdict.play;
    // Must come before order_key, which indexes the mini-game rows without a check.
    if (play.game < 0 || play.game >= minigame_count) return refuse(res, 422, "the replay is of no mini-game");

    NewPlay stored_play{found->id, play, order_key(play), simulation_version(), sha256_hex(replay), replay, now_ms()};
    StoredPlay stored = storage.add_play(stored_play);
    // add_play may return a row that was there before, so the owner is compared: the same replay
    // sent by another player is refused, and sent again by its owner it is answered 200 with the
    // existing id.
    if (stored.player_id != found->id) return refuse(res, 422, "this play is already on the board as another player's");
    // This is the player's standing row, which may belong to another play than the one just sent;
    // hence `best_play` beside `play`. Both it and `rank` are null when there is no row.
    std::optional<BoardRow> row = storage.row_of(play.game, play.pro_gear, found->id);
    json body = {{"play", stored.id},
                 {"game", play.game},
                 {"measure", measure_name(play.timed)},
                 {"value", play.value},
                 {"grade", std::string(1, play.grade)},
                 {"pro_gear", play.pro_gear},
                 {"frames", play.frames},
                 {"rank", row ? json(row->rank) : json()},
                 {"best_play", row ? json(row->play_id) : json()}};
    answer(res, stored.added ? 201 : 200, body);
  }

  void board(const httplib::Request& req, httplib::Response& res) {
    std::optional<long long> game = whole(req.matches[1], minigame_count - 1);
    // The range is spelled out in the text, so a change of minigame_count has to be carried over
    // here, and one of most_rows to the message about limit.
    if (!game) return refuse(res, 404, "no such mini-game: boards are 0 to 5");
    long long limit = default_rows;
    if (req.has_param("limit")) {
      std::optional<long long> asked = whole(req.get_param_value("limit"), most_rows);
      // whole() checks only the upper bound, so 0 is caught here.
      if (!asked || *asked < 1) return refuse(res, 400, "limit is a whole number from 1 to 100");
      limit = *asked;
    }
    bool pro_gear = false;
    if (req.has_param("pro_gear")) {
      const std::string text = req.get_param_value("pro_gear");
      if (text != "0" && text != "1") return refuse(res, 400, "pro_gear is 0 or 1");
      pro_gear = text == "1";
    }
    json body = {{"game", *game},
                 {"measure", measure_name(row_of_game(static_cast<int>(*game)).timed())},
                 {"pro_gear", pro_gear},
                 {"rows", rows_json(static_cast<int>(*game), pro_gear, 1, limit)}};
    if (req.has_param("around")) {
      // The player's own row and the rows about it, beside the top.
      const std::string id = req.get_param_value("around");
      std::optional<BoardRow> row;
      // A longer id is treated as an unknown player without asking storage: `you` is null and
      // `around` is empty.
      if (id.size() <= 64) row = storage.row_of(static_cast<int>(*game), pro_gear, id);
      body["you"] = row ? row_json(*row) : json();
      // Puts the player near the middle: rank 12 with a limit of 10 starts at 7 and runs to 16.
      // Near the top the start is held at rank 1.
      body["around"] = row ? rows_json(static_cast<int>(*game), pro_gear, std::max(1LL, row->rank - limit / 2), limit)
                           : json::array();
    }
    answer(res, 200, body);
  }

  json rows_json(int game, bool pro_gear, long long first, long long count) {
    json rows = json::array();
    for (const BoardRow& row : storage.board(game, pro_gear, first, static_cast<int>(count)))
      rows.push_back(row_json(row));
    return rows;
  }

  void replay(const httplib::Request& req, httplib::Response& res) {
    // The bound is above any number of 18 digits, so here the length check in whole() is what
    // limits the id.
    std::optional<long long> id = whole(req.matches[1], 1LL << 60);
    std::optional<std::string> text;
    if (id) text = storage.replay(*id);
    if (!text) return refuse(res, 404, "no such play");
    res.set_header("Content-Disposition", "attachment; filename=\"quillon-play-" + std::to_string(*id) + ".txt\"");
    res.status = 200;
    res.set_content(*text, "text/plain; charset=utf-8");
  }

  void health(const httplib::Request&, httplib::Response& res) {
    // If this throws, the wrapper answers instead, so "ok" is sent only once the ping has
    // returned.
    storage.ping();
    answer(res, 200, {{"status", "ok"}, {"database", storage.engine()}, {"simulation_version", simulation_version()}});
  }
};

BoardServer::BoardServer(std::unique_ptr<Storage> storage, ServerOptions options)
    : storage_(std::move(storage)), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one. The cap
  // of 1024 below is the semaphore's declared maximum, which its starting count must not exceed.
  int verifier_count =
      options_.verifiers > 0 ? options_.verifiers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  routes_ = std::make_unique<Routes>(*storage_, options_, std::min(verifier_count, 1024));
  const int threads = std::max(2, options_.threads);
  // Called later, when listening starts, so the count is captured by value. The server takes
  // ownership of the pool.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Small answers go at once, not after the client's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  // A body past the limit is refused unread.
  http_->set_read_timeout(options_.read_timeout_seconds, 0);
  http_->set_write_timeout(options_.read_timeout_seconds, 0);
  // An idle kept-alive connection holds a pool thread just as a slow client does, so it gets the
  // same limit.
  http_->set_keep_alive_timeout(options_.read_timeout_seconds);
  http_->set_payload_max_length(options_.body_limit);

  Routes& routes = *routes_;
  // Turns a Routes method into a handler that lets no std::exception out. StorageUnavailable is
  // caught first so that it becomes a 503 worth retrying, not a 500. The details go to stderr and
  // the client gets a fixed sentence.
  auto guarded = [&routes](void (Routes::*handler)(const httplib::Request&, httplib::Response&)) {
    return [&routes, handler](const httplib::Request& req, httplib::Response& res) {
      try {
        (routes.*handler)(req, res);
      } catch (const StorageUnavailable& e) {
        std::cerr << "quillon-board: " << req.method << " " << req.path << ": " << e.what() << "\n";
        res.set_header("Retry-After", "5");
        refuse(res, 503, "the board's database is unavailable; try again shortly");
      } catch (const std::exception& e) {
        std::cerr << "quillon-board: " << req.method << " " << req.path << ": " << e.what() << "\n";
        refuse(res, 500, "the board failed to answer");
      }
    };
  };
  http_->Post("/api/v1/players", guarded(&Routes::make_player));
  http_->Post("/api/v1/players/me/name", guarded(&Routes::rename));
  http_->Post("/api/v1/plays", guarded(&Routes::send_play));
  // The group also matches text that is no number, or nothing at all, so a bad id reaches the
  // handler and gets its own 404.
  http_->Get(R"(/api/v1/boards/([^/]*))", guarded(&Routes::board));
  http_->Get(R"(/api/v1/plays/([^/]*))", guarded(&Routes::replay));
  http_->Get("/api/v1/health", guarded(&Routes::health));
  http_->set_error_handler(httplib::Server::HandlerWithResponse(
      [limit = options_.body_limit](const httplib::Request& req, httplib::Response& res) {
        // This also runs for errors the handlers answered themselves; their JSON is left alone,
        // and only the server's own bare errors are given a body.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (res.status == 413)
          refuse(res, 413, too_big(limit));
        else if (res.status == 404)
          refuse(res, 404, "nothing here: " + req.path);
        else
          refuse(res, res.status, "the request could not be answered");
        return httplib::Server::HandlerResponse::Handled;
      }));
  if (options_.log_requests)
    // Method, path and status only: a secret travels in a header, never in a path.
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cerr << req.method << " " << req.path << " " << res.status << "\n";
    });
  if (!options_.site.empty()) {
    http_->set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    http_->set_mount_point("/", options_.site);
  }
}

// Defined here because Routes and httplib::Server are incomplete types in the header, and
// unique_ptr needs them whole to delete them.
BoardServer::~BoardServer() = default;

// Both ways of binding end with a port above 0 or with -1, so one test covers them. With port 0
// the system picks a free one, which port() then reports.
bool BoardServer::bind(std::string* error) {
  if (options_.port == 0)
    port_ = http_->bind_to_any_port(options_.host);
  else
    port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  if (port_ <= 0) {
    if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  return true;
}

int BoardServer::port() const { return port_; }
void BoardServer::run() { http_->listen_after_bind(); }
void BoardServer::stop() { http_->stop(); }

}  // namespace quillon::board
