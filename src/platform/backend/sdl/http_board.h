#pragma once
// The window's board client: requests go out one after another on a worker
// thread with cpp-httplib's client, and their answers wait for the game's
// thread to take them between frames. A board that is slow gives up after a
// few seconds as "no answer"; the game never waits for any of it.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/board_client.h"

namespace httplib {
class Client;
}

namespace quillon {

class HttpBoard : public BoardClient {
 public:
  explicit HttpBoard(BoardAddress address);
  ~HttpBoard() override;
  HttpBoard(const HttpBoard&) = delete;
  HttpBoard& operator=(const HttpBoard&) = delete;

  uint64_t start(BoardRequest request) override;
  std::vector<BoardAnswer> take_answers() override;

 private:
  void work();
  BoardAnswer ask(httplib::Client& client, uint64_t id, const BoardRequest& request);

  BoardAddress address_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<uint64_t, BoardRequest>> to_send_;
  std::vector<BoardAnswer> answers_;
  uint64_t next_id_ = 1;
  bool stopping_ = false;
  httplib::Client* client_ = nullptr;  // the worker's, while it talks
  std::thread worker_;
};

// The client for an address window_board() accepted. It is built into a module
// of its own, which the window loads only when a board is set (window_board.h).
std::unique_ptr<BoardClient> make_http_board(BoardAddress address, std::string* refusal);

}  // namespace quillon

extern "C" quillon::BoardClient* quillon_make_http_board(const quillon::BoardAddress* address);
