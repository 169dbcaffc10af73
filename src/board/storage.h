#pragma once
// Where the board keeps its players and plays: one schema, with numbered
// migrations, behind this small interface, in SQLite (one file, WAL) or in
// PostgreSQL, where many board servers can share one database. Every statement
// is parameterised; a play is committed before the call that stores it returns.
//
// A board holds each player's best play on a mini-game, with or without pro
// gear, in the game's own order: `order_key` is smaller for a better play
// (a score is stored negated, a longer-is-better time too), ties going to the
// earlier play (the smaller play id).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/verify.h"

namespace quillon::board {

// The database cannot be reached: the request is answered 503 and the next one tries again.
struct StorageUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Player {
  std::string id, name;
};

struct NewPlay {
  std::string player_id;
  VerifiedPlay play;
  long long order_key = 0;
  int simulation_version = 0;
  std::string digest;  // SHA-256 of the canonical replay
  std::string replay;  // the canonical replay
  long long created_ms = 0;
};

struct StoredPlay {
  long long id = 0;
  std::string player_id;
  bool added = false;  // false: the same replay was stored before, and this is it
};

struct BoardRow {
  long long rank = 0;
  std::string player_id, name;
  long long value = 0;
  char grade = 'F';
  bool pro_gear = false;
  long long play_id = 0;
  long long created_ms = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;
  // Brings the schema to the newest migration; safe to run from servers side by side.
  virtual void migrate() = 0;
  virtual void add_player(const std::string& id, const std::string& secret_hash, const std::string& name,
                          long long created_ms) = 0;
  virtual std::optional<Player> player_by_secret_hash(const std::string& secret_hash) = 0;
  virtual void rename_player(const std::string& id, const std::string& name) = 0;
  // Stores the play and updates the player's best in one transaction.
  virtual StoredPlay add_play(const NewPlay& play) = 0;
  // Ranks `first` to `first + count - 1` of a board.
  virtual std::vector<BoardRow> board(int game, bool pro_gear, long long first, int count) = 0;
  // The player's row on a board, when they have one.
  virtual std::optional<BoardRow> row_of(int game, bool pro_gear, const std::string& player_id) = 0;
  virtual std::optional<std::string> replay(long long play_id) = 0;
  // Throws StorageUnavailable when the database cannot answer.
  virtual void ping() = 0;
  virtual std::string engine() const = 0;
};

// `address` is a postgresql:// address or a SQLite file's path. Throws
// StorageUnavailable when it cannot be opened.
std::unique_ptr<Storage> open_storage(const std::string& address);

// The schema's migrations in order, for both engines: `{id}` stands for an
// auto-numbered primary key in the engine's own words.
struct Migration {
  int number;
  const char* statements;  // separated by ";"
};
const std::vector<Migration>& migrations();

}  // namespace quillon::board
