#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/options.h"
#include "app/rooms.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "audio/wav.h"
#include "core/game.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/window.h"
#include "platform/render/image.h"
#include "platform/runtime/replay.h"
#include "platform/save/store.h"

using namespace quillon;

namespace {

int fail(const std::string& message) {
  std::cerr << "quillon: " << message << "\n";
  return 2;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int make_art_sheet(const std::string& path) {
  SpriteBank bank;
  declare_all_pictures(bank);
  bank.build();
  if (!write_art_sheet(bank, path)) return fail("cannot write " + path);
  std::cout << "wrote " << path << " (" << bank.size() << " pictures)\n";
  return 0;
}

int make_sound_sheet(const std::string& dir) {
  Mixer mixer;
  build_all_sounds(mixer);
  int written = write_sound_sheet(mixer, dir);
  if (written < 0) return fail("cannot write sounds to " + dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!line) return fail(error);

  if (line->mode == CommandLine::Mode::art_sheet) return make_art_sheet(*line->sheet_path);
  if (line->mode == CommandLine::Mode::sound_sheet) return make_sound_sheet(*line->sheet_path);

  GameOptions options;
  if (line->settings_file && !options.settings.load_file(*line->settings_file, &error)) return fail(error);
  options.seed = line->seed;
  options.rooms = add_game_rooms;

  if (line->mode == CommandLine::Mode::window) {
    // A player's game differs from run to run; tests and bug reports give a seed.
    if (!line->seed_given) options.seed = static_cast<uint64_t>(SystemClock().milliseconds());
    options.clock = std::make_unique<SystemClock>();
    std::string dir = line->save_dir ? *line->save_dir : default_save_dir();
    if (dir.empty()) std::cerr << "quillon: no folder for the save file; progress is kept in memory only\n";
    else options.save_backend = std::make_unique<FileSaveBackend>(dir + "/quillon.ini");
    Game game(std::move(options));
    WindowOptions window;
    window.max_frames = line->frames;
    if (line->screenshot) window.screenshot = *line->screenshot;
    return run_window(game.engine(), window);
  }

  std::optional<InputScript> script;
  if (line->input_file) {
    auto text = read_file(*line->input_file);
    if (!text) return fail("cannot read input file " + *line->input_file);
    script = InputScript::parse(*text, &error);
    if (!script) return fail(*line->input_file + ": " + error);
  }
  // Headless runs keep no save file unless one is asked for, so bots never touch a player's progress.
  if (line->save_dir) options.save_backend = std::make_unique<FileSaveBackend>(*line->save_dir + "/quillon.ini");
  options.clock = std::make_unique<FrameClock>(line->now ? *line->now : SystemClock().now());

  Game game(std::move(options));
  run_headless(game.engine(), script ? &*script : nullptr, line->frames);
  std::cout << "room=" << game.engine().room().name << " frame=" << game.engine().frame_count() << "\n";
  if (line->dump) {
    for (Instance* instance : game.engine().all())
      std::cout << instance->kind_name() << " " << instance->x << " " << instance->y << " " << instance->depth << "\n";
  }
  if (line->screenshot && !write_png(*line->screenshot, game.engine().renderer().framebuffer()))
    return fail("cannot write " + *line->screenshot);
  return 0;
}
