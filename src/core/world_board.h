#pragma once
// The world board, as the game sees it: whether the player said yes, the
// board identity (id, secret, made-up name), the plays waiting to go out and
// the pages last read from the board.
//
// Nothing is sent before the player says yes, nothing by a copy that does not
// own the save, and nothing while the device is offline. The identity and the
// waiting plays live in a file of their own beside the save (quillon.ini holds
// numbers only), written with owner-only permissions; the secret goes nowhere
// else but the board's Authorization header. A play waits until the board has
// taken it (or refused it for good); of each mini-game only the best waiting
// play is kept. Every answer is read on the game's thread between frames, and
// a board that is slow, wrong or gone is "unreachable" and tried again later.
#include <array>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/board_client.h"
#include "platform/save/store.h"

namespace quillon {

constexpr int board_games = 6;
// Plays with pro gear rank on lists of their own: a page for each mini-game's.
constexpr int board_lists = 2 * board_games;
// The board file, beside quillon.ini, readable by its owner only.
constexpr const char* board_file_name = "board.txt";
constexpr unsigned board_file_mode = 0600;
// How long a failed request waits before it is tried again: 10 seconds of frames.
constexpr int board_retry_frames = 300;
constexpr int board_top_rows = 10;

struct BoardEntry {
  long long rank = 0;
  std::string name;
  long long value = 0;  // points, or a time as seconds * 100 + fraction
  char grade = 'F';
  bool pro_gear = false;
};

struct BoardPage {
  enum class Status { idle, loading, ready, unreachable };
  Status status = Status::idle;
  std::vector<BoardEntry> top;    // at most board_top_rows
  std::optional<BoardEntry> you;  // the player's own row, when the board has one
  bool you_known = false;         // the board said whether it has one
};

enum class BoardChoice { unasked, yes, no };

struct WaitingPlay {
  int game = 0;
  long long value = 0;
  bool lower_is_better = false;
  std::string replay;
};

class WorldBoard {
 public:
  // Without a client there is no board: nothing is ever sent. Without a store
  // the identity is kept in memory only.
  WorldBoard(std::unique_ptr<BoardClient> client, std::unique_ptr<SaveBackend> store);
  ~WorldBoard();
  WorldBoard(const WorldBoard&) = delete;
  WorldBoard& operator=(const WorldBoard&) = delete;

  bool exists() const { return client_ != nullptr; }
  bool online() const { return client_ && client_->online(); }
  // Only the copy that owns the save sends, and writes the board file.
  void set_owner_check(std::function<bool()> owns) { owns_ = std::move(owns); }
  // This copy has just taken the save over: the board file is what the copy that kept
  // it left, and what this one held of it is forgotten.
  void read_again();

  BoardChoice choice() const { return choice_; }
  // Yes starts sending; no stops it and lets the waiting plays go.
  void choose(bool yes);
  bool joined() const { return !secret_.empty(); }
  const std::string& name() const { return name_; }
  bool naming() const;  // a new name is on its way
  void redraw_name();

  // A play whose settlement wrote a new record on its mini-game: it waits
  // (when the player said yes) and goes out as soon as it may. The ticket
  // asks later for the rank the board gave it.
  uint64_t offer_play(int game, long long value, bool lower_is_better, std::string replay);
  std::optional<long long> rank_of(uint64_t ticket) const;
  const std::vector<WaitingPlay>& waiting() const { return waiting_; }
  // Sends what waits now, without waiting for the next try (the hub's start).
  void send_waiting();
  // "Reset all progress": the waiting plays go, the identity stays.
  void forget_plays();

  // The panel shows this page (the mini-game's list of plays with pro gear, or
  // of the others): read when missing, failed a while ago, or older than a play
  // the board took since.
  void want_page(int game, bool pro_gear = false);
  // Each page read again, quietly, the next time it is wanted.
  void refresh_pages();
  const BoardPage& page(int game, bool pro_gear = false) const;

  // Before every game frame: takes the answers, starts what is due.
  void frame(int64_t frame);

  // The board file's text; the secret is in it (tests read it, nothing shows it).
  std::string file_text() const;
  // What of the board file changes the screens, as a recording carries it: no secret
  // ("joined" stands for the identity) and no play's replay.
  std::string shown_text() const;
  // Waits until the board file holds what was last kept.
  void flush();

 private:
  enum class Ask { make_player, rename, send_play, read_page, read_you };
  struct Pending {
    Ask ask;
    int game = 0;  // of a page read: the list, game + board_games for pro gear
    uint64_t ticket = 0;
  };

  bool may_send() const;
  void load();
  void keep();
  void start(Ask ask, BoardRequest request, int game = 0, uint64_t ticket = 0);
  void pump();
  void take(const Pending& pending, const BoardAnswer& answer);
  void took_player(const BoardAnswer& answer);
  void took_name(const BoardAnswer& answer);
  void took_play(const Pending& pending, const BoardAnswer& answer);
  void took_page(const Pending& pending, const BoardAnswer& answer);
  void took_you(const Pending& pending, const BoardAnswer& answer);
  bool in_flight(Ask ask, int game = -1) const;
  WaitingPlay* waiting_for(int game);
  void forget_identity();

  std::unique_ptr<BoardClient> client_;
  std::unique_ptr<SaveBackend> store_;
  std::function<bool()> owns_;

  BoardChoice choice_ = BoardChoice::unasked;
  std::string id_, secret_, name_;
  std::vector<WaitingPlay> waiting_;
  std::array<uint64_t, board_games> waiting_ticket_{};
  uint64_t next_ticket_ = 1;
  std::map<uint64_t, long long> ranks_;

  std::map<uint64_t, Pending> pending_;
  std::array<BoardPage, board_lists> pages_{};
  std::array<bool, board_lists> stale_{};
  std::array<int64_t, board_lists> page_retry_at_{};
  int64_t frame_ = 0;
  int64_t player_retry_at_ = 0, play_retry_at_ = 0;
  bool was_online_ = true;

  // The file is written on a thread of its own: a flush to the disk can take longer than a frame.
  void write_loop();
  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::optional<std::string> to_write_;
  bool writing_ = false, stopping_ = false;
  std::thread writer_;
};

// The board file that a replay starts from, from shown_text(): placeholders stand for the
// secret and for each waiting play's replay, which only the board itself would read.
std::string board_file_from_shown(const std::string& shown);

}  // namespace quillon
