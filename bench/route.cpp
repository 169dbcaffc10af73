// The route through the game that its memory is measured over: the splash,
// the front screen, the girl's stats screen and the selector, then every
// mini-game room that exists, each through its overlay and count-in to its
// results, and home to the hub again after each. It is played here as a
// player would, and written as an input script with the save file it starts
// from, so that the desktop binary and the web build under node replay the
// very same run:
//   bench_route <folder>   writes <folder>/route.input and <folder>/quillon.ini,
//                          and prints the frames the route takes and the rooms it visits
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

#include "app/rooms.h"
#include "core/game.h"
#include "hub/front_screen.h"
#include "hub/layout.h"
#include "hub/stats_screen.h"
#include "minigames/barbell/barbell.h"
#include "minigames/instructions/instructions.h"
#include "minigames/minigames.h"
#include "minigames/punching_bag/punching_bag.h"
#include "platform/backend/headless/headless.h"
#include "platform/save/ini.h"
#include "play/minigame_table.h"
#include "play/play_frame.h"
#include "play/results.h"
#include "play/selector.h"

using namespace quillon;

namespace {

constexpr double route_now = 20445.5;  // as the checks run it: --now 20445.5 --seed 7
constexpr uint64_t route_seed = 7;
constexpr int longest_play_frames = 120 * frames_per_second;

// Every mini-game open for the girl.
std::string starting_save() {
  IniDocument save;
  save.set("minigame_size", "0", minigame_count);
  return save.serialize();
}

class Player {
 public:
  explicit Player(const std::string& save) {
    GameOptions options;
    options.save_backend = std::make_unique<MemorySaveBackend>(save);
    options.clock = std::make_unique<FrameClock>(route_now);
    options.seed = route_seed;
    options.rooms = add_game_rooms;
    game_ = std::make_unique<Game>(std::move(options));
  }

  Engine& engine() { return game_->engine(); }
  std::string room() { return engine().room().name; }
  const std::string& script() const { return script_; }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      game_->frame(held_);
      drain_audio(engine().mixer());
    }
  }
  bool frames_until(const std::string& name, int limit) {
    for (int i = 0; i < limit && room() != name; ++i) frames(1);
    return room() == name;
  }
  void tap(double x, double y) {
    record("press 0 " + number(x) + " " + number(y));
    held_.fingers[0] = {true, x, y};
    frames(1);
    record("release 0");
    held_.fingers[0].down = false;
    frames(1);
  }
  template <typename Kind>
  bool tap_on() {
    Kind* found = engine().first<Kind>();
    if (!found) return false;
    tap(found->x, found->y);
    return true;
  }
  // In the middle of its box, for objects whose origin is not where they take presses.
  template <typename Kind>
  bool tap_inside() {
    Kind* found = engine().first<Kind>();
    if (!found) return false;
    Box box = found->box();
    tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return true;
  }

 private:
  static std::string number(double value) {
    std::ostringstream text;
    text << std::setprecision(17) << value;
    return text.str();
  }
  void record(const std::string& event) { script_ += std::to_string(engine().frame_count()) + " " + event + "\n"; }

  std::unique_ptr<Game> game_;
  FrameInput held_{};
  std::string script_;
};

bool fail(const std::string& why) {
  std::fprintf(stderr, "bench_route: %s\n", why.c_str());
  return false;
}

// From the front screen or the stats screen to the selector on page `minigame`.
bool open_selector(Player& player, int minigame) {
  if (!player.engine().exists<stat_mats>()) {
    player.tap_on<play_button>();
    player.frames(60);
  }
  player.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  player.frames(30);
  if (!player.engine().exists<play_minigame>()) return fail("the selector did not open");
  for (int page = 0; page < minigame; ++page) {
    player.tap_on<forward_minigame>();
    player.frames(20);
  }
  return true;
}

// What the player does in each frame of a play to bring it to its end. Most
// plays end when the player does nothing: the rope hits, the balance tips,
// the stepper's clock runs out, the dumbbell's signs pass by.
void play_on(Player& player, const std::string& room, int frame) {
  if (room == "Barbell" && frame == 5 * frames_per_second) player.tap_inside<barbell_ok>();
  // The meter fills with punches on the two pads in turn.
  if (room == "Punching_Bag" && frame % 2 == 0) {
    if (frame % 4 == 0)
      player.tap_inside<left_punch>();
    else
      player.tap_inside<right_punch>();
  }
}

// Into the room, through the overlay and the count-in, to the results and home.
bool play(Player& player, const MinigameRow& row) {
  if (!open_selector(player, row.number)) return false;
  player.tap_on<play_minigame>();
  if (!player.frames_until(row.room_name, 40))
    return fail(std::string("the selector did not lead to ") + row.room_name);
  for (int i = 0;
       i < 30 && !(player.engine().first<instructions>() && player.engine().first<instructions>()->is_open()); ++i)
    player.frames(1);
  instructions* overlay = player.engine().first<instructions>();
  if (!overlay) return fail(std::string("no instructions in ") + row.room_name);
  player.tap(320, overlay->got_it_y());
  for (int i = 0; i < 300 && player.engine().exists<countdown>(); ++i) player.frames(1);
  for (int frame = 0; frame < longest_play_frames && !player.engine().exists<results>(); ++frame) {
    play_on(player, row.room_name, frame);
    player.frames(1);
  }
  if (!player.engine().exists<results>()) return fail(std::string("the play of ") + row.room_name + " did not end");
  for (int i = 0; i < 900; ++i) {
    home_button* home = player.engine().first<home_button>();
    if (home && !home->opening && player.engine().first<results>()->stamp_landed()) break;
    player.frames(1);
  }
  if (!player.tap_on<home_button>()) return fail("no home button on the results");
  if (!player.frames_until("main", 5)) return fail("home did not lead to the hub");
  player.frames(60);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_route <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::string save = starting_save();
  Player player(save);
  std::string visited = "splash";
  bool whole = player.frames_until("main", 400);
  player.frames(30);
  visited += " main";
  for (const MinigameRow& row : game_minigame_rows()) {
    if (!whole || !row.build) continue;
    whole = play(player, row);
    if (whole) visited += std::string(" ") + row.room_name + " results main";
  }
  player.frames(30);
  std::ofstream(folder + "/route.input") << "# " << visited << "\n" << player.script();
  std::ofstream(folder + "/quillon.ini") << save;
  std::printf("frames=%lld rooms=%s%s\n", static_cast<long long>(player.engine().frame_count()), visited.c_str(),
              whole ? "" : " (cut short)");
  return whole ? 0 : 1;
}
