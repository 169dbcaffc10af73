// Start-up cost of the sound set: every effect and both music loops.
#include "audio/sounds.h"

#include <benchmark/benchmark.h>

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
  for (auto _ : state) benchmark::DoNotOptimize(make_sound(info).data());
}
BENCHMARK(BM_MakeSound)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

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
