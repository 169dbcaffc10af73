#pragma once
// A board that answers from fixtures, for tests and headless runs: every
// request is kept, and answered by the latest rule added whose method and
// path prefix match, at the next take of answers; a request no rule matches, or
// any while the board is held, waits until the test answers it. Offline,
// nothing is answered but "no answer".
#include <deque>
#include <string>
#include <vector>

#include "platform/runtime/board_client.h"

namespace quillon {

class FixtureBoard : public BoardClient {
 public:
  struct Started {
    uint64_t id;
    BoardRequest request;
    bool answered = false;
  };

  uint64_t start(BoardRequest request) override;
  std::vector<BoardAnswer> take_answers() override;
  bool online() const override { return online_; }

  // Answers matching requests with this status and body from now on; a later rule for the same
  // method and prefix replaces the earlier one.
  void respond(BoardRequest::Method method, std::string path_prefix, int status, std::string body);
  void forget_rules() { rules_.clear(); }
  // While held, requests wait for answer(), or for the hold to end.
  void hold(bool held) { held_ = held; }
  // Answers the oldest waiting request (by the rules when status is negative).
  bool answer(int status = -1, std::string body = {});
  void set_online(bool online) { online_ = online; }

  const std::vector<Started>& requests() const { return started_; }
  int count(BoardRequest::Method method, const std::string& path_prefix) const;
  int waiting() const;

 private:
  struct Rule {
    BoardRequest::Method method;
    std::string prefix;
    int status;
    std::string body;
  };
  const Rule* rule_for(const BoardRequest& request) const;

  std::vector<Rule> rules_;
  std::vector<Started> started_;
  std::deque<BoardAnswer> ready_;
  uint64_t next_id_ = 1;
  bool held_ = false;
  bool online_ = true;
};

// Hands a game a board that the test keeps (the game owns its client).
class BorrowedBoard : public BoardClient {
 public:
  explicit BorrowedBoard(BoardClient& board) : board_(board) {}
  uint64_t start(BoardRequest request) override { return board_.start(std::move(request)); }
  std::vector<BoardAnswer> take_answers() override { return board_.take_answers(); }
  bool online() const override { return board_.online(); }
  void frame_begins(int64_t frame) override { board_.frame_begins(frame); }

 private:
  BoardClient& board_;
};

}  // namespace quillon
