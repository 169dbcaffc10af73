#include "platform/backend/sdl/http_board.h"

#include <httplib.h>

// An https board needs cpp-httplib built with OpenSSL (Debian's is).
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#error "the window's board client needs cpp-httplib with CPPHTTPLIB_OPENSSL_SUPPORT"
#endif

namespace quillon {

namespace {

// A board answer is a few kilobytes; anything far bigger is not one.
constexpr size_t max_answer = size_t(1) << 20;
constexpr time_t connect_seconds = 4, transfer_seconds = 10;

}  // namespace

std::unique_ptr<BoardClient> make_http_board(BoardAddress address, std::string*) {
  return std::make_unique<HttpBoard>(std::move(address));
}

HttpBoard::HttpBoard(BoardAddress address) : address_(std::move(address)) {
  worker_ = std::thread([this] { work(); });
}

HttpBoard::~HttpBoard() {
  {
    std::lock_guard hold(mutex_);
    stopping_ = true;
    // A request under way is cut off rather than waited for.
    if (client_) client_->stop();
  }
  wake_.notify_one();
  worker_.join();
}

uint64_t HttpBoard::start(BoardRequest request) {
  std::lock_guard hold(mutex_);
  uint64_t id = next_id_++;
  to_send_.emplace_back(id, std::move(request));
  wake_.notify_one();
  return id;
}

std::vector<BoardAnswer> HttpBoard::take_answers() {
  std::lock_guard hold(mutex_);
  return std::exchange(answers_, {});
}

void HttpBoard::work() {
  httplib::Client client(address_.origin);
  client.set_connection_timeout(connect_seconds);
  client.set_read_timeout(transfer_seconds);
  client.set_write_timeout(transfer_seconds);
  client.set_follow_location(false);
  // The system's CA store (OpenSSL's default paths) vouches for an https board.
  client.enable_server_certificate_verification(true);
  client.set_keep_alive(true);
  std::unique_lock hold(mutex_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || !to_send_.empty(); });
    if (stopping_) return;
    auto [id, request] = std::move(to_send_.front());
    to_send_.pop_front();
    client_ = &client;
    hold.unlock();
    BoardAnswer answer = ask(client, id, request);
    hold.lock();
    client_ = nullptr;
    answers_.push_back(std::move(answer));
  }
}

BoardAnswer HttpBoard::ask(httplib::Client& client, uint64_t id, const BoardRequest& request) {
  httplib::Request out;
  out.method = request.method == BoardRequest::Method::post ? "POST" : "GET";
  out.path = address_.prefix + request.path;
  if (!request.secret.empty()) out.headers.emplace("Authorization", "Bearer " + request.secret);
  if (request.method == BoardRequest::Method::post) {
    out.body = request.body;
    out.headers.emplace("Content-Type", request.content_type);
  }
  std::string body;
  bool too_big = false;
  out.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
    if (body.size() + length > max_answer) {
      too_big = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  httplib::Response in;
  httplib::Error error = httplib::Error::Success;
  if (!client.send(out, in, error) || too_big) return {id, 0, {}};
  return {id, in.status, std::move(body)};
}

}  // namespace quillon

// The window finds this in the module beside it: only a board needs OpenSSL.
extern "C" quillon::BoardClient* quillon_make_http_board(const quillon::BoardAddress* address) {
  return new quillon::HttpBoard(*address);
}
