// The board server's API over HTTP, on a real SQLite file and, when the test
// command gives one (QUILLON_TEST_POSTGRES), a real PostgreSQL. The verifier
// is a stand-in that knows the plays of a few seeds, so that these tests pin
// the server's own rules: who may send, what is kept, the boards' order.
#include "board/board_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "board/names.h"
#include "board_on_test.h"

namespace quillon::board {
namespace {

using nlohmann::json;

// A replay the stand-in verifier knows by its seed.
std::string replay_of(int seed, const std::string& extra = "") {
  return "# quillon replay\n# version: 0.1.0\n# seed: " + std::to_string(seed) + "\n# now: 20445.5\n" + extra +
         "0 press 0 320 480\n5 release 0\n30 end\n";
}

// Stands in for the real verifier: `plays` is what it will accept, by seed, and `seen` keeps each
// text it was handed, in order, so a test can check what reached it or that nothing did.
struct Fake {
  std::map<int, VerifiedPlay> plays;
  std::vector<std::string> seen;  // what the verifier was given
  std::mutex mutex;

  // The text is recorded before the lookup, so a refused replay shows up in `seen` too. The lock
  // is held to the end, so calls from several threads cannot mix their entries.
  Verdict verify(std::string_view text) {
    std::lock_guard lock(mutex);
    seen.emplace_back(text);
    std::smatch match;
    // `match` points into the string it searched, so the copy has to live as long as the match is
    // read; a `string_view` cannot be searched into an `smatch` at all.
    std::string copy(text);
    if (std::regex_search(copy, match, std::regex("# seed: ([0-9]+)\n"))) {
      auto found = plays.find(std::stoi(match[1]));
      if (found != plays.end()) return {found->second, ""};
    }
    // An unknown seed and a text with no seed line both end here. The tests look for this very
    // sentence in the body of the 422 answer.
    return {std::nullopt, "no play reached its results"};
  }
};

// An unset variable comes back as null, which may not be made into a string; it becomes an empty
// address, which SetUp takes as a reason to skip.
std::string postgres_address() {
  const char* address = std::getenv("QUILLON_TEST_POSTGRES");
  return address ? address : "";
}

// Empties the test database so that each test starts from no schema at all.
void empty_postgres(const std::string& address) {
  PGconn* db = PQconnectdb(address.c_str());
  ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
  // Dropping a table that is not there makes PostgreSQL send a notice, which libpq prints to
  // stderr by default; the empty processor keeps the test output quiet.
  PQsetNoticeProcessor(
      db, [](void*, const char*) {}, nullptr);
  // One statement drops the four together, so references among them do not force an order. The
  // result has to be released with PQclear even though nothing is read from it.
  PQclear(PQexec(db, "DROP TABLE IF EXISTS bests, plays, players, schema_migrations"));
  PQfinish(db);
}

// Runs each test against the engine named by its parameter, with the server from BoardOnTest and
// the verifier replaced by Fake. A test changes `options_` first, then calls start(), which builds
// the server from those options; plays may be taught to the fake before or after that.
class BoardApi : public testing::TestWithParam<std::string> {
 protected:
  using Answer = BoardOnTest::Answer;
  using Made = BoardOnTest::Made;

  void SetUp() override {
    std::string address;
    if (GetParam() == "postgresql") {
      address = postgres_address();
      if (address.empty()) GTEST_SKIP() << "QUILLON_TEST_POSTGRES names no database";
      empty_postgres(address);
    }
    // For SQLite the address is still empty here, which makes BoardOnTest create a file in a
    // folder of its own and remove it afterwards.
    board_ = std::make_unique<BoardOnTest>(address);
    options_ = &board_->options;
    options_->verify = [this](std::string_view text) { return fake_.verify(text); };
  }

