// The world board's rules for what is sent, when, and what is kept beside the
// save, with the board's answers as fixtures.
#include "core/world_board.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/board_json.h"
#include "platform/backend/headless/fixture_board.h"

namespace quillon {
namespace {

using Method = BoardRequest::Method;

// What the board sends back for a new player. The id returns later in the paths of page reads, and
// the secret in the requests that send plays.
const std::string player_answer = R"({"id":"p-1","secret":"0123abcd0123abcd","name":"Brave Otter 12"})";

// A folder of its own for a board file.
struct Folder {
  std::filesystem::path path;
  Folder() {
    // One generator serves all folders of a run, so each gets the next number; the random seed
    // keeps test processes that run side by side apart.
    static std::mt19937_64 names(std::random_device{}());
    path = std::filesystem::temp_directory_path() / ("quillon-board-test-" + std::to_string(names()));
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string file() const { return (path / board_file_name).string(); }
  // A file that does not exist reads as empty text, so a test that needs to know whether it exists
  // must ask the file system.
  std::string text() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

// A board on a fixture and a file, as a game has it; `relaunch` is a new start on the same file.
struct Rig {
  // The order of these members matters: the board borrows the fixture and writes into the folder,
  // and members are destroyed in reverse, so the board goes first while both still exist.
  Folder folder;
  FixtureBoard fixture;
  std::unique_ptr<WorldBoard> board;
  int64_t frame = 0;

  Rig() { relaunch(); }
  // The old board is destroyed before the new one is built, so two boards never hold the same
  // file. The fixture stays, with its rules and its list of requests, so counts run across
  // restarts.
  void relaunch() {
    board.reset();
    board = std::make_unique<WorldBoard>(std::make_unique<BorrowedBoard>(fixture),
                                         std::make_unique<FileSaveBackend>(folder.file(), board_file_mode));
  }
  // The frame number goes on rising over a relaunch; it does not start again at 0.
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) board->frame(frame++);
  }
  // The flush comes first, since changes may still be held in memory when a test looks at the
  // file.
  std::string file() {
    board->flush();
    return folder.text();
  }
  // Said yes, and the board made the player.
  void join() {
    // The rule must be in place before the yes, because the request for a player goes out within
    // the two frames that follow.
    fixture.respond(Method::post, "/api/v1/players", 201, player_answer);
    board->choose(true);
    frames(2);
  }
};

// The number makes each replay different, so a test can tell from the text alone which of several
// plays was kept or sent.
std::string replay(int n) { return "# quillon replay\n# seed: " + std::to_string(n) + "\n10 press 0 320 480\n"; }

TEST(WorldBoardConsent, NothingIsSentOrKeptBeforeTheYes) {
  Rig rig;
  EXPECT_EQ(rig.board->choice(), BoardChoice::unasked);
  // A ticket of 0 means the play was not taken into the queue.
  EXPECT_EQ(rig.board->offer_play(4, 41, false, replay(1)), 0u);
  rig.board->want_page(4);
  rig.board->redraw_name();
  // 400 frames is longer than the 300 the board waits before it tries again, so a delayed request
  // would show up too.
  rig.frames(400);
  EXPECT_TRUE(rig.fixture.requests().empty());
  EXPECT_TRUE(rig.board->waiting().empty());

  rig.board->choose(false);
  EXPECT_EQ(rig.board->offer_play(4, 41, false, replay(1)), 0u);
  rig.board->want_page(4);
  rig.frames(400);
  EXPECT_TRUE(rig.fixture.requests().empty()) << "not now sends nothing, not even a read";
  EXPECT_NE(rig.file().find("choice no"), std::string::npos) << "the answer is kept";
}

TEST(WorldBoardConsent, YesMakesThePlayerWhoseSecretOnlyTheOwnerCanRead) {
  Rig rig;
  rig.join();
  ASSERT_EQ(rig.fixture.count(Method::post, "/api/v1/players"), 1);
  EXPECT_TRUE(rig.board->joined());
  EXPECT_EQ(rig.board->name(), "Brave Otter 12");
  std::string file = rig.file();
  EXPECT_NE(file.find("secret 0123abcd0123abcd"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(rig.folder.file().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  rig.relaunch();
  // Ten frames give a restarted board the time to ask for a second player, which the count below
  // would show.
  rig.frames(10);
  EXPECT_TRUE(rig.board->joined()) << "the identity survives a restart";
  EXPECT_EQ(rig.board->name(), "Brave Otter 12");
  EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/players"), 1) << "and no second player is made";
}

TEST(WorldBoardConsent, OnlyTheCopyThatOwnsTheSaveSends) {
  Rig rig;
  bool owner = false;
  // The check captures the variable by reference, so setting it to true later takes effect without
  // registering the check again.
  rig.board->set_owner_check([&] { return owner; });
  rig.fixture.respond(Method::post, "/api/v1/players", 201, player_answer);
  rig.board->choose(true);
  // Even after a yes the play is turned away with ticket 0 while this copy is not the owner.
  EXPECT_EQ(rig.board->offer_play(0, 50, false, replay(1)), 0u);
  rig.frames(400);
  EXPECT_TRUE(rig.fixture.requests().empty());
  // The path is tested directly, because rig.file() would flush the board first and so disturb
  // what is being checked.
  EXPECT_FALSE(std::filesystem::exists(rig.folder.file())) << "a second copy writes no board file";
  owner = true;
  // The yes given earlier still counts: the player is made as soon as the copy owns the save, with
  // no second call of choose().
  rig.frames(2);
  EXPECT_TRUE(rig.board->joined());
}

TEST(WorldBoardQueue, KeepsOnlyTheBestWaitingPlayOfEachMiniGame) {
  struct Case {
    int game;
    bool lower_is_better;
    long long first, second, kept;
  };
  const Case cases[] = {
      {0, false, 41, 30, 41},       // a score: higher is better
      {0, false, 41, 50, 50},       //
      {4, false, 41, 41, 41},       // an equal play is no better
      {1, true, 1203, 905, 905},    // barbell time: shorter is better
      {3, true, 905, 1203, 905},    // punching bag time
      {2, false, 1203, 905, 1203},  // balance time: longer is better
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.join();
    // Offline, the plays stay in the queue, where they can be compared; online they would be sent.
    rig.fixture.set_online(false);
    rig.frames();
    uint64_t first = rig.board->offer_play(c.game, c.first, c.lower_is_better, replay(1));
    uint64_t second = rig.board->offer_play(c.game, c.second, c.lower_is_better, replay(2));
    // A play of another mini-game must neither replace nor be replaced, which is why two plays
    // wait at the end.
    rig.board->offer_play(c.game == 5 ? 0 : 5, 7, false, replay(3));
    EXPECT_NE(first, 0u);
    // The second offer gets a ticket only if it took the first one's place. For 41 then 41 the
    // kept value equals the second, but an equal play replaces nothing, so the ticket is 0; for
    // 1203 then 905 with lower better it is not 0.
    EXPECT_EQ(second != 0, c.kept == c.second && c.first != c.second);
    ASSERT_EQ(rig.board->waiting().size(), 2u) << "one play per mini-game";
    EXPECT_EQ(rig.board->waiting()[0].value, c.kept) << "game " << c.game;
    EXPECT_EQ(rig.board->waiting()[0].replay, replay(c.kept == c.first ? 1 : 2));
    EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 0) << "offline, nothing went out";
  }
}

TEST(WorldBoardQueue, AWaitingPlaySurvivesARestartAndGoesOutWhenTheBoardIsBack) {
  Rig rig;
  rig.join();
  rig.fixture.set_online(false);
  rig.frames();
  rig.board->offer_play(4, 41, false, replay(7));
  // The test does not flush here, so the play has to reach the file by the board's own doing
  // before the relaunch.
  rig.frames(10);
  rig.relaunch();
  rig.frames(10);
  ASSERT_EQ(rig.board->waiting().size(), 1u);
  EXPECT_EQ(rig.board->waiting()[0].replay, replay(7));

  rig.fixture.set_online(true);
  rig.fixture.respond(Method::post, "/api/v1/plays", 201, R"({"id":9,"game":4,"value":41,"rank":12})");
  rig.frames(3);
  ASSERT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 1);
  // The replay text is the whole body; the player is identified by the secret in the request, not
  // by anything in the text.
  const BoardRequest& sent = rig.fixture.requests().back().request;
  EXPECT_EQ(sent.body, replay(7));
  EXPECT_EQ(sent.secret, "0123abcd0123abcd");
  EXPECT_EQ(sent.content_type, "text/plain");
  EXPECT_TRUE(rig.board->waiting().empty());
  EXPECT_EQ(rig.file().find("wait "), std::string::npos);
}

TEST(WorldBoardQueue, EachAnswerToAPlayDoesWhatItSays) {
  struct Case {
    int status;
    std::string body;
    bool still_waiting;
    bool joined_after;
  };
  const Case cases[] = {
      {201, R"({"id":3,"rank":12})", false, true},
      {422, R"({"error":"no play reached its results"})", false, true},  // refused for good
      {413, "", false, true},
      {429, "", true, true},   // too many: later
      {503, "", true, true},   // the database is away: later
      {0, "", true, true},     // no answer at all
      {401, "", true, false},  // the board forgot the player: join again, keep the play
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.join();
    // Answers are held back so that each case can hand its own status to the play that is on its
    // way.
    rig.fixture.hold(true);
    uint64_t ticket = rig.board->offer_play(0, 41, false, replay(1));
    rig.frames();
    ASSERT_TRUE(rig.fixture.answer(c.status, c.body));
    // The rule from join() would answer a new request for a player, and after the 401 the board
    // could be joined again before the check below.
    rig.fixture.forget_rules();
    rig.frames();
    EXPECT_EQ(!rig.board->waiting().empty(), c.still_waiting) << c.status;
    EXPECT_EQ(rig.board->joined(), c.joined_after) << c.status;
    // Only an accepted play has a rank; for every other status the ticket leads to none, whether
    // the play still waits or was dropped.
    EXPECT_EQ(rig.board->rank_of(ticket).has_value(), c.status == 201) << c.status;
    if (c.status == 201) {
      EXPECT_EQ(rig.board->rank_of(ticket), 12);
    }
  }
}

TEST(WorldBoardQueue, ABoardThatFailsIsTriedAgainTenSecondsLater) {
  Rig rig;
  rig.join();
  rig.fixture.respond(Method::post, "/api/v1/plays", 503, "");
  rig.board->offer_play(0, 41, false, replay(1));
  rig.frames(2);
  EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 1);
  // 2 + 297 = 299 frames since the offer, one short of the wait of 300. The three frames after
  // that carry it past the limit, so the second try must fall in between.
  rig.frames(297);
  EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 1) << "not before 300 frames";
  rig.frames(3);
  EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 2);
  EXPECT_EQ(rig.board->waiting().size(), 1u) << "never lost";
}

