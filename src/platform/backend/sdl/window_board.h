#pragma once
// The window's board from the `board_url` setting, or none. Empty: no board. An https
// address is talked to with the server's certificate checked against the system's CA
// store; plain http only to this machine (127.0.0.1, ::1, localhost), since the board
// secret would travel in the clear. Any other address gives no board and says why in
// `refusal`.
//
// The client itself, with OpenSSL under it, lives in a module beside the binary that
// is loaded only when a board is set: a player without one does not carry its
// libraries (3.5 MB resident).
#include <memory>
#include <string>

#include "platform/runtime/board_client.h"

namespace quillon {

using BoardMaker = std::unique_ptr<BoardClient> (*)(BoardAddress address, std::string* refusal);

// The client from the module beside the running binary; none, and why, when it cannot be loaded.
std::unique_ptr<BoardClient> load_http_board(BoardAddress address, std::string* refusal);

std::unique_ptr<BoardClient> window_board(const std::string& board_url, std::string* refusal,
                                          BoardMaker make = load_http_board);

}  // namespace quillon
