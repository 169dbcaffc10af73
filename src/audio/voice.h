#pragma once
// A formant voice for the characters' groans and cries. A glottal pulse (the
// Rosenberg flow shape, differentiated as the lips radiate it) with a pitch
// glide, vibrato and a little wander is mixed with breath noise and sent
// through four formant resonators in cascade; the formants glide from one
// vowel to another across the line.
#include <cstdint>

#include "audio/synth.h"

namespace quillon {

enum class Vowel { a, e, i, o, u, ow };  // "ow" glides from a to u by itself
enum class Speaker { female, male };

struct VoiceLine {
  Speaker speaker = Speaker::female;
  Vowel from = Vowel::a;
  Vowel to = Vowel::a;
  float seconds = 0.5f;  // voiced part, after the onset
  float pitch_start = 240.0f;
  float pitch_peak = 250.0f;
  float pitch_end = 230.0f;
  float peak_at = 0.3f;  // where in the line the pitch peaks, 0 to 1
  float vibrato_hz = 5.5f;
  float vibrato_depth = 0.012f;  // a fraction of the pitch
  float breath = 0.2f;           // breath noise beside the voice, 0 to 1
  float effort = 0.5f;           // 0 relaxed, 1 pressed and rough
  float onset = 0.05f;           // seconds of breath before the voice sets in, an "h"
  uint32_t seed = 1;
};

Mono formant_voice(const VoiceLine& line);
// The same a piece at a time, and how many frames it lasts.
Buffer formant_voice(Pieces& pieces, const VoiceLine& line);
int voice_frames(const VoiceLine& line);

}  // namespace quillon
