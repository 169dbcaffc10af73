#pragma once
// The world board's client: the one service that talks to a server. A request
// is started and the call returns at once; its answer comes back later, taken
// on the game's thread between frames, so no frame ever waits on the network.
// The window does the talking on a worker thread, the page with fetch, and
// tests answer from fixtures (platform/backend/headless/fixture_board.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct BoardRequest {
  enum class Method { get, post };
  Method method = Method::get;
  std::string path;    // "/api/v1/..." on the board's address
  std::string secret;  // sent as a bearer token when not empty
  std::string body;
  std::string content_type = "application/json";
};

struct BoardAnswer {
  uint64_t request = 0;
  int status = 0;  // the HTTP status; 0 when no answer came (offline, refused, too slow)
  std::string body;

  bool operator==(const BoardAnswer&) const = default;
};

class BoardClient {
 public:
  virtual ~BoardClient() = default;
  // Starts the request; the answer will carry the number returned.
  virtual uint64_t start(BoardRequest request) = 0;
  // The answers that came back since the last call.
  virtual std::vector<BoardAnswer> take_answers() = 0;
  // Whether the device believes it is online; only a page can tell.
  virtual bool online() const { return true; }
  // Said before each game frame, before its answers are taken.
  virtual void frame_begins(int64_t frame) { (void)frame; }
};

// Where a board lives, from the `board_url` setting: "https://host:8443/quillon/"
// gives the origin "https://host:8443" and the prefix "/quillon". Nothing but
// an http or https address with a plain host and path is ever talked to.
struct BoardAddress {
  std::string origin;
  std::string prefix;
};
std::optional<BoardAddress> parse_board_address(const std::string& address);

}  // namespace quillon
