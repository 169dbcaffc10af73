#pragma once
// Steps a player takes in every mini-game room, shared by the play and the
// mini-game tests.
#include <gtest/gtest.h>

#include "app/minigame_rooms.h"
#include "harness.h"
#include "minigames/instructions/instructions.h"
#include "minigames/jump_rope/jump_rope.h"
#include "play/play_frame.h"
#include "play/results.h"

namespace quillon::testing {

// Where the got-it button of the overlay sits (the overlay stands at 320, 470).
constexpr double got_it_x = 320, got_it_y = 470 + instructions_panel_height / 2 - 10;

inline void wait_until_overlay_open(Harness& game) {
  for (int i = 0; i < 20; ++i) {
    instructions* overlay = game.engine().first<instructions>();
    if (!overlay || overlay->is_open()) return;
    game.frames(1);
  }
}

// Through the overlay and the count-in, and the first frame of play: the
// countdown goes in the timers of that frame, before everything steps.
inline void start_play(Harness& game) {
  wait_until_overlay_open(game);
  game.tap(got_it_x, got_it_y);
  for (int i = 0; i < 200 && game.engine().exists<countdown>(); ++i) game.frames(1);
  ASSERT_FALSE(game.engine().exists<countdown>());
}

inline results* results_screen(Harness& game) { return game.engine().first<results>(); }

// Frames until the results screen stands with its stamp landed.
inline void wait_for_stamp(Harness& game, int limit = 600) {
  for (int i = 0; i < limit; ++i) {
    results* screen = results_screen(game);
    if (screen && screen->stamp_landed()) return;
    game.frames(1);
  }
  FAIL() << "no stamp landed";
}

// A player who watches the rope and taps so that the jump is high while the
// rope passes under the feet, through the real input path. One frame a call;
// it stops jumping once it has `jumps_wanted` jumps.
inline void jump_rope_bot_frame(Harness& game, int jumps_wanted) {
  ropes* jumper = game.engine().first<ropes>();
  rope* cord = game.engine().first<rope>();
  bool tap_now = false;
  if (jumper && cord && jumper->reps < jumps_wanted && !jumper->jump && !cord->dead) {
    // The first frame, counted from the next one, in which the rope is tested
    // in its band; the speed step of a tick on the way is foreseen.
    double y = cord->y;
    bool down = cord->going_down;
    int tick_in = jumper->alarm[0];
    int next_speed = ropes::speed_after_tick(jumper->second + 1, jumper->spd, jumper->pro_gear_use);
    for (int ahead = 0; ahead < 60; ++ahead) {
      int speed = tick_in > 0 && ahead >= tick_in - 1 ? next_speed : jumper->spd;
      int band = speed > 30 ? 30 : 15, first_good = speed > 30 ? 3 : 4;
      if (down) {
        if (std::abs(y - cord->maxy) <= band) {
          tap_now = ahead == first_good;
          break;
        }
        if (y < cord->maxy)
          y += speed;
        else
          down = false;
      } else if (y > cord->miny) {
        y -= speed;
      } else {
        down = true;
      }
    }
  }
  if (tap_now) game.press(320, 500);
  game.frames(1);
  game.release();
}

// Plays until the results screen exists (or a long while has passed).
inline void jump_rope_bot(Harness& game, int jumps_wanted, int frame_limit = 20000) {
  for (int frame = 0; frame < frame_limit && !results_screen(game); ++frame) jump_rope_bot_frame(game, jumps_wanted);
}

}  // namespace quillon::testing

#include "hub/layout.h"
#include "play/selector.h"

namespace quillon::testing {

// From the front screen of the hub: pick a character and open the selector from its stats screen.
inline void open_selector_from_hub(Harness& game, int character) {
  const layout::Place picks[3] = {layout::play_button, layout::idle_man, layout::idle_man2};
  game.frames(2);
  game.tap(picks[character].x, picks[character].y);
  game.frames(40);
  game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  for (int i = 0; i < 40 && !game.engine().exists<play_minigame>(); ++i) game.frames(1);
  ASSERT_TRUE(game.engine().exists<play_minigame>());
}

constexpr double forward_x = 514, back_x = 102, arrow_y = 449, play_x = 305, play_y = 665;

inline void page_to(Harness& game, int minigame) {
  for (int i = 0; i < minigame; ++i) {
    game.tap(forward_x, arrow_y);
    game.frames(20);
  }
  game.frames(2);
}

// From a stats screen already open (after a play, say): the selector, the
// mini-game's page and its play button, into the room through the loader.
inline void launch_from_stats(Harness& game, int minigame) {
  game.tap(layout::bottom_buttons[0].x - room_width, layout::bottom_buttons[0].y);
  for (int i = 0; i < 40 && !game.engine().exists<play_minigame>(); ++i) game.frames(1);
  ASSERT_TRUE(game.engine().exists<play_minigame>());
  page_to(game, minigame);
  game.tap(play_x, play_y);
  ASSERT_EQ(game.room(), "loader");
  ASSERT_TRUE(game.frames_until_room(minigame_room_name(minigame), 40));
}

// The player's whole way into a mini-game room: hub, stats screen, selector, play, loader.
inline void launch_from_hub(Harness& game, int character, int minigame) {
  open_selector_from_hub(game, character);
  page_to(game, minigame);
  game.tap(play_x, play_y);
  ASSERT_EQ(game.room(), "loader");
  ASSERT_TRUE(game.frames_until_room(minigame_room_name(minigame), 40));
}

}  // namespace quillon::testing
