// The board's cost that grows with players: verifying one play's replay as
// `quillon-board verify` does, in process, with nothing drawn and no picture
// or sound made. The play is a minute of dumbbell swipes from its loader
// (tests/replays/dumbbell-minute.replay); the goal is 5 ms of CPU.
#include "board/verify.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

std::string minute_of_play() {
  std::ifstream file(QUILLON_SOURCE_DIR "/tests/replays/dumbbell-minute.replay", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void BM_VerifyAMinuteOfPlay(benchmark::State& state) {
  std::string replay = minute_of_play();
  long long frames = 0;
  for (auto _ : state) {
    quillon::board::Verdict verdict = quillon::board::verify_replay(replay);
    if (!verdict.play) {
      state.SkipWithError(verdict.refusal.c_str());
      return;
    }
    frames = verdict.play->frames;
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["play_frames"] = double(frames);
  state.counters["play_seconds"] = double(frames) / 30;
}
BENCHMARK(BM_VerifyAMinuteOfPlay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
