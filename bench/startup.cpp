// What the game makes before its first frame, and what behind it.
//   BM_FirstFrame: a new game, up to its first frame drawn (only the splash's
//     pictures are made first). Goal: 100 ms or less in a Release build. The
//     window's own start, from exec to the first frame it shows, with SDL's
//     opening beside the game's, is bench/window_start.py.
//   BM_HubReady: from the start until the hub's pictures and the sounds are
//     made by the worker threads, beside frames paced at 30 a second as the
//     window runs them. Goal: well inside the splash's 300 frames (10 s).
//   BM_Group: each room's group made on one thread, as the loader would find
//     it with nothing held. Goal: each under the loader's 30 frames (1 s).
// The peak resident size is printed after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/rooms.h"
#include "art/characters/rig.h"
#include "art/groups.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/game.h"
#include "core/start_up.h"
#include "minigames/minigames.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "play/minigame_table.h"

namespace quillon {
namespace {

constexpr int worker_threads = 2;  // as the desktop window runs

std::unique_ptr<Game> new_game(bool threads) {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.rooms = add_game_rooms;
  auto game = std::make_unique<Game>(std::move(options));
  game->engine().make_behind_frames(true);
  if (threads) game->engine().workshop().start_threads(worker_threads);
  return game;
}

bool sounds_made(Mixer& mixer) {
  for (const SoundInfo& info : sound_table())
    if (info.name != game_music && !mixer.made(mixer.find(info.name))) return false;
  return true;
}

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto game = new_game(false);
    game->frame({});
    benchmark::DoNotOptimize(game->engine().renderer().framebuffer().pixels.data());
    state.PauseTiming();
    game.reset();  // its work behind the frames is dropped, unmade
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HubReady(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto game = new_game(true);
    std::vector<PictureGroup> hub = game->engine().room_pictures(main_room);
    int frame = 0;
    do {
      game->frame({});
      ++frames;
      std::this_thread::sleep_until(start + ++frame * std::chrono::microseconds(33333));
    } while (!(game->engine().sprites().ready(hub) && sounds_made(game->engine().mixer())));
  }
  state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_HubReady)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A room's groups as the loader makes them: the play frame's, and the
// mini-game's for the heaviest figure (character 2 at body state 0).
std::vector<std::pair<std::string, std::vector<PictureGroup>>> room_groups() {
  std::vector<std::pair<std::string, std::vector<PictureGroup>>> rooms = {
      {"splash", {{picture_groups::splash}}},
      {"hub", {{picture_groups::hub}, {picture_groups::hub, Figure{2, 0}}}},
      {"play", {{picture_groups::play}}},
  };
  for (const MinigameRow& row : game_minigame_rows())
    rooms.push_back({row.room_name, {{row.picture_group, Figure{2, 0}}}});
  return rooms;
}

void BM_Group(benchmark::State& state) {
  auto rooms = room_groups();
  const auto& [name, groups] = rooms[size_t(state.range(0))];
  state.SetLabel(name);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SpriteBank bank;
    declare_all_pictures(bank);
    state.ResumeTiming();
    for (const PictureGroup& group : groups) bank.build_group(group.name, group.figure);
    bytes = bank.made_bytes();
  }
  state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_Group)->DenseRange(0, 2 + minigame_count)->Unit(benchmark::kMillisecond)->Iterations(3);

// The faces and cap heights the hub, the play frame and the results use.
const std::vector<std::pair<Face, double>> game_fonts = {{Face::display, 17}, {Face::display, 22}, {Face::display, 24},
                                                         {Face::display, 28}, {Face::display, 30}, {Face::display, 32},
                                                         {Face::display, 44}, {Face::display, 64}, {Face::plain, 17},
                                                         {Face::plain, 20},   {Face::plain, 24}};

void BM_Glyphs(benchmark::State& state) {
  for (auto _ : state) {
    Text text;
    for (const auto& [face, size] : game_fonts) benchmark::DoNotOptimize(text.add_font(face, size));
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

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("goals: BM_FirstFrame 100 ms, BM_HubReady well under 10 s (300 frames), each BM_Group under 1 s\n");
  std::printf("peak resident size of these runs: %.0f MB\n", quillon::peak_megabytes());
  return 0;
}
