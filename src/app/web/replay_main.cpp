// The headless game built for node: the command line of `quillon --headless`,
// and at the end the hash of the last frame, so that a recorded play can be
// replayed here and natively and the two frames compared.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/options.h"
#include "app/rooms.h"
#include "core/game.h"
#include "platform/backend/headless/headless.h"
#include "platform/render/image.h"
#include "platform/runtime/replay.h"

using namespace quillon;

namespace {

int fail(const std::string& message) {
  std::cerr << "quillon_replay: " << message << "\n";
  return 2;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!line) return fail(error);
  if (line->mode != CommandLine::Mode::headless) return fail("only --headless runs are made here");

  GameOptions options;
  if (line->settings_file && !options.settings.load_file(*line->settings_file, &error)) return fail(error);
  options.seed = line->seed;
  options.rooms = add_game_rooms;
  std::optional<InputScript> script;
  if (line->input_file) {
    auto text = read_file(*line->input_file);
    if (!text) return fail("cannot read input file " + *line->input_file);
    script = InputScript::parse(*text, &error);
    if (!script) return fail(*line->input_file + ": " + error);
  }
  if (line->save_dir) options.save_backend = std::make_unique<FileSaveBackend>(*line->save_dir + "/quillon.ini");
  options.clock = std::make_unique<FrameClock>(line->now ? *line->now : SystemClock().now());

  Game game(std::move(options));
  run_headless(game.engine(), script ? &*script : nullptr, line->frames);
  const Image& frame = game.engine().renderer().framebuffer();
  std::printf("room=%s frame=%" PRId64 " hash=%016" PRIx64 "\n", game.engine().room().name.c_str(),
              game.engine().frame_count(), image_hash(frame));
  if (line->dump) {
    for (Instance* instance : game.engine().all())
      std::cout << instance->kind_name() << " " << instance->x << " " << instance->y << " " << instance->depth << "\n";
  }
  if (line->screenshot && !write_png(*line->screenshot, frame)) return fail("cannot write " + *line->screenshot);
  return 0;
}
