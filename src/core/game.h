#pragma once
// The game: the engine with the game's rooms, the game-state record, the save
// file and the deployment settings. Every object of the game reaches these
// through the `Object` base below.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/play_replay.h"
#include "core/state.h"
#include "core/world_board.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/save/store.h"

namespace quillon {

struct GameOptions {
  std::unique_ptr<SaveBackend> save_backend;  // where quillon.ini lives
  // Where the rewarded videos watched today are counted, beside the save; in memory when none.
  std::unique_ptr<SaveBackend> video_count;
  // Natively the disk is written on a thread of its own, so no frame waits for it; the
  // browser's storage is written at once.
  bool save_writer_thread = true;
  // Told once, at the first store that fails, why progress is not being saved; it may
  // be called from the save's writer thread.
  std::function<void(const std::string&)> save_problem;
  // The world board's client (none: no board, nothing is ever sent) and the
  // file beside the save that holds the board identity and the waiting plays.
  std::unique_ptr<BoardClient> board_client;
  std::unique_ptr<SaveBackend> board_store;
  // Told, as a sentence, that another copy of the game keeps the save (at the start), and
  // that this copy took it over once that one quit (at an entry into the hub).
  std::function<void(const std::string&)> save_notice;
  std::unique_ptr<Clock> clock;  // a FrameClock when none is given
  Settings settings;
  uint64_t seed = 1;
  OsKind os = OsKind::desktop;
  // Declares the pictures and sounds; by default every one of the game's.
  // Tests pass one that shares what it makes with every game of the program.
  std::function<void(SpriteBank&, Mixer&)> declare_assets;
  // Adds the game's rooms to the engine: app/rooms.h has them all (core cannot
  // name the rooms of the layers above it). A game without them throws
  // std::invalid_argument.
  std::function<void(Engine&)> rooms;
  std::string first_room = "splash";
  // Made pictures that no room wants are kept while all made ones fit, so
  // that a room visited again finds its pictures made.
  size_t picture_budget = default_picture_budget;
  static constexpr size_t default_picture_budget = size_t(48) << 20;
  // Nothing drawn and no picture, sound or font made at all, the boxes that presses
  // hit taken from art/picture_boxes.h: the board's verifier replays this way.
  bool makes_nothing = false;
  // The game's version, written in each play's replay.
  std::string version;
  // A replayed play's start: its loader takes this seed and date-time instead of new ones.
  std::optional<PlayStart> replayed_play_start;
  // Told when a play's results are made, with its replay.
  std::function<void(const FinishedPlay&)> play_finished;
};

class Game {
 public:
  explicit Game(GameOptions options);
  ~Game();

  void frame(const FrameInput& input);

  Engine& engine() { return engine_; }
  State& state() { return state_; }
  SaveStore& save() { return save_; }
  WorldBoard& board() { return board_; }
  // Only the copy that keeps the save writes it, or sends what it played anywhere.
  bool owns_save() { return save_.owns_save(); }
  // Takes the save over once the copy that kept it has quit (SaveStore::take_over), and
  // reads the board file that copy left too. True when this copy keeps the save now.
  bool take_over_save();
  const Settings& settings() const { return settings_; }

  // Declares every picture and sound of the game; none is made yet.
  static void declare_all_assets(SpriteBank& sprites, Mixer& mixer);

  // A new game: the save file replaced by defaults and the hub started afresh.
  void reset_progress();

  // A play's loader, at its first frame: the new seed, the frame clock, the record
  // rebuilt from the save, and its replay begun.
  void start_play();
  // The results screen of a play, at its creation: the play's replay is complete.
  void finish_play(const PlayOutcome& outcome);
  // The replay of the last play whose results were made.
  const std::optional<FinishedPlay>& last_play() const { return last_play_; }
  int plays_started() const { return plays_started_; }
  int plays_finished() const { return plays_finished_; }

 private:
  void make_assets_at_start();
  void record_frame(int64_t frame, const FrameInput& input);

  struct PlayInProgress {
    std::string replay;
    InputRecorder recorder;
    std::optional<int64_t> first_frame;  // the loader's first frame, once it runs
  };

  Settings settings_;
  Engine engine_;
  SaveStore save_;
  WorldBoard board_;
  State state_;
  std::string version_;
  std::optional<PlayStart> replayed_play_start_;
  std::function<void(const FinishedPlay&)> play_finished_;
  std::optional<PlayInProgress> play_;
  std::optional<FinishedPlay> last_play_;
  int plays_started_ = 0, plays_finished_ = 0;
};

// The hub's full load rebuilds the record at a play's start too; the hub lies above
// core and hands it down through this hook.
using RecordLoader = void (*)(Game& game);
void set_record_loader(RecordLoader loader);

// The base of the game's object kinds.
class Object : public Instance {
 protected:
  Game& game() const { return *static_cast<Game*>(engine().context()); }
  State& state() const { return game().state(); }
  SaveStore& save() const { return game().save(); }
  WorldBoard& board() const { return game().board(); }
  const Settings& settings() const { return game().settings(); }
  Renderer& renderer() const { return engine().renderer(); }
  SpriteId sprite_named(std::string_view name) const { return engine().sprites().find(name); }
  // Sound effects obey the sound switch; music obeys the music switch.
  void sound_effect(std::string_view name) const;
};

}  // namespace quillon