TEST(WorldBoardQueue, ResetEmptiesTheQueueAndKeepsTheIdentity) {
  Rig rig;
  rig.join();
  rig.fixture.set_online(false);
  rig.board->offer_play(0, 41, false, replay(1));
  rig.board->offer_play(1, 905, true, replay(2));
  // Only the plays go. The identity and the yes stay in the file, so the player does not have to
  // join again after a reset.
  rig.board->forget_plays();
  std::string file = rig.file();
  EXPECT_EQ(file.find("wait "), std::string::npos);
  EXPECT_NE(file.find("secret 0123abcd0123abcd"), std::string::npos);
  EXPECT_NE(file.find("choice yes"), std::string::npos);
}

TEST(WorldBoardQueue, SayingNoStopsAllSendingAndLetsTheWaitingPlaysGo) {
  Rig rig;
  rig.join();
  rig.fixture.set_online(false);
  rig.board->offer_play(0, 41, false, replay(1));
  rig.board->choose(false);
  // The connection comes back after the no, and the 400 frames outlast a retry wait, so neither
  // event may revive the queue.
  rig.fixture.set_online(true);
  rig.frames(400);
  EXPECT_EQ(rig.fixture.count(Method::post, "/api/v1/plays"), 0);
  EXPECT_TRUE(rig.board->waiting().empty());
}

