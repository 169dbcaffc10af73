#pragma once
// The page's board client: each request is a fetch, and its answer is handed
// back by the page's event loop, to be taken between frames. The page knows
// whether the browser is online, and says so.
#include <vector>

#include "platform/runtime/board_client.h"

namespace quillon {

class PageBoard : public BoardClient {
 public:
  // `origin` is empty for the page's own address.
  explicit PageBoard(BoardAddress address);
  ~PageBoard() override;
  uint64_t start(BoardRequest request) override;
  std::vector<BoardAnswer> take_answers() override;
  bool online() const override;

  // The fetch's answer, from the page.
  void answered(BoardAnswer answer) { answers_.push_back(std::move(answer)); }

 private:
  BoardAddress address_;
  std::vector<BoardAnswer> answers_;
  uint64_t next_id_ = 1;
};

}  // namespace quillon
