// Two copies of the game on one save folder, as a player who starts the game twice
// has them: the first keeps the save, the second plays without writing it, and takes
// it over only at an entry into the hub after the first has quit, reading it again.
#include <algorithm>

#include "hub/board_panel.h"
#include "hub/front_screen.h"
#include "hub/settings_panel.h"
#include "hub/stats_screen.h"
#include "platform/backend/headless/fixture_board.h"
#include "play_helpers.h"

namespace quillon::testing {
namespace {

HarnessOptions copy_on(std::optional<std::filesystem::path> folder, std::optional<std::string> save = std::nullopt) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_dir = std::move(folder);
  options.save_text = std::move(save);
  return options;
}

bool logged(Harness& game, const std::string& line) {
  return std::find(game.log().begin(), game.log().end(), line) != game.log().end();
}

void buy(Harness& game, int character) {
  BuyButton* button = character == 1 ? static_cast<BuyButton*>(game.engine().first<buy_char2>())
                                     : static_cast<BuyButton*>(game.engine().first<buy_char3>());
  ASSERT_NE(button, nullptr) << "no price tag to tap";
  game.tap(button->x, button->y);
  game.frames(5);
}

// A jump rope play left to fail, and home: the way back into the hub.
// From the front screen, or from the stats screen that the way home opens again.
void play_and_go_home(Harness& game) {
  if (game.engine().exists<stat_mats>()) {
    game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
    for (int i = 0; i < 40 && !game.engine().exists<play_minigame>(); ++i) game.frames(1);
    game.tap(play_x, play_y);
    ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  } else {
    launch_from_hub(game, 0, 0);
  }
  start_play(game);
  wait_for_stamp(game, 3000);
  while (game.object<home_button>().opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
}

TEST(SaveOwner, TheSecondCopyNeverWritesAndTakesOverOnlyAfterTheFirstQuits) {
  Harness first(copy_on(std::nullopt, save_text({{"sec1", "coins", 1000}})));
  first.frames(3);
  Harness second(copy_on(first.save_dir()));
  second.frames(3);
  const std::string held =
      "another copy of the game is using " + first.save_dir().string() + "; this one plays without saving";
  EXPECT_TRUE(first.game().owns_save());
  EXPECT_FALSE(second.game().owns_save());
  EXPECT_TRUE(logged(second, "save: " + held));
  EXPECT_EQ(second.game().save().problem(), held) << "what the window's note strip shows";
  EXPECT_TRUE(first.game().save().problem().empty());

  buy(first, 1);
  const std::string after_first = first.save_file_text();
  EXPECT_EQ(first.saved("sec1", "char2"), 1);
  EXPECT_EQ(first.saved("sec1", "coins"), 700);

  // The second copy plays on from what it read, and none of it reaches the disk.
  buy(second, 2);
  EXPECT_EQ(second.state().char3_got, 1);
  EXPECT_EQ(second.state().coins, 650);
  play_and_go_home(second);
  EXPECT_EQ(second.state().energy, 5) << "a play costs energy in the copy's own record";
  EXPECT_FALSE(second.game().owns_save()) << "the first copy still runs";
  EXPECT_EQ(first.save_file_text(), after_first);
  EXPECT_FALSE(std::filesystem::exists(first.save_dir() / "quillon.ini.tmp"));

  first.quit();
  EXPECT_EQ(second.save_file_text(), after_first) << "nothing is written before the take-over";
  play_and_go_home(second);
  EXPECT_TRUE(second.game().owns_save());
  EXPECT_TRUE(second.game().save().problem().empty());
  EXPECT_TRUE(logged(second, "save: the other copy of the game has quit: this one read " +
                                 (first.save_dir() / "quillon.ini").string() + " again and saves from now on"));
  // Read again: the first copy's purchase is there, the second's unsaved one is not.
  EXPECT_EQ(second.state().char2_got, 1);
  EXPECT_EQ(second.state().char3_got, 0);
  EXPECT_EQ(second.state().coins, 700);
  EXPECT_EQ(second.state().energy, 6) << "the plays before the take-over were never saved";

  EXPECT_FALSE(second.engine().exists<back>()) << "the file the hub read again does not ask for the stats screen";
  buy(second, 2);
  EXPECT_EQ(second.saved("sec1", "char2"), 1);
  EXPECT_EQ(second.saved("sec1", "char3"), 1);
  EXPECT_EQ(second.saved("sec1", "coins"), 350);
}

// The board file goes with the save: the copy that takes the save over reads the board
// identity and the waiting plays the first copy left there, and sends what waits as its
// hub starts, with the first copy's secret.
TEST(SaveOwner, TheCopyThatTakesOverReadsTheBoardFileTheFirstLeft) {
  using Method = BoardRequest::Method;
  FixtureBoard first_board, second_board;
  HarnessOptions first_options = copy_on(std::nullopt);
  first_options.board = &first_board;
  Harness first(first_options);
  first.frames(3);
  HarnessOptions second_options = copy_on(first.save_dir());
  second_options.board = &second_board;
  Harness second(second_options);
  second.frames(3);

  // In the first copy the player says yes on the board's card, and the board makes them.
  first_board.respond(Method::post, "/api/v1/players", 201,
                      R"({"id":"p-7","secret":"f1rst-copy-5ecret","name":"Quick Rabbit 7"})");
  first.frames(40);
  leaderboard* button = first.engine().first<leaderboard>();
  ASSERT_NE(button, nullptr);
  first.tap(button->x, button->y);
  first.frames(20);
  ASSERT_TRUE(first.engine().exists<board_opt_in>());
  first.tap(320 - 112, 480 + 178);
  first.frames(20);
  first.tap(320 + 262, 480 - 416);
  first.frames(20);
  ASSERT_FALSE(first.engine().exists<board_panel>());
  // A new record made offline waits in the board file when the first copy quits.
  first_board.set_online(false);
  launch_from_hub(first, 0, 0);
  start_play(first);
  jump_rope_bot(first, 3);
  wait_for_stamp(first);
  ASSERT_TRUE(first.game().last_play());
  const std::string replay = first.game().last_play()->replay;
  const std::string left = first.board_file_text();
  ASSERT_NE(left.find("id p-7\n"), std::string::npos) << left;
  ASSERT_NE(left.find("wait 0 3 0 "), std::string::npos) << left;
  first.quit();

  // The second copy read the board file before any of that, and leaves it alone.
  EXPECT_EQ(second.game().board().choice(), BoardChoice::unasked);
  EXPECT_TRUE(second.game().board().waiting().empty());
  second_board.respond(Method::post, "/api/v1/plays", 201, R"({"id":90,"rank":4})");
  play_and_go_home(second);
  ASSERT_TRUE(second.game().owns_save());
  second.frames(3);
  ASSERT_EQ(second_board.count(Method::post, "/api/v1/plays"), 1) << "the first copy's waiting play goes out";
  const BoardRequest& sent = second_board.requests().back().request;
  EXPECT_EQ(sent.secret, "f1rst-copy-5ecret");
  EXPECT_EQ(sent.body, replay);
  EXPECT_EQ(second_board.count(Method::post, "/api/v1/players"), 0) << "the identity is the first copy's";
  const std::string kept = second.board_file_text();
  EXPECT_NE(kept.find("choice yes\nid p-7\nsecret f1rst-copy-5ecret\nname Quick Rabbit 7\n"), std::string::npos)
      << kept;
  EXPECT_EQ(kept.find("wait "), std::string::npos) << "taken by the board, so no longer waiting";

  // The panel in the second copy asks nothing again: the player said yes in the first.
  leaderboard* again = second.engine().first<leaderboard>();
  ASSERT_NE(again, nullptr);
  second.tap(again->x, again->y);
  second.frames(20);
  EXPECT_TRUE(second.engine().exists<board_panel>());
  EXPECT_FALSE(second.engine().exists<board_opt_in>());
}

TEST(SaveOwner, AQuitCopyLeavesNoLockFileAndTheNextStartKeepsTheSave) {
  Harness game(copy_on(std::nullopt, save_text({{"sec1", "coins", 1000}})));
  game.frames(3);
  EXPECT_TRUE(std::filesystem::exists(game.save_dir() / "quillon.ini.lock"));
  buy(game, 1);
  game.quit();
  EXPECT_FALSE(std::filesystem::exists(game.save_dir() / "quillon.ini.lock"));
  game.relaunch();
  game.frames(3);
  EXPECT_TRUE(game.game().owns_save());
  EXPECT_EQ(game.state().char2_got, 1);
  EXPECT_TRUE(game.game().save().problem().empty());
}

}  // namespace
}  // namespace quillon::testing
