#pragma once
// The storage written once in SQL for both engines: each engine gives a
// connection that runs one parameterised statement (`?` for each value) and
// the transactions around them.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "board/storage.h"

namespace quillon::board {

using SqlValue = std::variant<long long, std::string>;
using SqlRow = std::vector<std::string>;  // a NULL reads as ""

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
};

class SqlStorage : public Storage {
 public:
  void migrate() override;
  void add_player(const std::string& id, const std::string& secret_hash, const std::string& name,
                  long long created_ms) override;
  std::optional<Player> player_by_secret_hash(const std::string& secret_hash) override;
  void rename_player(const std::string& id, const std::string& name) override;
  StoredPlay add_play(const NewPlay& play) override;
  std::vector<BoardRow> board(int game, bool pro_gear, long long first, int count) override;
  std::optional<BoardRow> row_of(int game, bool pro_gear, const std::string& player_id) override;
  std::optional<std::string> replay(long long play_id) override;
  void ping() override;

 protected:
  // Runs `work` in one transaction, committed when it returns and rolled back when it throws.
  virtual void transaction(const std::function<void(SqlConnection&)>& work) = 0;
  // The words of an auto-numbered primary key.
  virtual std::string id_column() const = 0;
  // Holds off other servers' migrations until this transaction ends.
  virtual void lock_for_migration(SqlConnection& connection) = 0;
};

}  // namespace quillon::board
