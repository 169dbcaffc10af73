#pragma once
// The splash room, the hub's manager (full load, clocks, reward) and the
// loader room that stands between the hub and a mini-game.
#include "core/game.h"

namespace quillon {

constexpr int main_room = 1;
constexpr int first_minigame_room = 3;
constexpr int splash_frames = 300;
constexpr int loader_frames = 30;

class splash : public Object {
 public:
  QUILLON_KIND(splash)
  void on_create() override;
  void on_draw() override;
  void on_alarm(int timer) override;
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

class main_screen_manager : public Object {
 public:
  QUILLON_KIND(main_screen_manager)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_alarm(int timer) override;
  void on_async(const AsyncEvent& event) override;

  // The shop starts a power bar through here.
  void start_power_bar_tick() { alarm[0] = 30; }

 private:
  void full_load();
  void ads_at_start();
  void return_to_stats_panel();
  void start_music();

  bool can_check_achievement_ = false;
};

// The pictures that the loader draws once so that a room's first frames are ready.
std::vector<std::string> preload_table(int room);
// A mini-game room's own first pictures are the mini-game table's; the table
// lies above core and hands them down through this hook.
using FirstPicturesOfRoom = std::vector<std::string> (*)(int room);
void set_first_pictures_of_room(FirstPicturesOfRoom source);

// The rules of achievements 0 to 10, checked on the hub's beat (with the rewards).
void achievement_checker(Game& game);

}  // namespace quillon
