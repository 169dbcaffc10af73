// Every screen's frame, side by side in one run: each screen is a game brought
// there by the golden replays' inputs (docs/screenshots) or a few presses, and
// the screens take turns, 40 rounds of 30 frames each, so that what else the
// shared machine does falls on all of them alike. Printed per screen: the
// minimum and median milliseconds per frame over the rounds and, beside them,
// the instructions per frame that callgrind counts over 30 frames, after 150
// (the room's pictures made behind the frames by then), the figure that holds
// when the machine is busy. Goal: every screen at most 0.5 ms.
//
//   bench_screens                 the table (callgrind runs when valgrind is installed)
//   bench_screens --no-callgrind  times only
//   bench_screens --hashes        every timed frame's hash, screen by screen, for
//                                 comparing two builds' pixels
//
// Then the frames that change the whole screen at once (a room's first frame, a
// panel opening, the results opening over the play): each is the one frame that
// does it, reached by its screen's input, timed over 10 games brought there
// (minimum and median) and counted by callgrind; what it asks to be made is
// made behind it, as the page does. `--hashes` covers them and the second after.
//
// After the table, what must not grow: the surface numbers after 300 openings
// of the achievements panel, and the picture bank's slots after every play a
// full power bar and the energies pay for (29), each ending on the results
// screen (which snapshots the play). Goal: flat.
//   bench_screens --benchmark_filter=...   each screen as a Google Benchmark
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/rooms.h"
#include "core/game.h"
#include "hub/layout.h"
#include "hub/stats_screen.h"
#include "made_assets.h"
#include "minigames/instructions/instructions.h"
#include "platform/render/image.h"
#include "platform/runtime/replay.h"
#include "platform/save/store.h"
#include "play/results.h"
#include "play/selector.h"
#include "rewards/achievements.h"

