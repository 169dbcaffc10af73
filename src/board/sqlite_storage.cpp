// SQLite: one file in WAL mode, one connection per server behind a lock (a
// board server's work is the verifying, not the writing), every commit synced
// to the disk before it returns, so that a play answered is a play kept.
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "board/sql_storage.h"

namespace quillon::board {

namespace {

// The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to
// 5, SQLITE_BUSY.
bool unavailable(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

// Keeps each prepared statement under its SQL text until the connection ends, so a repeated text
// is compiled once. It takes no lock of its own: the storage's mutex keeps two threads from
// stepping the same cached statement.
class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  }

  std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& values) override {
    sqlite3_stmt* statement = prepared(sql);
    sqlite3_reset(statement);
    // A reset keeps the old bindings, so they are cleared apart; placeholders count from 1.
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (const long long* whole = std::get_if<long long>(&values[i]))
        sqlite3_bind_int64(statement, at, *whole);
      else {
        const std::string& text = std::get<std::string>(values[i]);
        sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int code = sqlite3_step(statement);
      if (code == SQLITE_DONE) break;
      if (code != SQLITE_ROW) {
        sqlite3_reset(statement);
        fail(code);
      }
      SqlRow row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        // The text is fetched before its byte count, so that the count is that of the converted
        // text, also for an integer column.
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                         text ? static_cast<size_t>(sqlite3_column_bytes(statement, column)) : 0);
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  // Reads the message from the connection, so it must come before another SQLite call on it
  // replaces the error.
  [[noreturn]] void fail(int code) {
    std::string message = std::string("SQLite: ") + sqlite3_errmsg(db_);
    if (unavailable(code)) throw StorageUnavailable(message);
    throw std::runtime_error(message);
  }

 private:
  sqlite3_stmt* prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    // With no tail pointer, anything after the first statement in `sql` would go unnoticed;
    // migrations are split before they get here.
    const int code = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) fail(code);
    statements_.emplace(sql, statement);
    return statement;
  }

  sqlite3* db_;
  std::map<std::string, sqlite3_stmt*> statements_;
};

class SqliteStorage : public SqlStorage {
 public:
  explicit SqliteStorage(const std::string& path) {
    const int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
      std::string message = "cannot open the board's database " + path + ": " + sqlite3_errstr(code);
      // A failed open can still leave a handle to close, and the destructor does not run when the
      // constructor throws.
      sqlite3_close(db_);
      throw StorageUnavailable(message);
    }
    sqlite3_busy_timeout(db_, 5000);
    connection_ = std::make_unique<SqliteConnection>(db_);
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"})
      connection_->run(pragma, {});
  }
  ~SqliteStorage() override {
    // The statements are finalized first, as sqlite3_close refuses a connection that still has
    // some.
    connection_.reset();
    sqlite3_close(db_);
  }

  std::string engine() const override { return "sqlite"; }

 protected:
  void transaction(const std::function<void(SqlConnection&)>& work) override {
    // Held until the commit or rollback. The mutex is not recursive, so `work` must not call back
    // into this storage's public methods.
    std::lock_guard lock(mutex_);
    // IMMEDIATE: another server on the same file waits at the start, never halfway.
    connection_->run("BEGIN IMMEDIATE", {});
    try {
      work(*connection_);
      connection_->run("COMMIT", {});
    } catch (...) {
      // SQLite rolls back by itself on some errors; autocommit is then on again and a second
      // ROLLBACK would fail.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  std::string id_column() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  // Nothing to do: BEGIN IMMEDIATE already holds the file's write lock.
  void lock_for_migration(SqlConnection&) override {}

 private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqliteConnection> connection_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Storage> open_sqlite_storage(const std::string& path) { return std::make_unique<SqliteStorage>(path); }

}  // namespace quillon::board
