#include "art/kit/glyphs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "art/kit/kit.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quillon {

extern const unsigned char font_display_bytes[];
extern const unsigned char font_plain_bytes[];

namespace kit {
namespace {

struct Outline {
  std::vector<stbtt_vertex> vertices;
  int advance = 0;
};

// One parsed face and the outlines it has handed out, in font units.
struct FontData {
  stbtt_fontinfo info{};
  float cap_units = 700;
  std::map<uint32_t, Outline> glyphs;
  std::mutex lock;

  explicit FontData(const unsigned char* bytes) {
    stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0));
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) && y1 > 0) cap_units = float(y1);
  }

  const Outline& glyph(uint32_t cp) {
    auto found = glyphs.find(cp);
    if (found != glyphs.end()) return found->second;
    Outline out;
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(&info, int(cp), &v);
    out.vertices.assign(v, v + n);
    stbtt_FreeShape(&info, v);
    int lsb;
    stbtt_GetCodepointHMetrics(&info, int(cp), &out.advance, &lsb);
    return glyphs.emplace(cp, std::move(out)).first->second;
  }
};

FontData& font(Face face) {
  static FontData display(font_display_bytes);
  static FontData plain(font_plain_bytes);
  return face == Face::display ? display : plain;
}

std::vector<uint32_t> code_points(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    uint8_t b = uint8_t(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (uint8_t(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

float units_width(FontData& f, const std::vector<uint32_t>& cps) {
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    w += float(f.glyph(cps[i]).advance);
    if (i + 1 < cps.size()) w += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1])));
  }
  return w;
}

void add_outline(Path& path, const Outline& g, float pen, float baseline, float k) {
  auto px = [&](float u) { return pen + u * k; };
  auto py = [&](float u) { return baseline - u * k; };
  bool open = false;
  for (const stbtt_vertex& v : g.vertices) {
    switch (v.type) {
      case STBTT_vmove:
        if (open) path.close();
        path.move_to(px(v.x), py(v.y));
        open = true;
        break;
      case STBTT_vline:
        path.line_to(px(v.x), py(v.y));
        break;
      case STBTT_vcurve:
        path.quad_to(px(v.cx), py(v.cy), px(v.x), py(v.y));
        break;
      case STBTT_vcubic:
        path.cubic_to(px(v.cx), py(v.cy), px(v.cx1), py(v.cy1), px(v.x), py(v.y));
        break;
      default:
        break;
    }
  }
  if (open) path.close();
}

}  // namespace

float text_width(Face face, std::string_view utf8, float cap_height) {
  FontData& f = font(face);
  std::lock_guard<std::mutex> hold(f.lock);
  return units_width(f, code_points(utf8)) * cap_height / f.cap_units;
}

Path text_path(Face face, std::string_view utf8, float cap_height, float x, float y, Align align) {
  FontData& f = font(face);
  std::lock_guard<std::mutex> hold(f.lock);
  std::vector<uint32_t> cps = code_points(utf8);
  float k = cap_height / f.cap_units;
  float width = units_width(f, cps) * k;
  float pen = align == Align::left ? x : align == Align::center ? x - width / 2 : x - width;
  float baseline = y + cap_height / 2;
  Path path;
  for (size_t i = 0; i < cps.size(); ++i) {
    const Outline& g = f.glyph(cps[i]);
    add_outline(path, g, pen, baseline, k);
    pen += float(g.advance) * k;
    if (i + 1 < cps.size()) pen += float(stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]))) * k;
  }
  return path;
}

void label(VectorCanvas& canvas, std::string_view utf8, float x, float y, float cap_height, const LabelStyle& s) {
  canvas.save();
  canvas.translate(x, y);
  canvas.scale(s.xscale, 1);
  Path path = text_path(s.face, utf8, cap_height, 0, 0, s.align);
  canvas.restore();
  if (path.empty()) return;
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
    if (line > 0) canvas.stroke(path, 2 * line, black);
    canvas.fill(path, black);
    canvas.restore();
  }
  if (line > 0) canvas.stroke(path, 2 * line, s.outline);
  if (s.fill_bottom)
    canvas.fill(path, Paint::linear(0, top, 0, bottom, {{0, s.fill}, {1, *s.fill_bottom}}));
  else
    canvas.fill(path, s.fill);
  if (s.gloss) {
    Rgba shine = faded(white, 0.45);
    canvas.fill(path, Paint::linear(0, top, 0, bottom,
                                    {{0, shine}, {0.42f, faded(white, 0.2)}, {0.44f, transparent}, {1, transparent}}));
  }
  canvas.restore();
}

}  // namespace kit
}  // namespace quillon
