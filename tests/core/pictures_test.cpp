// Which pictures are made when: the splash's before the first frame, the
// hub's behind the splash, a mini-game room's in the loader, for the chosen
// character as it is; what the next room does not show goes; and no room
// draws a picture outside its groups.
#include <set>

#include "../hub/hub_support.h"
#include "../play/play_helpers.h"
#include "art/characters/rig.h"
#include "art/play/jump_rope_art.h"
#include "core/start_up.h"
#include "hub/stats_screen.h"
#include "minigames/minigames.h"
#include "play/minigame_table.h"
#include "rewards/achievements.h"
#include "rewards/daily_gift.h"

namespace quillon::testing {
namespace {

// The names of the made pictures of the game's own art (snapshots aside).
std::set<std::string> made_pictures(Harness& game) {
  std::set<std::string> made;
  SpriteBank& bank = game.engine().sprites();
  for (SpriteId id = 0; id < bank.id_limit(); ++id)
    if (bank.made(id) && bank.name(id).rfind("results_snapshot", 0) != 0) made.insert(bank.name(id));
  return made;
}

bool made(Harness& game, const std::string& name) {
  SpriteId id = game.engine().sprites().find(name);
  EXPECT_NE(id, no_sprite) << name;
  return game.engine().sprites().made(id);
}

void tap_middle_of(Harness& game, Box box) { game.tap((box.left + box.right) / 2, (box.top + box.bottom) / 2); }

bool sound_made(Harness& game, const std::string& name) {
  Mixer& mixer = game.engine().mixer();
  return mixer.made(mixer.find(name));
}

TEST(Pictures, StartUpMakesOnlyTheSplashThenTheHubBehindIt) {
  Harness game;
  EXPECT_EQ(made_pictures(game), (std::set<std::string>{"splash", "app_icon"}));
  EXPECT_FALSE(sound_made(game, "music_title"));
  game.frames(1);
  for (const char* hub : {"hub_background", "logo", "idle_girl", "idle_man", "idle_man2", "hub_stage",
                          "hub_settings_panel", "minigame_popup", "jump_rope_card", "dumbbell_card"})
    EXPECT_TRUE(made(game, hub)) << hub;
  for (int c = 0; c < 3; ++c)
    for (int s = 1; s < 6; ++s) EXPECT_FALSE(made(game, body_picture_name(c, s))) << "stats mats wait for their screen";
  EXPECT_FALSE(made(game, "results_panel"));
  EXPECT_FALSE(made(game, "rope_mat"));
  EXPECT_TRUE(sound_made(game, "music_title"));
  EXPECT_TRUE(sound_made(game, "menu_open"));
  EXPECT_FALSE(sound_made(game, "music_game")) << "made when a play first needs it";
  EXPECT_EQ(game.engine().sprites().made_on_the_spot(), 0);
}

HarnessOptions hub_with_man_at_state(double state) {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = save_text({{"sec1", "char2", 1}, {"state", "char2", state}, {"weight", "1", 300}});
  return options;
}

// The front screen shows an owned man at his body state in the mat's
// picture, and the hub makes the chosen character's mat picture (the girl's,
// at her first state) for the play button; the stats mat then makes no other.
TEST(Pictures, TheFrontScreenAndTheStatsMatMakeTheOneBodyStateTheyShow) {
  Harness game(hub_with_man_at_state(4));
  game.frames(2);
  auto bodies = [&game] {
    std::set<std::string> made;
    for (const std::string& name : made_pictures(game))
      if (name.rfind("body_", 0) == 0) made.insert(name);
    return made;
  };
  EXPECT_EQ(bodies(), (std::set<std::string>{body_picture_name(0, 0), body_picture_name(1, 4)}));
  game.tap(layout::idle_man.x, layout::idle_man.y);
  game.frames(3);
  EXPECT_EQ(bodies(), (std::set<std::string>{body_picture_name(0, 0), body_picture_name(1, 4)}));
}

// The loader makes the room's group for the chosen character at its body
// state, and lets go of what the room does not show.
TEST(Pictures, TheLoaderMakesTheRoomForTheChosenCharacterAndLetsTheHubGo) {
  HarnessOptions options = hub_with_man_at_state(5);
  options.picture_budget = 0;
  Harness game(options);
  open_selector_from_hub(game, 1);
  game.tap(play_x, play_y);
  ASSERT_EQ(game.room(), "loader");
  game.frames(1);
  std::set<std::string> jumpers;
  for (const std::string& name : made_pictures(game))
    if (name.rfind("rope_", 0) == 0) jumpers.insert(name);
  EXPECT_EQ(jumpers, (std::set<std::string>{"rope_mat", figure_picture_name(rope_stand_picture, 1, 5),
                                            figure_picture_name(rope_jump_picture, 1, 5)}));
  EXPECT_TRUE(made(game, "results_panel"));
  EXPECT_TRUE(made(game, "jump_rope_lesson"));
  EXPECT_FALSE(made(game, "barbell_lesson")) << "the barbell's lesson is the barbell room's";
  EXPECT_FALSE(made(game, "idle_man")) << "the hub's pictures went";
  EXPECT_FALSE(made(game, body_picture_name(1, 5)));
  EXPECT_TRUE(sound_made(game, "music_game"));
  std::set<std::string> in_loader = made_pictures(game);
  ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  game.frames(2);
  in_loader.erase("splash");
  in_loader.erase("app_icon");
  EXPECT_EQ(made_pictures(game), in_loader) << "the room finds everything made, and the splash goes";
  EXPECT_EQ(game.engine().sprites().made_on_the_spot(), 0);
}

// The figure in play is the one on the stats mat: character 1 at body state 5.
TEST(Pictures, TheJumperIsTheCharacterAtTheBodyStateOfTheStatsMat) {
  auto jumper_pixels = [](double state, int& mat_state) {
    HarnessOptions options = hub_with_man_at_state(state);
    options.drawing = true;
    Harness game(options);
    open_selector_from_hub(game, 1);
    mat_state = game.engine().first<stat_mats>()->body_state();
    game.tap(play_x, play_y);
    EXPECT_TRUE(game.frames_until_room("Jump_Rope", 40));
    start_play(game);
    ropes* jumper = game.engine().first<ropes>();
    EXPECT_EQ(jumper->body_state, mat_state);
    SpriteBank& bank = game.engine().sprites();
    const Sprite& drawn = bank.get(bank.find(figure_picture_name(rope_stand_picture, 1, mat_state)));
    return drawn.frames[0].pixels;
  };
  int thin_mat = -1, heavy_mat = -1;
  std::vector<uint32_t> thin = jumper_pixels(5, thin_mat), heavy = jumper_pixels(0, heavy_mat);
  EXPECT_EQ(thin_mat, 5);
  EXPECT_EQ(heavy_mat, 0);
  EXPECT_NE(thin, heavy);
}

// Within the memory budget, a group made and still held is not made again:
// the same images stand in the room the second time. A restart finds the
// room's own pictures; a second play from the hub the play frame's; and home
// finds the hub made behind the results.
TEST(Pictures, ARoomComingBackFindsItsPicturesStillMade) {
  Harness game(hub_with_man_at_state(2));
  SpriteBank& bank = game.engine().sprites();
  auto image_of = [&bank](const std::string& name) { return &bank.get(bank.find(name)).frames[0]; };
  auto play_to_results = [&](int jumps) {
    start_play(game);
    jump_rope_bot(game, jumps);
    wait_for_stamp(game);
  };
  launch_from_hub(game, 1, 0);
  const Image* jumper = image_of(figure_picture_name(rope_jump_picture, 1, 2));
  play_to_results(2);
  const Image* panel = image_of("results_panel");
  while (game.engine().first<restart_button>()->opening) game.frames(1);
  game.tap(331, 695);
  ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  EXPECT_EQ(image_of(figure_picture_name(rope_jump_picture, 1, 2)), jumper);
  play_to_results(1);
  while (game.engine().first<home_button>()->opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(40);
  game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  for (int i = 0; i < 40 && !game.engine().exists<play_minigame>(); ++i) game.frames(1);
  game.tap(play_x, play_y);
  ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  play_to_results(1);
  EXPECT_EQ(image_of("results_panel"), panel);
  EXPECT_EQ(bank.made_on_the_spot(), 0);
  EXPECT_EQ(bank.strays(), std::vector<std::string>{});
}

// Whenever and on whichever thread a picture is made, it is the same picture:
// the frames of a game whose pictures are made by worker threads beside its
// frames are those of one that makes them at the end of each frame.
TEST(Pictures, WorkerThreadsMakeTheSameFrames) {
  auto frames_of = [](int threads) {
    HarnessOptions options = hub_with_man_at_state(3);
    options.first_room = "splash";
    options.drawing = true;
    options.picture_threads = threads;
    Harness game(options);
    std::vector<uint64_t> hashes;
    auto keep = [&] { hashes.push_back(image_hash(game.engine().renderer().framebuffer())); };
    game.frames(2);
    keep();
    game.skip_splash();
    game.frames(1);
    keep();
    open_selector_from_hub(game, 1);
    keep();
    game.tap(play_x, play_y);
    game.frames(1);
    keep();
    EXPECT_TRUE(game.frames_until_room("Jump_Rope", 40));
    keep();
    start_play(game);
    game.frames(20);
    keep();
    return hashes;
  };
  EXPECT_EQ(frames_of(2), frames_of(0));
}

// Through every room and screen that exists, as a player goes: the splash,
// the front screen and its settings, each character's stats screen, the
// selector, the loader, a play with its pause and results, a restart, and
// home again. Every picture drawn is of a group its room shows.
TEST(Pictures, NoRoomDrawsAPictureOutsideItsGroups) {
  HarnessOptions options;
  options.save_text = save_text({{"sec1", "char2", 1}, {"sec1", "char3", 1}, {"state", "char3", 3}});
  Harness game(options);
  game.skip_splash();
  game.frames(5);
  tap_on<settings>(game);
  game.frames(15);
  tap_on<exit_settings>(game);
  game.frames(15);
  for (int character : {2, 0}) {
    const layout::Place picks[3] = {layout::play_button, layout::idle_man, layout::idle_man2};
    game.tap(picks[character].x, picks[character].y);
    game.frames(60);
    if (character == 0) {
      daily_gift* gift = game.engine().first<daily_gift>();
      ASSERT_TRUE(gift);
      game.tap(gift->x, gift->height);
      game.frames(20);
      ASSERT_TRUE(game.engine().exists<daily_gift_dialog>());
      tap_middle_of(game, game.engine().first<daily_gift_dialog>()->box());
      game.frames(20);
      game.tap(layout::bottom_buttons[2].x - room_width, layout::bottom_buttons[2].y);
      game.frames(30);
      ASSERT_TRUE(game.engine().exists<achiev_popup>());
      tap_middle_of(game, game.engine().first<achiev_popup>()->box());
      game.frames(20);
    }
    tap_on<back>(game);
    game.frames(60);
  }
  launch_from_hub(game, 1, 0);
  start_play(game);
  game.tap(576, 56);  // pause
  game.frames(10);
  game.tap(576, 56);
  jump_rope_bot(game, 3);
  wait_for_stamp(game);
  while (game.engine().first<restart_button>()->opening) game.frames(1);
  game.tap(331, 695);
  ASSERT_TRUE(game.frames_until_room("loader", 3));
  ASSERT_TRUE(game.frames_until_room("Jump_Rope", 40));
  start_play(game);
  jump_rope_bot(game, 1);
  wait_for_stamp(game);
  while (game.engine().first<home_button>()->opening) game.frames(1);
  game.tap(186, 695);
  ASSERT_TRUE(game.frames_until_room("main", 3));
  game.frames(60);
  ASSERT_TRUE(game.engine().exists<stat_mats>());
  EXPECT_EQ(game.engine().sprites().strays(), std::vector<std::string>{});
}

// Each mini-game room that exists, through its overlay, count-in and play
// to its results, with a player tapping now and then.
TEST(Pictures, EveryMiniGameRoomDrawsOnlyItsGroups) {
  for (const MinigameRow& row : game_minigame_rows()) {
    if (!row.build) continue;
    SCOPED_TRACE(row.room_name);
    HarnessOptions options;
    options.first_room = "loader";
    options.save_text = save_text({{"loader", "goto", row.room}});
    Harness game(options);
    ASSERT_TRUE(game.frames_until_room(row.room_name, 40));
    start_play(game);
    for (int frame = 0; frame < 1500 && !results_screen(game); ++frame) {
      if (frame % 11 == 0) game.press(160 + frame % 320, 620);
      game.frames(1);
      game.release();
    }
    game.frames(90);
    EXPECT_EQ(game.engine().sprites().strays(), std::vector<std::string>{});
  }
}

TEST(Pictures, EveryPictureOfTheGameBelongsToAGroup) {
  Harness game;
  SpriteBank& bank = game.engine().sprites();
  for (SpriteId id = 0; id < bank.id_limit(); ++id)
    if (bank.exists(id)) {
      EXPECT_FALSE(bank.group(id).empty()) << bank.name(id);
    }
}

}  // namespace
}  // namespace quillon::testing
