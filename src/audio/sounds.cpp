#include "audio/sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/music.h"
#include "audio/voice.h"

namespace quillon {

namespace {

// A tone that glides from one pitch to another (evenly in pitch, not in Hz),
// rising in `attack` and falling to -60 dB over `decay`.
struct Tone {
  Wave wave = Wave::sine;
  float hz_from = 440;
  float hz_to = 440;
  float glide = 0;
  float seconds = 0.2f;
  float attack = 0.003f;
  float decay = 0.2f;
  float gain = 1;
};

Mono tone(const Tone& t) {
  Mono out(frames_for(t.seconds));
  Oscillator oscillator(t.wave);
  Decay fall(t.decay);
  const int glide_frames = frames_for(t.glide);
  const double glide_step = glide_frames > 0 ? std::pow(t.hz_to / t.hz_from, 1.0 / glide_frames) : 1.0;
  double hz = glide_frames > 0 ? t.hz_from : t.hz_to;
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    float rise = std::min(1.0f, static_cast<float>(n) / (t.attack * sample_rate));
    out[n] = oscillator.next(hz) * rise * fall.next() * t.gain;
    if (n < glide_frames) hz *= glide_step;
  }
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

Mono swish(const Swish& w) {
  Mono out(frames_for(w.seconds));
  Noise noise(w.seed);
  Biquad band;
  const float frames = static_cast<float>(out.size());
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    float t = n / frames;
    bool rising = t < w.peak_at;
    float part = rising ? t / w.peak_at : (t - w.peak_at) / (1 - w.peak_at);
    float level = rising ? smooth(part) : 1 - smooth(part);
    if (n % 16 == 0)
      band.set(Filter::band_pass, rising ? glide_hz(w.hz_from, w.hz_middle, part) : glide_hz(w.hz_middle, w.hz_to, part),
               w.q);
    float source = noise.pink() * w.pink * 2.5f + noise.white() * (1 - w.pink);
    out[n] = band.process(source) * level;
  }
  return out;
}

// Inharmonic partials of struck metal, each fading at its own speed.
Mono clank(float base_hz, float seconds, uint32_t seed) {
  struct Partial {
    float ratio, gain, decay;
  };
  static constexpr Partial partials[] = {
      {1.00f, 1.00f, 0.60f}, {1.52f, 0.70f, 0.45f}, {2.27f, 0.50f, 0.35f},
      {2.96f, 0.35f, 0.25f}, {3.85f, 0.22f, 0.18f}, {5.10f, 0.10f, 0.12f},
  };
  Mono out(frames_for(seconds));
  for (const Partial& p : partials)
    add_at(out, tone({Wave::sine, base_hz * p.ratio, base_hz * p.ratio, 0, seconds, 0.0008f, p.decay, p.gain * 0.35f}),
           0);
  Noise noise(seed);
  Biquad band(Filter::band_pass, 2500, 0.8f);
  Decay hit(0.02f);
  for (float& x : out) x += band.process(noise.white()) * hit.next() * 0.6f;
  return out;
}

// A burst of filtered noise that dies away fast: the slap and smack of hits.
Mono burst(Filter type, float hz, float q, float seconds, float decay, float gain, uint32_t seed) {
  Mono out(frames_for(seconds));
  Noise noise(seed);
  Biquad filter(type, hz, q);
  Decay fall(decay);
  for (int n = 0; n < static_cast<int>(out.size()); ++n)
    out[n] = filter.process(noise.pink() * 2.0f) * fall.next() * std::min(1.0f, n / 30.0f) * gain;
  return out;
}

Mono low_passed(Mono buffer, float hz) {
  OnePole filter(hz);
  for (float& x : buffer) x = filter.low_pass(x);
  return buffer;
}

int at(double seconds) { return frames_for(seconds); }

// Quick hits are evened out before mastering, or their RMS would sit far below the rest.
Mono evened(Mono buffer, float amount) {
  compress(buffer, amount);
  return buffer;
}

// A pea whistle: a bright tone warbled by the pea, with breath around it.
Mono blast(float seconds, float hz, float fall_at_end) {
  Mono out(frames_for(seconds));
  Oscillator body(Wave::sine), overtone(Wave::sine), pea(Wave::sine);
  Noise noise(5);
  Biquad breath(Filter::band_pass, hz, 4);
  const float frames = static_cast<float>(out.size());
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    float t = n / frames;
    float s = static_cast<float>(n) / sample_rate;
    float warble = pea.next(27);
    float scoop = 1 - 0.08f * (1 - smooth(s / 0.04f));
    float drop = 1 - fall_at_end * smooth((t - 0.8f) / 0.2f);
    double pitch = hz * scoop * drop * (1 + 0.03f * warble);
    float level = smooth(s / 0.02f) * (1 - smooth((t - 0.88f) / 0.12f)) * (0.8f + 0.2f * warble);
    out[n] = (body.next(pitch) + overtone.next(2 * pitch) * 0.06f + breath.process(noise.white()) * 0.5f) * level;
  }
  return out;
}

