#pragma once
// The three characters as posable vector figures.
//
// A figure faces the viewer and stands about 700 design units tall with its
// origin at the ground point between its feet (y grows downward, so the
// figure lies at negative y). A Pose gives joint angles; the figure is then
// placed so that its lower foot touches the ground, raised by `rise`. The
// body parameter runs from 0 (heaviest: round belly, double chin, thick
// limbs, a tired slouch) to 5 (slim and athletic, grinning); fractions blend.
//
// Sides are as seen on screen: `left` is the limb on the viewer's left.
// Angles are degrees. An arm or leg angle of 0 hangs straight down, positive
// swings it outward (away from the body's middle), 90 is straight out, 180
// straight up. Elbow and knee angles add to that for the lower segment, in
// the same sense: a positive elbow bends the forearm further out and up, a
// negative one bends it back across the body.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/vector.h"

namespace quillon {

enum class Side { left = 0, right = 1 };

struct Pose {
  double lean = 0;       // the upper body tips, positive to the screen's right
  double head_tilt = 0;  // positive to the screen's right
  double shoulder[2] = {8, 8};
  double elbow[2] = {-6, -6};
  double hip[2] = {4, 4};
  double knee[2] = {-4, -4};
  double rise = 0;                // the whole figure above the ground (a jump)
  double breath = 0;              // 0..1: chest and belly swell, shoulders lift
  double hand_scale[2] = {1, 1};  // >1: the arm reaches towards the viewer, the fist grows
  double knee_raise[2] = {0, 0};  // 0..1: the thigh swings towards the viewer (a step up)
  double squash = 0;              // >0 squashes the body down (a landing), <0 stretches it
};

enum class Expression { neutral, effort, ouch, happy };

// What a figure holds, drawn in its hands between the arms and the fists.
enum class Held { nothing, rope, barbell, dumbbells };

struct Point2 {
  double x = 0, y = 0;
};

struct CharacterExtras {
  bool headband = false;  // the shop's headband, on any character
  bool pro_gear = false;  // wristbands and sporty sneakers
  double blink = 0;       // 0 eyes open .. 1 closed
  Held held = Held::nothing;
  // Drawn after the arms and before the fists, with the hand positions, so a
  // mini-game can put its own prop in the figure's grip.
  std::function<void(VectorCanvas&, Point2 left, Point2 right)> prop;
};

// Where the centres of the fists are, in design units from the figure's origin.
struct HandPositions {
  Point2 left, right;
};
HandPositions hands_of(int character, double body, const Pose& pose);

// The box the figure covers in this pose (hair and outline included), from its origin.
struct FigureBounds {
  double left = 0, top = 0, right = 0, bottom = 0;
};
FigureBounds figure_bounds(int character, double body, const Pose& pose, Held held = Held::nothing);
// The box that holds both.
inline FigureBounds united(const FigureBounds& a, const FigureBounds& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
// Grown by `margin` all round, then out to the next multiples of `grid` (1: whole units).
inline FigureBounds grown_onto_grid(const FigureBounds& box, double margin, double grid) {
  auto down = [grid](double v) { return std::floor(v / grid) * grid; };
  auto up = [grid](double v) { return std::ceil(v / grid) * grid; };
  return {down(box.left - margin), down(box.top - margin), up(box.right + margin), up(box.bottom + margin)};
}

void draw_character(VectorCanvas& canvas, int character, double body, const Pose& pose,
                    Expression expression = Expression::neutral, const CharacterExtras& extras = {});

// Key poses for the mini-games. A pose for one side means the screen's side.
namespace poses {
Pose stand();
Pose idle(double phase);  // one breath over phase 0..1
Pose jump_crouch();
Pose jump_air();
Pose jump_land();
Pose barbell_down();  // squatting, hands low on the bar
Pose barbell_mid();   // bar at the chest
Pose barbell_up();    // bar pressed overhead
Pose punch_guard();
Pose punch(Side side);
Pose step_up(Side side);  // that knee raised onto the step
Pose step_down();
Pose lean(Side side);
Pose fall(Side side);
Pose dumbbell_rest();
Pose dumbbell_lift(Side side);  // one arm curled up
Pose dumbbell_up();             // both arms pressed up
Pose cheer();                   // both arms up, for good grades
}  // namespace poses

Pose blend(const Pose& a, const Pose& b, double t);
// Slow at both ends, for motion between two key poses.
double ease_in_out(double t);

struct KeyPose {
  Pose pose;
  Expression expression = Expression::neutral;
  double hold = 0;  // extra frames to stay on this key, as a share of one step
};

struct AnimationOptions {
  bool loop = false;   // the last frame leads back into the first key
  bool easing = true;  // ease between keys rather than move evenly
  bool blink = false;  // a blink late in the loop
  CharacterExtras extras;
  float speed = 1;
  // The origin sits this many design units above the ground point (0: on the
  // ground between the feet). The stats mat, which draws its body picture
  // 215 px above its own position at 40 %, uses 537.5.
  float origin_above_ground = 0;
  // Distinct drawings spread over the frames; the rest are copies of the
  // nearest one. 0: every frame is drawn.
  int distinct_frames = 0;
  float margin = 0;  // extra room on every side, for a prop drawn through extras.prop
};

// A picture of `frames` frames that moves through the keys, sized to fit
// every frame. Key i is reached at frame i * (frames - 1) / (keys - 1), or
// i * frames / keys in a loop.
PictureDecl character_animation(std::string name, int character, double body, std::vector<KeyPose> keys, int frames,
                                float raster_scale, const AnimationOptions& options = {});
SpriteId declare_character_animation(SpriteBank& bank, std::string name, int character, double body,
                                     std::vector<KeyPose> keys, int frames, float raster_scale,
                                     const AnimationOptions& options = {});

// The 64-frame breathing loop with a blink, as the front screen and the stats mat show it.
PictureDecl idle_loop(std::string name, int character, double body, float raster_scale, float origin_above_ground = 0);
// The same loop under several names and origins, drawn once for all of them.
struct IdleName {
  std::string name;
  float origin_above_ground = 0;
};
std::vector<PictureDecl> idle_loops(int character, double body, float raster_scale, const std::vector<IdleName>& names);

// The names of the pictures this area declares.
std::string body_picture_name(int character, int state);  // "body_c<character>_s<state>"
// A mini-game's picture of one character at one body state: "<what>_c<character>_s<state>".
std::string figure_picture_name(std::string_view what, int character, int state);
inline constexpr const char* idle_picture_names[3] = {"idle_girl", "idle_man", "idle_man2"};
inline constexpr int idle_frames = 64;
inline constexpr float stats_mat_origin_above_ground = 537.5f;

}  // namespace quillon