TEST(WorldBoardPages, ReadsTheTopTenAndThePlayersOwnRow) {
  Rig rig;
  rig.join();
  std::string rows;
  // Twelve rows are sent although ten are asked for, to show that the board cuts the list itself.
  // Values are 100 - i, so the tenth row has 90.
  for (int i = 1; i <= 12; ++i)
    rows += std::string(i > 1 ? "," : "") + R"({"rank":)" + std::to_string(i) + R"(,"player":"x)" + std::to_string(i) +
            R"(","name":"Quick Yak )" + std::to_string(i) + R"(","value":)" + std::to_string(100 - i) +
            R"(,"grade":"A","pro_gear":)" + (i == 2 ? "true" : "false") + "}";
  rig.fixture.respond(Method::get, "/api/v1/boards/4?limit", 200, R"({"game":4,"rows":[)" + rows + "]}");
  rig.fixture.respond(
      Method::get, "/api/v1/boards/4?around", 200,
      R"({"game":4,"rows":[],"player":{"rank":123,"player":"p-1","name":"Brave Otter 12","value":41,"grade":"C"}})");
  rig.board->want_page(4);
  EXPECT_EQ(rig.board->page(4).status, BoardPage::Status::loading);
  rig.frames(2);
  ASSERT_GE(rig.fixture.requests().size(), 3u);
  // Request 0 is the one that made the player. A page then takes two reads, first the top of the
  // list and then the row around the player's id.
  EXPECT_EQ(rig.fixture.requests()[1].request.path, "/api/v1/boards/4?limit=10");
  EXPECT_EQ(rig.fixture.requests()[2].request.path, "/api/v1/boards/4?around=p-1&limit=1");
  const BoardPage& page = rig.board->page(4);
  ASSERT_EQ(page.status, BoardPage::Status::ready);
  ASSERT_EQ(page.top.size(), 10u);
  EXPECT_EQ(page.top[1].name, "Quick Yak 2");
  EXPECT_TRUE(page.top[1].pro_gear);
  EXPECT_EQ(page.top[9].value, 90);
  ASSERT_TRUE(page.you.has_value());
  EXPECT_EQ(page.you->rank, 123);
  EXPECT_EQ(page.you->grade, 'C');
}

