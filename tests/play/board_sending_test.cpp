// A play that writes a new record goes to the world board, when the player
// said yes, and its rank shows on the results screen; the board's answers are
// fixtures.
#include "platform/backend/headless/fixture_board.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

using Method = BoardRequest::Method;

// The board text of a player who has already joined, so these plays skip the opt-in card.
const std::string joined = "choice yes\nid p-1\nsecret 5ecret5ecret5ecret\nname Brave Otter 12\n";

// The board stands before the game because the game's options keep a pointer to it: it is built
// first and destroyed last.
struct BoardPlay {
  FixtureBoard board;
  Harness game;

  BoardPlay(const std::string& board_text, double best = 0) : game(options(board, board_text, best)) {}
  // Static because it runs while the game member is still being built from its result.
  static HarnessOptions options(FixtureBoard& board, const std::string& board_text, double best) {
    HarnessOptions o;
    o.first_room = "main";
    o.drawing = false;
    o.save_text = save_text({{"best", "0", best}});
    o.board = &board;
    o.board_text = board_text;
    return o;
  }
  // Jump rope from the hub to its results, with this many jumps.
  results& play(int jumps) {
    launch_from_hub(game, 0, 0);
    start_play(game);
    jump_rope_bot(game, jumps);
    return game.object<results>();
  }
  int plays_sent() const { return board.count(Method::post, "/api/v1/plays"); }
};

TEST(BoardSending, ANewRecordGoesOutAndItsRankShowsOnTheResults) {
  BoardPlay rig(joined, 3);
  // Held answers keep the request pending, so the test can look at the results screen before the
  // rank arrives.
  rig.board.hold(true);
  results& screen = rig.play(5);
  ASSERT_TRUE(screen.play.new_record);
  rig.game.frames(2);
  // This has to stop the test on failure, since back() on an empty list is undefined.
  ASSERT_EQ(rig.plays_sent(), 1);
  const BoardRequest& sent = rig.board.requests().back().request;
  ASSERT_TRUE(rig.game.game().last_play());
  EXPECT_EQ(sent.body, rig.game.game().last_play()->replay) << "the play's own replay, from its loader";
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(sent.body.rfind("# quillon replay", 0), 0u);
  EXPECT_EQ(sent.body.find("5ecret"), std::string::npos) << "the secret goes in the header only";
  EXPECT_EQ(sent.secret, "5ecret5ecret5ecret");
  EXPECT_EQ(screen.board_line(), "") << "no answer yet";

  wait_for_stamp(rig.game);
  rig.board.answer(201, R"({"id":77,"game":0,"measure":"score","value":5,"grade":"F","rank":12})");
  rig.game.frames(1);
  EXPECT_EQ(screen.board_line(), "#12 on the world board");
  EXPECT_EQ(rig.game.board_file_text().find("wait "), std::string::npos) << "taken, so no longer waiting";
}

TEST(BoardSending, OnlyANewRecordOfAPlayerWhoSaidYesGoesOut) {
  struct Case {
    std::string board_text;
    double best;
    int jumps;
  };
  // The first two rows have a joined player but no new record (5 against 9, 5 against 5); the last
  // two beat 0 with 5 but lack the player's yes.
  const Case cases[] = {
      {joined, 9, 5},                                            // no new record
      {joined, 5, 5},                                            // an equal score is none
      {"choice no\nid p-1\nsecret 5ecret5ecret5ecret\n", 0, 5},  // said no
      {"", 0, 5},                                                // never asked
  };
  for (const Case& c : cases) {
    BoardPlay rig(c.board_text, c.best);
    results& screen = rig.play(c.jumps);
    // A long run of frames, so that a play sent late would still be counted.
    rig.game.frames(400);
    EXPECT_EQ(rig.plays_sent(), 0) << c.board_text << " best " << c.best;
    EXPECT_EQ(screen.board_line(), "");
    // Such a play is not kept for a later start either, unlike one finished offline.
    EXPECT_EQ(rig.game.board_file_text().find("wait "), std::string::npos);
  }
}

TEST(BoardSending, OfflineThePlayWaitsBesideTheSaveAndGoesAtTheNextHubStart) {
  BoardPlay rig(joined, 0);
  rig.board.set_online(false);
  rig.play(4);
  rig.game.frames(10);
  EXPECT_EQ(rig.plays_sent(), 0);
  std::string file = rig.game.board_file_text();
  // The 4 is the score of the four jumps just played.
  EXPECT_NE(file.find("wait 0 4 0 "), std::string::npos);
  EXPECT_NE(file.find("# quillon replay"), std::string::npos);

  // The game closes offline; the next start finds the board again.
  rig.game.relaunch();
  rig.board.set_online(true);
  // The answer is set before any frame runs online, so it is ready when the waiting play goes out.
  rig.board.respond(Method::post, "/api/v1/plays", 201, R"({"id":78,"rank":3})");
  rig.game.frames(3);
  // The count covers both runs, as the board outlives the relaunch: none went out before it, one
  // after.
  ASSERT_EQ(rig.plays_sent(), 1);
  EXPECT_NE(rig.board.requests().back().request.body.find("# quillon replay"), std::string::npos);
  EXPECT_EQ(rig.game.board_file_text().find("wait "), std::string::npos);
}

}  // namespace
}  // namespace quillon::testing
