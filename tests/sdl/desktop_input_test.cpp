// The desktop window's events as the game sees them, fed as SDL would queue
// them between two game frames.
#include "platform/backend/sdl/desktop_input.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event button(Uint32 type, int x, int y, Uint8 which_button = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = mouse;
  event.button.button = which_button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event motion(int x, int y, Uint32 mouse = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = mouse;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A 400 x 600 window on a display with two drawable pixels per point, the
// room letterboxed into 800 x 1200 with no bars.
WindowView hidpi_window() {
  WindowView view;
  view.destination = {0, 0, 800, 1200};
  view.window_to_drawable = 2;
  view.window_width = 400;
  view.window_height = 600;
  return view;
}

// The window's input fed frame by frame to the game's own Input, as the window's loop does.
struct Window {
  DesktopInput desktop;
  Input input;
  Window() { desktop.set_view(hidpi_window()); }
  void queue(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& event : events) desktop.handle(event);
  }
  const Input& next_frame() {
    input.advance(desktop.take());
    return input;
  }
};

TEST(DesktopInput, AnArrowTapShorterThanAFrameIsLatchedNotLost) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
  } cases[] = {{SDL_SCANCODE_UP, Key::up}, {SDL_SCANCODE_DOWN, Key::down}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scancode);
    Window window;
    window.next_frame();
    window.queue({key(SDL_KEYDOWN, c.scancode), key(SDL_KEYUP, c.scancode)});  // both before the next frame
    const Input& tapped = window.next_frame();
    EXPECT_TRUE(tapped.key_pressed(c.key));
    EXPECT_TRUE(tapped.key_held(c.key));
    EXPECT_FALSE(window.next_frame().key_held(c.key));  // released one frame later
  }
}

TEST(DesktopInput, AHeldArrowStaysHeldUntilItsKeyGoesUp) {
  Window window;
  window.queue({key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)});
  EXPECT_TRUE(window.next_frame().key_pressed(Key::down));
  for (int frame = 0; frame < 3; ++frame) {
    window.queue({key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)});  // the keyboard's repeats
    const Input& held = window.next_frame();
    EXPECT_TRUE(held.key_held(Key::down));
    EXPECT_FALSE(held.key_pressed(Key::down));
  }
  window.queue({key(SDL_KEYUP, SDL_SCANCODE_DOWN)});
  EXPECT_FALSE(window.next_frame().key_held(Key::down));
  EXPECT_FALSE(window.input.key_held(Key::up));
}