  void start() { board_->start(); }
  void stop() { board_->stop(); }
  Answer ask(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& secret = "") {
    return board_->ask(method, path, body, secret);
  }
  Made make_player() { return board_->make_player(); }
  // The same seed and `extra` give the same text byte for byte, so sending a seed twice is sending
  // the same play twice.
  Answer send(const Made& player, int seed, const std::string& extra = "") {
    return ask("POST", "/api/v1/plays", replay_of(seed, extra), player.secret);
  }
  // Games 1 to 3 are the timed ones, which the flag tells the server; its answer for game 2 then
  // gives the measure as "seconds". The last number is the frame count the answer must repeat. A
  // second call for the same seed replaces the first.
  void knows(int seed, int game, long long value, char grade = 'A', bool pro_gear = false) {
    fake_.plays[seed] = {game, game >= 1 && game <= 3, value, grade, pro_gear, 1800};
  }
  std::vector<long long> values_on(int game, const std::string& query = "") { return board_->values_on(game, query); }

  // Declared before `board_` so that it is destroyed after it: the server's verify function calls
  // into this object, and the destructor of BoardOnTest stops the server while the fake is still
  // there.
  Fake fake_;
  std::unique_ptr<BoardOnTest> board_;
  ServerOptions* options_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, BoardApi, testing::Values("sqlite", "postgresql"));

TEST_P(BoardApi, APlayerIsARandomIdASecretShownOnceAndAMadeUpName) {
  start();
  Made first = make_player(), second = make_player();
  EXPECT_TRUE(std::regex_match(first.id, std::regex("[0-9a-f]{32}")));
  EXPECT_TRUE(std::regex_match(first.secret, std::regex("[0-9a-f]{64}")));
  EXPECT_TRUE(std::regex_match(first.name, std::regex("[A-Z][a-z]+ [A-Z][a-z]+ [0-9]{2}"))) << first.name;
  EXPECT_TRUE(is_made_up_name(first.name));
  EXPECT_NE(first.id, second.id);
  EXPECT_NE(first.secret, second.secret);

  // The body is empty, so the secret alone says whose name changes. The id must stay; the new name
  // is checked for its form and not for being different.
  Answer renamed = ask("POST", "/api/v1/players/me/name", "", first.secret);
  EXPECT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body["id"], first.id);
  EXPECT_TRUE(is_made_up_name(renamed.body["name"]));
  EXPECT_EQ(ask("POST", "/api/v1/players/me/name", "").status, 401);
}

TEST_P(BoardApi, TheSecretIsKeptOnlyAsItsHash) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the file is read directly";
  start();
  Made player = make_player();
  // The server is stopped first, so that its storage is closed and the files no longer change
  // while they are read.
  stop();
  std::string bytes;
  // In write-ahead mode SQLite may hold recent rows in the "-wal" file and not yet in the main
  // one, so both are searched. If there is no such file, the stream yields nothing and adds
  // nothing.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream file(board_->address() + suffix, std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Finding the id shows that the player's row is among the bytes read; without that, not finding
  // the secret would prove nothing.
  EXPECT_NE(bytes.find(player.id), std::string::npos);
  EXPECT_EQ(bytes.find(player.secret), std::string::npos);
}

