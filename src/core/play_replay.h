#pragma once
// A replay of one play, that anyone can check: at the loader's first frame (a
// launch from the selector or a restart from the results) the game re-seeds its
// generator from a new seed, runs on a frame clock from the date-time of that
// moment and rebuilds its record from the save document, so that the play
// depends on nothing but what its replay's header holds (the simulation version,
// that seed, date-time, the settings and that save) and its input lines. Every
// play's replay is kept in memory as it goes, in every build, and handed over
// when its results are made.
//
// `# check <frame> <hash> ...` lines every 30 frames hold a hash of the game's
// state (the record, the room's objects, the generator: never pixels or sound),
// so that a replay that parts from its recording stops where it does.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/replay.h"

namespace quillon {

class Game;

// Bumped with any change to the rules, to the boxes that presses hit or to the
// replay format: a build verifies only the plays its own rules replay.
// tests/replays/outcomes.txt records it with the golden replays' outcomes.
constexpr int simulation_version = 4;

constexpr int64_t check_every_frames = 30;

// How a play starts at the loader: the header's seed and date-time.
struct PlayStart {
  uint64_t seed = 0;
  double now = 0;
};

// What the results screen of a play showed and its settlement saved.
struct PlayOutcome {
  int game = 0;
  bool timed = false;
  long long value = 0;  // the points, or for a time seconds * 100 + the fraction (0 to 30)
  int grade = 0;        // grade code, 0 (F) to 4 (S)
  bool pro_gear = false;
};

// `game=<0..5> measure=<score|seconds> value=<n> grade=<S|A|B|C|F> pro_gear=<0|1> frames=<n>`
std::string outcome_line(const PlayOutcome& outcome, int64_t frames);

struct FinishedPlay {
  PlayOutcome outcome;
  std::string replay;  // from the loader's first frame to the frame the results were made
  int64_t frames = 0;  // that many frames
};

// The game's state as a check line gives it. Its parts say what differs where a
// replay parts: the room, the number of objects, the record, the objects, the generator.
struct StateCheck {
  uint64_t hash = 0;
  int room = -1;
  int objects = 0;
  uint32_t record = 0, instances = 0, random = 0;

  // "# check <frame> <hash> room=<n> objects=<n> record=<hex> instances=<hex> random=<hex>\n"
  std::string line(int64_t frame) const;
};

StateCheck check_state(Game& game);

// Empty when the state is the recorded one; else what differs, in words.
std::string parting(const StateCheck& now, const ReplayCheck& recorded);

}  // namespace quillon
