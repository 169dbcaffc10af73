#include "platform/backend/web/warm_up.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/save/ini.h"

namespace quillon {

namespace {

struct Scratch {
  Renderer renderer{96, 96};
  Text text;
  Image opaque = Image::make(24, 24, rgb(0x3B82F6));
  Image clear = Image::make(24, 24, rgb(0xFF6FA5, 128));
  FontId font = -1;
  SurfaceId surface = no_surface;
  IniDocument save;
};

using Action = std::function<void(Scratch&)>;

// Each kind of call on its own, so that no one step compiles much. A call
// drawn once at once and again inside two frames, as the game draws, takes
// the renderer's paths for a frame like the last one and for one that differs.
std::vector<Action> actions() {
  std::vector<Action> drawing = {
      [](Scratch& s) { s.renderer.draw_image(s.opaque, 0, 0); },
      [](Scratch& s) { s.renderer.draw_image(s.clear, 10, 10 + s.renderer.width() % 7); },
      [](Scratch& s) {
        DrawParams turned;
        turned.xscale = turned.yscale = 0.7;
        turned.angle = 25;
        turned.alpha = 0.8;
        turned.tint = rgb(0xFFE08A);
        s.renderer.draw_image_part(s.clear, 2, 2, 20, 20, 10, 10, 50, 40, turned);
      },
      [](Scratch& s) {
        DrawParams scaled;
        scaled.xscale = 1.5;
        scaled.yscale = 0.5;
        s.renderer.draw_image_gradient(s.opaque, 30, 60, scaled, white, rgb(0xFFD0D0), black, rgb(0x8080FF));
      },
      [](Scratch& s) { s.renderer.fill_rect(0, 0, 96, 96, black, 0.25); },
      [](Scratch& s) { s.renderer.fill_ellipse(20, 20, 70, 50, white, 0.5, 3); },
      [](Scratch& s) { s.renderer.draw_line(5, 90, 90, 70, 3, rgb(0x34B36B)); },
      [](Scratch& s) {
        TextStyle plain;
        plain.shadow = black;
        s.text.draw_text(s.renderer, s.font, 4, 4, "Best 98", plain);
      },
      [](Scratch& s) { s.text.draw_text_shaded(s.renderer, s.font, 48, 70, "GREAT", ShadedStyle{}); },
  };
  // A small font: its glyphs are made here too.
  std::vector<Action> all = {[](Scratch& s) { s.font = s.text.add_font(Face::display, 6); }};
  all.insert(all.end(), drawing.begin(), drawing.end());
  for (int turn = 0; turn < 2; ++turn) {
    all.push_back([](Scratch& s) { s.renderer.begin_frame(); });
    all.insert(all.end(), drawing.begin(), drawing.end());
    if (turn == 1) all.push_back([](Scratch& s) { s.renderer.fill_rect(40, 40, 60, 60, white); });
    all.push_back([](Scratch& s) { s.renderer.end_frame(); });
  }
  Action more[] = {
      [](Scratch& s) { s.surface = s.renderer.surface_create(32, 32); },
      [](Scratch& s) {
        s.renderer.surface_set_target(s.surface);
        s.renderer.clear(rgb(0xFFF6E6));
        s.renderer.surface_reset_target();
      },
      [](Scratch& s) { s.renderer.draw_surface(s.surface, 8, 8); },
      [](Scratch& s) { s.renderer.surface_free(s.surface); },
      // The picture a play's results are shown over.
      [](Scratch& s) {
        SpriteBank bank;
        s.renderer.snapshot(bank, "warm-up");
      },
      // Numbers read and written as the save's are.
      [](Scratch& s) { s.save = IniDocument::parse("[warm-up]\nvalue=1234.5678\n"); },
      [](Scratch& s) { s.save.set("warm-up", "value", std::strtod("1234.5678", nullptr) / 3); },
      [](Scratch& s) { s.save.serialize(); },
  };
  all.insert(all.end(), std::begin(more), std::end(more));
  return all;
}

}  // namespace

Workshop::Job warm_up_drawing() {
  auto scratch = std::make_shared<Scratch>();
  return [scratch, steps = actions(), next = size_t(0)]() mutable {
    steps[next++](*scratch);
    return next == steps.size();
  };
}

}  // namespace quillon
