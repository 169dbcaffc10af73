#pragma once
// Runs game frames with no window: input from a script, sound mixed and
// dropped at the pace of game time, so one-shot sounds end as they would.
#include <cstdint>
#include <functional>

#include "platform/runtime/engine.h"
#include "platform/runtime/replay.h"

namespace quillon {

constexpr int audio_rate = 44100;
constexpr int audio_frames_per_game_frame = audio_rate / frames_per_second;

// Mixes and discards one game frame of sound.
void drain_audio(Mixer& mixer);

// Runs `frames` frames, taking each frame's input from the script (none if null), and
// stops before a frame for which `keep_on` says false.
void run_headless(Engine& engine, InputScript* script, int64_t frames,
                  const std::function<bool(int64_t frame)>& keep_on = nullptr);

}  // namespace quillon
