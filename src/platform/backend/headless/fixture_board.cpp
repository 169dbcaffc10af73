/*
 * Keeps each request in started_ with an answered flag, so it is answered once yet still counted
 * afterwards. Answers gather in ready_, put there by start() when offline, by answer(), or by
 * take_answers() from the rules, and leave together at the next take_answers().
 */
#include "platform/backend/headless/fixture_board.h"

namespace quillon {

uint64_t FixtureBoard::start(BoardRequest request) {
  uint64_t id = next_id_++;
  started_.push_back({id, std::move(request)});
  if (!online_) {
    started_.back().answered = true;
    // Status 0 with an empty body stands for no answer; it is queued at once, so even a hold does
    // not delay it.
    ready_.push_back({id, 0, {}});
  }
  return id;
}

const FixtureBoard::Rule* FixtureBoard::rule_for(const BoardRequest& request) const {
  // Newest first, so a later rule shadows an earlier one; rfind from position 0 matches only at
  // the start of the path.
  for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule)
    if (rule->method == request.method && request.path.rfind(rule->prefix, 0) == 0) return &*rule;
  return nullptr;
}

std::vector<BoardAnswer> FixtureBoard::take_answers() {
  if (!held_) {
    for (Started& started : started_) {
      if (started.answered) continue;
      // Offline, the null rule yields status 0, which also settles requests begun while online.
      const Rule* rule = online_ ? rule_for(started.request) : nullptr;
      if (online_ && !rule) continue;
      started.answered = true;
      ready_.push_back({started.id, rule ? rule->status : 0, rule ? rule->body : std::string()});
    }
  }
  std::vector<BoardAnswer> answers(ready_.begin(), ready_.end());
  ready_.clear();
  return answers;
}

void FixtureBoard::respond(BoardRequest::Method method, std::string path_prefix, int status, std::string body) {
  rules_.push_back({method, std::move(path_prefix), status, std::move(body)});
}

bool FixtureBoard::answer(int status, std::string body) {
  for (Started& started : started_) {
    if (started.answered) continue;
    if (status < 0) {
      const Rule* rule = rule_for(started.request);
      // Only the oldest waiting request is tried: without a rule for it, later ones stay
      // untouched.
      if (!rule) return false;
      status = rule->status;
      body = rule->body;
    }
    started.answered = true;
    ready_.push_back({started.id, status, std::move(body)});
    return true;
  }
  return false;
}

int FixtureBoard::count(BoardRequest::Method method, const std::string& path_prefix) const {
  int n = 0;
  for (const Started& started : started_)
    if (started.request.method == method && started.request.path.rfind(path_prefix, 0) == 0) ++n;
  return n;
}

int FixtureBoard::waiting() const {
  int n = 0;
  for (const Started& started : started_)
    if (!started.answered) ++n;
  return n;
}

}  // namespace quillon
