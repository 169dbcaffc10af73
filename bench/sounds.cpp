// Start-up cost of the sound set: every effect and both music loops.
#include "audio/sounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "audio/music.h"

namespace quillon {
namespace {

void BM_BuildAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    Mixer mixer;
    build_all_sounds(mixer);
    benchmark::DoNotOptimize(mixer.samples(0).data());
  }
}
BENCHMARK(BM_BuildAllSounds)->Unit(benchmark::kMillisecond);

void BM_MakeSound(benchmark::State& state) {
  const SoundInfo& info = sound_table()[state.range(0)];
  state.SetLabel(std::string(info.name));
  for (auto _ : state) benchmark::DoNotOptimize(kept_samples(info).values());
}
BENCHMARK(BM_MakeSound)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

// Each sound made as the workshop makes it, one step per call: in the page
// every step must fit in what is left of a refresh. The longest step of each
// making, on average and at worst, and how many steps it took; in steps of
// the game's length, and of one piece each (the least a step can do).
void BM_MakeSoundInSteps(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const SoundInfo& info = sound_table()[state.range(0)];
  const double slice_ms = state.range(1) ? sound_slice_ms : 0;
  state.SetLabel(std::string(info.name) + (slice_ms > 0 ? "" : ", a piece a step"));
  double longest_sum = 0, worst = 0, steps = 0;
  for (auto _ : state) {
    Mixer mixer;
    auto job = mixer.making(mixer.declare(std::string(info.name), sound_maker(info, slice_ms)));
    double longest = 0;
    for (bool done = false; !done; ++steps) {
      const auto start = clock::now();
      done = job();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(clock::now() - start).count());
    }
    longest_sum += longest;
    worst = std::max(worst, longest);
  }
  const double makings = static_cast<double>(state.iterations());
  state.counters["longest_ms"] = longest_sum / makings;
  state.counters["worst_ms"] = worst;
  state.counters["steps"] = steps / makings;
}
BENCHMARK(BM_MakeSoundInSteps)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 23, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The music plus a coin beep started every game frame, as the results screen counts coins.
void BM_MixAGameFrame(benchmark::State& state) {
  Mixer mixer;
  build_all_sounds(mixer);
  const SoundId coin = mixer.find("coin_beep");
  mixer.play(mixer.find("music_game"), true);
  std::vector<float> out(2 * 1470);
  for (auto _ : state) {
    if (state.range(0)) mixer.play(coin, false);
    mixer.mix(out.data(), 1470);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixAGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillon

BENCHMARK_MAIN();
