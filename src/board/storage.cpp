/*
 * Chooses the engine by the address, and holds the schema and the SQL that both engines share.
 * Each SqlStorage method does its work inside the engine's transaction(), so what it writes is
 * kept or undone as a whole, and results leave the lambda through a captured variable. Rows arrive
 * as text and are read by column position, so a SELECT and the code that reads it must change
 * together. The player and play calls need the tables that migrate creates.
 */
#include <cstdlib>

#include "board/sql_storage.h"

namespace quillon::board {

std::unique_ptr<Storage> open_sqlite_storage(const std::string& path);
std::unique_ptr<Storage> open_postgres_storage(const std::string& address);

// The prefixes are matched exactly, case included; any other address is taken as a SQLite path,
// and a missing file is created there.
std::unique_ptr<Storage> open_storage(const std::string& address) {
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
    return open_postgres_storage(address);
  return open_sqlite_storage(address);
}

// Applied migrations are not run again, so a schema change needs a new entry at the end with a
// higher number. The UNIQUE digest is what add_play's conflict clause relies on, and bests_order
// follows the order in which board sorts.
const std::vector<Migration>& migrations() {
  static const std::vector<Migration> list = {
      {1,
       "CREATE TABLE players (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
       " created_ms BIGINT NOT NULL);"
       "CREATE TABLE plays (id {id}, player_id TEXT NOT NULL REFERENCES players (id), game INTEGER NOT NULL,"
       " timed INTEGER NOT NULL, value BIGINT NOT NULL, grade TEXT NOT NULL, pro_gear INTEGER NOT NULL,"
       " frames BIGINT NOT NULL, simulation_version INTEGER NOT NULL, digest TEXT NOT NULL UNIQUE,"
       " replay TEXT NOT NULL, created_ms BIGINT NOT NULL);"
       "CREATE INDEX plays_player ON plays (player_id);"
       "CREATE TABLE bests (game INTEGER NOT NULL, pro_gear INTEGER NOT NULL,"
       " player_id TEXT NOT NULL REFERENCES players (id), play_id BIGINT NOT NULL REFERENCES plays (id),"
       " order_key BIGINT NOT NULL, PRIMARY KEY (game, pro_gear, player_id));"
       "CREATE INDEX bests_order ON bests (game, pro_gear, order_key, play_id)"},
  };
  return list;
}

namespace {

// Empty text, which is also how a NULL reads, gives 0.
long long number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Cuts at every semicolon, even one inside a quoted literal, so migrations must not hold such
// literals. "a;b" and "a;b;" both give two statements.
std::vector<std::string> split_statements(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Takes columns 0 to 6 of row_columns; the rank is not stored and comes from the caller.
BoardRow board_row(const SqlRow& row, long long rank) {
  BoardRow out;
  out.rank = rank;
  out.play_id = number(row[0]);
  out.player_id = row[1];
  out.name = row[2];
  out.value = number(row[3]);
  out.grade = row[4].empty() ? 'F' : row[4][0];
  out.pro_gear = number(row[5]) != 0;
  out.created_ms = number(row[6]);
  return out;
}

// The order of these columns is fixed by board_row, and row_of reads order_key as column 7.
// Callers append their own WHERE.
constexpr const char* row_columns =
    "SELECT b.play_id, b.player_id, pl.name, p.value, p.grade, p.pro_gear, p.created_ms, b.order_key"
    " FROM bests b JOIN plays p ON p.id = b.play_id JOIN players pl ON pl.id = b.player_id";

}  // namespace

void SqlStorage::migrate() {
  transaction([&](SqlConnection& db) {
    // Taken before the applied number is read: a second server starting at the same time waits
    // here or at BEGIN, then finds the first one's migrations done.
    lock_for_migration(db);
    db.run("CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)");
    long long done = 0;
    for (const SqlRow& row : db.run("SELECT COALESCE(MAX(number), 0) FROM schema_migrations")) done = number(row[0]);
    for (const Migration& migration : migrations()) {
      // Only the highest applied number counts, so an entry added later with a lower number would
      // be skipped.
      if (migration.number <= done) continue;
      for (std::string statement : split_statements(migration.statements)) {
        for (size_t at; (at = statement.find("{id}")) != std::string::npos;) statement.replace(at, 4, id_column());
        db.run(statement);
      }
      // Recorded in the same transaction as the statements, so a failure leaves neither the change
      // nor its number.
      db.run("INSERT INTO schema_migrations (number, applied_ms) VALUES (?, 0)", {(long long)migration.number});
    }
  });
}

// An id or secret hash already in the table breaks a constraint, and the engine's run throws
// std::runtime_error.
void SqlStorage::add_player(const std::string& id, const std::string& secret_hash, const std::string& name,
                            long long created_ms) {
  transaction([&](SqlConnection& db) {
    db.run("INSERT INTO players (id, secret_hash, name, created_ms) VALUES (?, ?, ?, ?)",
           {id, secret_hash, name, created_ms});
  });
}

// The hash is UNIQUE, so the loop sees one row at most; an unknown hash gives nullopt.
std::optional<Player> SqlStorage::player_by_secret_hash(const std::string& secret_hash) {
  std::optional<Player> found;
  transaction([&](SqlConnection& db) {
    for (const SqlRow& row : db.run("SELECT id, name FROM players WHERE secret_hash = ?", {secret_hash}))
      found = Player{row[0], row[1]};
  });
  return found;
}

// An unknown id changes no row and raises no error.
void SqlStorage::rename_player(const std::string& id, const std::string& name) {
  transaction([&](SqlConnection& db) { db.run("UPDATE players SET name = ? WHERE id = ?", {name, id}); });
}

StoredPlay SqlStorage::add_play(const NewPlay& play) {
  StoredPlay stored;
  transaction([&](SqlConnection& db) {
    const VerifiedPlay& p = play.play;
    std::vector<SqlRow> rows = db.run(
        "INSERT INTO plays (player_id, game, timed, value, grade, pro_gear, frames, simulation_version, digest,"
        " replay, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (digest) DO NOTHING RETURNING id",
        {play.player_id, (long long)p.game, (long long)p.timed, p.value, std::string(1, p.grade), (long long)p.pro_gear,
         p.frames, (long long)play.simulation_version, play.digest, play.replay, play.created_ms});
    // DO NOTHING returns no row when the digest is already stored. The answer then names the
    // player who stored it first, who may be someone else, and the bests stay as they are.
    if (rows.empty()) {
      // The same replay again (a retry, or a copy of someone's play): the stored one stands.
      for (const SqlRow& row : db.run("SELECT id, player_id FROM plays WHERE digest = ?", {play.digest}))
        stored = StoredPlay{number(row[0]), row[1], false};
      return;
    }
    stored = StoredPlay{number(rows[0][0]), play.player_id, true};
    // Replaces the best only with a better play. With negated scores, a best of 500 has key -500;
    // a play of 700 has -700 and takes its place, while another 500 ties and loses by its larger
    // play id.
    db.run(
        "INSERT INTO bests (game, pro_gear, player_id, play_id, order_key) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT (game, pro_gear, player_id) DO UPDATE SET play_id = excluded.play_id,"
        " order_key = excluded.order_key WHERE excluded.order_key < bests.order_key"
        " OR (excluded.order_key = bests.order_key AND excluded.play_id < bests.play_id)",
        {(long long)p.game, (long long)p.pro_gear, play.player_id, stored.id, play.order_key});
  });
  return stored;
}

// Ranks are counted from the offset: first 11 and count 10 skip 10 rows and number the rest 11 to
// 20. The play id makes the order total, so equal keys still get different ranks.
std::vector<BoardRow> SqlStorage::board(int game, bool pro_gear, long long first, int count) {
  std::vector<BoardRow> rows;
  if (first < 1) first = 1;
  transaction([&](SqlConnection& db) {
    long long rank = first;
    for (const SqlRow& row :
         db.run(std::string(row_columns) +
                    " WHERE b.game = ? AND b.pro_gear = ? ORDER BY b.order_key, b.play_id LIMIT ? OFFSET ?",
                {(long long)game, (long long)pro_gear, (long long)count, first - 1}))
      rows.push_back(board_row(row, rank++));
  });
  return rows;
}

std::optional<BoardRow> SqlStorage::row_of(int game, bool pro_gear, const std::string& player_id) {
  std::optional<BoardRow> found;
  transaction([&](SqlConnection& db) {
    std::vector<SqlRow> rows =
        db.run(std::string(row_columns) + " WHERE b.game = ? AND b.pro_gear = ? AND b.player_id = ?",
               {(long long)game, (long long)pro_gear, player_id});
    if (rows.empty()) return;
    const long long order_key = number(rows[0][7]), play_id = number(rows[0][0]);
    // Counts the rows ahead by the same order as board, so that both give the same rank: three
    // rows ahead make rank 4. A change to one order needs the other.
    std::vector<SqlRow> ahead = db.run(
        "SELECT COUNT(*) FROM bests WHERE game = ? AND pro_gear = ?"
        " AND (order_key < ? OR (order_key = ? AND play_id < ?))",
        {(long long)game, (long long)pro_gear, order_key, order_key, play_id});
    found = board_row(rows[0], number(ahead.at(0).at(0)) + 1);
  });
  return found;
}

std::optional<std::string> SqlStorage::replay(long long play_id) {
  std::optional<std::string> found;
  transaction([&](SqlConnection& db) {
    for (const SqlRow& row : db.run("SELECT replay FROM plays WHERE id = ?", {play_id})) found = row[0];
  });
  return found;
}

// Goes through a whole transaction, so on SQLite it also waits for the write lock, and throws
// StorageUnavailable if that stays busy.
void SqlStorage::ping() {
  transaction([&](SqlConnection& db) { db.run("SELECT 1"); });
}

}  // namespace quillon::board
