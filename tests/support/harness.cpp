/*
 * Runs a whole game inside a test, on files in a save folder and a clock the test can move. The
 * constructor writes the starting files, then build() makes the game from the stored options;
 * relaunch() goes through build() again on the same folder. Touches and keys only change pending
 * input, which reaches the game when frames() runs. Reads of the save go through the file, after a
 * flush, so they show what a new process would find. Pictures and sounds are shared between the
 * games of one program.
 */
#include "harness.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

#include "app/headless_run.h"
#include "app/rooms.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/save_keys.h"
#include "platform/backend/headless/fixture_board.h"
#include "platform/backend/headless/headless.h"
#include "platform/save/ini.h"
#include "platform/save/store.h"

namespace quillon::testing {

namespace {

// The demangled name is allocated with malloc, hence std::free as its deleter. When demangling
// fails the raw type name is used.
std::string readable(const std::type_info& kind) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : kind.name();
}

// Pictures and sounds are the same for every game of a test program: each is
// made once, when a game first needs it, and shared with the games after.
struct MadeAssets {
  std::shared_ptr<MadePictures> pictures = std::make_shared<MadePictures>();
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const SoundSamples>, std::less<>> sounds;

  // The lock is held while the samples are made, so a second thread asking for the same sound
  // waits for them instead of making them again.
  std::shared_ptr<const SoundSamples> sound(const SoundInfo& info) {
    std::lock_guard hold(lock);
    auto found = sounds.find(info.name);
    if (found == sounds.end())
      found = sounds.emplace(std::string(info.name), std::make_shared<const SoundSamples>(kept_samples(info))).first;
    return found->second;
  }
};

MadeAssets& made() {
  static MadeAssets assets;
  return assets;
}

void declare_shared_assets(SpriteBank& sprites, Mixer& mixer) {
  declare_all_pictures(sprites);
  sprites.share_made_pictures(made().pictures);
  // Each maker keeps a reference to its table entry and runs later, so the entries must outlive
  // the mixer's use of them.
  for (const SoundInfo& info : sound_table())
    mixer.declare(std::string(info.name), [&info] { return made().sound(info); });
}

std::filesystem::path make_temp_dir() {
  static std::mt19937_64 names(std::random_device{}());
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto dir = base / ("quillon-test-" + std::to_string(names()));
    // create_directory() gives false for a folder that exists, and the loop then tries another
    // name; a real failure throws, so it cannot loop for ever.
    if (std::filesystem::create_directory(dir)) return dir;
  }
}

}  // namespace

Harness::MissingObject::MissingObject(const std::type_info& kind, const std::string& room)
    : std::runtime_error("expected an object of kind " + readable(kind) + " in room " + room + ", found none") {}

// The argument is moved into options_ first, so dir_ and own_dir_ read options_ and rely on being
// declared after it.
Harness::Harness(HarnessOptions options)
    : options_(std::move(options)),
      dir_(options_.save_dir ? *options_.save_dir : make_temp_dir()),
      own_dir_(!options_.save_dir) {
  if (options_.save_text) {
    std::ofstream file(save_path(), std::ios::binary);
    file << *options_.save_text;
  }
  if (options_.board_text) {
    std::ofstream file(board_path(), std::ios::binary);
    file << *options_.board_text;
  }
  build();
}

// The game goes first, while its folder still exists for any last write. A folder given by the
// test is left alone.
Harness::~Harness() {
  game_.reset();
  std::error_code ignored;
  if (own_dir_) std::filesystem::remove_all(dir_, ignored);
}

void Harness::build() {
  GameOptions game;
  game.save_backend = std::make_unique<FileSaveBackend>(save_path().string());
  game.board_store = std::make_unique<FileSaveBackend>(board_path().string(), board_file_mode);
  if (options_.board) game.board_client = std::make_unique<BorrowedBoard>(*options_.board);
  game.video_count = std::make_unique<FileSaveBackend>((dir_ / LocalRewardedVideo::count_file).string());
  // The game owns the clock; clock_ only points at it, so it must be set anew whenever a game is
  // made.
  auto clock = std::make_unique<FrameClock>(options_.now);
  clock_ = clock.get();
  game.clock = std::move(clock);
  game.settings = options_.settings;
  game.seed = options_.seed;
  game.os = options_.os;
  game.rooms = add_game_rooms;
  game.first_room = options_.first_room;
  game.declare_assets = declare_shared_assets;
  game.picture_budget = options_.picture_budget;
  // The test may have put another clock in the options, so the pointer is taken again; it is null
  // if that clock is no FrameClock.
  if (options_.before_start) {
    options_.before_start(game);
    clock_ = dynamic_cast<FrameClock*>(game.clock.get());
  }
  // The old game is destroyed before the new one is made, so two games never share the save files
  // across a relaunch.
  game_.reset();
  game_ = std::make_unique<Game>(std::move(game));
  game_->engine().set_drawing(options_.drawing);
  if (options_.picture_threads > 0) {
    game_->engine().make_behind_frames(true);
    game_->engine().workshop().start_threads(options_.picture_threads);
  }
  held_ = {};
}

