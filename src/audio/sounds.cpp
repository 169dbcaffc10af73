// Each effect is built in mono from a few parts (tones, noise sweeps, struck
// partials, a formant voice), then quick hits are evened out so that their
// level can match the others. The making then trims what is inaudible, fades
// the edges and masters every sound to the level of its kind with the same
// peak ceiling, so the game never has to set a volume per sound. Everything
// is queued as parts of a making (pieces.h) and made a piece at a time: an
// effect reads as if made at once, its buffers filled when the making gets
// to them.
#include "audio/sounds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "audio/music.h"
#include "audio/voice.h"

namespace quillon {

static_assert(sample_rate == mixer_rate, "sounds are made at the rate the mixer plays them");

namespace {

// A tone that glides from one pitch to another (evenly in pitch, not in Hz),
// rising in `attack` and falling to -60 dB over `decay`, where it ends.
struct Tone {
  Wave wave = Wave::sine;
  float hz = 440;
  float glide_to = 0;  // Hz, or 0 to stay on one pitch
  float glide = 0;     // seconds
  float attack = 0.003f;
  float decay = 0.2f;
  float gain = 1;
  double phase = 0;  // in turns
};

Buffer tone(Pieces& p, const Tone& t) {
  const size_t frames = static_cast<size_t>(frames_for(t.decay));
  Buffer out = zeros(p, frames);
  const int glide_frames = t.glide_to > 0 ? frames_for(t.glide) : 0;
  const double glide_step = glide_frames > 0 ? std::pow(t.glide_to / t.hz, 1.0 / glide_frames) : 1.0;
  p.then(each(frames, [=, oscillator = Oscillator(t.wave, t.phase), fall = Decay(t.decay),
                       hz = static_cast<double>(t.hz)](size_t at) mutable {
    const int n = static_cast<int>(at);
    float rise = std::min(1.0f, static_cast<float>(n) / (t.attack * sample_rate));
    (*out)[at] = oscillator.next(hz) * rise * fall.next() * t.gain;
    if (n < glide_frames) hz *= glide_step;
  }));
  fade_tail(p, out, 0.003);
  return out;
}

// Band-passed noise whose centre moves from `hz_from` through `hz_middle` (at the
// loudest point) to `hz_to`, under a soft rise and fall: swishes and breaths.
struct Swish {
  float hz_from = 800;
  float hz_middle = 1500;
  float hz_to = 2500;
  float q = 1.2f;
  float seconds = 0.25f;
  float peak_at = 0.5f;
  float pink = 0.5f;  // how much of the noise is pink rather than white
  uint32_t seed = 1;
};

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

float glide_hz(float from, float to, float t) { return from * std::pow(to / from, smooth(t)); }

Buffer swish(Pieces& p, const Swish& w) {
  const size_t length = static_cast<size_t>(frames_for(w.seconds));
  Buffer out = zeros(p, length);
  const float frames = static_cast<float>(length);
  p.then(each(length, [=, noise = Noise(w.seed), band = Biquad(), steeper = Biquad()](size_t at) mutable {
    const int n = static_cast<int>(at);
    float t = n / frames;
    bool rising = t < w.peak_at;
    float part = rising ? t / w.peak_at : (t - w.peak_at) / (1 - w.peak_at);
    float level = rising ? smooth(part) : 1 - smooth(part);
    if (n % 16 == 0) {
      float hz = rising ? glide_hz(w.hz_from, w.hz_middle, part) : glide_hz(w.hz_middle, w.hz_to, part);
      band.set(Filter::band_pass, hz, w.q);
      steeper.set(Filter::band_pass, hz, w.q);
    }
    float source = noise.pink() * w.pink * 2.5f + noise.white() * (1 - w.pink);
    (*out)[at] = steeper.process(band.process(source)) * level;
  }));
  return out;
}

// Centre Hz at the start, at the loudest point and at the end; sharpness (Q);
// seconds; where it is loudest (0 to 1); share of pink noise; seed.
constexpr Swish rope_down_sweep{2000, 1100, 600, 1.0f, 0.26f, 0.4f, 0.5f, 3};
constexpr Swish rope_up_sweep{600, 1000, 1800, 1.0f, 0.22f, 0.6f, 0.5f, 4};
constexpr Swish air_sweep{300, 1500, 400, 1.0f, 0.55f, 0.45f, 0.7f, 6};
constexpr Swish inhale_sweep{1400, 1700, 2000, 0.8f, 0.6f, 0.65f, 0.7f, 14};
constexpr Swish inhale_hiss{2800, 3000, 3200, 2.0f, 0.6f, 0.65f, 0.3f, 15};
constexpr Swish exhale_sweep{1000, 950, 800, 0.7f, 0.6f, 0.12f, 0.7f, 16};
constexpr Swish exhale_low_formant{700, 680, 600, 3.0f, 0.6f, 0.12f, 0.5f, 17};
constexpr Swish exhale_high_formant{1200, 1150, 1050, 3.0f, 0.6f, 0.12f, 0.5f, 18};
constexpr Swish ch_hiss{3200, 3500, 3800, 1.5f, 0.08f, 0.3f, 0.3f, 19};

// Inharmonic partials of struck metal, each fading at its own speed.
Buffer clank(Pieces& p, float base_hz, uint32_t seed) {
  struct Partial {
    float ratio, gain, decay;
  };
  static constexpr Partial partials[] = {
      {1.00f, 1.00f, 0.35f}, {1.52f, 0.70f, 0.3f},  {2.27f, 0.50f, 0.25f},
      {2.96f, 0.35f, 0.2f},  {3.85f, 0.22f, 0.15f}, {5.10f, 0.10f, 0.1f},
  };
  Buffer out = new_buffer();
  double phase = 0;
  for (const Partial& partial : partials) {
    phase += 0.37;  // partials out of step, or their first peaks would pile up
    add_at(p, out,
           tone(p, {.hz = base_hz * partial.ratio,
                    .attack = 0.0008f,
                    .decay = partial.decay,
                    .gain = partial.gain * 0.35f,
                    .phase = phase}),
           0);
  }
  p.then(each_of(out, [out, noise = Noise(seed), band = Biquad(Filter::band_pass, 2500, 0.8f), hit = Decay(0.02f)](
                          size_t at) mutable { (*out)[at] += band.process(noise.white()) * hit.next() * 0.25f; }));
  return out;
}

// A burst of filtered noise that dies away fast: the slap and smack of hits.
Buffer burst(Pieces& p, Filter type, float hz, float q, float seconds, float decay, float gain, uint32_t seed) {
  const size_t frames = static_cast<size_t>(frames_for(seconds));
  Buffer out = zeros(p, frames);
  p.then(each(frames, [=, noise = Noise(seed), filter = Biquad(type, hz, q), fall = Decay(decay)](size_t at) mutable {
    const int n = static_cast<int>(at);
    (*out)[at] = filter.process(noise.pink() * 2.0f) * fall.next() * std::min(1.0f, n / 30.0f) * gain;
  }));
  fade_tail(p, out, 0.003);
  return out;
}

// A low sine that falls in pitch, driven into soft saturation while it is loud:
// the overtones that gives it let a small speaker suggest a thump it cannot play.
Buffer thump(Pieces& p, float hz_from, float hz_to, float decay, float gain) {
  Buffer out = tone(p, {.hz = hz_from, .glide_to = hz_to, .glide = 0.05f, .attack = 0.001f, .decay = decay});
  constexpr float drive = 2.5f;
  const float scale = gain / std::tanh(drive);
  p.then(each_of(out, [out, scale](size_t at) { (*out)[at] = std::tanh(drive * (*out)[at]) * scale; }));
  return out;
}

Buffer low_passed(Pieces& p, Buffer buffer, float hz) {
  p.then(each_of(
      buffer, [buffer, filter = OnePole(hz)](size_t at) mutable { (*buffer)[at] = filter.low_pass((*buffer)[at]); }));
  return buffer;
}

int at(double seconds) { return frames_for(seconds); }

// Quick hits are evened out before mastering, or their RMS would sit far below the rest.
Buffer evened(Pieces& p, Buffer buffer, float amount) {
  compress(p, buffer, amount);
  return buffer;
}

Buffer rounded(Pieces& p, Buffer buffer) {
  soft_clip(p, buffer, 2.0f);
  return buffer;
}

// A pea whistle: the pea spinning in the chamber chops the air, so the tone
// trills, deep in level and a little in pitch, at a rate that wanders with the
// breath. The blast scoops up into its pitch and sags a little as it ends.
Buffer blast(Pieces& p, float seconds, float hz, float fall_at_end, uint32_t seed) {
  const size_t length = static_cast<size_t>(frames_for(seconds));
  Buffer out = zeros(p, length);
  struct Chamber {
    Oscillator body{Wave::sine}, overtone{Wave::sine}, pea, slow, quick;
    Noise noise;
    Biquad breath;
    OnePole air{2500};
  };
  Chamber chamber{.pea = Oscillator(Wave::sine, 0.1 * seed),
                  .slow = Oscillator(Wave::sine, 0.3 * seed),
                  .quick = Oscillator(Wave::sine, 0.7 * seed),
                  .noise = Noise(seed),
                  .breath = Biquad(Filter::band_pass, hz, 3)};
  const float frames = static_cast<float>(length);
  p.then(each(length, [=, c = chamber](size_t at) mutable {
    const int n = static_cast<int>(at);
    float t = n / frames;
    float s = static_cast<float>(n) / sample_rate;
    float spin = c.pea.next(28 + 4 * c.slow.next(2.7) + 2.5f * c.quick.next(6.3));
    float depth = smooth(s / 0.05f);  // the pea needs the air to get going
    float open = 1 - 0.75f * depth * (0.5f - 0.5f * spin);
    float scoop = 1 - 0.06f * (1 - smooth(s / 0.04f));
    float drop = 1 - fall_at_end * smooth((t - 0.75f) / 0.25f);
    double pitch = hz * scoop * drop * (1 + 0.025f * depth * spin);
    float level = smooth(s / 0.025f) * (1 - smooth((t - 0.85f) / 0.15f));
    float tone = c.body.next(pitch) + c.overtone.next(2 * pitch) * 0.03f;
    float air_noise = c.breath.process(c.noise.white()) * 0.4f + c.air.low_pass(c.noise.white()) * 0.05f;
    (*out)[at] = (tone * open + air_noise * (0.6f + 0.4f * open)) * level;
  }));
  return out;
}

Buffer menu_open(Pieces& p) {
  Buffer out = tone(p, {.hz = 520, .glide_to = 1040, .glide = 0.06f, .decay = 0.28f});
  add_at(p, out, tone(p, {.wave = Wave::triangle, .hz = 1319, .attack = 0.006f, .decay = 0.16f, .gain = 0.45f}),
         at(0.07));
  return to_stereo(p, evened(p, out, 0.4f));
}

Buffer menu_close(Pieces& p) {
  Buffer out = tone(p, {.hz = 1040, .glide_to = 560, .glide = 0.07f, .decay = 0.24f});
  add_at(p, out, tone(p, {.wave = Wave::triangle, .hz = 660, .attack = 0.006f, .decay = 0.14f, .gain = 0.45f}),
         at(0.06));
  return to_stereo(p, evened(p, out, 0.4f));
}

// One coin: a bright tink that flicks up a fifth as it strikes. The results
// screen starts one every frame while it counts, so a tink has died away by the
// next (about 20 dB down a frame later, then a faint ring): a run is a shower
// of rising tinks, not one tone buzzing at the frame rate.
Buffer coin_beep(Pieces& p) {
  const size_t frames = static_cast<size_t>(frames_for(0.15));
  Buffer out = zeros(p, frames);
  const int flick = at(0.012), hold = at(0.008);
  p.then(each(frames, [=, body = Oscillator(Wave::triangle), shine = Oscillator(Wave::sine), strike = Decay(0.05f),
                       ring = Decay(0.3f)](size_t at) mutable {
    const int n = static_cast<int>(at);
    double hz = glide_hz(1175, 1760, static_cast<float>(n) / flick);
    float level = std::min(1.0f, n / (0.001f * sample_rate));
    if (n >= hold) level *= 0.88f * strike.next() + 0.12f * ring.next();
    (*out)[at] = (body.next(hz) + 0.2f * shine.next(2.76 * hz)) * level;
  }));
  return to_stereo(p, rounded(p, out));
}

// A glockenspiel tone: the second and third harmonics ring out sooner.
Buffer bell(Pieces& p, float hz, float seconds, float gain) {
  Buffer out = tone(p, {.hz = hz, .attack = 0.001f, .decay = seconds, .gain = gain});
  add_at(p, out, tone(p, {.hz = 2 * hz, .attack = 0.001f, .decay = seconds * 0.5f, .gain = gain * 0.3f}), 0);
  add_at(p, out, tone(p, {.hz = 3.01f * hz, .attack = 0.001f, .decay = seconds * 0.3f, .gain = gain * 0.1f}), 0);
  return out;
}

Buffer buy(Pieces& p) {
  Buffer out = tone(p, {.wave = Wave::triangle, .hz = 523, .attack = 0.002f, .decay = 0.22f, .gain = 0.4f});
  const float notes[] = {1047, 1319, 1568, 2093};
  for (int i = 0; i < 4; ++i) add_at(p, out, bell(p, notes[i], 0.4f, i == 3 ? 0.6f : 0.5f), at(0.07 * i));
  return to_stereo(p, evened(p, out, 0.25f));
}

Buffer bonus(Pieces& p) {
  Buffer out = new_buffer();
  const float rising[] = {523, 659, 784, 1047, 1319, 1568};
  for (int i = 0; i < 6; ++i)
    add_at(p, out, tone(p, {.wave = Wave::triangle, .hz = rising[i], .attack = 0.002f, .decay = 0.3f, .gain = 0.55f}),
           at(0.055 * i));
  const float chord[] = {1047, 1319, 1568};
  for (float hz : chord) {
    Buffer held = tone(p, {.hz = hz, .attack = 0.01f, .decay = 0.55f, .gain = 0.35f});
    p.then(each_of(held, [held, shimmer = Oscillator(Wave::sine)](size_t at) mutable {
      (*held)[at] *= 0.85f + 0.15f * shimmer.next(6);
    }));
    add_at(p, out, held, at(0.33));
  }
  add_at(p, out, bell(p, 3136, 0.3f, 0.12f), at(0.36));
  add_at(p, out, bell(p, 2637, 0.3f, 0.1f), at(0.45));
  return to_stereo(p, evened(p, out, 0.5f));
}

Buffer whistle(Pieces& p) { return to_stereo(p, blast(p, 0.42f, 2100, 0, 5)); }

// Full time: short, short, long.
Buffer end_whistle(Pieces& p) {
  Buffer out = blast(p, 0.15f, 2100, 0, 6);
  add_at(p, out, blast(p, 0.15f, 2100, 0, 7), at(0.22));
  add_at(p, out, blast(p, 0.45f, 2100, 0.05f, 8), at(0.44));
  return to_stereo(p, out);
}

// A rubber stamp: the slap on paper and the handle's woody knock sit in the
// mids, where a phone's speaker still plays; the thump under them is the weight.
Buffer grade_stamp(Pieces& p) {
  Buffer out = thump(p, 170, 60, 0.2f, 0.25f);
  add_at(p, out, tone(p, {.hz = 780, .glide_to = 720, .glide = 0.04f, .attack = 0.0008f, .decay = 0.18f, .gain = 0.8f}),
         0);
  add_at(p, out, tone(p, {.hz = 1240, .attack = 0.0008f, .decay = 0.1f, .gain = 0.4f, .phase = 0.3}), 0);
  add_at(p, out, burst(p, Filter::band_pass, 1000, 1.4f, 0.16f, 0.09f, 1.8f, 17), 0);
  add_at(p, out, burst(p, Filter::band_pass, 2400, 1.0f, 0.05f, 0.02f, 0.7f, 21), 0);
  return to_stereo(p, rounded(p, evened(p, out, 0.75f)));
}

Buffer rope_down(Pieces& p) {
  return to_stereo(p, rounded(p, evened(p, swish(p, rope_down_sweep), 0.35f)), -0.3f, 0.3f);
}

Buffer rope_up(Pieces& p) { return to_stereo(p, rounded(p, evened(p, swish(p, rope_up_sweep), 0.35f)), 0.3f, -0.3f); }

Buffer air_whoosh(Pieces& p) { return to_stereo(p, rounded(p, evened(p, swish(p, air_sweep), 0.3f)), -0.6f, 0.6f); }

// A glove on a bag: the leather's smack and the bag's slap carry the hit on a
// phone; the low thud is what it weighs on headphones.
Buffer punch(Pieces& p) {
  Buffer out = tone(p, {.hz = 720, .glide_to = 620, .glide = 0.03f, .attack = 0.001f, .decay = 0.18f, .gain = 0.7f});
  add_at(p, out, thump(p, 160, 70, 0.2f, 0.22f), at(0.003));
  add_at(p, out, burst(p, Filter::band_pass, 1100, 0.9f, 0.12f, 0.09f, 2.6f, 8), 0);
  add_at(p, out, burst(p, Filter::band_pass, 2600, 1.2f, 0.04f, 0.015f, 0.8f, 9), 0);
  return to_stereo(p, rounded(p, evened(p, out, 0.7f)));
}

// A foot on the stepper's pedal: a plastic clack over the thud of the stroke.
Buffer step(Pieces& p) {
  Tone knock{.wave = Wave::triangle,
             .hz = 820,
             .glide_to = 700,
             .glide = 0.02f,
             .attack = 0.001f,
             .decay = 0.13f,
             .gain = 0.9f};
  Buffer out = tone(p, knock);
  add_at(p, out, thump(p, 220, 110, 0.15f, 0.24f), at(0.002));
  add_at(p, out, burst(p, Filter::band_pass, 1900, 1.5f, 0.05f, 0.025f, 0.9f, 11), at(0.028));  // the pedal bottoms out
  add_at(p, out, burst(p, Filter::band_pass, 1500, 1.5f, 0.08f, 0.06f, 2.5f, 10), 0);
  add_at(p, out, tone(p, {.hz = 2300, .attack = 0.0008f, .decay = 0.02f, .gain = 0.2f}), 0);
  return to_stereo(p, rounded(p, evened(p, out, 0.75f)));
}

Buffer dumbbell(Pieces& p) {
  Buffer out = tone(p, {.hz = 120, .glide_to = 80, .glide = 0.05f, .attack = 0.001f, .decay = 0.1f, .gain = 0.5f});
  add_at(p, out, clank(p, 520, 12), 0);
  add_at(p, out, clank(p, 547, 13), at(0.04), 0.55f);
  return to_stereo(p, evened(p, low_passed(p, out, 7000), 0.75f));
}

Buffer breathe_in(Pieces& p) {
  Buffer out = swish(p, inhale_sweep);
  add_at(p, out, swish(p, inhale_hiss), 0, 0.4f);
  return to_stereo(p, rounded(p, evened(p, out, 0.3f)));
}

Buffer breathe_out(Pieces& p) {
  Buffer out = swish(p, exhale_sweep);
  add_at(p, out, swish(p, exhale_low_formant), 0, 0.6f);
  add_at(p, out, swish(p, exhale_high_formant), 0, 0.4f);
  return to_stereo(p, rounded(p, evened(p, out, 0.3f)));
}

// The shapes of the cries: vowels, seconds, the pitch at the start, the peak and
// the end as multiples of the speaker's own pitch, where the peak falls,
// vibrato depth, breath, effort and the breathy onset in seconds.
struct Cry {
  Vowel from, to;
  float seconds;
  float start, peak, end, peak_at;
  float vibrato, breath, effort, onset;
};

constexpr Cry groan1_cry{Vowel::o, Vowel::a, 0.5f, 0.96f, 1.08f, 0.9f, 0.35f, 0.015f, 0.25f, 0.6f, 0.05f};
constexpr Cry groan2_cry{Vowel::u, Vowel::a, 0.6f, 0.92f, 1.1f, 0.95f, 0.55f, 0.012f, 0.2f, 0.8f, 0.03f};
constexpr Cry ouch_cry{Vowel::ow, Vowel::ow, 0.42f, 1.12f, 1.13f, 0.9f, 0.05f, 0.008f, 0.15f, 0.4f, 0.015f};

VoiceLine cry_line(const Cry& c, Speaker speaker, uint32_t seed) {
  const float pitch = speaker == Speaker::female ? 240.0f : 120.0f;
  VoiceLine line;
  line.speaker = speaker;
  line.from = c.from;
  line.to = c.to;
  line.seconds = c.seconds;
  line.pitch_start = pitch * c.start;
  line.pitch_peak = pitch * c.peak;
  line.pitch_end = pitch * c.end;
  line.peak_at = c.peak_at;
  line.vibrato_depth = c.vibrato;
  line.breath = c.breath;
  line.effort = c.effort;
  line.onset = c.onset;
  line.seed = seed;
  return line;
}

Buffer cry(Pieces& p, const Cry& c, Speaker speaker, uint32_t seed) {
  return formant_voice(p, cry_line(c, speaker, seed));
}

// The "ch" of ouch: a soft hiss as the tongue closes.
Buffer ouch(Pieces& p, Speaker speaker, uint32_t seed) {
  Buffer out = cry(p, ouch_cry, speaker, seed);
  add_at(p, out, swish(p, ch_hiss), voice_frames(cry_line(ouch_cry, speaker, seed)) - at(0.035), 0.12f);
  return out;
}

Buffer groan1_female(Pieces& p) { return to_stereo(p, cry(p, groan1_cry, Speaker::female, 101)); }
Buffer groan2_female(Pieces& p) { return to_stereo(p, cry(p, groan2_cry, Speaker::female, 102)); }
Buffer ouch_female(Pieces& p) { return to_stereo(p, ouch(p, Speaker::female, 103)); }
Buffer groan1_male(Pieces& p) { return to_stereo(p, cry(p, groan1_cry, Speaker::male, 101)); }
Buffer groan2_male(Pieces& p) { return to_stereo(p, cry(p, groan2_cry, Speaker::male, 102)); }
Buffer ouch_male(Pieces& p) { return to_stereo(p, ouch(p, Speaker::male, 103)); }

constexpr float effect_db = -12;
constexpr float music_db = -18;

}  // namespace

const std::vector<SoundInfo>& sound_table() {
  static const std::vector<SoundInfo> table = {
      {"menu_open", SoundKind::effect, effect_db, menu_open},
      {"menu_close", SoundKind::effect, effect_db, menu_close},
      {"buy", SoundKind::effect, effect_db, buy},
      {"bonus", SoundKind::effect, effect_db, bonus},
      {"coin_beep", SoundKind::effect, effect_db - 1, coin_beep},  // it rattles off a beep a frame
      {"whistle", SoundKind::effect, effect_db - 1, whistle},      // a pure tone where the ear is keenest
      {"end_whistle", SoundKind::effect, effect_db - 1, end_whistle},
      {"grade_stamp", SoundKind::effect, effect_db, grade_stamp},
      {"rope_down", SoundKind::effect, effect_db, rope_down},
      {"rope_up", SoundKind::effect, effect_db, rope_up},
      {"punch", SoundKind::effect, effect_db, punch},
      {"step", SoundKind::effect, effect_db, step},
      {"dumbbell", SoundKind::effect, effect_db, dumbbell},
      {"breathe_in", SoundKind::effect, effect_db - 1, breathe_in},
      {"breathe_out", SoundKind::effect, effect_db - 1, breathe_out},
      {"air_whoosh", SoundKind::effect, effect_db, air_whoosh},
      {"groan1_female", SoundKind::effect, effect_db, groan1_female},
      {"groan2_female", SoundKind::effect, effect_db, groan2_female},
      {"ouch_female", SoundKind::effect, effect_db, ouch_female},
      {"groan1_male", SoundKind::effect, effect_db, groan1_male},
      {"groan2_male", SoundKind::effect, effect_db, groan2_male},
      {"ouch_male", SoundKind::effect, effect_db, ouch_male},
      {"music_title", SoundKind::music, music_db, nullptr, title_song},
      {"music_game", SoundKind::music, music_db, nullptr, game_song},
  };
  return table;
}

namespace {

// In 16 bits, a piece at a time: the room is taken first, and filled as the
// floats are read, since touching fresh memory takes long.
std::shared_ptr<std::vector<int16_t>> in_16_bits(Pieces& p, Buffer samples) {
  auto out = std::make_shared<std::vector<int16_t>>();
  p.then([samples, out] {
    out->reserve(samples->size());
    return true;
  });
  p.then(in_pieces_of(samples, [samples, out](size_t from, size_t to) {
    out->resize(to);
    const float* x = samples->data();
    int16_t* kept = out->data();
    for (size_t i = from; i < to; ++i) kept[i] = pcm16_of(x[i]);
    if (to == samples->size()) *samples = Stereo();
  }));
  return out;
}

// Every part of making a sound as the mixer keeps it. Queuing them is a piece
// of its own: a song's score is read first, thousands of notes.
class SoundMaking {
 public:
  explicit SoundMaking(const SoundInfo& info) {
    pieces_.then([this, &info] {
      plan(info);
      return true;
    });
  }
  bool step(double slice_ms) { return pieces_.run_for(slice_ms); }
  void finish() { pieces_.finish(); }
  SoundSamples take() {
    SoundSamples kept;
    if (floats_) kept.floats = std::move(*floats_);
    if (pcm16_) kept.pcm16 = std::move(*pcm16_);
    return kept;
  }

