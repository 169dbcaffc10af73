/*
 * Reduces a running game's state to one hash and a few parts, so that a replay can be compared
 * with its recording. check_state hashes the record, the room's objects and the generator's
 * position separately, then hashes those results together with the room and the object count.
 * StateCheck::line prints the outcome as text, and parting compares the present state with such
 * text and names what differs. Both format through hex with the same digit counts, so a width
 * changed in one must change in the other. outcome_line stands apart and words a play's result.
 */
#include "core/play_replay.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/game.h"

namespace quillon {

namespace {

// FNV-1a: small, the same on every build.
struct Hasher {
  uint64_t value = 14695981039346656037ULL;
  void bytes(const void* data, size_t size) {
    const auto* byte = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= byte[i];
      value *= 1099511628211ULL;
    }
  }
  // Only types of one width on every build: a size_t is 8 bytes natively and 4 in wasm.
  void add(bool flag) { bytes(&flag, sizeof flag); }
  void add(int32_t number) { bytes(&number, sizeof number); }
  void add(uint64_t number) { bytes(&number, sizeof number); }
  void add(double number) {
    // -0 and 0 are one value to the rules.
    if (number == 0) number = 0;
    bytes(&number, sizeof number);
  }
};

// Mixes the upper half into the lower, so a change in the upper 32 bits alone still shows.
uint32_t fold(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

// Pads with zeros: 255 with 8 digits gives 000000ff. The buffer holds 16 digits and the closing
// null, so digits must not exceed 16.
std::string hex(uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
  return text;
}

// Every saved and unsaved value of the record: all of them doubles up to the two surfaces.
uint64_t record_hash(const State& state) {
  // The loop below counts whole doubles; a surface field off that step would leave bytes before it
  // unhashed.
  static_assert(offsetof(State, minigame_popup_surface) % sizeof(double) == 0);
  Hasher hasher;
  const auto* values = reinterpret_cast<const double*>(&state);
  for (size_t i = 0; i < offsetof(State, minigame_popup_surface) / sizeof(double); ++i) {
    double value;
    std::memcpy(&value, values + i, sizeof value);
    hasher.add(value);
  }
  // Whether a surface is held, not its handle: handles are the renderer's to number.
  hasher.add(state.minigame_popup_surface != no_surface);
  hasher.add(state.achiev_surface != no_surface);
  return hasher.value;
}

// Objects are hashed in the order engine.all() gives them, so the same objects in another order
// give another hash. Their number goes out through count.
uint64_t instances_hash(Engine& engine, int* count) {
  Hasher hasher;
  *count = 0;
  for (const Instance* instance : engine.all()) {
    ++*count;
    const char* kind = instance->kind_name();
    hasher.bytes(kind, std::strlen(kind));
    for (double value : {instance->x, instance->y, instance->depth, instance->image_index, instance->image_speed,
                         instance->image_xscale, instance->image_yscale, instance->image_angle, instance->image_alpha})
      hasher.add(value);
    // By name: the bank numbers the images it adds as it likes.
    const std::string& sprite = engine.sprites().name(instance->sprite);
    hasher.bytes(sprite.data(), sprite.size());
    hasher.add(uint64_t{sprite.size()});
    hasher.add(instance->visible);
    for (int timer : instance->alarm) hasher.add(timer);
  }
  return hasher.value;
}

}  // namespace

StateCheck check_state(Game& game) {
  Engine& engine = game.engine();
  StateCheck check;
  check.room = engine.room().number;
  uint64_t record = record_hash(game.state());
  uint64_t instances = instances_hash(engine, &check.objects);
  uint64_t random = engine.random().position();
  Hasher all;
  all.add(check.room);
  all.add(check.objects);
  // The full 64-bit hashes go in here, while the check keeps only their folded forms. The order of
  // these adds shapes the hash: a recording made with another order no longer matches.
  all.add(record);
  all.add(instances);
  all.add(random);
  check.hash = all.value;
  check.record = fold(record);
  check.instances = fold(instances);
  check.random = fold(random);
  return check;
}

std::string outcome_line(const PlayOutcome& outcome, int64_t frames) {
  static const char grades[] = "FCBAS";
  // Grade 3 prints A; a grade outside 0 to 4 prints F instead of reading past the letters.
  char grade = outcome.grade >= 0 && outcome.grade < 5 ? grades[outcome.grade] : 'F';
  return "game=" + std::to_string(outcome.game) + " measure=" + (outcome.timed ? "seconds" : "score") +
         " value=" + std::to_string(outcome.value) + " grade=" + std::string(1, grade) +
         " pro_gear=" + (outcome.pro_gear ? "1" : "0") + " frames=" + std::to_string(frames);
}

std::string StateCheck::line(int64_t frame) const {
  return "# check " + std::to_string(frame) + " " + hex(hash, 16) + " room=" + std::to_string(room) +
         " objects=" + std::to_string(objects) + " record=" + hex(record, 8) + " instances=" + hex(instances, 8) +
         " random=" + hex(random, 8) + "\n";
}

std::string parting(const StateCheck& now, const ReplayCheck& recorded) {
  // An equal whole hash settles it; the parts are not looked at.
  if (recorded.hash == hex(now.hash, 16)) return {};
  // In the same order as words below, since one index reads both. The room and the object count
  // come first because only those two are shown with their values.
  const std::pair<const char*, std::string> mine[] = {
      {"room", std::to_string(now.room)},   {"objects", std::to_string(now.objects)}, {"record", hex(now.record, 8)},
      {"instances", hex(now.instances, 8)}, {"random", hex(now.random, 8)},
  };
  static const char* const words[] = {"the room", "the number of objects", "the game-state record",
                                      "the room's objects", "the random generator"};
  std::string differs;
  for (size_t i = 0; i < std::size(mine); ++i) {
    for (const auto& [name, value] : recorded.parts) {
      // A recorded part with an unknown name is passed over, and one the recording lacks goes
      // unreported. Room 3 against a recorded 2 gives "the room (3, recorded 2)".
      if (name != mine[i].first || value == mine[i].second) continue;
      if (!differs.empty()) differs += ", ";
      differs += words[i];
      if (i < 2) differs += " (" + mine[i].second + ", recorded " + value + ")";
    }
  }
  // The whole hash can differ while no recorded part does, as when two 64-bit hashes fold to the
  // same 32 bits.
  return differs.empty() ? std::string("the game's state") : differs;
}

}  // namespace quillon
