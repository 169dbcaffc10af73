/*
 * Turns UTF-8 text into vector paths and paints them as labels with an outline, a drop and a
 * gloss. Each face has one shared FontData that loads a glyph's outline when its code point first
 * appears. text_width and text_path take its lock before measuring or building, while the helpers
 * beneath them rely on that lock being held. label gets its path from text_path, then paints it in
 * layers from back to front.
 */
#include "art/kit/glyphs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "art/kit/kit.h"
#include "platform/render/font_face.h"

namespace quillon {

namespace kit {
namespace {

struct Outline {
  int glyph = 0;
  std::vector<GlyphVertex> vertices;
  int advance = 0;
};

// One face and the outlines it has handed out, in font units. The labels of
// pictures made on several threads share them.
struct FontData {
  const FontFace& face;
  float cap_units;
  std::map<uint32_t, Outline> glyphs;
  std::mutex lock;

  explicit FontData(const FontFace& of) : face(of), cap_units(float(of.cap_units())) {}

  // Call with `lock` held, since a miss changes the map. The returned reference stays valid as
  // more glyphs arrive, because std::map does not move its elements.
  const Outline& glyph(uint32_t cp) {
    auto found = glyphs.find(cp);
    if (found != glyphs.end()) return found->second;
    Outline out;
    out.glyph = face.glyph(cp);
    out.vertices = face.outline(out.glyph);
    out.advance = face.advance(out.glyph);
    return glyphs.emplace(cp, std::move(out)).first->second;
  }

  float kern(uint32_t left, uint32_t right) { return float(face.kern(glyph(left).glyph, glyph(right).glyph)); }
};

FontData& font(Face face) {
  // Function statics are initialised once even when several threads arrive together.
  static FontData display(font_face(Face::display));
  static FontData plain(font_face(Face::plain));
  return face == Face::display ? display : plain;
}

// Result is in font units. Kerning applies between neighbours only, and text_path must advance the
// same way or alignment drifts.
float units_width(FontData& f, const std::vector<uint32_t>& cps) {
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    w += float(f.glyph(cps[i]).advance);
    if (i + 1 < cps.size()) w += f.kern(cps[i], cps[i + 1]);
  }
  return w;
}

void add_outline(Path& path, const Outline& g, float pen, float baseline, float k) {
  auto px = [&](float u) { return pen + u * k; };
  // Font y runs up and canvas y down, hence the subtraction.
  auto py = [&](float u) { return baseline - u * k; };
  bool open = false;
  for (const GlyphVertex& v : g.vertices) {
    switch (v.kind) {
      case GlyphVertex::Kind::move:
        // A new contour closes the one before it; the last is closed after the loop.
        if (open) path.close();
        path.move_to(px(v.x), py(v.y));
        open = true;
        break;
      case GlyphVertex::Kind::line:
        path.line_to(px(v.x), py(v.y));
        break;
      case GlyphVertex::Kind::quad:
        path.quad_to(px(v.cx), py(v.cy), px(v.x), py(v.y));
        break;
      case GlyphVertex::Kind::cubic:
        path.cubic_to(px(v.cx), py(v.cy), px(v.cx1), py(v.cy1), px(v.x), py(v.y));
        break;
    }
  }
  if (open) path.close();
}

}  // namespace

float text_width(Face face, std::string_view utf8, float cap_height) {
  FontData& f = font(face);
  std::lock_guard<std::mutex> hold(f.lock);
  return units_width(f, decode_utf8(utf8)) * cap_height / f.cap_units;
}

Path text_path(Face face, std::string_view utf8, float cap_height, float x, float y, Align align) {
  FontData& f = font(face);
  std::lock_guard<std::mutex> hold(f.lock);
  std::vector<uint32_t> cps = decode_utf8(utf8);
  float k = cap_height / f.cap_units;
  float width = units_width(f, cps) * k;
  float pen = align == Align::left ? x : align == Align::center ? x - width / 2 : x - width;
  // y is the middle of the capitals: a cap height of 26 puts the baseline 13 below it.
  float baseline = y + cap_height / 2;
  Path path;
  for (size_t i = 0; i < cps.size(); ++i) {
    const Outline& g = f.glyph(cps[i]);
    add_outline(path, g, pen, baseline, k);
    pen += float(g.advance) * k;
    if (i + 1 < cps.size()) pen += f.kern(cps[i], cps[i + 1]) * k;
  }
  return path;
}

void label(VectorCanvas& canvas, std::string_view utf8, float x, float y, float cap_height, const LabelStyle& s) {
  canvas.save();
  canvas.translate(x, y);
  canvas.scale(s.xscale, 1);
  Path path = text_path(s.face, utf8, cap_height, 0, 0, s.align);
  canvas.restore();
  // Text without any contours, such as an empty string, paints nothing.
  if (path.empty()) return;
  // Negative values ask for a size derived from the cap height, while zero turns the layer off.
  float line = s.outline_width < 0 ? cap_height / 6 : s.outline_width;
  float drop = s.shadow_dy < 0 ? cap_height / 10 : s.shadow_dy;
  canvas.save();
  canvas.translate(x, y);
  canvas.scale(s.xscale, 1);
  float top = -cap_height / 2, bottom = cap_height / 2;
  if (drop > 0) {
    canvas.save();
    canvas.translate(0, drop);
    canvas.set_alpha(canvas.alpha() * s.shadow_alpha);
    // Half of a stroke falls inside the letters and is covered by the fill, so doubling leaves
    // `line` visible outside.
    if (line > 0) canvas.stroke(path, 2 * line, black);
    canvas.fill(path, black);
    canvas.restore();
  }
  if (line > 0) canvas.stroke(path, 2 * line, s.outline);
  if (s.fill_bottom)
    canvas.fill(path, Paint::linear(0, top, 0, bottom, {{0, s.fill}, {1, *s.fill_bottom}}));
  else
    canvas.fill(path, s.fill);
  // The stops at 0.42 and 0.44 end the shine abruptly, just above mid-height.
  if (s.gloss) {
    Rgba shine = faded(white, 0.45);
    canvas.fill(path, Paint::linear(0, top, 0, bottom,
                                    {{0, shine}, {0.42f, faded(white, 0.2)}, {0.44f, transparent}, {1, transparent}}));
  }
  canvas.restore();
}

}  // namespace kit
}  // namespace quillon
