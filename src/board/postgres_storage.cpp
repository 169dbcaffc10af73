// PostgreSQL: a pool of connections per server, many servers on one database.
// A connection that broke is opened again at its next use, so that a database
// that went away and came back is used again without a restart.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "board/sql_storage.h"

namespace quillon::board {

namespace {

constexpr size_t most_connections = 16;

// `?` placeholders as PostgreSQL numbers them; our statements hold no `?` in a literal.
std::string numbered(const std::string& sql) {
  std::string out;
  int count = 0;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++count);
    } else {
      out += c;
    }
  }
  return out;
}

bool connection_lost(PGconn* db, const PGresult* result) {
  if (PQstatus(db) != CONNECTION_OK) return true;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  if (!state) return result == nullptr;
  // Connection exceptions, the server shutting down or starting, too many clients.
  return std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0 || std::strncmp(state, "53", 2) == 0;
}

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(PGconn* db) : db_(db) {}

  std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& values) override {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const SqlValue& value : values) {
      if (const long long* whole = std::get_if<long long>(&value))
        texts.push_back(std::to_string(*whole));
      else
        texts.push_back(std::get<std::string>(value));
    }
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    PGresult* result = PQexecParams(db_, numbered(sql).c_str(), static_cast<int>(pointers.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string message = std::string("PostgreSQL: ") + PQerrorMessage(db_);
      while (!message.empty() && message.back() == '\n') message.pop_back();
      const bool lost = connection_lost(db_, result);
      PQclear(result);
      if (lost) throw StorageUnavailable(message);
      throw std::runtime_error(message);
    }
    std::vector<SqlRow> rows;
    for (int row = 0; row < PQntuples(result); ++row) {
      SqlRow out;
      for (int column = 0; column < PQnfields(result); ++column)
        out.emplace_back(PQgetvalue(result, row, column), PQgetlength(result, row, column));
      rows.push_back(std::move(out));
    }
    PQclear(result);
    return rows;
  }

  PGconn* db_;
};

class PostgresStorage : public SqlStorage {
 public:
  explicit PostgresStorage(std::string address) : address_(std::move(address)) { release(acquire()); }
  ~PostgresStorage() override {
    for (PGconn* db : idle_) PQfinish(db);
  }

  std::string engine() const override { return "postgresql"; }

 protected:
  void transaction(const std::function<void(SqlConnection&)>& work) override {
    PostgresConnection connection(acquire());
    try {
      connection.run("BEGIN", {});
      work(connection);
      connection.run("COMMIT", {});
    } catch (...) {
      if (PQstatus(connection.db_) == CONNECTION_OK && PQtransactionStatus(connection.db_) != PQTRANS_IDLE)
        PQclear(PQexec(connection.db_, "ROLLBACK"));
      release(connection.db_);
      throw;
    }
    release(connection.db_);
  }
  std::string id_column() const override { return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }
  void lock_for_migration(SqlConnection& db) override { db.run("SELECT pg_advisory_xact_lock(25)", {}); }

 private:
  PGconn* acquire() {
    PGconn* db = nullptr;
    {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [&] { return !idle_.empty() || open_ < most_connections; });
      if (!idle_.empty()) {
        db = idle_.back();
        idle_.pop_back();
      } else {
        ++open_;
      }
    }
    if (!db) {
      // The address may hold a password: it is handed to libpq and never written anywhere.
      const char* keys[] = {"connect_timeout", "dbname", nullptr};
      const char* values[] = {"5", address_.c_str(), nullptr};
      db = PQconnectdbParams(keys, values, 1);
      // The server's notices ("already exists, skipping") say nothing a player needs.
      if (db)
        PQsetNoticeProcessor(
            db, [](void*, const char*) {}, nullptr);
    } else if (PQstatus(db) != CONNECTION_OK) {
      PQreset(db);
    }
    if (!db || PQstatus(db) != CONNECTION_OK) {
      std::string message = db ? PQerrorMessage(db) : "out of memory";
      while (!message.empty() && message.back() == '\n') message.pop_back();
      release(db);
      throw StorageUnavailable("cannot reach PostgreSQL: " + message);
    }
    return db;
  }

  // A broken connection goes back too: its next use opens it again.
  void release(PGconn* db) {
    std::lock_guard lock(mutex_);
    if (db)
      idle_.push_back(db);
    else
      --open_;
    freed_.notify_one();
  }

  std::string address_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
  size_t open_ = 0;
};

}  // namespace

std::unique_ptr<Storage> open_postgres_storage(const std::string& address) {
  return std::make_unique<PostgresStorage>(address);
}

}  // namespace quillon::board