Stereo menu_open() {
  Mono out = tone({Wave::sine, 520, 1040, 0.06f, 0.13f, 0.003f, 0.28f, 1});
  add_at(out, tone({Wave::triangle, 1319, 1319, 0, 0.15f, 0.003f, 0.16f, 0.45f}), at(0.07));
  return to_stereo(evened(out, 0.2f));
}

Stereo menu_close() {
  Mono out = tone({Wave::sine, 1040, 560, 0.07f, 0.12f, 0.003f, 0.24f, 1});
  add_at(out, tone({Wave::triangle, 660, 660, 0, 0.12f, 0.003f, 0.14f, 0.45f}), at(0.06));
  return to_stereo(evened(out, 0.2f));
}

Stereo coin_beep() {
  Mono out = tone({Wave::triangle, 988, 988, 0, 0.04f, 0.002f, 0.5f, 0.8f});
  add_at(out, tone({Wave::triangle, 1319, 1319, 0, 0.07f, 0.002f, 0.09f, 1}), at(0.035));
  add_at(out, tone({Wave::sine, 2638, 2638, 0, 0.07f, 0.002f, 0.05f, 0.15f}), at(0.035));
  return to_stereo(evened(out, 0.2f));
}

// A glockenspiel tone: the second and third harmonics ring out sooner.
Mono bell(float hz, float seconds, float gain) {
  Mono out = tone({Wave::sine, hz, hz, 0, seconds, 0.001f, seconds, gain});
  add_at(out, tone({Wave::sine, 2 * hz, 2 * hz, 0, seconds, 0.001f, seconds * 0.5f, gain * 0.3f}), 0);
  add_at(out, tone({Wave::sine, 3.01f * hz, 3.01f * hz, 0, seconds, 0.001f, seconds * 0.3f, gain * 0.1f}), 0);
  return out;
}

Stereo buy() {
  Mono out = tone({Wave::triangle, 523, 523, 0, 0.25f, 0.002f, 0.22f, 0.4f});
  const float notes[] = {1047, 1319, 1568, 2093};
  for (int i = 0; i < 4; ++i) add_at(out, bell(notes[i], 0.4f, i == 3 ? 0.6f : 0.5f), at(0.07 * i));
  return to_stereo(evened(out, 0.25f));
}

Stereo bonus() {
  Mono out;
  const float rising[] = {523, 659, 784, 1047, 1319, 1568};
  for (int i = 0; i < 6; ++i)
    add_at(out, tone({Wave::triangle, rising[i], rising[i], 0, 0.3f, 0.002f, 0.3f, 0.55f}), at(0.055 * i));
  const float chord[] = {1047, 1319, 1568};
  for (float hz : chord) {
    Mono held = tone({Wave::sine, hz, hz, 0, 0.55f, 0.01f, 0.55f, 0.35f});
    Oscillator shimmer(Wave::sine);
    for (float& x : held) x *= 0.85f + 0.15f * shimmer.next(6);
    add_at(out, held, at(0.33));
  }
  add_at(out, bell(3136, 0.3f, 0.12f), at(0.36));
  add_at(out, bell(2637, 0.3f, 0.1f), at(0.45));
  return to_stereo(evened(out, 0.3f));
}

Stereo whistle() { return to_stereo(blast(0.42f, 2100, 0)); }

Stereo end_whistle() {
  Mono out = blast(0.2f, 2100, 0);
  add_at(out, blast(0.2f, 2100, 0), at(0.28));
  add_at(out, blast(0.75f, 2100, 0.06f), at(0.56));
  return to_stereo(out);
}

Stereo grade_stamp() {
  Mono out = tone({Wave::sine, 150, 55, 0.06f, 0.35f, 0.001f, 0.25f, 1});
  add_at(out, burst(Filter::low_pass, 1500, 0.7f, 0.2f, 0.08f, 0.8f, 17), 0);
  add_at(out, tone({Wave::sine, 420, 420, 0, 0.1f, 0.001f, 0.06f, 0.35f}), 0);
  return to_stereo(evened(out, 0.65f));
}

Stereo rope_down() {
  return to_stereo(evened(swish({2600, 1350, 700, 1.4f, 0.26f, 0.4f, 0.5f, 3}), 0.35f), -0.3f, 0.3f);
}

Stereo rope_up() { return to_stereo(evened(swish({700, 1250, 2200, 1.4f, 0.22f, 0.6f, 0.5f, 4}), 0.35f), 0.3f, -0.3f); }

Stereo air_whoosh() {
  return to_stereo(evened(swish({300, 1500, 400, 1.0f, 0.55f, 0.45f, 0.7f, 6}), 0.3f), -0.6f, 0.6f);
}

