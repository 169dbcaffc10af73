#pragma once
// The board's verifier: a play's replay run again with the game's own rules, in
// this process, with nothing drawn and no sound, to find what its results showed.
// The file's own figures are never read: what the board keeps is what the replay
// gives. A replay may start at the play's loader (the game keeps one per play) or
// at the game's start, as `quillon --record` writes it, if it holds one play.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::board {

struct VerifiedPlay {
  int game = 0;        // mini-game number, 0 to 5
  bool timed = false;  // measured in seconds, else in points
  // The points, or for a time seconds * 100 + the fraction (0 to 30), as graded.
  long long value = 0;
  char grade = 'F';  // 'S', 'A', 'B', 'C' or 'F'
  bool pro_gear = false;
  long long frames = 0;  // from the play's loader to the frame its results were made
};

struct Verdict {
  std::optional<VerifiedPlay> play;
  std::string refusal;  // why not, in words; empty when play is set
};

// Never throws; refuses a replay of more than 30 minutes of play or of more than
// max_replay_bytes before running it, so its work is bounded.
Verdict verify_replay(std::string_view replay_text);

// The rules this build replays (core/play_replay.h); a replay of another is refused.
int simulation_version();

constexpr size_t max_replay_bytes = size_t(4) << 20;
constexpr long long max_play_frames = 30LL * 60 * 30;

// `game=<0..5> measure=<score|seconds> value=<n> grade=<S|A|B|C|F> pro_gear=<0|1> frames=<n>`
std::string verdict_line(const VerifiedPlay& play);

}  // namespace quillon::board
