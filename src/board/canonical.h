#pragma once
// The form of a replay the board verifies, keeps and hands out: the header's
// fields and the input and check lines, each written one way, and nothing else
// (no comments, no text a player typed), so that the same play is the same bytes
// and anyone can replay what the board shows.
#include <string>
#include <string_view>

namespace quillon::board {

std::string canonical_replay(std::string_view text);

}  // namespace quillon::board