namespace quillon {
namespace {

constexpr int rounds = 40, frames_per_round = 30;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The numbers after `--name` on a golden replay's first line.
std::optional<double> argument(const std::string& line, const std::string& name) {
  size_t at = line.find("--" + name + " ");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(line.c_str() + at + name.size() + 3, nullptr);
}

struct Screen {
  std::string name;
  std::string golden;  // a docs/screenshots replay that brings the game there, or none
  std::string script;  // else this input, for `frames` frames
  int64_t frames = 0;
  // The input of the frames measured, counted from the first one.
  std::function<FrameInput(int64_t)> then = nullptr;
  // A screen that ends by itself (a play's clock) is brought back after this many frames.
  int64_t lasts = 1 << 30;
};

FrameInput no_input(int64_t) { return {}; }

// Up and down the achievements list, a finger dragging it a second each way.
FrameInput scrolling(int64_t frame) {
  FrameInput input{};
  int64_t at = frame % 60;
  if (at < 55) input.fingers[0] = {true, 320, 700 - double(at < 28 ? at : 55 - at) * 12};
  return input;
}

// The girl picked on the front screen (its play button), as the golden replays do.
const std::string open_stats = "302 press 0 320 752\n303 release 0\n";

// A screen a golden replay ends on; a play's own screen ends when its clock does.
Screen golden(std::string name, std::string replay, int64_t lasts = 1 << 30) {
  Screen s;
  s.name = std::move(name);
  s.golden = std::move(replay);
  s.lasts = lasts;
  return s;
}

Screen scripted(std::string name, std::string script, int64_t frames) {
  Screen s;
  s.name = std::move(name);
  s.script = std::move(script);
  s.frames = frames;
  return s;
}

std::vector<Screen> screens() {
  constexpr int64_t play = 450;
  std::vector<Screen> list = {scripted("front screen", "", 400),
                              scripted("stats screen", open_stats, 420),
                              golden("selector", "selector"),
                              golden("shop", "shop"),
                              golden("achievements", "achievements"),
                              golden("achievements scrolling", "achievements"),
                              golden("daily gift", "daily-gift"),
                              golden("lesson", "overlay"),
                              golden("paused", "paused"),
                              golden("results", "results"),
                              golden("jump rope", "jump-rope", play),
                              golden("punching bag", "punching-bag", play),
                              golden("balance", "balance", play),
                              golden("stepper", "stepper", play),
                              golden("barbell", "barbell", play),
                              golden("dumbbell", "dumbbell", play)};
  list[5].then = scrolling;
  for (Screen& s : list)
    if (!s.then) s.then = no_input;
  return list;
}

// A game on its screen, and how many of its frames have been measured.
struct Stage {
  const Screen* screen = nullptr;
  std::unique_ptr<Game> game;
  int64_t measured = 0;
  std::string room;
};

// A new game at the start of a screen's input, and the input's length.
std::unique_ptr<Game> start_game(const Screen& s, std::optional<InputScript>& script, int64_t& frames) {
  std::filesystem::path shots = std::filesystem::path(QUILLON_SOURCE_DIR) / "docs" / "screenshots";
  std::string input = s.script;
  frames = s.frames;
  double now = 20445.5;
  uint64_t seed = 1;
  std::string save;
  if (!s.golden.empty()) {
    input = read_text(shots / (s.golden + ".input"));
    std::string first = input.substr(0, input.find('\n'));
    frames = int64_t(argument(first, "frames").value_or(0));
    now = argument(first, "now").value_or(now);
    seed = uint64_t(argument(first, "seed").value_or(1));
    if (std::filesystem::exists(shots / (s.golden + ".ini"))) save = read_text(shots / (s.golden + ".ini"));
  }
  std::string error;
  script = InputScript::parse(input, &error);
  if (!script) {
    std::fprintf(stderr, "bench_screens: %s: %s\n", s.name.c_str(), error.c_str());
    std::exit(2);
  }
  GameOptions options;
  options.seed = seed;
  options.save_backend = std::make_unique<MemorySaveBackend>(save);
  options.clock = std::make_unique<FrameClock>(now);
  options.declare_assets = shared_assets;
  options.rooms = add_game_rooms;
  return std::make_unique<Game>(std::move(options));
}

void set_up(Stage& stage) {
  std::optional<InputScript> script;
  int64_t frames = 0;
  stage.game = start_game(*stage.screen, script, frames);
  for (int64_t f = 0; f < frames; ++f) stage.game->frame(script->at(f));
  stage.measured = 0;
  stage.room = stage.game->engine().room().name;
}

// Brought back when it has left its screen or lasted as long as it may.
void keep_on_screen(Stage& stage) {
  if (!stage.game || stage.game->engine().room().name != stage.room || stage.measured >= stage.screen->lasts)
    set_up(stage);
}

// A frame that changes the whole screen: the first after which `done` holds, on
// the way of `way`'s input (played on past its end with no touches, if need be).
struct Opening {
  std::string name;
  Screen way;
  std::function<bool(Game&)> done;
  // Or this many frames after that one: a room's first frame follows the one that entered it.
  int64_t after = 0;
};

std::vector<Opening> openings() {
  auto in_room = [](std::string room) { return [room](Game& game) { return game.engine().room().name == room; }; };
  auto strip_filled = [](Game& game) {
    minigame_popup* popup = game.engine().first<minigame_popup>();
    return popup && popup->scale_down() && at_least(popup->size(), 1);
  };
  return {
      {"hub entered", scripted("", "", 400), in_room("main")},
      {"hub's first frame", scripted("", "", 400), in_room("main"), 1},
      {"stats screen opening", scripted("", open_stats, 420),
       [](Game& game) { return game.engine().exists<stat_mats>(); }},
      {"selector opening", golden("", "selector"), [](Game& game) { return game.engine().exists<minigame_popup>(); }},
      {"selector strip filling", golden("", "selector"), strip_filled},
      {"loader entered", golden("", "jump-rope"), in_room("loader")},
      {"loader's first frame", golden("", "jump-rope"), in_room("loader"), 1},
      {"results opening", golden("", "results"), [](Game& game) { return game.engine().exists<results>(); }},
  };
}

constexpr int opening_games = 10;

// A game one frame before its opening; `at` is the opening's frame.
std::unique_ptr<Game> before_opening(const Opening& opening, std::optional<InputScript>& script, int64_t& at) {
  int64_t frames = 0;
  std::unique_ptr<Game> game = start_game(opening.way, script, frames);
  if (at < 0) {
    // Found once: the same input gives the same frames.
    std::optional<InputScript> again;
    std::unique_ptr<Game> scout = start_game(opening.way, again, frames);
    for (int64_t f = 0; f < frames + 3000 && at < 0; ++f) {
      scout->frame(again->at(f));
      if (opening.done(*scout)) at = f + opening.after;
    }
    if (at < 0) {
      std::fprintf(stderr, "bench_screens: %s never happens\n", opening.name.c_str());
      std::exit(2);
    }
  }
  for (int64_t f = 0; f < at; ++f) game->frame(script->at(f));
  return game;
}

// The opening frame alone: what it asks to be made is made behind it, as the page does.
void run_opening(Game& game, InputScript& script, int64_t at) {
  Engine& engine = game.engine();
  engine.make_behind_frames(true);
  game.frame(script.at(at));
  engine.make_behind_frames(false);
}

void run_frames(Stage& stage, int count, std::vector<uint64_t>* hashes = nullptr) {
  for (int i = 0; i < count; ++i) {
    stage.game->frame(stage.screen->then(stage.measured++));
    if (hashes) hashes->push_back(image_hash(std::as_const(stage.game->engine().renderer()).framebuffer()));
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Under callgrind: 30 frames of each screen counted, each dumped under its name.
int count_instructions(const std::vector<Screen>& list) {
  for (const Screen& s : list) {
    Stage stage;
    stage.screen = &s;
    set_up(stage);
    run_frames(stage, 5 * frames_per_round);  // what the first frames make is not counted
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    run_frames(stage, frames_per_round);
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(s.name.c_str());
  }
  for (const Opening& opening : openings()) {
    std::optional<InputScript> script;
    int64_t at = -1;
    std::unique_ptr<Game> game = before_opening(opening, script, at);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    run_opening(*game, *script, at);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::string name = "opening: " + opening.name;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
  }
  return 0;
}

// Runs this program under callgrind and reads each screen's count; empty if it cannot.
std::map<std::string, double> instructions_per_frame(const char* self) {
  std::map<std::string, double> counts;
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) return counts;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_screens." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string out = (dir / "callgrind.out").string();
  std::string command = "valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=" + out + " " + self +
                        " --counting >/dev/null 2>" + (dir / "log").string();
  if (std::system(command.c_str()) == 0) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().filename().string().rfind("callgrind.out", 0) != 0) continue;
      std::ifstream file(entry.path());
      std::string line, name;
      double total = -1;
      while (std::getline(file, line)) {
        const std::string trigger = "desc: Trigger: Client Request: ";
        if (line.rfind(trigger, 0) == 0) name = line.substr(trigger.size());
        if (line.rfind("totals: ", 0) == 0) total = std::strtod(line.c_str() + 8, nullptr);
      }
      bool opening = name.rfind("opening: ", 0) == 0;
      if (!name.empty() && total >= 0) counts[name] = opening ? total : total / frames_per_round;
    }
  } else {
    std::fprintf(stderr, "bench_screens: the callgrind run failed, see %s\n", (dir / "log").c_str());
    return counts;
  }
  std::filesystem::remove_all(dir);
  return counts;
}

