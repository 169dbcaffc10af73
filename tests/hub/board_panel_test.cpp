// The world board's panel on the front screen, played with touches, with the
// board's answers as fixtures.
#include "hub/board_panel.h"

#include <sys/stat.h>

#include "hub_support.h"
#include "platform/backend/headless/fixture_board.h"

namespace quillon::testing {
namespace {

using Method = BoardRequest::Method;

// The secret has a spelling that is easy to search for, so a test can look for it in the files and
// in the requests.
const std::string player_answer = R"({"id":"p-1","secret":"5ecret5ecret5ecret","name":"Brave Otter 12"})";

// The panel's buttons, from its centre.
struct Spot {
  // Offsets in screen units, added to the x and y of a card. With the panel at 320, 480 the close
  // button is at 582, 64.
  double dx, dy;
};
constexpr Spot back_arrow{-212, -322}, forward_arrow{212, -322}, close_button{262, -416}, redraw_button{222, 276},
    board_switch{0, 362}, yes_button{-112, 178}, not_now_button{112, 178};

// The tap lands on a place on the screen, not on the card itself: Card only supplies the centre,
// and whatever lies on top there takes the touch. If the card is missing, the assertion leaves
// this helper but the test runs on.
template <typename Card>
void press(Harness& game, Spot spot) {
  Card* card = game.engine().first<Card>();
  ASSERT_NE(card, nullptr) << "no card to press";
  game.tap(card->x + spot.dx, card->y + spot.dy);
}

HarnessOptions with_board(FixtureBoard& board, std::optional<std::string> save = std::nullopt) {
  HarnessOptions options = hub_options(std::move(save));
  // Only the address is kept in the options, so the fixture must outlive the harness; the tests
  // declare it first for that reason.
  options.board = &board;
  return options;
}

// Opens the panel with the leaderboard button and waits until it is open.
board_panel& open_board(Harness& game) {
  tap_on<leaderboard>(game);
  // The panel grows in before it counts as open, and ten frames are enough for that. The reference
  // returned is good only until the panel is closed.
  game.frames(10);
  return game.object<board_panel>();
}

// Builds one row as the board writes it. The default player is somebody else; pass "p-1" to make
// the row the player's own.
std::string row(int rank, const std::string& name, int value, char grade, bool pro = false,
                const std::string& player = "x") {
  return R"({"rank":)" + std::to_string(rank) + R"(,"player":")" + player + R"(","name":")" + name + R"(","value":)" +
         std::to_string(value) + R"(,"grade":")" + std::string(1, grade) + R"(","pro_gear":)" +
         (pro ? "true" : "false") + "}";
}

// Said yes on the first open: the board made the player.
board_panel& open_and_join(Harness& game, FixtureBoard& board) {
  // The rule comes before the yes so that the request for a player finds its answer. The ten
  // frames before the press let the card with the question open first.
  board.respond(Method::post, "/api/v1/players", 201, player_answer);
  board_panel& panel = open_board(game);
  game.frames(10);
  press<board_opt_in>(game, yes_button);
  game.frames(10);
  return panel;
}

TEST(BoardPanel, TheLeaderboardButtonBouncesAndOpensThePanelOverTheFrontScreen) {
  FixtureBoard board;
  Harness game(with_board(board));
  // Pressed and released in separate steps, because the bounce to 0.9 shows only while the finger
  // is down.
  game.press(the<leaderboard>(game)->x, the<leaderboard>(game)->y);
  game.frames(1);
  EXPECT_EQ(count_of(game.sounds(), "play menu_open"), 1);
  EXPECT_NEAR(the<leaderboard>(game)->scale(), 0.9, 1e-9) << "the same bounce as its neighbours";
  game.release();
  game.frames(1);
  auto& panel = game.object<board_panel>();
  EXPECT_EQ(panel.x, 320);
  EXPECT_EQ(panel.y, 480);
  EXPECT_FALSE(panel.is_open()) << "it grows in first";
  game.frames(10);
  EXPECT_TRUE(panel.is_open());
  // The growth may overshoot full size, so the scale is only required to have reached 1.
  EXPECT_GE(panel.motion().scale(), 1);

  // The front screen takes no press while it is open.
  tap_on<settings>(game);
  // Both buttons lie under the open panel; had either taken the tap, a settings box or the next
  // screen would exist after ten frames.
  tap_on<play_button>(game);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<settings_box>());
  EXPECT_FALSE(game.engine().exists<back>());
}

TEST(BoardPanel, TheFirstOpenAsksAndNotNowSendsNothing) {
  FixtureBoard board;
  Harness game(with_board(board, save_text({{"best", "0", 41}})));
  board_panel& panel = open_board(game);
  auto& card = game.object<board_opt_in>();
  EXPECT_EQ(board_opt_in_lines().front(), "Join the world board?");
  game.frames(10);
  ASSERT_TRUE(card.is_open());
  // The switch sits on the panel beneath the question. Had the panel taken this tap, the choice
  // would no longer be unasked.
  press<board_panel>(game, board_switch);
  EXPECT_EQ(game.game().board().choice(), BoardChoice::unasked) << "the card lies over the panel";

  press<board_opt_in>(game, not_now_button);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<board_opt_in>());
  EXPECT_EQ(game.game().board().choice(), BoardChoice::no);
  EXPECT_EQ(panel.notes(), (std::vector<std::string>{"The world board is off:", "these are your own bests"}));
  EXPECT_EQ(panel.own_line(), "Your best: 41 points");
  EXPECT_TRUE(panel.rows().empty());
  // 600 frames are two full retry waits of 300, long enough for a late request to appear.
  game.frames(600);
  EXPECT_TRUE(board.requests().empty());

