#pragma once
// The board's HTTP server (`quillon-board serve`): the /api/v1/ API over a
// Storage, every play verified in-process before it is stored, and the web
// build's files when given a folder. Requests run on a pool of threads; the
// verifying runs on at most one per core, and a request that waits too long
// for one is answered 503 rather than held.
//
//   POST /api/v1/players            201 {id, secret, name}: the secret is shown this once
//   POST /api/v1/players/me/name    Bearer: draws another name
//   POST /api/v1/plays              Bearer, a replay as the body: 201, 200 (sent before), 401, 413, 422, 429
//   GET  /api/v1/boards/<game>?limit=N&around=<player id>&pro_gear=0|1
//   GET  /api/v1/plays/<id>         the canonical replay
//   GET  /api/v1/health
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/storage.h"
#include "board/verify.h"

namespace httplib {
class Server;
}

namespace quillon::board {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;   // 0: any free port (see BoardServer::port)
  std::string site;  // the web build's folder, served at /; empty serves none
  // Behind our own https proxy the address is the last one it adds to X-Forwarded-For;
  // otherwise that header is the client's word and is never read.
  bool behind_proxy = false;
  // Rate limits (0: none). Each server counts its own.
  double players_per_hour_per_address = 20;
  double plays_per_minute_per_player = 6;
  double plays_per_minute_per_address = 120;
  size_t body_limit = 256 * 1024;
  int threads = 64;
  // A client silent this long is dropped (each slow client holds a thread until then).
  int read_timeout_seconds = 5;
  int verifiers = 0;  // 0: one per core
  bool log_requests = false;
  std::function<Verdict(std::string_view)> verify;  // empty: verify_replay
};

class BoardServer {
 public:
  BoardServer(std::unique_ptr<Storage> storage, ServerOptions options);
  ~BoardServer();
  // Binds the address; false (and why in `error`) when it cannot.
  bool bind(std::string* error);
  int port() const;
  // Serves until stop() is called.
  void run();
  void stop();

 private:
  struct Routes;
  std::unique_ptr<Storage> storage_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<Routes> routes_;
  int port_ = 0;
};

}  // namespace quillon::board
