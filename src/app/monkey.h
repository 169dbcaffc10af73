#pragma once
// A careless player for soak runs: taps, drags, long holds and two-finger
// presses, now and then an arrow key or the player taken away, mostly aimed
// at what can be pressed on screen (the live instances' press boxes). It
// draws from a stream of its own, so a seed gives the same play every time
// and the game's own random numbers are left as they are.
//
// `quillon --headless --monkey SEED --frames N` plays with it and reports what a
// soak looks for, on standard output: `monkey room=<name> frame=<n>` the first time
// a room is entered, `monkey hub: ...` with what the first hub loaded, `monkey
// frame=<n> room=<name> memory_mib=<n>` every `progress_every` frames, `monkey hang:
// ...` for a frame slower than the hang limit of wall-clock time, and at the end the
// `room=` line of every headless run and `monkey seed=...` with the frames, the
// rooms (`<name>:<times entered>x<frames spent>`), those of the mini-games never
// reached, the longest frame and the peak memory. SIGINT or SIGTERM ends the run
// after the frame, with its report. Crashes and sanitizer reports end the program
// as they would any run.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/options.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/random.h"

namespace quillon {

class Monkey {
 public:
  // A monkey that `resets` says yes to "Reset all progress?" now and then; otherwise
  // it never does, so that what a soak gives it (every room open, coins) lasts.
  explicit Monkey(uint64_t seed, bool resets = false) : random_(seed), resets_(resets) {}

  // The input of the engine's next frame, from what is on screen now.
  FrameInput next(const Engine& engine);

  struct Button {
    Box box;
    std::string name;  // its kind and which of its press areas
  };

 private:
  struct Touch {
    int frames_left = 0;  // held while above 0; released in the frame it reaches 0
    double x = 0, y = 0;
    double dx = 0, dy = 0;  // a drag's step per frame
  };
  void start_gesture(const Engine& engine);
  void start_touch(int finger, const Engine& engine, int frames, bool drag);
  std::pair<double, double> target(const Engine& engine);

  Random random_;
  bool resets_;
  std::map<std::string, int> aimed_;  // how often each button was aimed at
  std::array<Touch, finger_count> touches_{};
  struct Hammer {
    int taps_left = 0;
    int wait = 0;  // frames to the next tap
    double x = 0, y = 0;
  } hammer_;
  int idle_ = 0;
  bool key_up_ = false, key_down_ = false, interrupt_ = false;
};

struct MonkeyLimits {
  double hang_seconds = 5;  // a frame slower than this is a hang
  int64_t progress_every = 1000;
};

// Runs the game headless with the monkey for line.frames frames; returns the exit
// status: 0, 1 when a frame hung, 2 after a one-line error.
int run_monkey_command(const CommandLine& line, const MonkeyLimits& limits = {});

// The resident memory of this process in MiB, or a negative number where it cannot be read.
double resident_mib();

}  // namespace quillon
