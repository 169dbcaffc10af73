#pragma once
// Steps a player takes in every mini-game room, shared by the play and the
// mini-game tests.
#include <gtest/gtest.h>

#include "app/minigame_rooms.h"
#include "harness.h"
#include "minigames/dumbbell/dumbbell.h"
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

// The dumbbell's geometry as the rules give it: signs 96 wide, live once x + 48 reaches 430.
constexpr double dumbbell_half_sign = 48, dumbbell_live_line = 430;

inline bool dumbbell_sign_live(const dumbbell_action& sign, const dumbbell_bar& bar) {
  return sign.x + dumbbell_half_sign >= dumbbell_live_line && !sign.dead && !sign.me_set && !bar.lose;
}

// A player who swipes every arrow as soon as it is live (press, one move of
// 120 pixels, lift) and keeps off the screen while a rest sign is live, or
// about to be, until `wanted` points; then stops swiping and touches the
// screen when the next rest sign is live.
struct DumbbellBot {
  int wanted = 1 << 30;
  int touching = 0;  // frames the finger has been down
  double dx = 0, dy = 0;
  static constexpr double from_x = 320, from_y = 520;

  void frame(Harness& game) {
    if (touching == 1) {
      game.move(from_x + dx, from_y + dy);
      touching = 2;
    } else if (touching == 2) {
      game.release();
      touching = 0;
    } else {
      decide(game);
    }
    game.frames(1);
  }

  void decide(Harness& game) {
    dumbbell_bar* bar = game.engine().first<dumbbell_bar>();
    if (!bar || bar->lose) return;
    bool rest_soon = false;
    for (dumbbell_action* sign : game.engine().every<dumbbell_action>()) {
      if (sign->kind != rest_sign || sign->dead) continue;
      if (dumbbell_sign_live(*sign, *bar)) {
        if (bar->reps >= wanted) touch_still(game);
        return;
      }
      // The fastest belt could bring it live while the finger is down.
      if (sign->x + 2 * 25 + dumbbell_half_sign >= dumbbell_live_line) rest_soon = true;
    }
    if (bar->reps >= wanted || rest_soon) return;
    for (dumbbell_action* sign : game.engine().every<dumbbell_action>()) {
      if (sign->kind == rest_sign || sign->kind == spare_sign || !dumbbell_sign_live(*sign, *bar) || sign->hook)
        continue;
      dx = sign->kind == right_arrow ? 120 : sign->kind == left_arrow ? -120 : 0;
      dy = sign->kind == up_arrow ? -120 : 0;
      game.press(from_x, from_y);
      touching = 1;
      return;
    }
  }

  void touch_still(Harness& game) {
    dx = dy = 0;
    game.press(from_x, from_y);
    touching = 3;  // stays down
  }

  void play_to_the_end(Harness& game, int frame_limit = 20000) {
    for (int i = 0; i < frame_limit && !results_screen(game); ++i) frame(game);
  }
};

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
