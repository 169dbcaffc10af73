#pragma once
// A board server for a test: on a SQLite file in a folder of its own (or a
// database address given), on a free port, on a thread, with a client that
// asks it as the game would.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "board/board_server.h"

namespace quillon::board {

class BoardOnTest {
 public:
  struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string text;
    httplib::Headers headers;
  };
  struct Made {
    std::string id, secret, name;
  };

  // An empty `address` makes a SQLite file of its own.
  explicit BoardOnTest(std::string address = "") : address_(std::move(address)) {
    if (address_.empty()) {
      // A parametrised test's name holds a slash ("Name/0"): as a path it would be a folder in a folder.
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '-');
      folder_ =
          std::filesystem::temp_directory_path() / ("quillon-board-test-" + std::to_string(getpid()) + "-" + name);
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      address_ = (folder_ / "board.sqlite").string();
    }
    options.port = 0;
    options.players_per_hour_per_address = 0;
    options.plays_per_minute_per_player = 0;
    options.plays_per_minute_per_address = 0;
  }
  ~BoardOnTest() {
    stop();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  void start() {
    auto storage = open_storage(address_);
    storage->migrate();
    server_ = std::make_unique<BoardServer>(std::move(storage), options);
    std::string error;
    ASSERT_TRUE(server_->bind(&error)) << error;
    thread_ = std::thread([this] { server_->run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }
  void stop() {
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
  }

  Answer ask(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& secret = "") {
    httplib::Headers headers;
    if (!secret.empty()) headers.emplace("Authorization", "Bearer " + secret);
    httplib::Result result =
        method == "GET" ? client_->Get(path, headers) : client_->Post(path, headers, body, "text/plain");
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.text = result->body;
    answer.headers = result->headers;
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    return answer;
  }

  Made make_player() {
    Answer made = ask("POST", "/api/v1/players");
    EXPECT_EQ(made.status, 201) << made.text;
    return {made.body.value("id", ""), made.body.value("secret", ""), made.body.value("name", "")};
  }

  std::vector<long long> values_on(int game, const std::string& query = "") {
    Answer board = ask("GET", "/api/v1/boards/" + std::to_string(game) + query);
    EXPECT_EQ(board.status, 200) << board.text;
    std::vector<long long> values;
    for (const nlohmann::json& row : board.body["rows"]) values.push_back(row["value"]);
    return values;
  }

  int port() const { return server_->port(); }
  const std::string& address() const { return address_; }
  httplib::Client& client() { return *client_; }

  ServerOptions options;

 private:
  std::filesystem::path folder_;
  std::string address_;
  std::unique_ptr<BoardServer> server_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace quillon::board
