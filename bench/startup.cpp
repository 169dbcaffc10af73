// What the game makes before its first frame: every picture, the glyphs of
// the sizes the screens use, and every sound. Goal: 400 ms or less in a
// Release build, and a peak resident size of 150 MB or less. The peak is
// printed after the runs (it is the whole process's, so it includes one full
// set of pictures and sounds alive at a time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "art/characters/rig.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/game.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace quillon {
namespace {

// The faces and cap heights the hub, the play frame and the results use.
const std::vector<std::pair<Face, double>> game_fonts = {
    {Face::display, 17}, {Face::display, 22}, {Face::display, 24}, {Face::display, 28}, {Face::display, 30},
    {Face::display, 32}, {Face::display, 44}, {Face::display, 64}, {Face::plain, 17},   {Face::plain, 20},
    {Face::plain, 24}};

std::string printable() {
  std::string s;
  for (char c = ' '; c <= '~'; ++c) s += c;
  return s;
}

void make_glyphs(Text& text, Renderer& renderer) {
  static const std::string all = printable();
  for (const auto& [face, size] : game_fonts) {
    FontId font = text.add_font(face, size);
    text.draw_text(renderer, font, 10, 100, all);
    ShadedStyle shaded;
    text.draw_text_shaded(renderer, font, 320, 300, "0123456789 lbs", shaded);
  }
}

// As the game starts: pictures and sounds by Game::build_all_assets, then the glyphs.
void make_everything() {
  SpriteBank bank;
  Mixer mixer;
  Game::build_all_assets(bank, mixer);
  Renderer renderer;
  Text text;
  make_glyphs(text, renderer);
  benchmark::DoNotOptimize(bank.size());
}

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) make_everything();
  state.counters["peak_MB"] = peak_megabytes();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllPictures(benchmark::State& state) {
  for (auto _ : state) {
    SpriteBank bank;
    declare_all_pictures(bank);
    bank.build();
    benchmark::DoNotOptimize(bank.size());
  }
}
BENCHMARK(BM_AllPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// By area, to see who spends the time.
void BM_PicturesOf(benchmark::State& state) {
  static void (*const areas[])(SpriteBank&) = {declare_shared_pictures, declare_character_pictures,
                                               declare_hub_pictures, declare_play_pictures};
  static const char* const names[] = {"shared", "characters", "hub", "play"};
  state.SetLabel(names[state.range(0)]);
  for (auto _ : state) {
    SpriteBank bank;
    areas[state.range(0)](bank);
    bank.build();
    benchmark::DoNotOptimize(bank.size());
  }
}
BENCHMARK(BM_PicturesOf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Glyphs(benchmark::State& state) {
  for (auto _ : state) {
    Renderer renderer;
    Text text;
    make_glyphs(text, renderer);
  }
}
BENCHMARK(BM_Glyphs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sounds(benchmark::State& state) {
  for (auto _ : state) {
    Mixer mixer;
    build_all_sounds(mixer);
  }
}
BENCHMARK(BM_Sounds)->Unit(benchmark::kMillisecond)->Iterations(3);

// One figure as the stats mat draws it: the unit cost of every character animation.
void BM_OneFigure(benchmark::State& state) {
  Image image = Image::make(160, 300);
  int character = 0;
  for (auto _ : state) {
    VectorCanvas canvas(image);
    canvas.scale(0.4);
    canvas.translate(200, 720);
    draw_character(canvas, character, 0, poses::idle(0.3));
    character = (character + 1) % 3;
  }
}
BENCHMARK(BM_OneFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("peak resident size: %.0f MB (goal 150 MB); start-up goal: BM_StartUp 400 ms\n",
              quillon::peak_megabytes());
  return 0;
}
