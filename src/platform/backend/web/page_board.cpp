/*
 * Sends board requests as browser fetches and queues their answers until the game collects them.
 * start() passes a request to JavaScript and returns its id at once. When the fetch settles,
 * script calls the exported quillon_board_answer, which reaches the current board through
 * the_board and appends to answers_. take_answers() then empties that queue.
 */
#include "platform/backend/web/page_board.h"

#include <emscripten.h>

#include <utility>

namespace quillon {

namespace {

PageBoard* the_board = nullptr;

// No cookies, no redirects, no cache: the board's answers are the board's own. A board
// that has not answered in 15 seconds has not answered.
// clang-format off
EM_JS(void, board_fetch, (double id, int post, const char* url, const char* secret, const char* type,
                          const char* body, int body_length), {
  var headers = {};
  var bearer = UTF8ToString(secret);
  if (bearer) headers["Authorization"] = "Bearer " + bearer;
  var init = {method: post ? "POST" : "GET", headers: headers, cache: "no-store", credentials: "omit",
              redirect: "error"};
  if (post) {
    headers["Content-Type"] = UTF8ToString(type);
    // slice copies the bytes out of wasm memory, so the fetch does not depend on the request,
    // which is gone once start() returns.
    init.body = HEAPU8.slice(body, body + body_length);
  }
  var timer = 0;
  if (typeof AbortController !== "undefined") {
    var controller = new AbortController();
    init.signal = controller.signal;
    // The timer is cleared only in reply, after the body is read, so the limit covers headers and
    // body together.
    timer = setTimeout(function() { controller.abort(); }, 15000);
  }
  var reply = function(status, text) {
    if (timer) clearTimeout(timer);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    _quillon_board_answer(id, status, copy);
    _free(copy);
  };
  fetch(UTF8ToString(url), init)
    .then(function(response) {
      // An HTTP error such as 404 still arrives here with its own status; a failed, redirected or
      // aborted fetch ends as status 0 with empty text.
      return response.text().then(function(text) { reply(response.status, text); });
    })
    .catch(function() { reply(0, ""); });
});
// clang-format on

// clang-format off
EM_JS(int, page_online, (), {
  return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});
// clang-format on

}  // namespace

PageBoard::PageBoard(BoardAddress address) : address_(std::move(address)) { the_board = this; }

PageBoard::~PageBoard() {
  // Destroying an older board must not disconnect a newer one that has taken its place.
  if (the_board == this) the_board = nullptr;
}

uint64_t PageBoard::start(BoardRequest request) {
  uint64_t id = next_id_++;
  std::string url = address_.origin + address_.prefix + request.path;
  board_fetch(static_cast<double>(id), request.method == BoardRequest::Method::post, url.c_str(),
              request.secret.c_str(), request.content_type.c_str(), request.body.data(),
              static_cast<int>(request.body.size()));
  return id;
}

std::vector<BoardAnswer> PageBoard::take_answers() { return std::exchange(answers_, {}); }

bool PageBoard::online() const { return page_online() != 0; }

}  // namespace quillon

extern "C" EMSCRIPTEN_KEEPALIVE void quillon_board_answer(double id, int status, const char* body) {
  if (quillon::the_board) quillon::the_board->answered({static_cast<uint64_t>(id), status, body ? body : ""});
}