TEST(WorldBoardPages, FindsThePlayersOwnRowWhereverTheAnswerPutsIt) {
  // The player's row is known by the id p-1, not by its place: in the third case it comes second
  // in both lists, after a row of rank 39, and 40 must still be the result.
  const std::string mine = R"({"rank":40,"player":"p-1","name":"Brave Otter 12","value":41,"grade":"C"})";
  const std::string other = R"({"rank":39,"player":"x","name":"Calm Newt 07","value":42,"grade":"C"})";
  struct Case {
    std::string answer;
    std::optional<long long> rank;
  };
  const Case cases[] = {
      {R"({"rows":[],"player":)" + mine + "}", 40},
      {R"({"rows":[],"you":)" + mine + "}", 40},
      {R"({"rows":[)" + other + "," + mine + R"(],"around":[)" + other + "," + mine + "]}", 40},
      {R"({"rows":[)" + other + R"(],"player":null})", std::nullopt},
      {R"({"rows":[)" + other + "]}", std::nullopt},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.join();
    rig.fixture.respond(Method::get, "/api/v1/boards/3?limit", 200, R"({"rows":[]})");
    rig.fixture.respond(Method::get, "/api/v1/boards/3?around", 200, c.answer);
    rig.board->want_page(3);
    rig.frames(2);
    const BoardPage& page = rig.board->page(3);
    // A row that is absent is still an answer: you_known tells "not on this board" from "not read
    // yet", so it is true in the cases without a rank as well.
    EXPECT_TRUE(page.you_known) << c.answer;
    EXPECT_EQ(page.you ? std::optional<long long>(page.you->rank) : std::nullopt, c.rank) << c.answer;
  }
}