void Harness::frames(int count) {
  for (int i = 0; i < count; ++i) {
    FrameInput input = held_;
    input.key_up = key_up_;
    input.key_down = key_down_;
    input.interrupted = interrupted_;
    // Keys and interruptions last one frame: frames(3) after key() gives the key to the first
    // frame only, while held fingers stay down for all three.
    key_up_ = key_down_ = interrupted_ = false;
    game_->frame(input);
    drain_audio(engine().mixer());
  }
}

void Harness::frame(const FrameInput& input) {
  held_ = {};
  key_up_ = key_down_ = interrupted_ = false;
  game_->frame(input);
  drain_audio(engine().mixer());
}

// The room is checked before each frame, so no frame runs when the game is already there, and once
// more after the last.
bool Harness::frames_until_room(const std::string& name, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (room() == name) return true;
    frames(1);
  }
  return room() == name;
}

void Harness::skip_splash() { frames_until_room("main", 400); }

// A play runs on a frame clock of its own (core/play_replay.h): time set by a test moves both.
void Harness::set_now(double days) {
  clock_->set_now(days);
  // The comparison keeps a shared clock from being moved twice.
  if (auto* play = dynamic_cast<FrameClock*>(&engine().clock()); play && play != clock_) play->set_now(days);
}
void Harness::shift_clock(double seconds) {
  clock_->shift_seconds(seconds);
  // Without the comparison, a shift of 60 seconds would move a shared clock by 120.
  if (auto* play = dynamic_cast<FrameClock*>(&engine().clock()); play && play != clock_) play->shift_seconds(seconds);
}
double Harness::now() { return engine().clock().now(); }

// The finger needs a frame down and a frame up, or the game would never see the press.
void Harness::tap(double x, double y, int finger) {
  press(x, y, finger);
  frames(1);
  release(finger);
  frames(1);
}

void Harness::press(double x, double y, int finger) { held_.fingers[finger] = {true, x, y}; }

void Harness::move(double x, double y, int finger) {
  held_.fingers[finger].x = x;
  held_.fingers[finger].y = y;
}

// Only down changes, so the frame of the release still carries the finger's last place.
void Harness::release(int finger) { held_.fingers[finger].down = false; }

void Harness::key(Key which) { (which == Key::up ? key_up_ : key_down_) = true; }

void Harness::interrupt() { interrupted_ = true; }

void Harness::relaunch(std::optional<double> now) {
  // The time is the one asked for, else the running clock's, else the one quit() left in options_.
  // It is read before build() replaces the clock.
  double at = now ? *now : clock_ ? clock_->now() : options_.now;
  options_.now = at;
  build();
}

std::string Harness::board_file_text() const {
  game_->board().flush();
  std::ifstream file(board_path(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Harness::quit() {
  options_.now = clock_->now();
  // The clock dies with the game, so its time is kept and the pointer cleared before the reset.
  clock_ = nullptr;
  game_.reset();
}

std::string Harness::save_file_text() const {
  // The disk is written on the save's own thread: what the game closed is there once it is done.
  if (game_) game_->save().flush();
  std::ifstream file(save_path(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Harness::save_file_exists() const {
  if (game_) game_->save().flush();
  return std::filesystem::exists(save_path());
}

namespace {

// Tests name keys as text, the design's way; one the game does not have is a typo.
void expect_save_key(const std::string& section, const std::string& key) {
  // An unknown key fails the test but does not stop it; the caller still reads or writes the
  // value.
  for (const SaveKey& known : save_keys())
    if (known.section == section && known.key == key) return;
  ADD_FAILURE() << "[" << section << "] " << key << " is no key of the save file";
}

}  // namespace

double Harness::saved(const std::string& section, const std::string& key, double fallback) const {
  expect_save_key(section, key);
  auto value = IniDocument::parse(save_file_text()).get(section, key);
  return value ? *value : fallback;
}

std::string save_text(std::initializer_list<std::tuple<std::string, std::string, double>> values) {
  IniDocument document;
  for (const auto& [section, key, value] : values) {
    expect_save_key(section, key);
    document.set(section, key, value);
  }
  return document.serialize();
}

HeadlessRun run_headless(std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  std::string error;
  auto line = parse_command_line(args, &error);
  // Arguments that do not parse return here, before the captures start, so none is left open.
  if (!line) return {-1, "", error};
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  int status = run_headless_command(*line, {"quillon_replay", true});
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, out, ::testing::internal::GetCapturedStderr()};
}

}  // namespace quillon::testing