TEST_P(BoardApi, APlayWithoutAKnownSecretIs401) {
  start();
  knows(1, 0, 40);
  Made player = make_player();
  // In order: no header, a well-formed secret nobody has, one digit too few, the wrong scheme, one
  // digit too many, and the secret with no scheme. They go through the raw client because ask()
  // puts "Bearer " before whatever it is given.
  const std::vector<httplib::Headers> strangers = {
      {},
      {{"Authorization", "Bearer " + std::string(64, 'a')}},
      {{"Authorization", "Bearer " + player.secret.substr(1)}},
      {{"Authorization", "Basic " + player.secret}},
      {{"Authorization", "Bearer " + player.secret + "0"}},
      {{"Authorization", player.secret}},
  };
  // Seed 1 is known to the verifier, so the replay itself gives no ground for refusal and the 401
  // comes from the header alone.
  for (const httplib::Headers& headers : strangers) {
    httplib::Result result = board_->client().Post("/api/v1/plays", headers, replay_of(1), "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
  }
  EXPECT_TRUE(fake_.seen.empty()) << "a stranger's play is never verified";
  // The secret's case is not part of it.
  std::string upper = player.secret;
  // toupper is undefined for negative values, hence the cast to unsigned char before the call.
  // Digits pass through unchanged.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ask("POST", "/api/v1/plays", replay_of(1), upper).status, 201);
}

TEST_P(BoardApi, AVerifiedPlayIsStoredWithWhatWasDerivedAndItsRank) {
  start();
  knows(1, 2, 1215, 'B');
  knows(2, 2, 1830, 'S');
  Made one = make_player(), two = make_player();
  Answer first = send(one, 1);
  ASSERT_EQ(first.status, 201) << first.text;
  EXPECT_EQ(first.body["game"], 2);
  EXPECT_EQ(first.body["measure"], "seconds");
  EXPECT_EQ(first.body["value"], 1215);
  EXPECT_EQ(first.body["grade"], "B");
  EXPECT_EQ(first.body["pro_gear"], false);
  EXPECT_EQ(first.body["frames"], 1800);
  EXPECT_EQ(first.body["rank"], 1);
  // Balance: the longer time ranks first.
  Answer second = send(two, 2);
  // 1830 beats the 1215 already there, so the newcomer's rank is 1 and the first player moves down
  // to 2, as the board read below confirms.
  ASSERT_EQ(second.status, 201);
  EXPECT_EQ(second.body["rank"], 1);
  EXPECT_GT(second.body["play"].get<long long>(), first.body["play"].get<long long>());
  Answer board = ask("GET", "/api/v1/boards/2");
  ASSERT_EQ(board.body["rows"].size(), 2u);
  const json& top = board.body["rows"][0];
  EXPECT_EQ(top["rank"], 1);
  EXPECT_EQ(top["name"], two.name);
  EXPECT_EQ(top["player"], two.id);
  EXPECT_EQ(top["value"], 1830);
  EXPECT_EQ(top["grade"], "S");
  EXPECT_EQ(top["play"], second.body["play"]);
  EXPECT_TRUE(
      std::regex_match(top["date"].get<std::string>(), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-9:]{8}Z")));
  EXPECT_EQ(board.body["rows"][1]["rank"], 2);
}

TEST_P(BoardApi, RefusedPlaysAre422WithTheVerifiersReasonAndNothingIsStored) {
  start();
  knows(1, 0, 40);
  Made player = make_player();
  Answer refused = send(player, 99);
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.body["error"], "no play reached its results");
  // The length is given because the text starts with a zero byte, at which a plain C string would
  // end: 3 odd bytes and the 7 letters of "garbage" make 10.
  for (const std::string& junk : {std::string(""), std::string("\x00\xff\x01garbage", 10), std::string(5000, '#')}) {
    Answer answer = ask("POST", "/api/v1/plays", junk, player.secret);
    EXPECT_EQ(answer.status, 422);
    EXPECT_TRUE(answer.body.contains("error"));
  }
  EXPECT_TRUE(values_on(0).empty());
  EXPECT_EQ(ask("GET", "/api/v1/plays/1").status, 404);
}

TEST_P(BoardApi, TheSamePlayIsKeptOnceAndNeverAsAnotherPlayersPlay) {
  start();
  knows(1, 0, 40);
  Made player = make_player(), copier = make_player();
  Answer first = send(player, 1);
  ASSERT_EQ(first.status, 201);
  // A retry, with a comment the canonical form drops: the same play, not a second one.
  Answer again = send(player, 1, "# sent again\n");
  // 201 means a play was stored and 200 that it was there already; the play number is the same, so
  // a client that lost the first answer can send again without harm.
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["play"], first.body["play"]);
  // The same canonical text under another secret is refused, although the verifier would accept
  // it.
  Answer copied = send(copier, 1);
  EXPECT_EQ(copied.status, 422);
  EXPECT_EQ(copied.body["error"], "this play is already on the board as another player's");
  Answer board = ask("GET", "/api/v1/boards/0");
  ASSERT_EQ(board.body["rows"].size(), 1u);
  EXPECT_EQ(board.body["rows"][0]["player"], player.id);
}

