// The key poses of the mini-games. Numbers are joint angles in degrees (see
// rig.h for their sense); a pose names only what differs from standing.
#include <algorithm>

#include "art/characters/rig.h"
#include "platform/render/trig.h"

namespace quillon {
namespace {

// Slot of a side in Pose's two-element arrays; build() gives slot 0 the sign -1, which is the
// screen's left.
int index(Side side) { return side == Side::left ? 0 : 1; }
int other(Side side) { return 1 - index(side); }
// Sign for lean and head_tilt, which are positive to the screen's right. Limb angles don't need
// it, because build() mirrors them for each side.
double toward(Side side) { return side == Side::left ? -1 : 1; }

void arms(Pose& p, double shoulder, double elbow) {
  p.shoulder[0] = p.shoulder[1] = shoulder;
  p.elbow[0] = p.elbow[1] = elbow;
}

void legs(Pose& p, double hip, double knee) {
  p.hip[0] = p.hip[1] = hip;
  p.knee[0] = p.knee[1] = knee;
}

}  // namespace

double ease_in_out(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Mixes field by field with t unclamped, so a t above 1 overshoots b. A field added to Pose must
// be added here too, or blended poses fall back to its default.
Pose blend(const Pose& a, const Pose& b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  Pose p;
  p.lean = mix(a.lean, b.lean);
  p.head_tilt = mix(a.head_tilt, b.head_tilt);
  p.rise = mix(a.rise, b.rise);
  p.breath = mix(a.breath, b.breath);
  p.squash = mix(a.squash, b.squash);
  for (int s = 0; s < 2; ++s) {
    p.shoulder[s] = mix(a.shoulder[s], b.shoulder[s]);
    p.elbow[s] = mix(a.elbow[s], b.elbow[s]);
    p.hip[s] = mix(a.hip[s], b.hip[s]);
    p.knee[s] = mix(a.knee[s], b.knee[s]);
    p.hand_scale[s] = mix(a.hand_scale[s], b.hand_scale[s]);
    p.knee_raise[s] = mix(a.knee_raise[s], b.knee_raise[s]);
  }
  return p;
}

namespace poses {

Pose stand() { return {}; }

Pose idle(double phase) {
  // Breathe in over the first half, out over the second; the head and the
  // arms drift a little with it.
  double in = 0.5 - 0.5 * cos_deg(360 * phase);
  Pose p;
  p.breath = in;
  p.head_tilt = 2.5 * sin_deg(360 * phase);
  // The 90 degree offset makes this a cosine: 0.8 at phase 0 and -0.8 at 0.5, where head_tilt
  // crosses zero. Phases 0 and 1 give the same pose, so the loop closes.
  p.lean = 0.8 * sin_deg(360 * phase + 90);
  for (int s = 0; s < 2; ++s) {
    p.shoulder[s] = 8 + 3 * in;
    p.elbow[s] = -6 - 4 * in;
  }
  return p;
}

Pose jump_crouch() {
  Pose p;
  // The knee adds to the hip, so the shin slopes at 24 - 48 = -24 degrees and brings the foot back
  // in.
  legs(p, 24, -48);
  arms(p, 34, 40);
  p.squash = 0.04;
  return p;
}

Pose jump_air() {
  Pose p;
  legs(p, 10, -22);
  arms(p, 44, 34);
  p.rise = 130;
  p.squash = -0.04;
  return p;
}

Pose jump_land() {
  Pose p;
  legs(p, 18, -36);
  arms(p, 30, 26);
  p.squash = 0.07;
  return p;
}

Pose barbell_down() {
  Pose p;
  legs(p, 36, -70);
  arms(p, 14, -10);
  p.head_tilt = 0;
  return p;
}

Pose barbell_mid() {
  Pose p;
  legs(p, 14, -24);
  arms(p, 26, 128);
  return p;
}

Pose barbell_up() {
  Pose p;
  legs(p, 8, -8);
  arms(p, 156, 16);
  p.breath = 1;
  return p;
}

Pose punch_guard() {
  Pose p;
  legs(p, 14, -18);
  arms(p, 24, -150);
  return p;
}

Pose punch(Side side) {
  Pose p = punch_guard();
  int s = index(side);
  p.shoulder[s] = 78;
  p.elbow[s] = 4;
  // build() turns this into 0.35 * 1.6 * 90 = 50.4 degrees towards the viewer, so the arm shortens
  // to about 64 % while the fist grows.
  p.hand_scale[s] = 1.35;
  p.lean = 7 * toward(side);
  p.head_tilt = -3 * toward(side);
  p.shoulder[other(side)] = 18;
  return p;
}

Pose step_up(Side side) {
  Pose p;
  int s = index(side), o = other(side);
  // Foreshortens the thigh to about cos(70) = 0.34 of its length, which lifts this foot; the other
  // leg then sets the ground line.
  p.knee_raise[s] = 0.78;
  p.hip[s] = 6;
  p.knee[s] = -10;
  p.hip[o] = 3;
  p.knee[o] = -2;
  // Arms swing against the legs.
  p.shoulder[s] = 10;
  p.elbow[s] = -12;
  p.shoulder[o] = 26;
  p.elbow[o] = 70;
  p.hand_scale[o] = 1.15;
  p.lean = 2 * toward(side);
  return p;
}

Pose step_down() {
  Pose p;
  legs(p, 6, -10);
  arms(p, 12, 10);
  p.squash = 0.02;
  return p;
}

Pose lean(Side side) {
  Pose p;
  p.lean = 14 * toward(side);
  p.head_tilt = -6 * toward(side);
  arms(p, 62, 14);
  // Must follow arms(), which writes both slots.
  p.shoulder[index(side)] = 48;
  p.hip[other(side)] = 10;
  return p;
}

Pose fall(Side side) {
  Pose p;
  p.lean = 34 * toward(side);
  p.head_tilt = -10 * toward(side);
  p.shoulder[index(side)] = 112;
  p.elbow[index(side)] = 36;
  p.shoulder[other(side)] = 150;
  p.elbow[other(side)] = 24;
  p.hip[other(side)] = 26;
  p.knee[other(side)] = -12;
  return p;
}

Pose dumbbell_rest() {
  Pose p;
  arms(p, 16, -4);
  return p;
}

Pose dumbbell_lift(Side side) {
  Pose p = dumbbell_rest();
  int s = index(side);
  p.shoulder[s] = 18;
  // Adds to the shoulder: 18 + 140 = 158 degrees, so the forearm points almost straight up.
  p.elbow[s] = 140;
  p.lean = -3 * toward(side);
  return p;
}

Pose dumbbell_up() {
  Pose p;
  arms(p, 150, 22);
  p.breath = 1;
  return p;
}

Pose cheer() {
  Pose p;
  arms(p, 148, 12);
  p.rise = 20;
  p.breath = 0.6;
  return p;
}

}  // namespace poses
}  // namespace quillon