  press<board_panel>(game, close_button);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<board_panel>());
  // The no is remembered, so a new panel opens straight to the own bests without the card.
  open_board(game);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<board_opt_in>()) << "asked once only";
}

TEST(BoardPanel, YesShowsEachPageWithItsTopTenAndThePlayersOwnRow) {
  FixtureBoard board;
  // With the answers held, the panel stays in its waiting state and its loading texts can be
  // checked; they are let go once all the rules are set.
  board.hold(true);
  Harness game(with_board(board));
  board.respond(Method::post, "/api/v1/players", 201, player_answer);
  board_panel& panel = open_board(game);
  game.frames(10);
  press<board_opt_in>(game, yes_button);
  EXPECT_EQ(panel.name_line(), "Your name is on its way...");
  EXPECT_EQ(panel.notes(), (std::vector<std::string>{"Loading the board..."}));

  std::string rows;
  for (int i = 1; i <= 10; ++i)
    rows += (i > 1 ? "," : "") + row(i, "Quick Yak " + std::to_string(i), 100 - i, 'S', i == 3);
  board.respond(Method::get, "/api/v1/boards/0?limit", 200, R"({"rows":[)" + rows + "]}");
  // The top list and the player's own row are separate reads, told apart here by the start of the
  // query.
  board.respond(Method::get, "/api/v1/boards/0?around", 200,
                R"({"rows":[],"player":)" + row(123, "Brave Otter 12", 41, 'C', false, "p-1") + "}");
  // Times are whole numbers with the last two digits as the fraction of a second: 715 is shown as
  // 07"15 and 1203 as 12"03.
  board.respond(Method::get, "/api/v1/boards/1?limit", 200,
                R"({"rows":[)" + row(1, "Brave Otter 12", 715, 'A', false, "p-1") + "," +
                    row(2, "Calm Newt 07", 1203, 'B', true) + "]}");
  board.respond(Method::get, "/api/v1/boards/1?around", 200,
                R"({"rows":[],"player":)" + row(1, "Brave Otter 12", 715, 'A', false, "p-1") + "}");
  // Without a query the rule answers both reads of this page, so it has neither a list nor an own
  // row.
  board.respond(Method::get, "/api/v1/boards/2", 200, R"({"rows":[],"player":null})");
  board.hold(false);
  game.frames(10);
  EXPECT_EQ(panel.name_line(), "Your name: Brave Otter 12");
  EXPECT_EQ(panel.title(), "Jump Rope");
  ASSERT_EQ(panel.rows().size(), 10u);
  EXPECT_EQ(panel.rows()[0], "1  Quick Yak 1  99 points  S");
  EXPECT_EQ(panel.rows()[2], "3  Quick Yak 3  97 points  S  PRO");
  EXPECT_EQ(panel.own_line(), "You: #123, 41 points") << "also outside the top ten";
  EXPECT_TRUE(panel.notes().empty());

  // Each forward press moves one page on, and the board's numbers follow the page: page 1 reads
  // board 1 and page 2 reads board 2.
  press<board_panel>(game, forward_arrow);
  game.frames(5);
  EXPECT_EQ(panel.title(), "Barbell");
  EXPECT_EQ(panel.rows(),
            (std::vector<std::string>{"1  Brave Otter 12  07\"15  A", "2  Calm Newt 07  12\"03  B  PRO"}));
  EXPECT_EQ(panel.own_line(), "You: #1, 07\"15");

  press<board_panel>(game, forward_arrow);
  game.frames(5);
  EXPECT_EQ(panel.title(), "Balance");
  EXPECT_EQ(panel.notes(), (std::vector<std::string>{"No plays on this board yet"}));
  EXPECT_EQ(panel.own_line(), "You are not on this board yet");

  // A press on a row opens nothing; the arrows stop at the first and last pages.
  game.tap(320, 480 - 236);
  game.frames(5);
  EXPECT_EQ(game.engine().count<board_panel>(), 1);
  // Still page 2, so the tap on the row changed neither the page nor the number of panels.
  EXPECT_EQ(panel.page(), 2);
  // The last page is the dumbbell's with pro gear, after each mini-game's own.
  for (int i = 0; i < 12; ++i) press<board_panel>(game, forward_arrow);
  // Nine presses lead from page 2 to page 11, and the other three must do nothing. The same holds
  // on the way back, where eleven of the twelve are needed.
  EXPECT_EQ(panel.page(), 11);
  EXPECT_EQ(panel.title(), "Dumbbell");
  EXPECT_EQ(panel.subtitle(), "Plays with pro gear");
  for (int i = 0; i < 12; ++i) press<board_panel>(game, back_arrow);
  EXPECT_EQ(panel.page(), 0);
  EXPECT_EQ(board.count(Method::post, "/api/v1/plays"), 0) << "no play was made";
}