TEST_P(BoardApi, EachBoardIsInItsGamesOwnOrderWithTiesToTheEarlierPlay) {
  start();
  struct Case {
    int game;
    std::vector<long long> sent;
    std::vector<long long> shown;
  };
  // Jump rope, stepper, dumbbell: more points first; barbell and punching bag: a shorter time; balance: a longer one.
  const std::vector<Case> cases = {
      {0, {30, 50, 40}, {50, 40, 30}},         {1, {1210, 905, 1500}, {905, 1210, 1500}},
      {2, {600, 1200, 900}, {1200, 900, 600}}, {3, {2003, 1729, 1730}, {1729, 1730, 2003}},
      {4, {12, 19, 7}, {19, 12, 7}},           {5, {88, 120, 101}, {120, 101, 88}},
  };
  // The seed runs on through all the cases, since a repeated seed would be the same replay and be
  // refused as a copy. Each value comes from a new player, because a player has one row per board.
  int seed = 1;
  for (const Case& c : cases) {
    for (long long value : c.sent) {
      knows(seed, c.game, value);
      ASSERT_EQ(send(make_player(), seed++).status, 201);
    }
    EXPECT_EQ(values_on(c.game), c.shown) << "game " << c.game;
  }
  // Two players on the same score: the earlier play ranks first.
  knows(100, 4, 19);
  // Game 4 already shows 19, 12, 7. The second 19 goes in below the first and gets rank 2: equal
  // scores do not share a rank.
  Made late = make_player();
  ASSERT_EQ(send(late, 100).status, 201);
  Answer board = ask("GET", "/api/v1/boards/4");
  EXPECT_EQ(board.body["rows"][0]["value"], 19);
  EXPECT_NE(board.body["rows"][0]["player"], late.id);
  EXPECT_EQ(board.body["rows"][1]["player"], late.id);
  EXPECT_EQ(board.body["rows"][1]["rank"], 2);
}

TEST_P(BoardApi, APlayerHasOneRowTheirBestAndProGearRanksOnItsOwnList) {
  start();
  knows(1, 0, 40);
  knows(2, 0, 55);
  knows(3, 0, 50);
  knows(4, 0, 90, 'S', true);
  Made player = make_player();
  EXPECT_EQ(send(player, 1).status, 201);
  EXPECT_EQ(send(player, 2).status, 201);
  // 50 comes after 55, so the play is stored but the rank returned is that of the 55, and
  // `best_play` names that earlier play.
  Answer worse = send(player, 3);
  EXPECT_EQ(worse.status, 201);
  EXPECT_EQ(worse.body["rank"], 1);
  EXPECT_NE(worse.body["best_play"], worse.body["play"]);
  // The 90 is higher than the 55 but must not replace it: the plain list goes on showing 55, and
  // 90 appears when pro gear is asked for.
  Answer pro = send(player, 4);
  EXPECT_EQ(pro.body["pro_gear"], true);
  EXPECT_EQ(values_on(0), std::vector<long long>{55});
  EXPECT_EQ(values_on(0, "?pro_gear=1"), std::vector<long long>{90});
  Answer pro_board = ask("GET", "/api/v1/boards/0?pro_gear=1");
  EXPECT_EQ(pro_board.body["rows"][0]["pro_gear"], true);
  EXPECT_EQ(pro_board.body["pro_gear"], true);
}

