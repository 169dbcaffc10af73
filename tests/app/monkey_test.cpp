// The soak's monkey: the same play for the same seed, touches aimed at what can
// be pressed, and a panel's own buttons pressed while it lies over the hub.
#include "app/monkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "hub/front_screen.h"
#include "hub/hub_cards.h"
#include "hub/settings_panel.h"
#include "platform/render/image.h"

namespace quillon::testing {
namespace {

// Every mini-game room open and coins to spend, as the soak starts.
const std::string open_save = save_text({{"sec1", "coins", 100000},
                                         {"sec1", "char2", 1},
                                         {"sec1", "char3", 1},
                                         {"minigame_size", "0", 6},
                                         {"minigame_size", "1", 6},
                                         {"minigame_size", "2", 6}});

// Play starts in the hub with drawing off. A test that wants a picture must turn drawing on
// itself, as play() does at its end.
HarnessOptions monkey_options() {
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = open_save;
  return options;
}

// What one run leaves to compare: the input of each frame, the rooms in the order they were
// entered, and the hash of one picture drawn at the end.
struct Play {
  std::vector<FrameInput> inputs;
  std::vector<std::string> rooms;
  uint64_t hash = 0;
};

Play play(uint64_t seed, int frames) {
  Harness game(monkey_options());
  Monkey monkey(seed);
  Play result;
  for (int f = 0; f < frames; ++f) {
    // The monkey is shown the engine before each frame, so its next touch can depend on what the
    // last one did. Input and game must therefore both repeat for a seed to repeat.
    result.inputs.push_back(monkey.next(game.engine()));
    game.frame(result.inputs.back());
    // A room is noted only when it differs from the last one noted, so staying adds nothing, while
    // coming back to an earlier room adds it again.
    if (result.rooms.empty() || result.rooms.back() != game.room()) result.rooms.push_back(game.room());
  }
  // Nothing was drawn during the play, so one more frame has to run with drawing on before the
  // framebuffer can be hashed. That frame is not among the recorded inputs.
  game.engine().set_drawing(true);
  game.frames(1);
  result.hash = image_hash(game.engine().renderer().framebuffer());
  return result;
}

// Positions are compared exactly, and for lifted fingers too, so two inputs that would play alike
// can still count as different.
bool same(const FrameInput& a, const FrameInput& b) {
  for (int f = 0; f < finger_count; ++f)
    if (a.fingers[f].down != b.fingers[f].down || a.fingers[f].x != b.fingers[f].x || a.fingers[f].y != b.fingers[f].y)
      return false;
  return a.key_up == b.key_up && a.key_down == b.key_down && a.interrupted == b.interrupted;
}

bool same(const std::vector<FrameInput>& a, const std::vector<FrameInput>& b) {
  // The sizes are compared first, which keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

TEST(Monkey, ASeedPlaysTheSameGameEveryTimeAndAnotherSeedAnother) {
  Play first = play(7, 3000), again = play(7, 3000), other = play(8, 3000);
  EXPECT_TRUE(same(first.inputs, again.inputs));
  EXPECT_EQ(first.rooms, again.rooms);
  EXPECT_EQ(first.hash, again.hash);
  EXPECT_FALSE(same(first.inputs, other.inputs));
}

TEST(Monkey, PlaysWithOneAndTwoFingersKeysAndInterrupts) {
  Harness game(monkey_options());
  Monkey monkey(3);
  int presses = 0, two_fingers = 0, keys = 0, interrupts = 0, drags = 0;
  FrameInput last;
  for (int f = 0; f < 6000; ++f) {
    FrameInput input = monkey.next(game.engine());
    // A press is counted only on the frame the finger goes down, not while it is held. Each
    // condition adds 0 or 1.
    presses += input.fingers[0].down && !last.fingers[0].down;
    two_fingers += input.fingers[0].down && input.fingers[1].down;
    // Only sideways movement counts as a drag; a finger moving straight up or down is not counted.
    drags += input.fingers[0].down && last.fingers[0].down && input.fingers[0].x != last.fingers[0].x;
    keys += input.key_up || input.key_down;
    interrupts += input.interrupted;
    // Every finger must lie on the 640 by 960 screen, with the far edges excluded, whether it is
    // down or not.
    for (const TouchPoint& finger : input.fingers) {
      ASSERT_GE(finger.x, 0);
      ASSERT_LT(finger.x, 640);
      ASSERT_GE(finger.y, 0);
      ASSERT_LT(finger.y, 960);
    }
    game.frame(input);
    last = input;
  }
  EXPECT_GT(presses, 100);
  EXPECT_GT(two_fingers, 0);
  EXPECT_GT(drags, 0);
  EXPECT_GT(keys, 0);
  EXPECT_GT(interrupts, 0);
}

// Is the point inside a press area of one of these instances?
bool on_a_button(const std::vector<Instance*>& instances, double x, double y) {
  // An area counts only if it is smaller than half the screen, 307200 square units. One that takes
  // presses over the whole screen, 614400, would otherwise make every point a hit.
  for (Instance* instance : instances)
    for (const Box& area : instance->press_areas())
      if (area.contains(x, y) && (area.right - area.left) * (area.bottom - area.top) < 640 * 960 / 2) return true;
  return false;
}

TEST(Monkey, AimsMostPressesAtButtons) {
  Harness game(monkey_options());
  Monkey monkey(11);
  int presses = 0, on_buttons = 0;
  bool down = false;
  for (int f = 0; f < 4000; ++f) {
    FrameInput input = monkey.next(game.engine());
    if (input.fingers[0].down && !down) {
      ++presses;
      // Checked before the frame is played, while the instances are still those the monkey saw
      // when it aimed. The frame may move or remove them.
      on_buttons += on_a_button(game.engine().all(), input.fingers[0].x, input.fingers[0].y);
    }
    down = input.fingers[0].down;
    game.frame(input);
  }
  ASSERT_GT(presses, 100);
  // More than seven tenths must hit: of 150 presses 105 are too few and 106 are enough.
  EXPECT_GT(on_buttons, presses * 7 / 10) << on_buttons << " of " << presses;
}

TEST(Monkey, PressesThePanelThatLiesOverTheHub) {
  Harness game(monkey_options());
  game.frames(5);
  ASSERT_TRUE(game.engine().exists<settings>());
  game.tap(game.engine().first<settings>()->x, game.engine().first<settings>()->y);
  game.frames(10);
  ASSERT_TRUE(game.engine().exists<exit_settings>());
  // What is left after taking out the panel, its controls and its exit is the covered front
  // screen. The list is made once, with the panel already open.
  std::vector<Instance*> front;
  for (Instance* instance : game.engine().all())
    if (!dynamic_cast<SettingsControl*>(instance) && !dynamic_cast<exit_settings*>(instance) &&
        !dynamic_cast<Panel*>(instance))
      front.push_back(instance);
  Monkey monkey(5);
  int presses = 0, on_the_front_screen = 0;
  bool down = false;
  // The loop stops when the monkey closes the panel, since the front screen may then be pressed
  // again, or after 40 presses. It can end early, so the checks below ask for one press and a
  // share, not a fixed number.
  while (game.engine().exists<exit_settings>() && presses < 40) {
    FrameInput input = monkey.next(game.engine());
    if (input.fingers[0].down && !down) {
      ++presses;
      on_the_front_screen += on_a_button(front, input.fingers[0].x, input.fingers[0].y);
    }
    down = input.fingers[0].down;
    game.frame(input);
  }
  EXPECT_GT(presses, 0);
  // At most a quarter may land there: 10 of 40, but none of 3. The test goes by position alone, so
  // a press on a panel control lying above a covered button counts too.
  EXPECT_LE(on_the_front_screen * 4, presses)
      << on_the_front_screen << " of " << presses << " presses were on the covered front screen";
}

// Asked "Reset all progress?" over and over, a monkey that may not reset always keeps
// the game it was given; one that may says yes at some point.
TEST(Monkey, SaysYesToTheResetQuestionOnlyWhenItMay) {
  for (bool resets : {false, true}) {
    Harness game(monkey_options());
    Monkey monkey(21, resets);
    int questions = 0, new_games = 0;
    // Ends at the first new game or after 30 questions. A monkey that may not reset has to get
    // through all 30 with its game kept.
    for (; questions < 30 && new_games == 0; ++questions) {
      // The panel may still be open from the round before, and then the settings button is not
      // tapped again.
      if (!game.engine().exists<exit_settings>()) {
        game.tap(game.engine().first<settings>()->x, game.engine().first<settings>()->y);
        game.frames(10);
      }
      ASSERT_TRUE(game.engine().exists<reset>());
      game.tap(game.engine().first<reset>()->x, game.engine().first<reset>()->y);
      game.frames(10);
      // The monkey itself has to answer. The limit of 600 frames makes one that never does fail at
      // the check below instead of looping for ever.
      for (int f = 0; f < 600 && game.engine().exists<reset_confirm>(); ++f) game.frame(monkey.next(game.engine()));
      ASSERT_FALSE(game.engine().exists<reset_confirm>()) << "the monkey never answered";
      // Whatever else the monkey pressed meanwhile, the hub's front screen is where the next question starts.
      for (int f = 0; f < 600 && !game.engine().exists<settings>(); ++f) game.frame(monkey.next(game.engine()));
      game.frames(30);
      // Changed coins alone prove nothing, since the monkey can spend them while it plays. A reset
      // is counted only when char1_minigame is also 1.
      new_games += game.state().coins != 100000 && game.state().char1_minigame == 1;
    }
    EXPECT_EQ(new_games > 0, resets) << questions << " questions";
  }
}

}  // namespace
}  // namespace quillon::testing
