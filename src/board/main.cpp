// The board program: `quillon-board verify FILE` replays a play with the game's
// own rules and prints what its results showed, or why it is refused; `serve`
// is the board's HTTP server (board/board_server.h).
//   quillon-board verify FILE
//   quillon-board serve [--db FILE | --db postgresql://...] [--port N] [--host ADDRESS] [--site DIR]
//                       [--behind-proxy] [--log] [--players-per-hour N] [--plays-per-minute N]
//                       [--address-plays-per-minute N]
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "board/board_server.h"
#include "board/verify.h"

using namespace quillon::board;

namespace {

// Returns the exit code for a bad command line, so that callers can write `return usage(...)`.
int usage(const std::string& message) {
  std::cerr
      << "quillon-board: " << message << "\n"
      << "usage: quillon-board verify FILE\n"
      << "       quillon-board version\n"
      << "       quillon-board serve [--db FILE | --db postgresql://...] [--port N] [--host ADDRESS] [--site DIR]\n"
      << "                           [--behind-proxy] [--log] [--players-per-hour N] [--plays-per-minute N]\n"
      << "                           [--address-plays-per-minute N]\n";
  return 2;
}

// Exits with 0 for a verified play, 1 for a refused one and 2 when the file cannot be read.
int verify_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "quillon-board: cannot read " << path << "\n";
    return 2;
  }
  // One byte past the limit is enough to refuse it.
  std::string text(max_replay_bytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the fail and end flags, which is the usual case here; only
  // bad() means a read error. gcount() then gives the true length.
  if (file.bad()) {
    std::cerr << "quillon-board: cannot read " << path << "\n";
    return 2;
  }
  text.resize(static_cast<size_t>(file.gcount()));
  Verdict verdict = verify_replay(text);
  if (!verdict.play) {
    std::cout << "refused: " << verdict.refusal << "\n";
    return 1;
  }
  std::cout << verdict_line(*verdict.play) << "\n";
  return 0;
}

// The whole text must be a number: "12x" fails because strtod stops at the x. The comparison with
// 0 refuses negatives and also NaN, which compares false.
bool number_option(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && out >= 0;
}

// Reads the options, opens and migrates the storage, binds, sets up the signals and then serves. A
// bad option returns 2; storage or an address that fails returns 1.
int serve(int argc, char** argv) {
  ServerOptions options;
  std::string db = "quillon-board.sqlite";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option; null when the
    // option is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    double number = 0;
    if (arg == "--behind-proxy") {
      options.behind_proxy = true;
    } else if (arg == "--log") {
      options.log_requests = true;
    } else if (arg == "--db" || arg == "--site" || arg == "--host" || arg == "--port" || arg == "--players-per-hour" ||
               arg == "--plays-per-minute" || arg == "--address-plays-per-minute") {
      const char* given = value();
      if (!given) return usage(arg + " needs a value");
      if (arg == "--db") {
        db = given;
      } else if (arg == "--site") {
        options.site = given;
      } else if (arg == "--host") {
        options.host = given;
      } else if (!number_option(given, number) || (arg == "--port" && (number > 65535 || number != int(number)))) {
        // Reached for a port such as 80.5, which int() changes to 80. The test against 65535 comes
        // first, so the conversion only sees numbers an int can hold. The branches below use the
        // `number` this condition filled in.
        return usage("bad value for " + arg + ": '" + given + "'");
      } else if (arg == "--port") {
        options.port = static_cast<int>(number);
      } else if (arg == "--players-per-hour") {
        options.players_per_hour_per_address = number;
      } else if (arg == "--plays-per-minute") {
        options.plays_per_minute_per_player = number;
      } else {
        // Takes whichever listed option is left, so a new option with a value needs its name in
        // the list above and its own branch before this one.
        options.plays_per_minute_per_address = number;
      }
    } else {
      return usage("unknown argument '" + arg + "'");
    }
  }

  std::unique_ptr<Storage> storage;
  try {
    storage = open_storage(db);
    storage->migrate();
  } catch (const std::exception& e) {
    std::cerr << "quillon-board: " << e.what() << "\n";
    return 1;
  }
  // Read now, because the move on the next line leaves `storage` empty.
  const std::string engine = storage->engine();
  BoardServer server(std::move(storage), options);
  std::string error;
  if (!server.bind(&error)) {
    std::cerr << "quillon-board: " << error << "\n";
    return 1;
  }

  // SIGINT and SIGTERM stop the server between requests; a thread waits for them.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  // Threads inherit the mask, so it is set before the waiter and the request pool start. Otherwise
  // a signal could land on a thread that does not block it and end the process at once, without
  // sigwait seeing it.
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  // Writing to a connection the client has closed would otherwise kill the process; now the write
  // just fails.
  std::signal(SIGPIPE, SIG_IGN);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopping, &signal);
    // Makes run() return on the main thread.
    server.stop();
  });
  // Not joined: if run() returned without a signal, a join would go on waiting for one.
  waiter.detach();

  // The port comes from the server, since with --port 0 it is known only after bind. endl flushes
  // the line before run() blocks.
  std::cout << "quillon-board: serving http://" << options.host << ":" << server.port() << "/ (" << engine
            << (options.site.empty() ? "" : ", the game from " + options.site) << ")" << std::endl;
  server.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("say verify, serve or version");
  const std::string command = argv[1];
  if (command == "verify") {
    if (argc != 3) return usage("verify takes one file");
    return verify_file(argv[2]);
  }
  if (command == "serve") return serve(argc, argv);
  if (command == "version") {
    // The same value that is stored with each play and reported by the health route.
    std::cout << "simulation=" << simulation_version() << "\n";
    return 0;
  }
  return usage("unknown command '" + command + "'");
}
