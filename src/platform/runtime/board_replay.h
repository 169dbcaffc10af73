#pragma once
// The world board in a recording: what the game took from its board, kept as lines
// of the replay (platform/runtime/replay.h), and a board that gives it back on a replay.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/replay.h"

namespace quillon {

// Passes requests to the board it wraps and writes each answer and online change as the
// game takes it. Requests are numbered 1, 2, ... as the replay numbers them, and online()
// holds from one frame to the next, so that the game sees no change the replay cannot.
class RecordingBoard : public BoardClient {
 public:
  RecordingBoard(std::unique_ptr<BoardClient> board, std::function<void(const std::string&)> write);

  uint64_t start(BoardRequest request) override;
  std::vector<BoardAnswer> take_answers() override;
  bool online() const override { return online_; }
  void frame_begins(int64_t frame) override;

 private:
  std::unique_ptr<BoardClient> board_;
  std::function<void(const std::string&)> write_;
  std::map<uint64_t, uint64_t> numbers_;  // the wrapped board's request: ours
  uint64_t next_id_ = 1;
  int64_t frame_ = 0;
  bool online_;
};

// Answers from a recording's lines on the frames they were taken; a request the
// recording has no answer for stays unanswered.
class ReplayedBoard : public BoardClient {
 public:
  ReplayedBoard(bool online, std::map<int64_t, std::vector<BoardEvent>> events)
      : events_(std::move(events)), online_(online) {}

  uint64_t start(BoardRequest) override { return next_id_++; }
  std::vector<BoardAnswer> take_answers() override;
  bool online() const override { return online_; }
  void frame_begins(int64_t frame) override;

 private:
  std::map<int64_t, std::vector<BoardEvent>> events_;
  std::vector<BoardAnswer> due_;
  uint64_t next_id_ = 1;
  bool online_;
};

}  // namespace quillon
