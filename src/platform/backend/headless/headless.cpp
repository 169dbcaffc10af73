/*
 * Alternates one engine frame with one game frame of mixed sound, so voices move on and end in
 * step with the game.
 */
#include "platform/backend/headless/headless.h"

#include <array>

namespace quillon {

void drain_audio(Mixer& mixer) {
  static thread_local std::array<float, audio_frames_per_game_frame * 2> buffer;
  mixer.mix(buffer.data(), audio_frames_per_game_frame);
}

void run_headless(Engine& engine, InputScript* script, int64_t frames,
                  const std::function<bool(int64_t frame)>& keep_on) {
  for (int64_t f = 0; f < frames; ++f) {
    // Asked before the frame runs, with the engine's own count, which f need not match.
    if (keep_on && !keep_on(engine.frame_count())) return;
    FrameInput input = script ? script->at(engine.frame_count()) : FrameInput{};
    engine.frame(input);
    drain_audio(engine.mixer());
  }
}

}  // namespace quillon
