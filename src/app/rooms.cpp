#include "app/rooms.h"

#include "app/minigame_rooms.h"
#include "core/start_up.h"
#include "hub/front_screen.h"
#include "play/minigame_table.h"

namespace quillon {

void add_game_rooms(Engine& engine) {
  engine.add_room({"splash", 100, [](Engine& e) { e.create<splash>(0, 0); }});
  engine.add_room({"main", main_room, build_main_room});
  engine.add_room({"loader", 101, [](Engine& e) { e.create<loader>(0, 0); }});
  install_minigame_table();
  for (const MinigameRow& row : minigame_rows()) {
    int minigame = row.number;
    engine.add_room({row.room_name, row.room, [minigame](Engine& e) { build_minigame_room(e, minigame); }});
  }
}

}  // namespace quillon
