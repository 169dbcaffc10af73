#pragma once
// The splash room and the loader room that stands between the hub and a
// mini-game. (The hub's manager, which loads the save file, is the hub's.)
#include "core/game.h"

namespace quillon {

constexpr int main_room = 1;
constexpr int first_minigame_room = 3;
constexpr int splash_frames = 300;
// From this frame of the splash on, a tap goes to the hub at once: a fixed
// frame, so that a replay gives the same frames however fast pictures are made.
constexpr int splash_tap_from = 45;
constexpr int loader_frames = 30;
// A play's music, made when the first play needs it.
inline constexpr const char* game_music = "music_game";

class splash : public Object {
 public:
  QUILLON_KIND(splash)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_alarm(int timer) override;

 private:
  int age_ = 0;  // frames stepped so far
};

class loader : public Object {
 public:
  QUILLON_KIND(loader)
  void on_create() override;
  void on_draw() override;
  void on_alarm(int timer) override;
  int target() const { return target_; }

 private:
  int target_ = main_room;
};

// The pictures of a room's groups that the loader makes first, so that the
// room's first frames are ready.
std::vector<std::string> preload_table(int room);
// A mini-game room's own first pictures are the mini-game table's; the table
// lies above core and hands them down through this hook.
using FirstPicturesOfRoom = std::vector<std::string> (*)(int room);
void set_first_pictures_of_room(FirstPicturesOfRoom source);

}  // namespace quillon