TEST_P(BoardApi, ABoardIsReadByLimitAndAroundAPlayer) {
  start();
  std::vector<Made> players;
  for (int i = 0; i < 12; ++i) {
    // Player i scores 100 - i and so has rank i + 1: players[9] has 91 and rank 10.
    knows(i + 1, 5, 100 - i);
    players.push_back(make_player());
    ASSERT_EQ(send(players.back(), i + 1).status, 201);
  }
  // With no limit given, 10 of the 12 rows come back.
  EXPECT_EQ(values_on(5).size(), 10u);
  EXPECT_EQ(values_on(5, "?limit=3"), (std::vector<long long>{100, 99, 98}));
  // The limit holds for both lists. Around rank 10 with 4 rows the window is 8 to 11: two above,
  // the player, and one below.
  Answer around = ask("GET", "/api/v1/boards/5?limit=4&around=" + players[9].id);
  auto ranks = [](const json& rows) {
    std::vector<long long> out;
    for (const json& row : rows) out.push_back(row["rank"]);
    return out;
  };
  EXPECT_EQ(ranks(around.body["rows"]), (std::vector<long long>{1, 2, 3, 4}));
  EXPECT_EQ(ranks(around.body["around"]), (std::vector<long long>{8, 9, 10, 11}));
  EXPECT_EQ(around.body["you"]["rank"], 10);
  EXPECT_EQ(around.body["you"]["value"], 91);
  EXPECT_EQ(around.body["you"]["name"], players[9].name);
  // The top player: the rows about them start at the top.
  Answer top = ask("GET", "/api/v1/boards/5?limit=3&around=" + players[0].id);
  EXPECT_EQ(ranks(top.body["around"]), (std::vector<long long>{1, 2, 3}));
  // Someone with no play here: the top, and no row of theirs.
  Answer nobody = ask("GET", "/api/v1/boards/5?limit=2&around=" + std::string(32, '0'));
  EXPECT_EQ(ranks(nobody.body["rows"]), (std::vector<long long>{1, 2}));
  EXPECT_TRUE(nobody.body["you"].is_null());
  EXPECT_TRUE(nobody.body["around"].empty());
  // `you` is missing when nobody was asked about, and null when the player asked about has no play
  // here.
  EXPECT_FALSE(ask("GET", "/api/v1/boards/5").body.contains("you"));

  const std::vector<std::pair<std::string, int>> asks = {
      {"/api/v1/boards/6", 404},
      {"/api/v1/boards/-1", 404},
      {"/api/v1/boards/x", 404},
      {"/api/v1/boards/5?limit=0", 400},
      {"/api/v1/boards/5?limit=101", 400},
      {"/api/v1/boards/5?limit=ten", 400},
      {"/api/v1/boards/5?pro_gear=2", 400},
      {"/api/v1/boards/5?limit=100", 200},
      {"/api/v1/boards/5?around=%27%3B%20DROP%20TABLE%20plays%3B--", 200},
      {"/api/v1/nothing", 404},
  };
  // Errors must be JSON as well: ask() parses without exceptions, and a body that is not JSON
  // gives a discarded value, which is no object.
  for (const auto& [path, status] : asks) {
    Answer answer = ask("GET", path);
    EXPECT_EQ(answer.status, status) << path;
    EXPECT_TRUE(answer.body.is_object()) << path << ": " << answer.text;
  }
  // The board still has its rows after the request whose player id spells out a DROP TABLE: it was
  // taken as an id that nobody has.
  EXPECT_EQ(values_on(5).size(), 10u);
}

TEST_P(BoardApi, AStoredPlayIsHandedOutInTheCanonicalFormThatWasVerified) {
  start();
  knows(7, 3, 1729);
  Made player = make_player();
  const std::string sent =
      "# quillon replay\r\n# version:   0.1.0\n# seed: 7\n# now: 20445.5\n# date: Saturday, my secret diary\n"
      "# settings: store_details_url = https://example.invalid/hello\n# settings: reward_amount = 25\n"
      "# save: [best]\n# save: jump = 12\n# save: motto=I was here\n# a note by the player\n"
      "0   press 0 320 480\n\n5 release 0\n# check 30 00ff00ff00ff00ff\n30 end\n";
  Answer stored = ask("POST", "/api/v1/plays", sent, player.secret);
  ASSERT_EQ(stored.status, 201) << stored.text;
  const std::string canonical =
      "# quillon replay\n# version: 0.1.0\n# seed: 7\n# now: 20445.5\n# settings: reward_amount = 25\n"
      "# save: [best]\n# save: jump=12\n0 press 0 320 480\n5 release 0\n# check 30 00ff00ff00ff00ff\n30 end\n";
  // The verifier gets the rewritten text and not the one sent, so what was judged is exactly what
  // is stored and handed out.
  EXPECT_EQ(fake_.seen.back(), canonical);
  Answer replay = ask("GET", "/api/v1/plays/" + std::to_string(stored.body["play"].get<long long>()));
  EXPECT_EQ(replay.status, 200);
  EXPECT_EQ(replay.text, canonical);
  // A number not in use, no number at all, and one of twenty digits, too large for 64 bits: each
  // is simply a play that does not exist.
  for (const std::string path : {"/api/v1/plays/999", "/api/v1/plays/abc", "/api/v1/plays/99999999999999999999"})
    EXPECT_EQ(ask("GET", path).status, 404) << path;
}

