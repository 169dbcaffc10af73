/*
 * Plays a submitted replay again in a game of its own and takes the result from that run. verify
 * first refuses text whose size, header or length will not do, then feeds the recorded input frame
 * by frame, comparing the state with the recorded checks on the way. Only a run with one finished
 * play yields a VerifiedPlay. verify_replay turns exceptions into refusals, so its callers get a
 * reason instead of a throw.
 */
#include "board/verify.h"

#include <exception>

#include "app/rooms.h"
#include "app/version.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/game.h"
#include "core/play_replay.h"
#include "platform/runtime/replay.h"

namespace quillon::board {

namespace {

Verdict refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// Declaring every picture works out the figures' sizes: done once for all the plays a process verifies.
const SpriteBank& declared_pictures() {
  static const SpriteBank bank = [] {
    SpriteBank declared;
    declare_all_pictures(declared);
    return declared;
  }();
  return bank;
}

Verdict verify(std::string_view text) {
  if (text.size() > max_replay_bytes)
    return refuse("the replay is larger than " + std::to_string(max_replay_bytes >> 20) + " MiB");
  std::string error;
  std::optional<InputScript> script = InputScript::parse(std::string(text), &error);
  if (!script) return refuse("an unreadable line: " + error);
  const ReplayHeader& header = script->header();
  std::string wanted = "this build verifies simulation version " + std::to_string(quillon::simulation_version);
  if (!header.simulation) return refuse("the replay names no simulation version; " + wanted);
  // Another version could play the same input differently, so its recording is refused before
  // anything runs.
  if (*header.simulation != quillon::simulation_version)
    return refuse("a replay of simulation version " + std::to_string(*header.simulation) + "; " + wanted);
  if (!header.seed || !header.now) return refuse("the replay's header lacks its seed or its date-time");
  std::optional<int64_t> length = script->length();
  if (!length) return refuse("no play reached its results: the replay has no end line and no events");
  // Bounds the work of the loop below before a game is built.
  if (*length > max_play_frames) return refuse("longer than 30 minutes of play");

  GameOptions options;
  options.rooms = add_game_rooms;
  options.version = game_version();
  // Seed, settings, save and date-time all come from the header, so that the run starts as the
  // recording did and not from this machine's state.
  options.seed = *header.seed;
  if (header.settings) options.settings.apply_text(*header.settings);
  options.save_backend = std::make_unique<MemorySaveBackend>(header.save);
  options.save_writer_thread = false;
  options.makes_nothing = true;
  options.declare_assets = [](SpriteBank& sprites, Mixer& mixer) {
    // Copies the shared bank, so each game has its own and the shared one stays unchanged.
    sprites = declared_pictures();
    declare_all_sounds(mixer);
  };
  options.clock = std::make_unique<FrameClock>(*header.now);
  if (header.from_loader) {
    options.first_room = "loader";
    options.replayed_play_start = PlayStart{*header.seed, *header.now};
  }
  Game game(std::move(options));
  Engine& engine = game.engine();
  const auto& checks = script->checks();
  for (int64_t frame = 0; frame < *length; ++frame) {
    auto check = checks.find(frame);
    if (check != checks.end()) {
      // Compared before the frame's input is applied: a check at frame 0 describes the game before
      // any input.
      std::string differs = parting(check_state(game), check->second);
      if (!differs.empty())
        return refuse("the replay parts from its recording at frame " + std::to_string(frame) + ": " + differs);
    }
    engine.frame(script->at(frame));
    // Tested after each frame, so a second play ends the run at once and last_play can only mean
    // the first.
    if (game.plays_started() > 1 || game.plays_finished() > 1) return refuse("more than one play");
  }
  if (game.plays_finished() == 0 || !game.last_play()) return refuse("no play reached its results");
  const FinishedPlay& finished = *game.last_play();
  const PlayOutcome& outcome = finished.outcome;
  static const char grades[] = {'F', 'C', 'B', 'A', 'S'};
  VerifiedPlay play;
  play.game = outcome.game;
  play.timed = outcome.timed;
  play.value = outcome.value;
  // Grade 0 is 'F' and 4 is 'S'; a number outside 0 to 4 also becomes 'F'.
  play.grade = outcome.grade >= 0 && outcome.grade < 5 ? grades[outcome.grade] : 'F';
  play.pro_gear = outcome.pro_gear;
  play.frames = finished.frames;
  return {play, {}};
}

}  // namespace

Verdict verify_replay(std::string_view replay_text) {
  try {
    return verify(replay_text);
  } catch (const std::exception& e) {
    return refuse(std::string("the replay could not be run: ") + e.what());
  } catch (...) {
    return refuse("the replay could not be run");
  }
}

// Qualified because this function hides the outer name it returns.
int simulation_version() { return quillon::simulation_version; }

// Turns the letter back into its number, 'S' into 4 and an unknown letter into 0, so the letters
// must keep the order of the grades in verify.
std::string verdict_line(const VerifiedPlay& play) {
  static const std::string grades = "FCBAS";
  size_t grade = grades.find(play.grade);
  PlayOutcome outcome{play.game, play.timed, play.value, grade == std::string::npos ? 0 : int(grade), play.pro_gear};
  return outcome_line(outcome, play.frames);
}

}  // namespace quillon::board