void tap(Game& game, double x, double y) {
  FrameInput press{};
  press.fingers[0] = {true, x, y};
  game.frame(press);
  game.frame({});
}

void frames_until(Game& game, int limit, const std::function<bool()>& done) {
  for (int i = 0; i < limit && !done(); ++i) game.frame({});
}

void print_openings(const std::map<std::string, double>& counts) {
  std::printf("\nframes that change the whole screen, each the one frame, in %d games\n", opening_games);
  std::printf("%-24s %6s %8s %8s %14s\n", "frame", "at", "min ms", "median", "instructions");
  for (const Opening& opening : openings()) {
    std::vector<double> ms;
    int64_t at = -1;
    for (int i = 0; i < opening_games; ++i) {
      std::optional<InputScript> script;
      std::unique_ptr<Game> game = before_opening(opening, script, at);
      auto start = std::chrono::steady_clock::now();
      run_opening(*game, *script, at);
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      ms.push_back(took.count());
    }
    auto count = counts.find("opening: " + opening.name);
    char instructions[32] = "-";
    if (count != counts.end()) std::snprintf(instructions, sizeof instructions, "%.2fM", count->second / 1e6);
    std::printf("%-24s %6d %8.3f %8.3f %14s\n", opening.name.c_str(), int(at), *std::min_element(ms.begin(), ms.end()),
                median(ms), instructions);
  }
}

