// The instructions overlay: panel, got-it button and the demonstration hand;
// each game's art file draws its own lesson.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

// A pointing hand with the fingertip at the picture's origin; touching, it
// presses in a little and rings. It lies well over to the right, so that
// from the lowest place a demonstration taps it stays clear of GOT IT.
void hand(VectorCanvas& canvas, int frame) {
  bool touching = frame == 1;
  float ox = 74, oy = 44;
  if (touching) {
    canvas.stroke(kit::circle(ox, oy, 26), 5, faded(white, 0.85));
    canvas.stroke(kit::circle(ox, oy, 40), 3, faded(white, 0.5));
  }
  canvas.save();
  canvas.translate(ox, oy + (touching ? 6 : 0));
  canvas.rotate(45);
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

void declare_instructions_pictures(SpriteBank& bank) {
  bank.declare(centred("instructions_panel", 1, 540, 620, [](VectorCanvas& canvas, int) {
    kit::popup_panel(canvas, 0, 0, 540, 620, "HOW TO PLAY", palette::primary);
  }));
  bank.declare(kit::button_picture("got_it_button", {{kit::ButtonStyle::secondary, kit::Icon::check, "GOT IT!"}},
                                   kit::ButtonShape::pill, 196, 82));
  PictureDecl pointing{"instructions_hand", 2, 250, 200, 74, 44};
  pointing.draw = hand;
  bank.declare(pointing);
}

}  // namespace quillon::play_art