TEST(BoardPanel, PlaysWithProGearHaveAPageOfTheirOwnForEachMiniGame) {
  FixtureBoard board;
  board.hold(true);
  Harness game(with_board(board));
  board_panel& panel = open_and_join(game, board);
  // A later rule wins: every other list is empty.
  board.respond(Method::get, "/api/v1/boards/", 200, R"({"rows":[],"you":null})");
  // Set after the general rule so that it wins for this one list, the stepper's with pro gear; the
  // jump rope's falls through to the empty answer.
  board.respond(Method::get, "/api/v1/boards/4?pro_gear=1&limit", 200,
                R"({"rows":[)" + row(1, "Calm Newt 07", 88, 'S', true) + "," +
                    row(2, "Brave Otter 12", 61, 'A', true, "p-1") + "]}");
  board.respond(Method::get, "/api/v1/boards/4?pro_gear=1&around", 200,
                R"({"you":)" + row(2, "Brave Otter 12", 61, 'A', true, "p-1") + "}");
  board.hold(false);
  game.frames(3);
  EXPECT_EQ(panel.subtitle(), "") << "each mini-game's own list first";

  // Pages 0 to 5 are the mini-games' own lists and 6 to 11 repeat them with pro gear, so six
  // presses come to the jump rope again.
  for (int i = 0; i < 6; ++i) press<board_panel>(game, forward_arrow);
  game.frames(3);
  EXPECT_EQ(panel.page(), 6);
  EXPECT_TRUE(panel.pro_gear_page());
  EXPECT_EQ(panel.title(), "Jump Rope");
  EXPECT_EQ(panel.subtitle(), "Plays with pro gear");
  EXPECT_EQ(panel.notes(), (std::vector<std::string>{"No plays on this board yet"}));
  EXPECT_EQ(panel.own_line(), "You are not on this board yet");
  // The path has the mini-game's number, 0, and not the page's, 6; the pro gear flag is what makes
  // it the other list.
  EXPECT_EQ(board.requests().back().request.path, "/api/v1/boards/0?pro_gear=1&around=p-1&limit=1");

  // Page 6 + 4 = 10, which is mini-game 10 - 6 = 4, the stepper.
  for (int i = 0; i < 4; ++i) press<board_panel>(game, forward_arrow);
  game.frames(3);
  EXPECT_EQ(panel.title(), "Stepper");
  EXPECT_EQ(panel.rows(),
            (std::vector<std::string>{"1  Calm Newt 07  88 points  S  PRO", "2  Brave Otter 12  61 points  A  PRO"}));
  EXPECT_EQ(panel.own_line(), "You: #2, 61 points");

  // Turned off, the pages of pro gear go: the panel stays on the stepper, with the own best.
  press<board_panel>(game, board_switch);
  game.frames(2);
  EXPECT_EQ(panel.page(), 4);
  EXPECT_FALSE(panel.pro_gear_page());
  EXPECT_EQ(panel.title(), "Stepper");
  EXPECT_EQ(panel.own_line(), "No record of your own yet");
  // From page 4 a single press reaches the last page, 5; the other three have no effect.
  for (int i = 0; i < 4; ++i) press<board_panel>(game, forward_arrow);
  EXPECT_EQ(panel.page(), 5) << "six pages while nothing is sent";
}

