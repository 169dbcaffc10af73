// Each room's picture group made from nothing under node, as the loader
// makes it in a browser with nothing held: the play frame's and results', and
// the mini-game's for the heaviest figure. Goal: each under the loader's 30
// frames (1 s). One line a group: `<group> <ms> ms <MiB> MiB`.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "art/groups.h"
#include "art/pictures.h"
#include "minigames/minigames.h"
#include "play/minigame_table.h"

using namespace quillon;

namespace {

double make(const std::vector<PictureGroup>& groups, double& mib) {
  SpriteBank bank;
  declare_all_pictures(bank);
  auto start = std::chrono::steady_clock::now();
  for (const PictureGroup& group : groups) bank.build_group(group.name, group.figure);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  mib = bank.made_bytes() / 1048576.0;
  return ms;
}

}  // namespace

int main() {
  std::vector<std::pair<std::string, std::vector<PictureGroup>>> rooms = {
      {"splash", {{picture_groups::splash}}},
      {"hub", {{picture_groups::hub}, {picture_groups::hub, Figure{2, 0}}}},
      {"play", {{picture_groups::play}}},
  };
  for (const MinigameRow& row : game_minigame_rows())
    rooms.push_back({row.room_name, {{row.picture_group, Figure{2, 0}}}});
  double mib = 0;
  make(rooms[0].second, mib);  // the code's first run, compiled on the way, is not counted
  for (const auto& [name, groups] : rooms) {
    double ms = make(groups, mib);
    std::printf("%-13s %7.1f ms %6.1f MiB\n", name.c_str(), ms, mib);
  }
  return 0;
}
