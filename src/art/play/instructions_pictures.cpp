// The instructions overlay: panel, lesson pictures, got-it button and the demonstration hand.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

// What each lesson says, two short lines; the last is the barbell with pro gear.
const char* const lesson_lines[7][2] = {
    {"Tap just before the rope", "reaches your feet"},
    {"Drag the handle down and up.", "Make 22 lifts, then press OK"},
    {"Tap the side opposite the lean", "to keep your balance"},
    {"Punch left and right in turn", "to fill the meter fast"},
    {"Press the pedals in turn", "as fast as you can"},
    {"Swipe where the arrows point.", "Hands off for the rest sign!"},
    {"Drag the handle down and up.", "Make 20 lifts, then press OK"},
};

// Where each lesson puts its scene and its two lines. The punching bag's
// hand taps and the dumbbell's swipes low on the panel, so their words go
// above the scene.
struct LessonLayout {
  float card_top, scene_y, first_line_y;
};
LessonLayout lesson_layout(int lesson) {
  if (lesson == 3) return {128, 256, 42};
  if (lesson == 5) return {112, 248, 38};
  return {0, 136, 338};
}

void lesson(VectorCanvas& canvas, int frame) {
  if (frame % 7 == 1 || frame % 7 == 6) return barbell_lesson(canvas, lesson_lines[frame % 7], frame % 7 == 6);
  if (frame % 7 == 4) return stepper_lesson(canvas, lesson_lines[4]);
  LessonLayout layout = lesson_layout(frame % 7);
  canvas.fill(kit::rounded_rect(20, layout.card_top, 420, 262, 22), palette::panel_shadow);
  canvas.fill(kit::rounded_rect(20, layout.card_top + 6, 420, 256, 22), rgb(0xFFFDF7));
  minigame_scene(canvas, frame, 230, layout.scene_y);
  kit::LabelStyle style;
  style.face = Face::plain;
  style.fill = palette::brown_text;
  style.outline_width = 0;
  style.shadow_dy = 0;
  for (int line = 0; line < 2; ++line) {
    const char* text = lesson_lines[frame % 7][line];
    float cap = 22, width = kit::text_width(Face::plain, text, cap);
    style.xscale = width > 430 ? 430 / width : 1;
    // Low in the picture, below the path of the hand that acts the controls out
    // (the punching bag's and the dumbbell's above their scenes: their hands work low).
    kit::label(canvas, text, 230, layout.first_line_y + line * 42.0f, cap, style);
  }
}

// A pointing hand with the fingertip at the picture's origin; touching, it
// presses in a little and rings.
void hand(VectorCanvas& canvas, int frame) {
  bool touching = frame == 1;
  float ox = 74, oy = 44;
  if (touching) {
    canvas.stroke(kit::circle(ox, oy, 26), 5, faded(white, 0.85));
    canvas.stroke(kit::circle(ox, oy, 40), 3, faded(white, 0.5));
  }
  canvas.save();
  canvas.translate(ox, oy + (touching ? 6 : 0));
  canvas.rotate(-18);
  if (touching) canvas.scale(0.94f);
  kit::Tone skin = kit::tone(palette::skin, palette::skin_tan, palette::skin_fair);
  Path finger = kit::capsule(0, 0, 13, 0, 70, 14);
  Path palm = kit::rounded_rect(-16, 48, 74, 80, 28);
  Path thumb = kit::capsule(-10, 80, 12, -34, 58, 11);
  Path knuckles[3] = {kit::capsule(22, 56, 12, 22, 76, 12), kit::capsule(40, 62, 11, 40, 80, 11),
                      kit::capsule(56, 70, 10, 56, 86, 10)};
  kit::outline(canvas, finger, 5);
  kit::outline(canvas, palm, 5);
  kit::outline(canvas, thumb, 5);
  for (const Path& k : knuckles) kit::outline(canvas, k, 5);
  kit::blob(canvas, palm, skin);
  kit::blob(canvas, thumb, skin);
  for (const Path& k : knuckles) kit::blob(canvas, k, skin, 0, false);
  kit::blob(canvas, finger, skin);
  canvas.fill(kit::rounded_rect(-7, 4, 14, 16, 6), faded(white, 0.6));
  kit::blob(canvas, kit::rounded_rect(-20, 118, 82, 26, 10), kit::tone(palette::secondary), 5);
  canvas.restore();
}

}  // namespace

std::string lesson_picture_name(int lesson) { return "instructions_lesson_" + std::to_string(lesson); }

void declare_instructions_pictures(SpriteBank& bank) {
  bank.declare(centred("instructions_panel", 1, 540, 620, [](VectorCanvas& canvas, int) {
    kit::popup_panel(canvas, 0, 0, 540, 620, "HOW TO PLAY", palette::primary);
  }));
  // A room's overlay shows its own lesson only: each is a picture of its room's group.
  static const char* const lesson_rooms[lesson_count] = {"Jump_Rope", "Barbell",  "Balance", "Punching_Bag",
                                                         "Stepper",   "Dumbbell", "Barbell"};
  for (int frame = 0; frame < lesson_count; ++frame) {
    PictureDecl one =
        centred(lesson_picture_name(frame), 1, 460, 400, [frame](VectorCanvas& canvas, int) { lesson(canvas, frame); });
    one.group = lesson_rooms[frame];
    bank.declare(std::move(one));
  }
  bank.declare(kit::button_picture("got_it_button", {{kit::ButtonStyle::secondary, kit::Icon::check, "GOT IT!"}},
                                   kit::ButtonShape::pill, 196, 82));
  PictureDecl pointing{"instructions_hand", 2, 200, 230, 74, 44};
  pointing.draw = hand;
  bank.declare(pointing);
}

}  // namespace quillon::play_art