TEST(DesktopInput, OtherKeysAreNoneOfTheGamesBusiness) {
  Window window;
  window.queue({key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  const Input& input = window.next_frame();
  EXPECT_FALSE(input.key_held(Key::up));
  EXPECT_FALSE(input.key_held(Key::down));
}

TEST(DesktopInput, AClickShorterThanAFrameIsAPressAtWhereTheMouseLastWas) {
  Window window;
  window.queue({button(SDL_MOUSEBUTTONDOWN, 200, 300), motion(210, 310), button(SDL_MOUSEBUTTONUP, 210, 310)});
  const Input& clicked = window.next_frame();
  EXPECT_TRUE(clicked.pressed(0));
  // Window points, times two drawable pixels, through the 800 x 1200 letterbox into 640 x 960.
  EXPECT_DOUBLE_EQ(clicked.x(0), 336);
  EXPECT_DOUBLE_EQ(clicked.y(0), 496);
  EXPECT_TRUE(window.next_frame().released(0));
}

TEST(DesktopInput, TheMouseMapsThroughTheBarsOfALetterbox) {
  Window window;
  WindowView wide = hidpi_window();
  wide.window_width = 700;  // 1400 drawable pixels across: bars of 300 either side
  wide.destination = {300, 0, 800, 1200};
  window.desktop.set_view(wide);
  struct Case {
    int window_x, window_y;
    double room_x, room_y;
  } cases[] = {{150, 0, 0, 0}, {550, 600, 640, 960}, {350, 300, 320, 480}, {100, 300, -80, 480}};
  for (const Case& c : cases) {
    window.queue({motion(c.window_x, c.window_y)});
    const Input& input = window.next_frame();
    EXPECT_DOUBLE_EQ(input.x(0), c.room_x) << c.window_x;
    EXPECT_DOUBLE_EQ(input.y(0), c.room_y) << c.window_y;
  }
}

TEST(DesktopInput, MouseEventsMadeUpFromATouchAndOtherButtonsAreDropped) {
  Window window;
  window.queue({button(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                button(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_BUTTON_RIGHT)});
  const Input& input = window.next_frame();
  EXPECT_FALSE(input.held(0));
  EXPECT_FALSE(input.held(1));
}

TEST(DesktopInput, TouchFingersTakeTheTwoSlotsAndATouchShorterThanAFrameCounts) {
  Window window;
  window.queue({finger(SDL_FINGERDOWN, 41, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 7, 0.75f, 0.25f),
                finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f)});  // a third finger has no slot
  const Input& both = window.next_frame();
  EXPECT_TRUE(both.pressed(0));
  EXPECT_DOUBLE_EQ(both.x(0), 160);
  EXPECT_DOUBLE_EQ(both.y(0), 480);
  EXPECT_TRUE(both.pressed(1));
  EXPECT_DOUBLE_EQ(both.x(1), 480);
  EXPECT_DOUBLE_EQ(both.y(1), 240);

  window.queue({finger(SDL_FINGERUP, 41, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f)});
  const Input& lifted = window.next_frame();
  EXPECT_TRUE(lifted.released(0));
  EXPECT_TRUE(lifted.held(1));
  EXPECT_DOUBLE_EQ(lifted.x(1), 480);  // the finger without a slot moved nothing

  // The freed slot goes to the next touch, which is down and up before the frame.
  window.queue({finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), finger(SDL_FINGERUP, 12, 0.5f, 0.5f)});
  const Input& tapped = window.next_frame();
  EXPECT_TRUE(tapped.pressed(0));
  EXPECT_DOUBLE_EQ(tapped.x(0), 320);
  EXPECT_TRUE(window.next_frame().released(0));
}

SDL_Event window_event(SDL_WindowEventID which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  return event;
}

TEST(DesktopInput, LosingTheWindowInterruptsTheNextFrameOnce) {
  for (SDL_WindowEventID which : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    Window window;
    EXPECT_FALSE(window.next_frame().interrupted());
    window.queue({window_event(which)});
    EXPECT_TRUE(window.next_frame().interrupted()) << which;
    EXPECT_FALSE(window.next_frame().interrupted()) << "told once";
  }
  Window resized;
  resized.queue({window_event(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_FALSE(resized.next_frame().interrupted());
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The save note's strip sits above the game, so the game's own buttons stay uncovered
// and a click still lands where it points.
TEST(WindowLayout, TheNoteStripPushesTheGameDownAndClicksFollowIt) {
  struct Case {
    const char* label;
    int window_w, window_h, drawable_w, drawable_h, top;
    SDL_Rect expected;
  } cases[] = {
      {"no note", 640, 960, 640, 960, 0, {0, 0, 640, 960}},
      {"a note", 640, 960, 640, 960, 44, {14, 44, 611, 916}},
      {"a note, HiDPI", 640, 960, 1280, 1920, 44, {29, 88, 1221, 1832}},
      {"a note in a wide window", 1000, 960, 1000, 960, 44, {194, 44, 611, 916}},
  };
  for (const Case& c : cases) {
    WindowView view = letterbox_view(c.window_w, c.window_h, c.drawable_w, c.drawable_h, c.top);
    EXPECT_EQ(view.destination.x, c.expected.x) << c.label;
    EXPECT_EQ(view.destination.y, c.expected.y) << c.label;
    EXPECT_EQ(view.destination.w, c.expected.w) << c.label;
    EXPECT_EQ(view.destination.h, c.expected.h) << c.label;
    DesktopInput input;
    input.set_view(view);
    // The window point at the top-left corner of the game's picture is the room's (0, 0).
    double to_points = 1 / view.window_to_drawable;
    input.handle(button(SDL_MOUSEBUTTONDOWN, static_cast<int>(view.destination.x * to_points),
                        static_cast<int>(view.destination.y * to_points)));
    FrameInput frame = input.take();
    EXPECT_NEAR(frame.fingers[0].x, 0, 1.1) << c.label;
    EXPECT_NEAR(frame.fingers[0].y, 0, 1.1) << c.label;
  }
}

}  // namespace
}  // namespace quillon
