/*
 * Records what a wrapped board answers and plays it back by frame number. Both boards number
 * requests 1, 2, ... in the order start() is called, which is how a recorded answer finds its
 * request on a replay. frame_begins must come before take_answers in a frame: it sets the frame
 * that a recorded line carries, and on a replay it makes that frame's answers due.
 */
#include "platform/runtime/board_replay.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quillon {

namespace {

// A board gives the player's secret in its answer; a recording keeps a stand-in in its place.
std::string without_secrets(std::string body) {
  constexpr const char* key = "\"secret\"";
  size_t at = 0;
  while ((at = body.find(key, at)) != std::string::npos) {
    size_t value = body.find_first_not_of(" \t\r\n", at + std::strlen(key));
    // No colon follows, so this is the word as a value and not a key; the search goes on one
    // character later.
    if (value == std::string::npos || body[value] != ':') {
      ++at;
      continue;
    }
    value = body.find_first_not_of(" \t\r\n", value + 1);
    if (value == std::string::npos) break;
    size_t end = value;
    if (body[value] == '"') {
      for (end = value + 1; end < body.size() && body[end] != '"'; ++end)
        if (body[end] == '\\') ++end;
      // Takes in the closing quote. A string cut short, or ending in a backslash, would put the
      // end past the body, hence the limit.
      end = std::min(end + 1, body.size());
    } else {
      end = body.find_first_of(",}] \t\r\n", value);
      if (end == std::string::npos) end = body.size();
    }
    body.replace(value, end - value, "\"replayed\"");
    at = value;
  }
  return body;
}

}  // namespace

RecordingBoard::RecordingBoard(std::unique_ptr<BoardClient> board, std::function<void(const std::string&)> write)
    : board_(std::move(board)), write_(std::move(write)), online_(board_->online()) {}

uint64_t RecordingBoard::start(BoardRequest request) {
  uint64_t id = next_id_++;
  numbers_[board_->start(std::move(request))] = id;
  return id;
}

void RecordingBoard::frame_begins(int64_t frame) {
  frame_ = frame;
  board_->frame_begins(frame);
  bool online = board_->online();
  if (online == online_) return;
  online_ = online;
  BoardEvent change;
  change.online_change = true;
  change.online = online;
  write_(board_event_line(frame_, change));
}

std::vector<BoardAnswer> RecordingBoard::take_answers() {
  std::vector<BoardAnswer> answers;
  for (BoardAnswer& answer : board_->take_answers()) {
    // An answer whose number was not handed out by start(), or was answered before, is dropped:
    // the entry goes with its first answer.
    auto found = numbers_.find(answer.request);
    if (found == numbers_.end()) continue;
    answer.request = found->second;
    numbers_.erase(found);
    BoardEvent event;
    event.answer = answer;
    event.answer.body = without_secrets(answer.body);
    write_(board_event_line(frame_, event));
    answers.push_back(std::move(answer));
  }
  return answers;
}

void ReplayedBoard::frame_begins(int64_t frame) {
  auto found = events_.find(frame);
  if (found == events_.end()) return;
  for (BoardEvent& event : found->second) {
    // An answer counts only if this run has already started its request, that is, if its number is
    // below the next one to give.
    if (event.online_change)
      online_ = event.online;
    else if (event.answer.request > 0 && event.answer.request < next_id_)
      due_.push_back(std::move(event.answer));
  }
  events_.erase(found);
}

std::vector<BoardAnswer> ReplayedBoard::take_answers() { return std::exchange(due_, {}); }

}  // namespace quillon