 private:
  void plan(const SoundInfo& info) {
    if (info.kind == SoundKind::music) {
      Buffer loop = render_song(pieces_, info.song());
      finish_loop(pieces_, loop);
      master(pieces_, loop, info.rms_db, sound_peak_ceiling_db);
      pcm16_ = in_16_bits(pieces_, loop);
      return;
    }
    floats_ = info.synthesize(pieces_);
    trim_tail(pieces_, floats_, 40);
    fade_edges(pieces_, floats_, sound_edge_fade_seconds);
    master(pieces_, floats_, info.rms_db, sound_peak_ceiling_db);
  }

  Pieces pieces_;
  Buffer floats_;
  std::shared_ptr<std::vector<int16_t>> pcm16_;
};

}  // namespace

SoundSamples kept_samples(const SoundInfo& info) {
  SoundMaking making(info);
  making.finish();
  return making.take();
}

Mixer::Maker sound_maker(const SoundInfo& info, double slice_ms) {
  // Planned in the first step, not when the game declares its sounds.
  auto making = std::make_shared<std::optional<SoundMaking>>();
  return [&info, slice_ms, making]() -> std::shared_ptr<const SoundSamples> {
    if (!*making) making->emplace(info);
    if (!(*making)->step(slice_ms)) return nullptr;
    auto kept = std::make_shared<SoundSamples>((*making)->take());
    making->reset();
    return kept;
  };
}

void declare_all_sounds(Mixer& mixer) {
  for (const SoundInfo& info : sound_table()) mixer.declare(std::string(info.name), sound_maker(info));
}

void build_all_sounds(Mixer& mixer) {
  for (const SoundInfo& info : sound_table()) mixer.add(std::string(info.name), kept_samples(info));
}

}  // namespace quillon