void print_growth(const std::vector<Screen>& list) {
  Stage panel;
  panel.screen = &list[4];  // the achievements panel open
  set_up(panel);
  Engine& hub = panel.game->engine();
  SurfaceId first = hub.renderer().surface_limit();
  int opened = 0;
  for (; opened < 300; ++opened) {
    achiev_popup* open = hub.first<achiev_popup>();
    if (!open) break;
    Box close = open->box();
    tap(*panel.game, (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    frames_until(*panel.game, 60, [&] { return !hub.exists<achiev_popup>(); });
    tap(*panel.game, layout::bottom_buttons[2].x - room_width, layout::bottom_buttons[2].y);
    frames_until(*panel.game, 60, [&] { return hub.exists<achiev_template>(); });
  }
  std::printf("surface numbers: %d after the first opening, %d after %d more (goal: flat)\n", int(first),
              int(hub.renderer().surface_limit()), opened);

  // Jump-rope plays nobody jumps in, restarted from their results for as long as they are paid
  // for: a power bar of 180 seconds (the most it holds), then the six energies; 29 plays.
  GameOptions options;
  options.save_backend = std::make_unique<MemorySaveBackend>("[powerbar]\nuse=1\ntime=180\n[items]\npowerbar=1\n");
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.declare_assets = shared_assets;
  options.rooms = add_game_rooms;
  options.first_room = "Jump_Rope";
  Game game(std::move(options));
  Engine& engine = game.engine();
  engine.set_drawing(false);
  int plays = 0;
  SpriteId after_first = 0;
  for (;; ++plays) {
    frames_until(game, 200, [&] { return engine.exists<instructions>(); });
    frames_until(game, 10, [] { return false; });
    tap(game, 320, 470 + instructions_panel_height / 2 - 10);
    frames_until(game, 2000, [&] { return engine.exists<results>(); });
    if (!engine.exists<results>()) break;
    frames_until(game, 200, [] { return false; });
    if (plays == 0) after_first = engine.sprites().id_limit();
    tap(game, 331, 695);
    frames_until(game, 100, [&] { return engine.room().name == "Jump_Rope" && !engine.exists<results>(); });
  }
  std::printf("picture bank slots: %d after the first play's results, %d after %d plays (goal: flat)\n",
              int(after_first), int(engine.sprites().id_limit()), plays);
}

void register_benchmarks(const std::vector<Screen>& list) {
  for (const Screen& s : list) {
    benchmark::RegisterBenchmark(("frame/" + s.name).c_str(), [&s](benchmark::State& bench) {
      Stage stage;
      stage.screen = &s;
      set_up(stage);
      for (auto _ : bench) {
        bench.PauseTiming();
        keep_on_screen(stage);
        bench.ResumeTiming();
        run_frames(stage, 1);
      }
    })->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  using namespace quillon;
  const std::vector<Screen> list = screens();
  bool callgrind = true, hashes = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--counting") return count_instructions(list);
    if (arg == "--no-callgrind") callgrind = false;
    if (arg == "--hashes") hashes = true;
    if (arg == "--growth") {
      print_growth(list);
      return 0;
    }
    if (arg.rfind("--benchmark", 0) == 0) {
      register_benchmarks(list);
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      return 0;
    }
  }
  std::vector<Stage> stages(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    stages[i].screen = &list[i];
    set_up(stages[i]);
  }
  if (hashes) {
    for (Stage& stage : stages) {
      std::vector<uint64_t> seen;
      run_frames(stage, frames_per_round * 2, &seen);
      uint64_t all = 1469598103934665603ull;
      for (uint64_t h : seen) all = (all ^ h) * 1099511628211ull;
      std::printf("%-24s %016" PRIx64 "\n", stage.screen->name.c_str(), all);
    }
    for (const Opening& opening : openings()) {
      std::optional<InputScript> script;
      int64_t at = -1;
      std::unique_ptr<Game> game = before_opening(opening, script, at);
      // The opening frame and a second after it, which draws from what the opening kept.
      uint64_t all = 1469598103934665603ull;
      for (int64_t f = at; f <= at + frames_per_round; ++f) {
        if (f == at)
          run_opening(*game, *script, at);
        else
          game->frame(script->at(f));
        all = (all ^ image_hash(std::as_const(game->engine().renderer()).framebuffer())) * 1099511628211ull;
      }
      std::printf("%-24s %016" PRIx64 "\n", opening.name.c_str(), all);
    }
    return 0;
  }
  std::vector<std::vector<double>> ms(list.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < list.size(); ++i) {
      keep_on_screen(stages[i]);
      auto start = std::chrono::steady_clock::now();
      run_frames(stages[i], frames_per_round);
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      ms[i].push_back(took.count() / frames_per_round);
    }
  }
  std::map<std::string, double> counts;
  if (callgrind) counts = instructions_per_frame(argv[0]);
  std::printf("%d rounds x %d frames, screens taking turns; goal: every screen at most 0.5 ms a frame\n", rounds,
              frames_per_round);
  std::printf("%-24s %8s %8s %14s\n", "screen", "min ms", "median", "instr/frame");
  for (size_t i = 0; i < list.size(); ++i) {
    double lowest = *std::min_element(ms[i].begin(), ms[i].end());
    auto count = counts.find(list[i].name);
    char instructions[32] = "-";
    if (count != counts.end()) std::snprintf(instructions, sizeof instructions, "%.2fM", count->second / 1e6);
    std::printf("%-24s %8.3f %8.3f %14s%s\n", list[i].name.c_str(), lowest, median(ms[i]), instructions,
                median(ms[i]) > 0.5 ? "  over" : "");
  }
  print_openings(counts);
  print_growth(list);
  return 0;
}