TEST(WorldBoardPages, AWrongAnswerIsAnUnreachableBoardNothingWorse) {
  const char* answers[] = {"<html>502 Bad Gateway</html>",   "{\"rows\":", "[]", "{\"rows\":{}}", "\xff\xfe{",
                           "{\"rows\":[{\"rank\":\"one\"}]}"};
  for (const char* body : answers) {
    Rig rig;
    rig.join();
    // The rule names the path without its query, so both reads of the page get the broken body.
    rig.fixture.respond(Method::get, "/api/v1/boards/0", 200, body);
    rig.board->want_page(0);
    rig.frames(2);
    const BoardPage& page = rig.board->page(0);
    bool read = page.status == BoardPage::Status::ready;
    // A body that does not parse, or has the wrong shape, may end as unreachable or as a ready
    // page without rows; a row made up from it fails.
    EXPECT_TRUE(page.status == BoardPage::Status::unreachable || (read && page.top.empty())) << body;
  }
}

TEST(WorldBoardFile, WhateverTheFileHoldsTheBoardStarts) {
  // The bad wait lines have a last number far beyond the text that follows, a negative one, a
  // mini-game out of range, and words in place of numbers. The others try a secret with spaces, a
  // carriage return, and control and non-ASCII bytes in the name.
  const std::string files[] = {
      "",
      "wait 0 41 0 999999999\nabc",
      "wait 0 41 0 -5\n",
      "wait 9 41 0 3\nabc\n",
      "secret has spaces and \"quotes\"\nid p-1\n",
      "id p-1\nsecret s\r\nchoice yes\n",
      "name \x01\x02 Odd\tName \xff\n",
      "choice maybe\nwait 0 x y z\n",
  };
  for (const std::string& text : files) {
    Folder folder;
    {
      // The inner block closes the stream, so the whole text is on disk before the board reads it.
      std::ofstream out(folder.file(), std::ios::binary);
      out << text;
    }
    FixtureBoard fixture;
    WorldBoard board(std::make_unique<BorrowedBoard>(fixture),
                     std::make_unique<FileSaveBackend>(folder.file(), board_file_mode));
    board.frame(0);
    for (const WaitingPlay& play : board.waiting()) EXPECT_LT(play.game, board_games);
    // Works whether char is signed or not: the byte 0xff is then either below the space or above
    // the tilde, and fails in both cases.
    for (char c : board.name()) EXPECT_TRUE(c >= ' ' && c <= '~');
    EXPECT_FALSE(board.joined() && board.file_text().find("secret has") != std::string::npos);
  }
}

TEST(BoardJson, ReadsWhatTheBoardWritesAndNothingElse) {
  JsonValue value = JsonValue::parse(R"( {"a": [1, -25e-1, "x\u00e9\n"], "b": {"c": true}, "d": null, "e": 12} )");
  ASSERT_TRUE(value.is_object());
  EXPECT_EQ(value["a"].items().size(), 3u);
  EXPECT_EQ(value["a"].items()[1].number(), -2.5);
  EXPECT_EQ(value["a"].items()[2].text(), "x\xc3\xa9\n");
  EXPECT_EQ(value["b"]["c"].flag(), true);
  EXPECT_EQ(value["e"].whole(), 12);
  EXPECT_EQ(value["e"].id_text(), "12");
  EXPECT_FALSE(value["a"].items()[1].whole().has_value());
  // Looking up a missing key gives an empty value that can be looked into again, so a chain of
  // keys needs no check at each step.
  EXPECT_EQ(value["missing"]["deeper"].kind(), JsonValue::Kind::none);

  // Each text must fail as a whole, with no partial value. Among them are half of a surrogate
  // pair, a second value after the first, and a number too large for a double; the 100 nested
  // arrays are well formed but too deep.
  const std::string broken[] = {"",        "{",
                                "[1,]",    "{\"a\" 1}",
                                "01x",     "\"\\ud800\"",
                                "[1] [2]", "nan",
                                "1e999",   std::string(100, '[') + std::string(100, ']')};
  for (const std::string& text : broken) EXPECT_EQ(JsonValue::parse(text).kind(), JsonValue::Kind::none) << text;
}

}  // namespace
}  // namespace quillon
