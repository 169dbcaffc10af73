#include "audio/voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillon {

namespace {

using detail::pi;
constexpr int formant_count = 4;
constexpr int retune_every = 32;  // samples between formant coefficient updates

using Formants = std::array<float, formant_count>;

struct VowelFormants {
  Formants female;
  Formants male;
};

// Average adult formant frequencies in Hz; "ow" borrows a and u.
const VowelFormants& formants_of(Vowel vowel) {
  static const VowelFormants a{{850, 1220, 2810, 3900}, {730, 1090, 2440, 3400}};
  static const VowelFormants e{{610, 2330, 2990, 4000}, {530, 1840, 2480, 3500}};
  static const VowelFormants i{{310, 2790, 3310, 4200}, {270, 2290, 3010, 3600}};
  static const VowelFormants o{{590, 920, 2710, 3800}, {570, 840, 2410, 3300}};
  static const VowelFormants u{{370, 950, 2670, 3800}, {300, 870, 2240, 3300}};
  switch (vowel) {
    case Vowel::a:
      return a;
    case Vowel::e:
      return e;
    case Vowel::i:
      return i;
    case Vowel::o:
      return o;
    case Vowel::u:
      return u;
    case Vowel::ow:
      return a;
  }
  return a;
}

const Formants& pick(const VowelFormants& vowel, Speaker speaker) {
  return speaker == Speaker::female ? vowel.female : vowel.male;
}

constexpr Formants bandwidths{80, 100, 160, 260};

float smoothstep(float from, float to, float x) {
  float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Formants mix(const Formants& a, const Formants& b, float weight) {
  Formants out{};
  for (int k = 0; k < formant_count; ++k) out[k] = a[k] + (b[k] - a[k]) * weight;
  return out;
}

Formants formants_at(Vowel vowel, Speaker speaker, float t) {
  if (vowel != Vowel::ow) return pick(formants_of(vowel), speaker);
  return mix(pick(formants_of(Vowel::a), speaker), pick(formants_of(Vowel::u), speaker), smoothstep(0.25f, 0.85f, t));
}

// A two-pole resonator with unity gain at 0 Hz, so that a cascade shapes the
// spectrum the way a vocal tract does: each formant lifts everything above it.
class Resonator {
 public:
  void tune(float hz, float bandwidth) {
    double r = std::exp(-pi * bandwidth / sample_rate);
    b_ = static_cast<float>(2.0 * r * std::cos(2.0 * pi * hz / sample_rate));
    c_ = static_cast<float>(-r * r);
    a_ = 1.0f - b_ - c_;
  }
  float process(float x) {
    float y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Glottal flow over one period, phase 0 to 1: a half-cosine rise, a quarter-cosine
// fall, then the closed phase. Pressed voices close sooner.
float glottal_flow(double phase, float open) {
  float rise = open * 0.7f;
  float fall = open * 0.3f;
  float p = static_cast<float>(phase);
  if (p < rise) return 0.5f * (1.0f - sine_turns(p / rise * 0.5 + 0.25));
  if (p < rise + fall) return sine_turns((p - rise) / fall * 0.25 + 0.25);
  return 0.0f;
}

float pitch_at(const VoiceLine& line, float t) {
  if (t < line.peak_at)
    return line.pitch_start + (line.pitch_peak - line.pitch_start) * smoothstep(0, 1, t / line.peak_at);
  return line.pitch_peak +
         (line.pitch_end - line.pitch_peak) * smoothstep(0, 1, (t - line.peak_at) / (1 - line.peak_at));
}

// Loudness of the voiced part: a quick rise, a gentle arch, a long soft fall.
float voicing_at(float t, float seconds) {
  float rise = smoothstep(0.0f, std::min(0.5f, 0.04f / seconds), t);
  float arch = 0.85f + 0.15f * sine_turns(t * 0.5);
  float fall = 1.0f - smoothstep(0.65f, 1.0f, t);
  return rise * arch * fall;
}

// What the larynx gives the vocal tract: glottal pulses at the pitch of the
// line, roughened by effort, with breath noise that also carries the onset.
class Larynx {
 public:
  explicit Larynx(const VoiceLine& line) : line_(line), noise_(line.seed), open_(0.65f - 0.25f * line.effort) {}

  float next(float seconds_in, float t) {
    float vibrato = line_.vibrato_depth * smoothstep(0.0f, 0.15f, seconds_in) *
                    sine_turns(line_.vibrato_hz * std::max(0.0f, seconds_in));
    float drift = wander_.low_pass(noise_.white()) * 0.25f * line_.effort;
    double hz = pitch_at(line_, t) * (1.0f + vibrato + drift);
    phase_ += hz / sample_rate;
    phase_ -= std::floor(phase_);
    float flow = glottal_flow(phase_, open_);
    float pulse = (flow - previous_flow_) * static_cast<float>(sample_rate / hz);
    previous_flow_ = flow;

    float voiced = seconds_in < 0 ? 0.0f : voicing_at(t, line_.seconds);
    float rough = 1.0f + shimmer_.low_pass(noise_.white()) * 2.0f * line_.effort;
    float onset = line_.onset > 0 ? smoothstep(-line_.onset, 0.0f, seconds_in) : 1.0f;
    float breath = line_.breath * (seconds_in < 0 ? onset : std::max(voiced, 0.3f * (1.0f - t)));
    return pulse * voiced * rough * 0.25f + noise_.white() * breath * 2.0f;
  }

 private:
  VoiceLine line_;
  Noise noise_;
  OnePole wander_{12.0f}, shimmer_{30.0f};
  float open_;
  double phase_ = 0;
  float previous_flow_ = 0;
};

}  // namespace

int voice_frames(const VoiceLine& line) { return frames_for(line.onset) + frames_for(line.seconds); }

Buffer formant_voice(Pieces& pieces, const VoiceLine& line) {
  const int onset_frames = frames_for(line.onset);
  Buffer out = zeros(pieces, static_cast<size_t>(voice_frames(line)));
  struct Tract {
    Larynx larynx;
    std::array<Resonator, formant_count> formants{};
    OnePole softener{6500.0f};
  };
  // One piece of the voice carries on where the last one stopped.
  auto tract = std::make_shared<Tract>(Tract{Larynx(line)});
  const float bandwidth_scale = line.speaker == Speaker::female ? 1.2f : 1.0f;
  pieces.then(each(static_cast<size_t>(voice_frames(line)), [=](size_t n) {
    float seconds_in = static_cast<float>(static_cast<int>(n) - onset_frames) / sample_rate;
    float t = std::max(0.0f, seconds_in / line.seconds);
    if (n % retune_every == 0) {
      Formants f =
          mix(formants_at(line.from, line.speaker, t), formants_at(line.to, line.speaker, t), smoothstep(0, 1, t));
      for (int k = 0; k < formant_count; ++k) tract->formants[k].tune(f[k], bandwidths[k] * bandwidth_scale);
    }
    float y = tract->larynx.next(seconds_in, t);
    for (auto& formant : tract->formants) y = formant.process(y);
    (*out)[n] = tract->softener.low_pass(y);
  }));
  return out;
}

Mono formant_voice(const VoiceLine& line) {
  return made_in_one_go([&](Pieces& pieces) { return formant_voice(pieces, line); });
}

}  // namespace quillon
