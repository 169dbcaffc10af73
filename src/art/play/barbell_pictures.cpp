// Barbell: each character's lift at every body state, the lifting platform,
// the handle's track and the handle, and the OK button.
#include <cmath>
#include <string>

#include "art/play/barbell_art.h"
#include "art/play/play_art.h"

namespace quillon {

namespace {

const char* const group = "Barbell";

Pose lift_pose(double hip, double knee, double shoulder, double elbow, double breath = 0) {
  Pose p;
  p.hip[0] = p.hip[1] = hip;
  p.knee[0] = p.knee[1] = knee;
  p.shoulder[0] = p.shoulder[1] = shoulder;
  p.elbow[0] = p.elbow[1] = elbow;
  p.breath = breath;
  return p;
}

PictureDecl lift_picture(int character, int state) {
  std::vector<KeyPose> keys;
  for (int f = 0; f < barbell_lift_frames; ++f) keys.push_back({barbell_lift_pose(f), barbell_lift_expression(f), 0});
  AnimationOptions options;
  options.easing = false;
  options.extras.held = Held::barbell;
  return play_art::on_pixel_grid(character_animation(figure_picture_name(barbell_lift_picture, character, state),
                                                     character, state, std::move(keys), barbell_lift_frames,
                                                     barbell_lift_scale, options));
}

// A lifting platform: wood in the middle, rubber either side, seen from a
// little above; the origin is where the feet stand.
constexpr float platform_width = 420, platform_depth = 46, platform_front = 22;

void platform(VectorCanvas& canvas, int) {
  float w = platform_width, top = 8, cx = w / 2 + 10;
  kit::soft_shadow(canvas, cx, top + platform_depth + platform_front + 4, w * 0.52f, 16, 0.3);
  Path front = kit::rounded_rect(10, top + platform_depth - 8, w, platform_front + 8, 10);
  canvas.fill(front, kit::darker(palette::iron, 0.35));
  Path surface = kit::rounded_rect(10, top, w, platform_depth, 12);
  kit::blob(canvas, surface, kit::tone(palette::iron));
  Path wood = Path().add_rect(10 + w * 0.24f, top + 4, w * 0.52f, platform_depth - 8);
  kit::blob(canvas, wood, kit::tone(rgb(0xE2A86B)), 0, false);
  for (int i = 1; i < 4; ++i) {
    float x = 10 + w * 0.24f + i * w * 0.13f;
    canvas.fill(Path().add_rect(x - 1.5f, top + 4, 3, platform_depth - 8), faded(kit::darker(rgb(0xE2A86B), 0.3), 0.6));
  }
  canvas.fill(kit::rounded_rect(18, top + 3, w - 16, 5, 2.5f), faded(white, 0.25));
}

PictureDecl platform_picture() {
  PictureDecl d;
  d.name = "barbell_platform";
  d.width = platform_width + 20;
  d.height = 8 + platform_depth + platform_front + 24;
  d.origin_x = d.width / 2;
  d.origin_y = 8 + platform_depth * 0.45f;
  d.draw = platform;
  return d;
}

// The track: a deep groove between two rails; the stretch the handle must
// pass for a lift to count is green, the top where a lift counts carries a star.
constexpr float track_width = 64;
constexpr float track_margin = 14;

void track(VectorCanvas& canvas, int) {
  float h = barbell_track_travel + barbell_handle_size, cx = track_margin + track_width / 2, top = track_margin;
  kit::soft_shadow(canvas, cx + 6, top + h / 2 + 8, track_width * 0.6f, h / 2, 0.2);
  Path rail = kit::rounded_rect(track_margin, top, track_width, h, track_width / 2);
  kit::blob(canvas, rail, kit::tone(palette::panel_fill, palette::panel_shadow, white), kit::button_outline);
  float groove_top = top + barbell_handle_size / 2 - 14, groove_h = barbell_track_travel + 28;
  Path groove = kit::rounded_rect(cx - 11, groove_top, 22, groove_h, 11);
  canvas.fill(groove, kit::darker(palette::panel_border, 0.2));
  float deep_y = top + barbell_handle_size / 2 + barbell_track_deep;
  Path deep = kit::rounded_rect(cx - 8, deep_y, 16, groove_top + groove_h - deep_y - 3, 8);
  kit::blob(canvas, deep, kit::tone(palette::secondary, palette::secondary_dark, palette::secondary_light), 0, false);
  for (int i = 1; i < 5; ++i) {
    float y = top + barbell_handle_size / 2 + i * barbell_track_deep / 5;
    canvas.fill(kit::rounded_rect(cx - 24, y - 2, 10, 4, 2), faded(palette::panel_border, 0.45));
    canvas.fill(kit::rounded_rect(cx + 14, y - 2, 10, 4, 2), faded(palette::panel_border, 0.45));
  }
  kit::star(canvas, cx, top + barbell_handle_size / 2 - 30, 15);
}

PictureDecl track_picture() {
  float h = barbell_track_travel + barbell_handle_size;
  return play_art::centred("barbell_track", 1, track_width + 2 * track_margin, h + 2 * track_margin, track);
}

// The handle: a fat grip with ridges and an arrow for the way to go next,
// up (frame 0) in the lifting phase, down (frame 1) in the lowering phase.
void handle(VectorCanvas& canvas, int frame) {
  float s = barbell_handle_size, m = 10, cx = m + s / 2, cy = m + s / 2;
  kit::soft_shadow(canvas, cx + 4, cy + s * 0.42f, s * 0.42f, s * 0.1f, 0.3);
  bool up = frame == 0;
  kit::Tone body = up ? kit::button_tone(kit::ButtonStyle::primary) : kit::button_tone(kit::ButtonStyle::secondary);
  Path grip = kit::rounded_rect(m, m + s * 0.12f, s, s * 0.76f, s * 0.3f);
  canvas.fill(kit::rounded_rect(m, m + s * 0.18f, s, s * 0.76f, s * 0.3f), body.shade);
  kit::blob(canvas, grip, body, kit::button_outline);
  for (float dx : {-0.36f, 0.36f})
    for (int i = -1; i <= 1; ++i)
      canvas.fill(kit::rounded_rect(cx + dx * s - 3, cy + i * 13 - 3, 6, 6, 3),
                  faded(kit::darker(body.base, 0.35), 0.7));
  Path arrow;
  float a = up ? -1 : 1, w = s * 0.2f;
  arrow.add_polygon({cx - w, cy - a * w * 0.55f, cx, cy + a * w * 0.75f, cx + w, cy - a * w * 0.55f});
  canvas.stroke(arrow, 9, white);
  canvas.fill(arrow, white);
}

PictureDecl handle_picture() {
  float side = barbell_handle_size + 20;
  return play_art::centred("barbell_slider", 2, side, side, handle);
}

}  // namespace

Pose barbell_lift_pose(int frame) {
  // From the bar at the thighs down into the squat (0 to 5, the handle going
  // down), then up with the bar at the chest and pressed overhead (6 to 10).
  switch (frame) {
    case 0:
      return lift_pose(4, -4, 7, -4);
    case 1:
      return lift_pose(12, -22, 9, -8);
    case 2:
      return lift_pose(22, -42, 11, -10);
    case 3:
      return lift_pose(36, -70, 14, -10);
    case 4:
      return lift_pose(38, -74, 20, 60);
    case 5:
      return lift_pose(40, -78, 26, 128);
    case 6:
      return lift_pose(28, -52, 26, 128);
    case 7:
      return lift_pose(14, -24, 26, 128, 0.3);
    case 8:
      return lift_pose(10, -14, 80, 90, 0.5);
    case 9:
      return lift_pose(8, -10, 130, 40, 0.8);
    default:
      return lift_pose(6, -6, 168, 4, 1);
  }
}

Expression barbell_lift_expression(int frame) {
  if (frame == 0) return Expression::happy;
  return frame <= 2 ? Expression::neutral : Expression::effort;
}

namespace play_art {

namespace {

// The room in miniature under its two lines, laid out where the overlay's
// hand acts: it drags on the track at x 332 (from y 160 to 290 of this
// picture) and taps OK at (129, 245), so the words stay above its path.
void barbell_lesson(VectorCanvas& canvas, bool pro_gear) {
  const char* const lines[] = {"Drag the handle down and up.",
                               pro_gear ? "Make 20 lifts, then press OK" : "Make 22 lifts, then press OK"};
  lesson_words(canvas, lines, 28, 40);
  lesson_card(canvas, 100, 296);

  // The lifter with the bar overhead, on its platform.
  kit::soft_shadow(canvas, 140, 232, 70, 9, 0.25);
  canvas.fill(kit::rounded_rect(72, 222, 136, 14, 6), palette::iron);
  canvas.fill(kit::rounded_rect(106, 224, 68, 8, 3), rgb(0xE2A86B));
  CharacterExtras extras;
  extras.held = Held::barbell;
  extras.pro_gear = pro_gear;
  canvas.save();
  canvas.translate(140, 226);
  canvas.scale(0.15f);
  draw_character(canvas, 0, 2, barbell_lift_pose(barbell_lift_frames - 1), Expression::effort, extras);
  canvas.restore();

  // The lifts to make.
  Rgba badge = pro_gear ? palette::secondary : palette::grade_s_outline;
  canvas.fill(kit::circle(236, 150, 31), palette::outline);
  kit::blob(canvas, kit::circle(236, 150, 27), kit::tone(badge));
  kit::LabelStyle count;
  count.gloss = true;
  kit::label(canvas, pro_gear ? "20" : "22", 236, 150, 24, count);
  if (pro_gear) {
    canvas.fill(kit::rounded_rect(208, 182, 56, 24, 12), palette::outline);
    canvas.fill(kit::rounded_rect(210, 184, 52, 20, 10), palette::grade_s);
    kit::LabelStyle tag;
    tag.outline_width = 0;
    tag.shadow_dy = 0;
    tag.fill = palette::outline;
    kit::label(canvas, "PRO", 236, 194, 13, tag);
  }

  // OK under the lifter, as in the room.
  kit::pill_button(canvas, 129, 262, 108, 50, {kit::ButtonStyle::primary, kit::Icon::check, "OK"});

  // The track with its handle at the top and the way to drag it.
  float tx = 332, top = 136, bottom = 314;
  kit::blob(canvas, kit::rounded_rect(tx - 17, top, 34, bottom - top, 17),
            kit::tone(palette::panel_fill, palette::panel_shadow, white), 4);
  canvas.fill(kit::rounded_rect(tx - 6, top + 20, 12, bottom - top - 40, 6), kit::darker(palette::panel_border, 0.2));
  canvas.fill(kit::rounded_rect(tx - 4, 262, 8, bottom - 20 - 262, 4), palette::secondary);
  kit::Tone knob = kit::button_tone(kit::ButtonStyle::secondary);
  kit::blob(canvas, kit::rounded_rect(tx - 28, top + 4, 56, 40, 14), knob, 4);
  Path down;
  down.add_polygon({tx - 9, top + 18, tx, top + 30, tx + 9, top + 18});
  canvas.stroke(down, 4, white);
  canvas.fill(down, white);
  Path both;
  float ax = tx - 58;
  both.move_to(ax, 178).line_to(ax, 272);
  canvas.stroke(both, 8, palette::outline);
  canvas.stroke(both, 4, palette::primary);
  for (float dir : {-1.0f, 1.0f}) {
    float tip = dir < 0 ? 164 : 286;
    Path head;
    head.add_polygon({ax - 13, tip - dir * 16, ax, tip, ax + 13, tip - dir * 16});
    canvas.stroke(head, 5, palette::outline);
    canvas.fill(head, palette::primary);
  }
}

}  // namespace

void declare_barbell_pictures(SpriteBank& bank) {
  declare_figure_pictures(bank, group, lift_picture);
  for (PictureDecl decl : {platform_picture(), track_picture(), handle_picture(),
                           kit::button_picture("barbell_ok", {{kit::ButtonStyle::primary, kit::Icon::check, "OK"}},
                                               kit::ButtonShape::pill, 180, 80)}) {
    decl.group = group;
    bank.declare(std::move(decl));
  }
  bank.declare(
      selector_card_picture(barbell_card_picture, {barbell_title, rgb(0xFFB071), rgb(0xFFE2C4), barbell_scene}));
  bank.declare(
      lesson_picture(barbell_lesson_picture, group, [](VectorCanvas& canvas) { barbell_lesson(canvas, false); }));
  bank.declare(lesson_picture(barbell_pro_gear_lesson_picture, group,
                              [](VectorCanvas& canvas) { barbell_lesson(canvas, true); }));
}

}  // namespace play_art

}  // namespace quillon