TEST(BoardPanel, SaysWhenItIsOfflineOrTheBoardIsUnreachableAndTriesAgain) {
  FixtureBoard board;
  Harness game(with_board(board));
  board_panel& panel = open_and_join(game, board);
  board.respond(Method::get, "/api/v1/boards/0", 502, "<html>Bad Gateway</html>");
  game.frames(3);
  EXPECT_EQ(panel.notes(),
            (std::vector<std::string>{"The board cannot be reached just now;", "it is tried again in a moment"}));
  // Empty, because a failed read does not tell whether the player is on the board.
  EXPECT_EQ(panel.own_line(), "");
  // The count is taken after the failure, so that any new read during the wait shows as a
  // difference.
  int reads = board.count(Method::get, "/api/v1/boards/0");

  board.respond(Method::get, "/api/v1/boards/0", 200, R"({"rows":[)" + row(1, "Quick Yak 1", 50, 'A') + "]}");
  // 200 frames fall short of the wait of 300, and the 110 that follow carry it past. The good
  // answer is ready the whole time, so only the wait holds it back.
  game.frames(200);
  EXPECT_EQ(board.count(Method::get, "/api/v1/boards/0"), reads) << "not at once";
  game.frames(110);
  EXPECT_EQ(panel.rows(), (std::vector<std::string>{"1  Quick Yak 1  50 points  A"}));
  // The same answer serves the read around the player, but its only row belongs to "x", so it must
  // not be taken for the player's own.
  EXPECT_EQ(panel.own_line(), "You are not on this board yet");

  board.set_online(false);
  game.frames(2);
  EXPECT_EQ(panel.notes(), (std::vector<std::string>{"Offline: your best plays go to the board when you are back"}));
  // Rows that were already read are hidden as well while the connection is gone.
  EXPECT_TRUE(panel.rows().empty());
}