Stereo punch() {
  Mono out = tone({Wave::sine, 100, 48, 0.05f, 0.3f, 0.0015f, 0.22f, 1});
  add_at(out, burst(Filter::low_pass, 1800, 0.7f, 0.15f, 0.06f, 0.9f, 8), 0);
  add_at(out, burst(Filter::band_pass, 3000, 1.0f, 0.04f, 0.015f, 0.3f, 9), 0);
  return to_stereo(evened(out, 0.65f));
}

Stereo step() {
  Mono out = tone({Wave::sine, 170, 85, 0.04f, 0.2f, 0.0015f, 0.14f, 1});
  add_at(out, burst(Filter::band_pass, 900, 1.2f, 0.08f, 0.05f, 0.6f, 10), 0);
  return to_stereo(evened(out, 0.6f));
}

Stereo dumbbell() {
  Mono out = tone({Wave::sine, 120, 80, 0.05f, 0.15f, 0.001f, 0.1f, 0.5f});
  add_at(out, clank(520, 0.7f, 12), 0);
  add_at(out, clank(547, 0.65f, 13), at(0.04), 0.55f);
  return to_stereo(evened(low_passed(out, 7000), 0.65f));
}

Stereo breathe_in() {
  Mono out = swish({1400, 1700, 2000, 0.8f, 0.6f, 0.65f, 0.7f, 14});
  add_at(out, swish({2800, 3000, 3200, 2.0f, 0.6f, 0.65f, 0.3f, 15}), 0, 0.4f);
  return to_stereo(evened(out, 0.3f));
}

Stereo breathe_out() {
  Mono out = swish({1000, 950, 800, 0.7f, 0.6f, 0.12f, 0.7f, 16});
  add_at(out, swish({700, 680, 600, 3.0f, 0.6f, 0.12f, 0.5f, 17}), 0, 0.6f);
  add_at(out, swish({1200, 1150, 1050, 3.0f, 0.6f, 0.12f, 0.5f, 18}), 0, 0.4f);
  return to_stereo(evened(out, 0.3f));
}

VoiceLine groan1(Speaker speaker, float pitch) {
  return VoiceLine{speaker, Vowel::o, Vowel::a, 0.5f, pitch * 0.96f, pitch * 1.08f, pitch * 0.9f, 0.35f,
                   5.0f,    0.015f,   0.25f,    0.6f, 0.05f,          101};
}

VoiceLine groan2(Speaker speaker, float pitch) {
  return VoiceLine{speaker, Vowel::u, Vowel::a, 0.6f, pitch * 0.92f, pitch * 1.1f, pitch * 0.95f, 0.55f,
                   5.5f,    0.012f,   0.2f,     0.8f, 0.03f,         102};
}

VoiceLine ouch(Speaker speaker, float pitch) {
  return VoiceLine{speaker, Vowel::ow, Vowel::ow, 0.42f, pitch * 1.21f, pitch * 1.22f, pitch * 0.91f, 0.05f,
                   6.0f,    0.008f,    0.15f,     0.4f,  0.015f,        103};
}

// The "ch" of ouch: a soft hiss as the tongue closes.
Mono with_ch(Mono vowel) {
  Mono out = std::move(vowel);
  add_at(out, swish({3200, 3500, 3800, 1.5f, 0.08f, 0.3f, 0.3f, 19}), static_cast<int>(out.size()) - at(0.035), 0.12f);
  return out;
}

constexpr float female_pitch = 240;
constexpr float male_pitch = 120;

Stereo groan1_female() { return to_stereo(formant_voice(groan1(Speaker::female, female_pitch))); }
Stereo groan2_female() { return to_stereo(formant_voice(groan2(Speaker::female, female_pitch))); }
Stereo ouch_female() { return to_stereo(with_ch(formant_voice(ouch(Speaker::female, female_pitch)))); }
Stereo groan1_male() { return to_stereo(formant_voice(groan1(Speaker::male, male_pitch))); }
Stereo groan2_male() { return to_stereo(formant_voice(groan2(Speaker::male, male_pitch))); }
Stereo ouch_male() { return to_stereo(with_ch(formant_voice(ouch(Speaker::male, male_pitch)))); }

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
      {"music_title", SoundKind::music, music_db, title_music},
      {"music_game", SoundKind::music, music_db, game_music},
  };
  return table;
}

Stereo make_sound(const SoundInfo& info) {
  Stereo sound = info.synthesize();
  if (info.kind == SoundKind::effect) {
    trim_tail(sound, 50);
    fade_edges(sound, sound_edge_fade_seconds);
  }
  master(sound, info.rms_db, sound_peak_ceiling_db);
  return sound;
}

void build_all_sounds(Mixer& mixer) {
  for (const SoundInfo& info : sound_table()) mixer.add(std::string(info.name), make_sound(info));
}

}  // namespace quillon
