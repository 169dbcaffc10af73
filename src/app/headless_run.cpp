#include "app/headless_run.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "app/recording.h"
#include "app/rooms.h"
#include "app/version.h"
#include "platform/backend/headless/headless.h"
#include "platform/render/image.h"
#include "platform/runtime/board_replay.h"
#include "platform/runtime/replay.h"

namespace quillon {

std::optional<std::string> read_file(const std::string& path) {
  // A folder opens as a stream that reads as empty: it would replay as no input at all.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file is not an error: the insertion sets the fail state on `text`, not on `file`, and
  // the result is an empty string.
  if (file.bad()) return std::nullopt;
  return text.str();
}

namespace {

std::string hex(uint64_t value) {
  // Sixteen digits and the terminating zero; 255 comes out as 00000000000000ff, so hashes have one
  // width.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

std::optional<GameOptions> game_options(const CommandLine& line, std::string* error, const std::string& program) {
  GameOptions options;
  if (line.settings_file && !options.settings.load_file(*line.settings_file, error)) return std::nullopt;
  options.seed = line.seed;
  options.rooms = add_game_rooms;
  options.version = game_version();
  // One line, the first time; the store keeps trying and the window shows a note meanwhile.
  options.save_problem = [program](const std::string& why) {
    std::string line = program + ": progress is not being saved: " + why + "\n";
    std::fputs(line.c_str(), stderr);
  };
  options.save_notice = [program](const std::string& sentence) {
    std::string line = program + ": " + sentence + "\n";
    std::fputs(line.c_str(), stderr);
  };
  return options;
}

void set_headless_start(GameOptions& options, const CommandLine& line, const ReplayHeader& header,
                        const InputScript* script) {
  if (!line.seed_given && header.seed) options.seed = *header.seed;
  if (!line.settings_file && header.settings) options.settings.apply_text(*header.settings);
  // Headless runs keep no save file unless one is asked for, so bots never touch a player's progress;
  // a recorded play starts from the save it recorded, kept in memory.
  if (line.save_dir) {
    options.save_backend = std::make_unique<FileSaveBackend>(*line.save_dir + "/quillon.ini");
    options.video_count = std::make_unique<FileSaveBackend>(*line.save_dir + "/" + LocalRewardedVideo::count_file);
  } else {
    if (header.save) options.save_backend = std::make_unique<MemorySaveBackend>(*header.save);
    if (header.videos) options.video_count = std::make_unique<MemorySaveBackend>(*header.videos);
  }
  // A recording made with a world board answers from its own lines, with a stand-in for its secret.
  if (header.board_online) {
    std::map<int64_t, std::vector<BoardEvent>> events;
    if (script) events = script->board_events();
    options.board_client = std::make_unique<ReplayedBoard>(*header.board_online, std::move(events));
    options.board_store = std::make_unique<MemorySaveBackend>(board_file_from_shown(header.board_file.value_or("")));
  }
  double now = line.now ? *line.now : header.now ? *header.now : SystemClock().now();
  options.clock = std::make_unique<FrameClock>(now);
  // One play's replay begins at its loader, which takes its seed and date-time.
  if (header.from_loader) {
    options.first_room = "loader";
    options.replayed_play_start = PlayStart{options.seed, now};
  }
}

int run_headless_command(const CommandLine& line, const HeadlessReport& report) {
  auto fail = [&report](const std::string& message) {
    std::cerr << report.program << ": " << message << "\n";
    return 2;
  };
  std::string error;
  std::optional<GameOptions> options = game_options(line, &error, report.program);
  if (!options) return fail(error);
  std::optional<InputScript> script;
  if (line.input_file) {
    auto text = read_file(*line.input_file);
    if (!text) return fail("cannot read input file " + *line.input_file);
    script = InputScript::parse(*text, &error);
    if (!script) return fail(*line.input_file + ": " + error);
  }
  // A recorded play's header says how it started; what the command line gives wins.
  ReplayHeader header = script ? script->header() : ReplayHeader{};
  int64_t frames = line.frames;
  if (!line.frames_given && script) {
    if (!script->length()) return fail(*line.input_file + " has no events to tell its length: add --frames N");
    frames = *script->length();
    if (frames > max_replay_frames)
      return fail(*line.input_file + " lasts " + std::to_string(frames) + " frames, longer than a day of play (" +
                  std::to_string(max_replay_frames) + " frames)");
  }
  if (!header.version.empty() && header.version != game_version())
    std::cerr << report.program << ": " << *line.input_file << " was recorded by version " << header.version
              << " of the game, this is " << game_version() << ": its frames may differ\n";
  set_headless_start(*options, line, header, script ? &*script : nullptr);
  // The run written as a replay of its own, with its checks; each play's replay as the game keeps it.
  std::unique_ptr<ReplayFile> recording;
  if (line.record_file) {
    recording = ReplayFile::create(*line.record_file, &error, report.program);
    if (!recording) return fail(error);
    ReplayHeader recorded = start_recording(*options, options->clock->now(), [&recording](const std::string& text) {
      if (recording) recording->write(text);
    });
    recorded.from_loader = header.from_loader;
    recording->write(format_replay_header(recorded));
  }
  int plays = 0;
  if (line.plays_dir) {
    std::string dir = *line.plays_dir;
    options->play_finished = [dir, &plays, &report](const FinishedPlay& play) {
      std::string path = dir + "/play-" + std::to_string(++plays) + ".replay";
      std::ofstream file(path, std::ios::binary);
      file << play.replay;
      if (!file.flush()) std::cerr << report.program << ": cannot write " << path << "\n";
      std::cout << "play=" << plays << " " << outcome_line(play.outcome, play.frames) << "\n";
    };
  }

  Game game(std::move(*options));
  Engine& engine = game.engine();
  InputRecorder recorder;
  if (recording) {
    engine.add_input_listener([&](int64_t frame, const FrameInput& input) {
      if (frame > 0 && frame % check_every_frames == 0) recording->write(check_state(game).line(frame));
      recording->write(recorder.lines(frame, input));
    });
  }
  // The recording's checks: the run stops where its state parts from them.
  std::string parted;
  auto keep_on = [&](int64_t frame) {
    if (!script) return true;
    auto check = script->checks().find(frame);
    if (check == script->checks().end()) return true;
    std::string differs = parting(check_state(game), check->second);
    if (differs.empty()) return true;
    parted = "the replay parts from its recording at frame " + std::to_string(frame) + ": " + differs;
    return false;
  };
  run_headless(engine, script ? &*script : nullptr, frames, keep_on);
  if (recording) {
    recording->write(InputRecorder::end_line(engine.frame_count()));
    recording.reset();
  }
  if (!parted.empty()) {
    std::cerr << report.program << ": " << *line.input_file << ": " << parted << "\n";
    return 1;
  }
  const Image& frame = std::as_const(engine.renderer()).framebuffer();
  std::cout << "room=" << engine.room().name << " frame=" << engine.frame_count();
  if (report.memory_mb) std::cout << " memory_mb=" << report.memory_mb();
  if (report.frame_hash) std::cout << " hash=" << hex(image_hash(frame));
  std::cout << "\n";
  if (line.dump) {
    for (Instance* instance : engine.all())
      std::cout << instance->kind_name() << " " << instance->x << " " << instance->y << " " << instance->depth << "\n";
  }
  if (line.screenshot && !write_png(*line.screenshot, frame)) return fail("cannot write " + *line.screenshot);
  return 0;
}

}  // namespace quillon
