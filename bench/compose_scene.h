#pragma once
// The compose benchmark's heavy scene, shared by the native benchmark (which
// also draws it with SDL2 and cairo) and the web build's timing under node:
// a full-screen background, twelve 200 x 300 figures at scales 0.4 to 1.2
// (some rotated, some translucent), a translucent full-screen rectangle and
// two lines of text.
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace quillon::compose_scene {

constexpr int screen_w = 640, screen_h = 960;

inline Image background_image() {
  Image image = Image::make(screen_w, screen_h);
  VectorCanvas c(image);
  Path sky;
  sky.add_rect(0, 0, screen_w, 700);
  c.fill(sky, Paint::linear(0, 0, 0, 700, {{0, rgb(0x7FD3F7)}, {1, rgb(0xF7B7D2)}}));
  Path floor;
  floor.add_rect(0, 700, screen_w, 260);
  c.fill(floor, rgb(0xE9C39B));
  for (int i = 0; i < 8; ++i) {
    Path plank;
    plank.move_to(0, 720 + 30.0f * i).line_to(screen_w, 715 + 31.0f * i);
    c.stroke(plank, 3, rgb(0xD9AE84));
  }
  Path window;
  window.add_rounded_rect(60, 80, 220, 280, 20);
  c.fill(window, Paint::linear(60, 80, 280, 360, {{0, rgb(0xFFFFFF, 200)}, {1, rgb(0xBFE9FB, 120)}}));
  c.stroke(window, 10, rgb(0xFFF6E6));
  return image;
}

// A chunky figure with outlines on a transparent ground.
inline Image figure_image(Rgba shirt) {
  Image image = Image::make(200, 300);
  VectorCanvas c(image);
  const Rgba dark = rgb(0x3B2418);
  Path legs;
  legs.move_to(80, 200).line_to(70, 285).move_to(120, 200).line_to(130, 285);
  c.stroke(legs, 26, dark);
  c.stroke(legs, 18, rgb(0x6A4FC8));
  Path body;
  body.add_ellipse(100, 165, 55, 65);
  c.fill(body, shirt);
  c.stroke(body, 6, dark);
  Path arms;
  arms.move_to(50, 140).quad_to(20, 170, 30, 210).move_to(150, 140).quad_to(180, 170, 170, 210);
  c.stroke(arms, 20, dark);
  c.stroke(arms, 13, rgb(0xF2C7A5));
  Path head;
  head.add_circle(100, 70, 48);
  c.fill(head, Paint::radial(85, 55, 60, {{0, rgb(0xFBD9BE)}, {1, rgb(0xF2C7A5)}}));
  c.stroke(head, 6, dark);
  Path eyes;
  eyes.add_ellipse(83, 68, 7, 10).add_ellipse(117, 68, 7, 10);
  c.fill(eyes, dark);
  Path shine;
  shine.add_circle(85, 64, 3).add_circle(119, 64, 3);
  c.fill(shine, white);
  Path smile;
  smile.arc(100, 82, 16, 12, 200, 140);
  c.stroke(smile, 4, dark);
  return image;
}

struct Placement {
  double x, y, scale, angle, alpha;
};

inline std::vector<Placement> placements() {
  std::vector<Placement> out;
  for (int i = 0; i < 12; ++i) {
    double scale = 0.4 + 0.8 * i / 11;
    double angle = i % 3 == 1 ? -25.0 + 20 * i : 0;
    double alpha = i % 4 == 3 ? 0.7 : 1;
    out.push_back({90 + (i % 4) * 150.0 + 3.3 * i, 170 + (i / 4) * 280.0 + 1.7 * i, scale, angle, alpha});
  }
  return out;
}

constexpr const char* line1 = "Coins 12345   Best 98";
constexpr const char* line2 = "GREAT JOB!";

// The pictures and fonts of the scene, made once.
struct SceneArt {
  Image background = background_image();
  std::vector<Image> figures{figure_image(rgb(0xFF6FA5)), figure_image(rgb(0x3B82F6)), figure_image(rgb(0x34B36B))};
  std::vector<Placement> where = placements();
  Text text;
  FontId normal = text.add_font(Face::display, 28), big = text.add_font(Face::display, 44);
};

// Where the scene puts things, for every renderer that draws it.
constexpr double figure_anchor_x = 100, figure_anchor_y = 150;
constexpr double line1_x = 40, line1_y = 40, line2_x = 320, line2_y = 880;

// The scene drawn by our renderer, in its four parts (timed one by one too).
enum class Part { background, figures, veil, text };
constexpr Part parts[] = {Part::background, Part::figures, Part::veil, Part::text};
constexpr const char* part_names[] = {"background", "figures", "veil", "text"};

inline void compose_part(Renderer& r, const SceneArt& a, Text& text, Part part) {
  switch (part) {
    case Part::background:
      r.draw_image(a.background, 0, 0);
      break;
    case Part::figures:
      for (size_t i = 0; i < a.where.size(); ++i) {
        const Placement& p = a.where[i];
        DrawParams d;
        d.xscale = d.yscale = p.scale;
        d.angle = p.angle;
        d.alpha = p.alpha;
        r.draw_image_part(a.figures[i % 3], 0, 0, 200, 300, figure_anchor_x, figure_anchor_y, p.x, p.y, d);
      }
      break;
    case Part::veil:
      r.fill_rect(0, 0, screen_w, screen_h, black, 0.25);
      break;
    case Part::text: {
      TextStyle st;
      st.shadow = black;
      text.draw_text(r, a.normal, line1_x, line1_y, line1, st);
      st.halign = TextStyle::Align::center;
      text.draw_text(r, a.big, line2_x, line2_y, line2, st);
      break;
    }
  }
}

inline void compose_ours(Renderer& r, const SceneArt& a, Text& text) {
  for (Part part : parts) compose_part(r, a, text, part);
}

}  // namespace quillon::compose_scene
