// The save file's costs at the hub: the full load at every start of the hub,
// one write-through store, and the longest daily catch-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/rooms.h"
#include "core/clocks.h"
#include "core/game.h"
#include "platform/save/ini.h"
#include "platform/save/store.h"

using namespace quillon;

namespace {

// Creating a directory that already exists is no error, so repeated runs share it and overwrite
// its files.
std::filesystem::path bench_dir() {
  auto dir = std::filesystem::temp_directory_path() / "quillon-bench-core";
  std::filesystem::create_directories(dir);
  return dir;
}

GameOptions hub_options(const std::filesystem::path& file) {
  GameOptions options;
  options.save_backend = std::make_unique<FileSaveBackend>(file.string());
  options.clock = std::make_unique<FrameClock>(20445.5);
  // Declares no pictures or sounds, so making them adds nothing to the measured time.
  options.declare_assets = [](SpriteBank&, Mixer&) {};
  options.rooms = add_game_rooms;
  options.first_room = "main";
  return options;
}

void full_load(benchmark::State& bench) {
  auto file = bench_dir() / "full.ini";
  {
    // Fills the file with 6 grades in each of 5 sections, 30 entries, plus the coins. The stream
    // is a temporary, so the file is closed before the game below opens it.
    IniDocument document;
    for (int m = 0; m < 6; ++m)
      for (const char* section : {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"})
        document.set(section, std::to_string(m), 3);
    document.set("sec1", "coins", 1234);
    std::ofstream(file) << document.serialize();
  }
  Game game(hub_options(file));
  for (auto _ : bench) {
    // The room change and the frame after it are timed together.
    game.engine().goto_room("main");
    game.frame({});
  }
}
BENCHMARK(full_load);

void write_through(benchmark::State& bench) {
  SaveStore store(std::make_unique<FileSaveBackend>((bench_dir() / "write.ini").string()));
  double coins = 0;
  for (auto _ : bench) {
    store.open();
    // The value grows each time, so no store repeats the one before.
    store.write("sec1", "coins", ++coins);
    store.close();
  }
}
BENCHMARK(write_through);

void daily_catch_up(benchmark::State& bench) {
  int stores = 0;
  for (auto _ : bench) {
    SaveStore store(std::make_unique<MemorySaveBackend>());
    // State and store are made anew each time, so every iteration catches up over the same gap,
    // from 20445.0 to 20446.5.
    State state;
    state.daily_hours = 23;
    state.daily_minutes = 59;
    state.daily_seconds = 59;
    state.daily_time = 20445.0;
    store.open();
    calculate_time_difference(state, store, 20446.5);
    store.close();
    // The inputs are fixed, so the last iteration's count stands for all.
    stores = store.stores();
    benchmark::DoNotOptimize(state.daily_seconds);
  }
  bench.counters["stores"] = stores;
}
BENCHMARK(daily_catch_up)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
