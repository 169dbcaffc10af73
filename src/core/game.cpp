#include "core/game.h"

#include <stdexcept>

#include "art/groups.h"
#include "art/picture_boxes.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/start_up.h"

namespace quillon {

namespace {

std::unique_ptr<Clock> clock_or_default(std::unique_ptr<Clock> clock) {
  return clock ? std::move(clock) : std::make_unique<FrameClock>(0);
}

std::unique_ptr<SaveBackend> backend_or_memory(std::unique_ptr<SaveBackend> backend) {
  return backend ? std::move(backend) : std::make_unique<MemorySaveBackend>();
}

SaveStore::Writer writer_for(bool thread) {
#ifdef __EMSCRIPTEN__
  (void)thread;
  return SaveStore::Writer::caller;
#else
  return thread ? SaveStore::Writer::thread : SaveStore::Writer::caller;
#endif
}

}  // namespace

Game::Game(GameOptions options)
    : settings_(options.settings),
      engine_(clock_or_default(std::move(options.clock)), options.seed),
      save_(
          backend_or_memory(std::move(options.save_backend)),
          [this](const std::string& line) { engine_.log().line(line); }, writer_for(options.save_writer_thread)),
      board_(std::move(options.board_client), std::move(options.board_store)) {
  // A game with no rooms would run nothing, silently; fail before the assets are made.
  if (!options.rooms) throw std::invalid_argument("a game needs its rooms (GameOptions::rooms, app/rooms.h)");
  if (options.save_problem) save_.set_problem_listener(std::move(options.save_problem));
  version_ = std::move(options.version);
  replayed_play_start_ = options.replayed_play_start;
  play_finished_ = std::move(options.play_finished);
  // Every front end runs the engine's frames; the listener sees each before it runs.
  engine_.add_input_listener([this](int64_t frame, const FrameInput& input) {
    board_.frame(frame);
    record_frame(frame, input);
  });
  if (options.save_notice) save_.set_notice_listener(std::move(options.save_notice));
  // The save is claimed as the run starts, so that a second copy says so at once.
  save_.owns_save();
  board_.set_owner_check([this] { return save_.owns_save(); });
  engine_.set_context(this);
  engine_.set_os(options.os);
  if (LocalRewardedVideo* video = engine_.local_video()) {
    video->set_reward(settings_.reward_amount, settings_.reward_currency);
    video->set_ledger(std::move(options.video_count), [this] { return save_.owns_save(); });
  }
  if (options.declare_assets)
    options.declare_assets(engine_.sprites(), engine_.mixer());
  else
    declare_all_assets(engine_.sprites(), engine_.mixer());
  engine_.sprites().set_budget(options.picture_budget);
  if (options.makes_nothing) {
    engine_.set_making(false);
    engine_.set_drawing(false);
    engine_.sprites().use_known_boxes(known_picture_box);
  }
  options.rooms(engine_);
  // Only what the splash shows is made before the first frame; the splash
  // itself asks for the hub's pictures.
  if (!options.makes_nothing) engine_.sprites().build_group(picture_groups::splash);
  engine_.start(options.first_room);
  if (!options.makes_nothing) make_assets_at_start();
}

Game::~Game() = default;

void Game::declare_all_assets(SpriteBank& sprites, Mixer& mixer) {
  declare_all_pictures(sprites);
  declare_all_sounds(mixer);
}

// The hub's and the effects' sounds are made behind the splash; the in-game
// music waits for the first play (the loader asks for it).
void Game::make_assets_at_start() {
  for (const SoundInfo& info : sound_table())
    if (info.name != game_music) engine_.make_sound_soon(info.name);
}

void Game::frame(const FrameInput& input) { engine_.frame(input); }

bool Game::take_over_save() {
  if (!save_.take_over()) return false;
  board_.read_again();
  return true;
}

void Game::reset_progress() {
  save_.replace_with_defaults();
  // The board's rows stay the player's: only the plays that wait go.
  board_.forget_plays();
  save_.open();
  save_.close();
  state_ = State();
  engine_.goto_room("main");
}

namespace {

RecordLoader record_loader = nullptr;

}  // namespace

void set_record_loader(RecordLoader loader) { record_loader = loader; }

void Game::start_play() {
  ++plays_started_;
  PlayStart start;
  if (replayed_play_start_) {
    start = *replayed_play_start_;
    replayed_play_start_.reset();
  } else {
    // A new seed each play, from the generator: a session's plays differ, and a headless run stays the same.
    start.seed = (uint64_t(engine_.random().next()) << 32) | engine_.random().next();
    start.now = engine_.clock().now();
  }
  ReplayHeader header;
  header.version = version_;
  header.simulation = simulation_version;
  header.from_loader = true;
  header.seed = start.seed;
  header.now = start.now;
  std::string settings = settings_.changed_text();
  if (!settings.empty()) header.settings = settings;
  std::string document = save_.document().serialize();
  if (!document.empty()) header.save = document;

  engine_.random().reseed(start.seed);
  engine_.run_on_game_time(start.now);
  engine_.forget_touches();
  if (record_loader) record_loader(*this);

  play_.emplace();
  play_->replay = format_replay_header(header);
}

void Game::record_frame(int64_t frame, const FrameInput& input) {
  if (!play_) return;
  if (!play_->first_frame) play_->first_frame = frame;
  int64_t at = frame - *play_->first_frame;
  if (at > 0 && at % check_every_frames == 0) play_->replay += check_state(*this).line(at);
  play_->replay += play_->recorder.lines(at, input);
}

void Game::finish_play(const PlayOutcome& outcome) {
  ++plays_finished_;
  if (!play_ || !play_->first_frame) return;
  FinishedPlay finished;
  finished.outcome = outcome;
  finished.frames = engine_.frame_count() - *play_->first_frame + 1;
  finished.replay = std::move(play_->replay) + InputRecorder::end_line(finished.frames);
  play_.reset();
  last_play_ = std::move(finished);
  if (play_finished_) play_finished_(*last_play_);
}

void Object::sound_effect(std::string_view name) const {
  if (state().sfx == 1) engine().sound().play(name);
}

}  // namespace quillon
