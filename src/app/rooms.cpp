#include "app/rooms.h"

#include <mutex>

#include "app/minigame_rooms.h"
#include "art/groups.h"
#include "core/game.h"
#include "core/start_up.h"
#include "hub/front_screen.h"
#include "hub/main_screen_manager.h"
#include "minigames/minigames.h"
#include "play/minigame_table.h"
#include "play/results.h"
#include "rewards/install_rewards.h"

namespace quillon {

namespace {

// Captures the pointer, not the text, so the name must outlive the room.
std::function<std::vector<PictureGroup>(Engine&)> only(const char* group) {
  return [group](Engine&) { return std::vector<PictureGroup>{{group}}; };
}

// The hooks the layers below call up through are the process's, not a game's: set once,
// since the board's verifiers make games on several threads at once.
void install_hooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    install_minigames();
    install_rewards();
    set_record_loader(rebuild_record_for_play);
  });
}

}  // namespace

void add_game_rooms(Engine& engine) {
  engine.add_room({"splash", 100, [](Engine& e) { e.create<splash>(0, 0); }, only(picture_groups::splash)});
  engine.add_room({"main", main_room, build_main_room, only(picture_groups::hub), make_hub_text_soon});
  engine.add_room({"loader", 101, [](Engine& e) { e.create<loader>(0, 0); }, only(picture_groups::splash)});
  install_hooks();
  for (const MinigameRow& row : game_minigame_rows()) {
    int minigame = row.number;
    // The play frame's and results' pictures, and the room's own of the chosen character as it is now.
    auto pictures = [group = row.picture_group](Engine& e) {
      const State& state = static_cast<Game*>(e.context())->state();
      return std::vector<PictureGroup>{{picture_groups::play}, {group, state.chosen_figure()}};
    };
    engine.add_room({row.room_name, row.room, [minigame](Engine& e) { build_minigame_room(e, minigame); }, pictures,
                     make_results_text_soon});
  }
}

}  // namespace quillon
