// The window's board client against a real HTTP server on loopback: requests
// return at once, answers arrive between frames, and a board that is slow,
// gone or wrong is "no answer" or its own status, never a wait.
#include "platform/backend/sdl/http_board.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/backend/sdl/window_board.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

// A real server on its own thread, with one route for each behaviour under test. The `last_`
// strings have no lock: the handler fills them before its answer goes out, and a test reads them
// only after that answer has arrived.
struct Loopback {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> plays{0};
  std::string last_authorization, last_body, last_type;

  Loopback() {
    server.Post("/board/api/v1/plays", [this](const httplib::Request& request, httplib::Response& response) {
      last_authorization = request.get_header_value("Authorization");
      last_body = request.body;
      last_type = request.get_header_value("Content-Type");
      ++plays;
      response.status = 201;
      response.set_content(R"({"id":1,"rank":12})", "application/json");
    });
    // The delay must stay longer than the time limits of the tests that use this route, or they
    // could pass even if the client waited.
    server.Get("/board/api/v1/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(1500ms);
      response.set_content("{}", "application/json");
    });
    server.Get("/board/api/v1/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(3 << 20, 'x'), "text/plain");
    });
    // Nothing is expected to listen on port 1, so a client that followed the redirect would end
    // with status 0 instead of 302.
    server.Get("/board/api/v1/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("http://127.0.0.1:1/elsewhere");
    });
    // The system picks a free port, so test runs do not collide. Binding happens before the thread
    // starts, so the port is known before `address()` is used.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Loopback() {
    // Stopping makes the listening call return, which lets the join finish. A thread destroyed
    // while still joinable would end the program.
    server.stop();
    thread.join();
  }
  // The path prefix is kept apart from the host: a request for /api/v1/plays arrives at the server
  // as /board/api/v1/plays.
  BoardAddress address() const { return {"http://127.0.0.1:" + std::to_string(port), "/board"}; }
};

// Polls as a game loop would, since answers are only handed over when asked for. At the time limit
// it returns what it has, perhaps fewer than `count`, so callers check the size or use `at`, which
// throws instead of reading past the end.
std::vector<BoardAnswer> answers_within(HttpBoard& board, size_t count, std::chrono::milliseconds limit = 8000ms) {
  std::vector<BoardAnswer> answers;
  auto until = std::chrono::steady_clock::now() + limit;
  while (answers.size() < count && std::chrono::steady_clock::now() < until) {
    for (BoardAnswer& answer : board.take_answers()) answers.push_back(std::move(answer));
    std::this_thread::sleep_for(5ms);
  }
  return answers;
}

TEST(HttpBoard, SendsAPlayWithItsSecretAndBringsTheAnswerBack) {
  Loopback server;
  HttpBoard board(server.address());
  BoardRequest request;
  request.method = BoardRequest::Method::post;
  request.path = "/api/v1/plays";
  request.secret = "5ecret";
  request.body = "# quillon replay\n1 end\n";
  request.content_type = "text/plain";
  uint64_t id = board.start(request);
  auto answers = answers_within(board, 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].request, id);
  EXPECT_EQ(answers[0].status, 201);
  EXPECT_EQ(answers[0].body, R"({"id":1,"rank":12})");
  // The caller gives the bare secret, and the client adds the Bearer scheme.
  EXPECT_EQ(server.last_authorization, "Bearer 5ecret");
  EXPECT_EQ(server.last_body, request.body);
  EXPECT_EQ(server.last_type, "text/plain");
}

TEST(HttpBoard, ASlowBoardHoldsNothingAndAGoneOneIsNoAnswer) {
  Loopback server;
  HttpBoard board(server.address());
  BoardRequest slow;
  slow.path = "/api/v1/slow";
  auto before = std::chrono::steady_clock::now();
  board.start(slow);
  // The route needs 1500 ms, so an answer here would mean that `start` had waited for it.
  EXPECT_TRUE(board.take_answers().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms) << "starting a request never waits for it";
  EXPECT_EQ(answers_within(board, 1).at(0).status, 200);

  HttpBoard gone(BoardAddress{"http://127.0.0.1:1", ""});
  gone.start(slow);
  // A refused connection still yields an answer, with status 0, so the caller is not left waiting
  // for a request that cannot succeed.
  EXPECT_EQ(answers_within(gone, 1).at(0).status, 0);
}

TEST(HttpBoard, AnAnswerTooBigOrARedirectIsNotFollowed) {
  Loopback server;
  HttpBoard board(server.address());
  BoardRequest huge, moved;
  huge.path = "/api/v1/huge";
  moved.path = "/api/v1/moved";
  board.start(huge);
  board.start(moved);
  // The checks below go by position, so they also require answers to come in the order the
  // requests were started.
  auto answers = answers_within(board, 2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].status, 0) << "a megabyte is no board answer";
  EXPECT_EQ(answers[1].status, 302);
}

TEST(HttpBoard, ClosingTheGameCutsARequestShort) {
  Loopback server;
  auto before = std::chrono::steady_clock::now();
  {
    HttpBoard board(server.address());
    BoardRequest slow;
    slow.path = "/api/v1/slow";
    board.start(slow);
    // Gives the request time to reach the server, so that the board is destroyed while an answer
    // is outstanding. Waiting for the full answer would take at least 1500 ms, above the 1400 ms
    // limit.
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1400ms);
}

TEST(WindowBoard, HttpsAnywherePlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool board;
    const char* refusal;  // a word of the line the window logs, when it refuses
  };
  const Case cases[] = {
      {"", false, nullptr},
      {"https://board.example/quillon/", true, nullptr},
      {"https://203.0.113.9:8443", true, nullptr},
      {"http://127.0.0.1:8080/", true, nullptr},
      {"http://[::1]:8080", true, nullptr},
      {"http://localhost", true, nullptr},
      {"http://LocalHost:9000/board", true, nullptr},
      {"http://board.example/", false, "in the clear"},
      {"http://203.0.113.9:8080/", false, "in the clear"},
      {"http://127.0.0.2:8080/", false, "in the clear"},
      {"http://localhost.board.example/", false, "in the clear"},
      {"http://[::2]:8080", false, "in the clear"},
      {"ftp://board.example/", false, "not an http or https address"},
      {"board.example", false, "not an http or https address"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a line left by an earlier refusal cannot satisfy a later check.
    std::string refusal;
    std::unique_ptr<BoardClient> board = window_board(c.url, &refusal, make_http_board);
    EXPECT_EQ(board != nullptr, c.board) << c.url;
    if (c.refusal) {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.url << ": " << refusal;
      EXPECT_NE(refusal.find(c.url), std::string::npos) << "the line names the setting: " << refusal;
    } else {
      EXPECT_EQ(refusal, "") << c.url;
    }
  }
}

}  // namespace
}  // namespace quillon
