#include "core/start_up.h"

#include <cmath>

#include "core/save_keys.h"

namespace quillon {

namespace {

constexpr int leave_timer = 0;  // the splash's and the loader's one timer

// Only the hub and the mini-game rooms are ever stored as targets. Anything
// else from a damaged file (a fraction, a huge number, the splash's or the
// loader's own number) goes home rather than nowhere or round in a loop.
int loader_target(double go_to) {
  bool minigame = go_to >= first_minigame_room && go_to < first_minigame_room + minigame_count;
  if (go_to != std::floor(go_to) || !(go_to == main_room || minigame)) return main_room;
  return static_cast<int>(go_to);
}

}  // namespace

void splash::on_create() {
  renderer().set_antialias(8);
  if (engine().os() == OsKind::android) {
    engine().ads().init(settings().ad_interstitial_unit);
    engine().ads().load_interstitial();
  }
  alarm[leave_timer] = splash_frames;
  depth = 0;
  // Made behind the splash's ten seconds.
  engine().prefetch_pictures(engine().room_pictures(main_room), preload_table(main_room));
  engine().make_ahead_for_room(main_room);
}

void splash::on_step() {
  if (age_++ >= splash_tap_from && engine().input().pressed(0)) engine().goto_room("main");
}

void splash::on_draw() {
  SpriteId picture = sprite_named("splash");
  if (picture != no_sprite) renderer().draw_sprite(engine().sprites().get(picture), 0, 0, 0);
}

void splash::on_alarm(int timer) {
  if (timer == leave_timer) engine().goto_room("main");
}

namespace {

FirstPicturesOfRoom first_pictures_of_room = nullptr;

}  // namespace

void set_first_pictures_of_room(FirstPicturesOfRoom source) { first_pictures_of_room = source; }

std::vector<std::string> preload_table(int room) {
  if (room == main_room) return {"poster", "logo"};
  std::vector<std::string> pictures{"poster", "instructions_panel", "results_panel"};
  if (first_pictures_of_room) {
    std::vector<std::string> own = first_pictures_of_room(room);
    pictures.insert(pictures.end(), own.begin(), own.end());
  }
  return pictures;
}

// The loader shows only the splash picture: the pictures that the target
// room does not show go as the loader's room starts, and the target's are
// made during its 30 frames, for the chosen character as it is now.
void loader::on_create() {
  save().open();
  target_ = loader_target(save_key::loader_goto.stored(save()));
  save().close();
  if (target_ != main_room) game().start_play();
  engine().prefetch_pictures(engine().room_pictures(target_), preload_table(target_));
  if (target_ != main_room && !engine().mixer().made(engine().mixer().find(game_music))) {
    // The first play's music is made here too, and while it is made it takes
    // three times the memory it keeps: no picture the room does not show stays.
    engine().let_pictures_go(engine().sprites().budget());
    engine().make_sound_soon(game_music);
  }
  engine().make_ahead_for_room(target_);
  alarm[leave_timer] = loader_frames;
}

void loader::on_draw() {
  SpriteId picture = sprite_named("splash");
  if (picture != no_sprite) renderer().draw_sprite(engine().sprites().get(picture), 0, 0, 0);
}

void loader::on_alarm(int timer) {
  if (timer == leave_timer) engine().goto_room(target_);
}

}  // namespace quillon