TEST(BoardPanel, TheSwitchStopsSendingAndTheNameCanBeDrawnAgain) {
  FixtureBoard board;
  // A best time is stored in two parts, 7 and 15, which the panel joins into 07"15. Entry 0 of the
  // times belongs to the barbell on page 1, hence the forward press further down.
  Harness game(with_board(board, save_text({{"best_time_seconds", "0", 7}, {"best_time_milliseconds", "0", 15}})));
  board_panel& panel = open_and_join(game, board);
  board.respond(Method::post, "/api/v1/players/me/name", 200, R"({"name":"Sunny Heron 44"})");
  press<board_panel>(game, redraw_button);
  game.frames(3);
  EXPECT_EQ(panel.name_line(), "Your name: Sunny Heron 44");
  ASSERT_EQ(board.count(Method::post, "/api/v1/players/me/name"), 1);
  // The new name is asked for with the player's secret, and the answer goes into the board file as
  // well as onto the panel.
  EXPECT_EQ(board.requests().back().request.secret, "5ecret5ecret5ecret");
  EXPECT_NE(game.board_file_text().find("name Sunny Heron 44"), std::string::npos);

  press<board_panel>(game, board_switch);
  EXPECT_EQ(game.game().board().choice(), BoardChoice::no);
  press<board_panel>(game, forward_arrow);
  EXPECT_EQ(panel.own_line(), "Your best: 07\"15");
  EXPECT_EQ(panel.name_line(), "");
  // Counted after the switch is off, so anything the press on the redraw button or the 400 frames
  // send makes the sizes differ.
  size_t sent = board.requests().size();
  press<board_panel>(game, redraw_button);
  game.frames(400);
  EXPECT_EQ(board.requests().size(), sent) << "off, nothing goes out";

  press<board_panel>(game, board_switch);
  EXPECT_EQ(game.game().board().choice(), BoardChoice::yes);
  EXPECT_NE(game.board_file_text().find("choice yes"), std::string::npos);
}

TEST(BoardPanel, TheAnswersArriveWhereverTheFramesAreRun) {
  FixtureBoard board;
  board.hold(true);
  Harness game(with_board(board));
  board.respond(Method::post, "/api/v1/players", 201, player_answer);
  open_board(game);
  game.frames(10);
  press<board_opt_in>(game, yes_button);
  board.hold(false);
  // The window and the page step the engine itself, not the harness's game.
  for (int i = 0; i < 3; ++i) game.engine().frame(FrameInput{});
  EXPECT_TRUE(game.game().board().joined());
}

TEST(BoardPanel, WithoutABoardItShowsTheOwnBestsAndAsksNothing) {
  Harness game(hub_options(save_text({{"best", "5", 1234}})));
  board_panel& panel = open_board(game);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<board_opt_in>());
  EXPECT_EQ(panel.notes(),
            (std::vector<std::string>{"There is no world board for this game here,", "so these are your own bests"}));
  EXPECT_EQ(panel.own_line(), "No record of your own yet");
  // The only record is entry 5 of "best", so page 0 has none; five presses reach page 5, where
  // 1234 is shown with a comma.
  for (int i = 0; i < 5; ++i) press<board_panel>(game, forward_arrow);
  EXPECT_EQ(panel.own_line(), "Your best: 1,234 points");
  press<board_panel>(game, close_button);
  game.frames(10);
  EXPECT_FALSE(game.engine().exists<board_panel>());
  EXPECT_TRUE(game.calls().empty());
}

TEST(BoardPanel, ResetAllProgressEmptiesTheQueueAndKeepsTheIdentity) {
  FixtureBoard board;
  Harness game(with_board(board));
  open_and_join(game, board);
  // Offline, the play offered below stays in the queue and there is something for the reset to
  // remove.
  board.set_online(false);
  game.frames(2);
  game.game().board().offer_play(0, 41, false, "# quillon replay\n10 end\n");
  EXPECT_NE(game.board_file_text().find("wait 0 41"), std::string::npos);
  // The open panel takes the front screen's touches, so it has to be closed before the settings
  // button can be tapped.
  press<board_panel>(game, close_button);
  game.frames(10);

  open_settings(game);
  tap_on<reset>(game);
  game.frames(10);
  game.tap(320 - 104, 480 + 80 + 92);  // "Reset all progress?" yes
  game.frames(5);
  std::string file = game.board_file_text();
  EXPECT_EQ(file.find("wait "), std::string::npos);
  EXPECT_NE(file.find("secret 5ecret5ecret5ecret"), std::string::npos);
  // A piece of the secret is searched for, which finds it even if only part of it were written to
  // the save.
  EXPECT_EQ(game.save_file_text().find("5ecret"), std::string::npos) << "quillon.ini holds numbers only";
  struct stat info {};
  ASSERT_EQ(::stat(game.board_path().c_str(), &info), 0);
  // The reset rewrote the board file, and its mode must still leave it readable to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace quillon::testing