TEST_P(BoardApi, ABodyOver256KiBIs413) {
  start();
  Made player = make_player();
  // The added comment line costs 3 characters besides its x's, "# " and the line feed, hence the 3
  // taken off to land on 262144 bytes exactly.
  const std::string at_limit = replay_of(1, "# " + std::string(256 * 1024 - replay_of(1).size() - 3, 'x') + "\n");
  ASSERT_EQ(at_limit.size(), 256u * 1024);
  // Seed 1 was not taught to the verifier, so 422 here means the body passed the size check and
  // was refused for its content. One byte more must give 413.
  EXPECT_EQ(ask("POST", "/api/v1/plays", at_limit, player.secret).status, 422);
  Answer over = ask("POST", "/api/v1/plays", at_limit + "x", player.secret);
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.body["error"], "a replay is at most 256 KiB");
  Answer huge = ask("POST", "/api/v1/plays", std::string(10 << 20, '1'), player.secret);
  EXPECT_EQ(huge.status, 413);
  EXPECT_EQ(ask("GET", "/api/v1/health").status, 200);
}

TEST_P(BoardApi, RateLimitsSayWhetherThePlayerOrTheAddressSentTooMuch) {
  options_->players_per_hour_per_address = 3;
  options_->plays_per_minute_per_player = 2;
  options_->plays_per_minute_per_address = 3;
  start();
  for (int seed = 1; seed <= 5; ++seed) knows(seed, 0, seed);
  // These two and the one on the next line use up the three players allowed to the address, so the
  // fourth request is the one refused.
  Made one = make_player(), two = make_player();
  make_player();
  Answer fourth = ask("POST", "/api/v1/players");
  EXPECT_EQ(fourth.status, 429);
  EXPECT_EQ(fourth.body["limit"], "address");
  EXPECT_EQ(fourth.body["error"], "too many new players from this address; try again later");
  ASSERT_EQ(fourth.headers.count("Retry-After"), 1u);
  EXPECT_GE(std::stoi(fourth.headers.find("Retry-After")->second), 1);

  EXPECT_EQ(send(one, 1).status, 201);
  EXPECT_EQ(send(one, 2).status, 201);
  Answer third = send(one, 3);
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.body["limit"], "player");
  // This is the address's third accepted play. It passes because the play refused for its player
  // did not use up any of the address's allowance.
  EXPECT_EQ(send(two, 4).status, 201);
  // The second player has sent just one play before this, so their own limit of 2 is not reached
  // and the refusal must name the address.
  Answer crowd = send(two, 5);
  EXPECT_EQ(crowd.status, 429);
  EXPECT_EQ(crowd.body["limit"], "address");
  // Refused plays leave no trace: 3 would have replaced the first player's 2, and 5 the second
  // player's 4.
  EXPECT_EQ(values_on(0), (std::vector<long long>{4, 2}));
}

