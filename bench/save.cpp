// The save file's costs as the game pays them: the full load at every start of the hub,
// and a write-through (open, write, close) up to three times a second, on the game's
// thread and, natively, with the disk written on the store's writer thread.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/save/store.h"

namespace quillon {
namespace {

struct SavedSection {
  const char* name;
  std::vector<const char*> keys;
};

// Every section and key the game saves.
const std::vector<SavedSection>& game_sections() {
  static const std::vector<const char*> minigames = {"0", "1", "2", "3", "4", "5"};
  static const std::vector<SavedSection> sections = {
      {"scroll", {"set", "char"}},
      {"daily", {"day", "time", "hours", "minutes", "seconds"}},
      {"energy", {"filling", "seconds", "date"}},
      {"f-grade", minigames},
      {"c-grade", minigames},
      {"b-grade", minigames},
      {"a-grade", minigames},
      {"s-grade", minigames},
      {"global_char0", minigames},
      {"global_char1", minigames},
      {"global_char2", minigames},
      {"sec1", {"coins", "energy", "char2", "char3"}},
      {"minigame_size", {"0", "1", "2"}},
      {"state", {"char1", "char2", "char3"}},
      {"weight", {"0", "1", "2"}},
      {"achievements",
       {"ach0", "ach1", "ach2", "ach3", "ach4", "ach5", "ach6", "ach7", "ach8", "ach9", "ach10", "ach11", "ach12",
        "ach13"}},
      {"ace", {"row", "grade"}},
      {"juice", {"games"}},
      {"items", {"headband", "progear", "powerbar", "vip", "energydrink"}},
      {"using", {"headband", "progear"}},
      {"powerbar", {"use", "time"}},
      {"bought", {"energy_drink"}},
      {"best", {"0", "4", "5"}},
      {"best_time_seconds", {"0", "1", "2"}},
      {"best_time_milliseconds", {"0", "1", "2"}},
      {"options", {"sfx", "bgm"}},
      {"loader", {"goto"}},
      {"bought_items", {"0", "1", "2", "3", "4"}},
  };
  return sections;
}

// A late game: date-times with a time of day, weights with fractions, counters.
std::string full_save_text() {
  IniDocument document;
  int i = 0;
  for (const SavedSection& section : game_sections()) {
    for (const char* key : section.keys) {
      std::string_view name = key;
      double value =
          (name == "time" || name == "date") ? 20445.123456789 + i / 86400.0 : (i * 37 % 300) + (i % 3) * 0.25;
      document.set(section.name, key, value);
      ++i;
    }
  }
  return document.serialize();
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void BM_ParseFullSave(benchmark::State& state) {
  const std::string text = full_save_text();
  for (auto _ : state) benchmark::DoNotOptimize(IniDocument::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFullSave);

// What the hub does at its start: a new store, the file read and parsed, every key read.
void BM_LoadFullSaveFromFile(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.file("quillon.ini");
  FileSaveBackend(path).store(full_save_text());
  for (auto _ : state) {
    SaveStore store(std::make_unique<FileSaveBackend>(path));
    store.open();
    double sum = 0;
    for (const SavedSection& section : game_sections()) {
      for (const char* key : section.keys) sum += store.read(section.name, key, 0);
    }
    store.close();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoadFullSaveFromFile);

void BM_SerializeFullSave(benchmark::State& state) {
  const IniDocument document = IniDocument::parse(full_save_text());
  for (auto _ : state) benchmark::DoNotOptimize(document.serialize());
}
BENCHMARK(BM_SerializeFullSave);

// One tick of a clock: a changed value written through to a real file.
void BM_WriteThroughToFile(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.file("quillon.ini");
  FileSaveBackend(path).store(full_save_text());
  SaveStore store(std::make_unique<FileSaveBackend>(path));
  double seconds = 0;
  for (auto _ : state) {
    store.open();
    store.write("powerbar", "time", ++seconds);
    store.close();
  }
  if (store.stores() != static_cast<int>(state.iterations())) state.SkipWithError("a close did not store");
}
BENCHMARK(BM_WriteThroughToFile)->Unit(benchmark::kMicrosecond);

// What a tick costs the game's thread when the disk is written on the store's writer
// thread, as the game does natively: the time of open, write and close alone, at the
// clocks' pace (the disk has finished the last store before the next tick comes), with
// the 50th and 99th percentiles and the worst close among them.
void BM_WriteThroughOnWriterThread(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.file("quillon.ini");
  FileSaveBackend(path).store(full_save_text());
  SaveStore store(std::make_unique<FileSaveBackend>(path), {}, SaveStore::Writer::thread);
  std::vector<double> microseconds;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.open();
    store.write("powerbar", "time", ++seconds);
    store.close();
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    microseconds.push_back(took * 1e6);
    // Ticks come a third of a second apart at the most: the writer is asleep again by then.
    store.flush();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::sort(microseconds.begin(), microseconds.end());
  auto at = [&microseconds](double fraction) {
    return microseconds[std::min(microseconds.size() - 1, static_cast<size_t>(fraction * microseconds.size()))];
  };
  if (!microseconds.empty()) {
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = microseconds.back();
  }
  if (store.stores() != static_cast<int>(state.iterations())) state.SkipWithError("a close did not store");
}
BENCHMARK(BM_WriteThroughOnWriterThread)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same, the store done on the game's thread, as the browser does: each close waits for the disk.
void BM_WriteThroughOnTheGameThread(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.file("quillon.ini");
  FileSaveBackend(path).store(full_save_text());
  SaveStore store(std::make_unique<FileSaveBackend>(path));
  std::vector<double> microseconds;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.open();
    store.write("powerbar", "time", ++seconds);
    store.close();
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    microseconds.push_back(took * 1e6);
  }
  std::sort(microseconds.begin(), microseconds.end());
  if (!microseconds.empty()) {
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
    state.counters["max_us"] = microseconds.back();
  }
}
BENCHMARK(BM_WriteThroughOnTheGameThread)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same tick when the value did not change: nothing may reach the disk.
void BM_WriteThroughUnchanged(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.file("quillon.ini");
  FileSaveBackend(path).store(full_save_text());
  SaveStore store(std::make_unique<FileSaveBackend>(path));
  for (auto _ : state) {
    store.open();
    store.write("powerbar", "time", 180);
    store.close();
  }
  if (store.stores() > 1) state.SkipWithError("an unchanged close stored");
}
BENCHMARK(BM_WriteThroughUnchanged);

}  // namespace
}  // namespace quillon

BENCHMARK_MAIN();
