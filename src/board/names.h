#pragma once
// A player's name on the board is made up for them: an adjective, an animal and
// two digits ("Brave Otter 42"), from our own lists, so that no one types free
// text onto a board and nothing about the person is kept.
#include <string>

namespace quillon::board {

std::string made_up_name();
// True for a name made_up_name could give.
bool is_made_up_name(const std::string& name);

}  // namespace quillon::board