TEST_P(BoardApi, AFloodOfNewPlayersFromOneAddressIsToldToWait) {
  options_->players_per_hour_per_address = 20;
  start();
  std::map<int, int> statuses;
  for (int i = 0; i < 1000; ++i) ++statuses[ask("POST", "/api/v1/players").status];
  // The counts are exact as long as the loop ends before the allowance refills; 20 an hour, spread
  // evenly, is one every 3 minutes.
  EXPECT_EQ(statuses, (std::map<int, int>{{201, 20}, {429, 980}}));
  EXPECT_EQ(ask("GET", "/api/v1/health").status, 200);
}

// A raw connection to the server, for what no HTTP client sends.
int connect_to(int port) {
  int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A check that ends the function, such as ASSERT_EQ, needs a void return type, so EXPECT_EQ is
  // used. The caller owns the socket and closes it.
  EXPECT_EQ(connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return socket_fd;
}

std::string read_all(int socket_fd) {
  std::string text;
  char buffer[4096];
  // Blocks until the server closes the connection (0) or the read fails (below 0), so returning
  // from here is itself the sign of having been dropped.
  for (ssize_t got; (got = recv(socket_fd, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, got);
  return text;
}

TEST_P(BoardApi, SlowClientsAndJunkAreDroppedWhileOthersAreAnswered) {
  options_->read_timeout_seconds = 1;
  start();
  std::vector<int> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(connect_to(board_->port()));
    // The header promises 1000 bytes and 7 follow, so the server is left waiting for the other
    // 993.
    const std::string half = "POST /api/v1/plays HTTP/1.1\r\nContent-Length: 1000\r\n\r\n0 press";
    ::send(slow.back(), half.data(), half.size(), 0);
  }
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ask("GET", "/api/v1/health").status, 200);
  // 900 ms is less than the timeout of 1 second, so the answer cannot have waited for a slow
  // connection to be given up.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  // Each slow one is let go once it has been silent for the timeout.
  for (int socket_fd : slow) {
    read_all(socket_fd);
    close(socket_fd);
  }
  // The slow ones must have been held for about the timeout and not cut off at once. The 100 ms of
  // slack is there because the clock was started after they had connected.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));

  int junk = connect_to(board_->port());
  // 5 odd bytes, 16 of text and 4 of line ends make 25; the length is needed because of the
  // leading zero byte.
  const std::string garbage("\x00\xff\x16\x03\x01 not http at all\r\n\r\n", 25);
  ::send(junk, garbage.data(), garbage.size(), 0);
  EXPECT_EQ(read_all(junk).substr(0, 12), "HTTP/1.1 400");
  close(junk);
  EXPECT_EQ(ask("GET", "/api/v1/health").status, 200);
}

TEST_P(BoardApi, HealthSaysTheDatabaseAndTheSimulationVersion) {
  start();
  Answer health = ask("GET", "/api/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body["status"], "ok");
  // The parameter is compared with the name the server reports, so the two strings in the suite's
  // list must match the server's own names for its engines.
  EXPECT_EQ(health.body["database"], GetParam());
  EXPECT_EQ(health.body["simulation_version"], simulation_version());
}

TEST_P(BoardApi, PlaysAnsweredSurviveARestartAndMigrationsRunOnce) {
  start();
  knows(1, 1, 905);
  Made player = make_player();
  Answer sent = send(player, 1);
  ASSERT_EQ(sent.status, 201);
  stop();
  auto storage = open_storage(board_->address());
  // start() has migrated once already and will do so again below, so the same database goes
  // through it four times and must keep its rows.
  storage->migrate();
  storage->migrate();
  start();
  EXPECT_EQ(values_on(1), std::vector<long long>{905});
  // The secret still works after the restart: it was its hash that was kept.
  knows(2, 1, 800);
  EXPECT_EQ(send(player, 2).status, 201);
}

TEST(BoardStorage, AFileThatCannotBeOpenedIsUnavailable) {
  // SQLite creates a missing file but not a missing folder, so opening fails; open_storage itself
  // must throw, before any migration is tried.
  EXPECT_THROW(open_storage("/nonexistent/folder/board.sqlite"), StorageUnavailable);
}

}  // namespace
}  // namespace quillon::board
