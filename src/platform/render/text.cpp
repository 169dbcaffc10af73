/*
 * Turns UTF-8 text into glyph pictures and places them on a Renderer, either plain, with a shadow
 * or gradient, or in layers with outline and gloss. Each face and capital height pair is one font,
 * whose id is its index in a list. Text is split into lines, code points become glyph indices, and
 * layout hands each glyph's pen position to a drawing callback. Glyph pictures are rendered on
 * first need and then cached in the font, where they stay unchanged because the renderer keeps
 * their addresses. One mutex guards the fonts and their caches, so glyphs can also be made ahead
 * on another thread.
 */
#include "platform/render/text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/render/font_face.h"
#include "platform/render/vector.h"

namespace quillon {

namespace {

// There is always at least one line: empty text gives one empty line, and a trailing newline adds
// another, which counts in the height of the block. Carriage returns are dropped, so "a\r\nb"
// gives the two lines a and b.
std::vector<std::vector<uint32_t>> split_lines(std::string_view utf8) {
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : decode_utf8(utf8)) {
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  return lines;
}

// The glyphs every font has made as it is added.
constexpr uint32_t first_printable = 33, last_printable = 126;

// An eighth of the capital height but at least one pixel: capitals of 20 px get 2.5 px, capitals
// of 6 px get 1 px.
double default_outline_px(double cap_px) { return std::max(1.0, cap_px / 8); }

struct GlyphImage {
  Image image;
  int left = 0, top = 0;  // of the image's top-left pixel, from the pen on the baseline
};

}  // namespace

// Its methods take no lock themselves: the public methods hold it around them, and the mutex is
// not recursive. Only render may run without it, on a Font that no other thread can reach.
struct Text::Impl {
  struct Font {
    Face face;
    // Together with the face this identifies the font; two heights must be exactly equal to share
    // one.
    double cap_px;
    double scale;  // pixels per font unit
    std::unordered_map<uint32_t, int> glyph_index;
    // Rehashing an unordered_map does not move its elements, so references to these pictures stay
    // good while more glyphs are added.
    std::unordered_map<int, GlyphImage> fills;
    std::unordered_map<int64_t, GlyphImage> outlines;  // glyph * 4096 + outline in quarter pixels
    std::unordered_map<int64_t, double> kerns;         // by pair: the font's lookup is slow, and texts come every frame
    bool printable_made = false;  // texts add their font at every draw: the glyphs are looked for once
  };

  std::vector<Font> fonts;
  // The workshop makes glyphs ahead on its own thread while the game draws.
  mutable std::mutex lock;

  static const FontFace& face(Face f) { return font_face(f); }
  // The reference lasts only until a font is added, since growing the vector moves its elements.
  Font& font(FontId id) {
    if (id < 0 || size_t(id) >= fonts.size()) throw std::out_of_range("no font " + std::to_string(id));
    return fonts[size_t(id)];
  }

  int glyph(Font& f, uint32_t cp) {
    auto it = f.glyph_index.find(cp);
    if (it != f.glyph_index.end()) return it->second;
    int g = face(f.face).glyph(cp);
    f.glyph_index.emplace(cp, g);
    return g;
  }

  // The vertices carry no closing step, so each move closes the contour before it and the close
  // after the loop ends the last one. Coordinates stay in font units with y upward.
  Path outline_path(const Font& f, int g) const {
    Path p;
    for (const GlyphVertex& v : face(f.face).outline(g)) {
      switch (v.kind) {
        case GlyphVertex::Kind::move:
          p.close().move_to(v.x, v.y);
          break;
        case GlyphVertex::Kind::line:
          p.line_to(v.x, v.y);
          break;
        case GlyphVertex::Kind::quad:
          p.quad_to(v.cx, v.cy, v.x, v.y);
          break;
        case GlyphVertex::Kind::cubic:
          p.cubic_to(v.cx, v.cy, v.cx1, v.cy1, v.x, v.y);
          break;
      }
    }
    p.close();
    return p;
  }

  // Fonts are never removed, so an id stays valid for the life of the Text. Adding one may move
  // the others, so a Font reference taken before this call must be looked up again.
  FontId find_or_add(Face face_of, double cap_height_px) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].face == face_of && fonts[i].cap_px == cap_height_px) return FontId(i);
    Font f;
    f.face = face_of;
    f.cap_px = cap_height_px;
    f.scale = cap_height_px / face(face_of).cap_units();
    fonts.push_back(std::move(f));
    return FontId(fonts.size() - 1);
  }

  // The glyph filled, optionally grown by `outline_px` all round.
  GlyphImage render(const Font& f, int g, double outline_px) const {
    GlyphImage out;
    std::optional<GlyphBox> box = face(f.face).box(g);
    // A glyph without ink, such as a space, gives an empty picture; it is cached like the others,
    // and place skips it.
    if (!box || box->x1 <= box->x0 || box->y1 <= box->y0) return out;
    int x0 = box->x0, y0 = box->y0, x1 = box->x1, y1 = box->y1;
    // One spare pixel for soft edges plus the outline rounded up: an outline of 2.5 px pads each
    // side by 4.
    int pad = 1 + int(std::ceil(outline_px));
    out.left = int(std::floor(x0 * f.scale)) - pad;
    // Font units have y upward and pictures have y downward, so the top comes from the box's
    // largest y, negated. At scale 0.02 a y1 of 1000 lands at -20, and a pad of 1 makes the top
    // -21.
    out.top = int(std::floor(-y1 * f.scale)) - pad;
    int right = int(std::ceil(x1 * f.scale)) + pad, bottom = int(std::ceil(-y0 * f.scale)) + pad;
    out.image = Image::make(right - out.left, bottom - out.top);
    VectorCanvas canvas(out.image);
    canvas.translate(-out.left, -out.top);
    canvas.scale(f.scale, -f.scale);
    Path p = outline_path(f, g);
    // A stroke is centred on the contour, so only half of its width grows the glyph, hence the
    // doubling. The canvas is scaled to font units, so the width is divided back: 2.5 px at scale
    // 0.02 is a stroke of 250 units. The fill afterwards covers the inside.
    if (outline_px > 0) canvas.stroke(p, float(2 * outline_px / f.scale), white);
    canvas.fill(p, white);
    return out;
  }

  const GlyphImage& fill(Font& f, int g) {
    auto it = f.fills.find(g);
    if (it == f.fills.end()) it = f.fills.emplace(g, render(f, g, 0)).first;
    return it->second;
  }

  // The width is rounded to quarter pixels, so close widths share a picture. Glyph 5 at 2.5 px
  // gives 5 * 4096 + 10 = 20490. The quarters must stay below 4096, or they would run into the
  // glyph's part.
  static int64_t outline_key(int g, double px) { return int64_t(g) * 4096 + std::lround(px * 4); }

  const GlyphImage& outline(Font& f, int g, double px) {
    int64_t key = outline_key(g, px);
    int quarters = int(key % 4096);
    auto it = f.outlines.find(key);
    // Rendered at the width read back from the key, not at px, so the picture does not depend on
    // which of the widths sharing a key came first.
    if (it == f.outlines.end()) it = f.outlines.emplace(key, render(f, g, quarters / 4.0)).first;
    return it->second;
  }

  double kern(Font& f, int a, int b) {
    // The left glyph fills the high half and the right glyph the low half, so a pair and its
    // reverse are kept apart.
    int64_t pair = int64_t(a) << 32 | uint32_t(b);
    auto it = f.kerns.find(pair);
    if (it == f.kerns.end()) it = f.kerns.emplace(pair, face(f.face).kern(a, b) * f.scale).first;
    return it->second;
  }
  double advance(Font& f, int g) { return face(f.face).advance(g) * f.scale; }
  double line_height(const Font& f) const {
    const FontFace& d = face(f.face);
    // Descent is subtracted, so it counts as negative below the baseline: 800, -200 and a gap of
    // 90 at scale 0.02 give 21.8 px.
    return (d.ascent() - d.descent() + d.line_gap()) * f.scale;
  }

  // Must advance the pen just as layout does, kerning and glyph 0 included, or centred and
  // right-aligned lines would be misplaced.
  double width(Font& f, const std::vector<uint32_t>& line) {
    double pen = 0;
    int prev = -1;
    for (uint32_t cp : line) {
      int g = glyph(f, cp);
      if (prev >= 0) pen += kern(f, prev, g);
      pen += advance(f, g);
      prev = g;
    }
    return pen;
  }

  // Calls put(glyph, pen_x_px, baseline_y_px) for every glyph of every line,
  // positions already scaled and aligned.
  template <class Put>
  void layout(Font& f, double x, double y, std::string_view utf8, TextStyle::Align ha, TextStyle::VAlign va, double xs,
              double ys, Put&& put) {
    auto lines = split_lines(utf8);
    double lh = line_height(f) * ys;
    double total = lh * double(lines.size());
    double top = va == TextStyle::VAlign::top ? y : va == TextStyle::VAlign::middle ? y - total / 2 : y - total;
    for (size_t li = 0; li < lines.size(); ++li) {
      const auto& line = lines[li];
      double w = width(f, line) * xs;
      double left = ha == TextStyle::Align::left ? x : ha == TextStyle::Align::center ? x - w / 2 : x - w;
      // Centres the capitals in the line's height: with a line of 40 px and capitals of 20 px, the
      // first baseline is 30 below the top, leaving 10 px above and below the capitals.
      double baseline = top + lh * double(li) + lh / 2 + f.cap_px * ys / 2;
      double pen = 0;
      int prev = -1;
      for (uint32_t cp : line) {
        int g = glyph(f, cp);
        if (prev >= 0) pen += kern(f, prev, g);
        // Glyph 0 is not drawn, but it still moves the pen and takes part in kerning.
        if (g != 0) put(g, left + pen * xs, baseline);
        pen += advance(f, g);
        prev = g;
      }
    }
  }
};

namespace {

// Draws a glyph image with its pixel grid kept whole at scale 1, so plain
// text is copied crisply.
void place(Renderer& r, const GlyphImage& gi, double pen_x, double baseline, double xs, double ys,
           const DrawParams& params, const Rgba* corners, int crop_rows = -1) {
  if (gi.image.empty()) return;
  double gx = pen_x + gi.left * xs, gy = baseline + gi.top * ys;
  if (xs == 1 && ys == 1) {
    // Rounds to the nearest whole pixel, halves upward, so 10.5 becomes 11. At whole positions the
    // renderer copies texels instead of blending them.
    gx = std::floor(gx + 0.5);
    gy = std::floor(gy + 0.5);
  }
  DrawParams p = params;
  p.xscale = xs;
  p.yscale = ys;
  int rows = crop_rows < 0 ? gi.image.height : std::min(crop_rows, gi.image.height);
  if (rows <= 0) return;
  r.draw_kept_image_part(gi.image, 0, 0, gi.image.width, rows, 0, 0, gx, gy, p, corners);
}

}  // namespace

Text::Text() : impl_(std::make_unique<Impl>()) {
  Impl::face(Face::display);  // a font that does not load fails here, not at the first text
  Impl::face(Face::plain);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Text::~Text() = default;

FontId Text::add_font(Face face, double cap_height_px) {
  std::lock_guard hold(impl_->lock);
  FontId id = impl_->find_or_add(face, cap_height_px);
  Impl::Font& made = impl_->fonts[size_t(id)];
  if (made.printable_made) return id;
  // Only the glyphs not yet cached are rendered, so those the workshop has already made cost just
  // a lookup.
  for (uint32_t cp = first_printable; cp <= last_printable; ++cp) impl_->fill(made, impl_->glyph(made, cp));
  made.printable_made = true;
  return id;
}

// Each call of the returned function makes at most one glyph, passing over those already cached,
// and returns true once none is left. Its position lives in the function object, which also holds
// this Text by pointer and so must not be called after it is gone. Outlines are made at the
// default width only; a style with another width renders its own at first draw.
std::function<bool()> Text::making(Face face, double cap_height_px, std::string outlined) {
  std::vector<uint32_t> outline_codes = decode_utf8(outlined);
  // One glyph a step, rendered outside the lock so that the game never waits for one.
  return [this, face, cap_height_px, outline_codes, next = size_t(0)]() mutable {
    size_t fills = last_printable - first_printable + 1;
    for (; next < fills + outline_codes.size(); ++next) {
      bool fill = next < fills;
      uint32_t cp = fill ? first_printable + uint32_t(next) : outline_codes[next - fills];
      Impl::Font font;
      int g = 0;
      double px = 0;
      int64_t key = 0;
      {
        std::lock_guard hold(impl_->lock);
        FontId id = impl_->find_or_add(face, cap_height_px);
        Impl::Font& f = impl_->fonts[size_t(id)];
        g = impl_->glyph(f, cp);
        px = fill ? 0 : default_outline_px(f.cap_px);
        key = Impl::outline_key(g, px);
        if (fill ? f.fills.count(g) > 0 : f.outlines.count(key) > 0) continue;
        // Face and scale are all that render reads of a font, so this small copy lets it work
        // without the lock.
        font.face = f.face;
        font.scale = f.scale;
      }
      GlyphImage made = impl_->render(font, g, fill ? 0 : double(key % 4096) / 4);
      std::lock_guard hold(impl_->lock);
      // Looked up afresh, because a font added while the lock was open may have moved the list.
      Impl::Font& f = impl_->fonts[size_t(impl_->find_or_add(face, cap_height_px))];
      if (fill)
        f.fills.emplace(g, std::move(made));
      else
        f.outlines.emplace(key, std::move(made));
      ++next;
      return next >= fills + outline_codes.size();
    }
    return true;
  };
}

// The widest line in pixels at scale 1; a style's xscale is not counted. An unknown font throws
// here, while line_height and cap_height return 0 for one.
double Text::text_width(FontId font, std::string_view utf8) {
  std::lock_guard hold(impl_->lock);
  Impl::Font& f = impl_->font(font);
  double w = 0;
  for (const auto& line : split_lines(utf8)) w = std::max(w, impl_->width(f, line));
  return w;
}

double Text::line_height(FontId font) const {
  std::lock_guard hold(impl_->lock);
  if (font < 0 || size_t(font) >= impl_->fonts.size()) return 0;
  return impl_->line_height(impl_->fonts[size_t(font)]);
}

double Text::cap_height(FontId font) const {
  std::lock_guard hold(impl_->lock);
  if (font < 0 || size_t(font) >= impl_->fonts.size()) return 0;
  return impl_->fonts[size_t(font)].cap_px;
}

void Text::draw_text(Renderer& r, FontId font, double x, double y, std::string_view utf8, const TextStyle& style) {
  std::lock_guard hold(impl_->lock);
  Impl::Font& f = impl_->font(font);
  double xs = style.xscale, ys = style.yscale;
  // The shadow of the whole text comes first, so that no glyph's shadow falls on its neighbour's
  // face.
  if (style.shadow) {
    DrawParams p;
    p.tint = *style.shadow;
    p.alpha = style.alpha * style.shadow_alpha;
    impl_->layout(f, x + style.shadow_dx, y + style.shadow_dy, utf8, style.halign, style.valign, xs, ys,
                  [&](int g, double pen, double base) { place(r, impl_->fill(f, g), pen, base, xs, ys, p, nullptr); });
  }
  DrawParams p;
  p.tint = style.color;
  p.alpha = style.alpha;
  double cap = f.cap_px * ys;
  impl_->layout(f, x, y, utf8, style.halign, style.valign, xs, ys, [&](int g, double pen, double base) {
    const GlyphImage& gi = impl_->fill(f, g);
    if (!style.bottom_color) {
      place(r, gi, pen, base, xs, ys, p, nullptr);
      return;
    }
    // The gradient runs from the top of the capitals to the baseline.
    double top = (gi.top * ys + cap) / cap, bottom = ((gi.top + gi.image.height) * ys + cap) / cap;
    Rgba a = mix(style.color, *style.bottom_color, top), b = mix(style.color, *style.bottom_color, bottom);
    Rgba corners[4] = {a, a, b, b};
    DrawParams plain = p;
    // The corners already hold the text's colour and are multiplied by the tint, so a coloured
    // tint would apply it twice.
    plain.tint = white;
    place(r, gi, pen, base, xs, ys, plain, corners);
  });
}

void Text::draw_text_shaded(Renderer& r, FontId font, double x, double y, std::string_view utf8,
                            const ShadedStyle& style) {
  std::lock_guard hold(impl_->lock);
  Impl::Font& f = impl_->font(font);
  double xs = style.xscale, ys = style.yscale;
  double outline_px = style.outline_px > 0 ? style.outline_px : default_outline_px(f.cap_px);
  double shadow = style.shadow_dy > 0 ? style.shadow_dy : std::max(1.0, f.cap_px / 10);
  Rgba highlight = style.highlight ? *style.highlight : mix(style.base, white, 0.5);
  Rgba deep = mix(style.base, black, 0.2);
  double cap = f.cap_px * ys;
  // Each layer goes over the whole text before the next begins, so a glyph's outline cannot cover
  // the face of the one before it.
  auto each = [&](double dy, auto&& fn) { impl_->layout(f, x, y + dy, utf8, style.halign, style.valign, xs, ys, fn); };

  DrawParams dark;
  dark.tint = style.outline;
  dark.alpha = style.alpha * style.shadow_alpha;
  each(shadow * ys, [&](int g, double pen, double base) {
    place(r, impl_->outline(f, g, outline_px), pen, base, xs, ys, dark, nullptr);
  });
  dark.alpha = style.alpha;
  each(0, [&](int g, double pen, double base) {
    place(r, impl_->outline(f, g, outline_px), pen, base, xs, ys, dark, nullptr);
  });

  DrawParams plain;
  plain.alpha = style.alpha;
  each(0, [&](int g, double pen, double base) {
    const GlyphImage& gi = impl_->fill(f, g);
    double top = (gi.top * ys + cap) / cap, bottom = ((gi.top + gi.image.height) * ys + cap) / cap;
    Rgba corners[4] = {mix(style.base, deep, top), mix(style.base, deep, top), mix(style.base, deep, bottom),
                       mix(style.base, deep, bottom)};
    place(r, gi, pen, base, xs, ys, plain, corners);
  });

  // The gloss: the glyph above the middle of the capitals, lighter, fading downward.
  each(0, [&](int g, double pen, double base) {
    const GlyphImage& gi = impl_->fill(f, g);
    // Counts picture rows down to half the capital height, before scaling. Capitals of 20 px and a
    // top of -21 give 11 rows, ending at -10; a full stop starting at -4 gives a negative count
    // and gets no gloss.
    int rows = int(std::floor(-f.cap_px * 0.5 - gi.top + 0.5));
    if (rows <= 0) return;
    Rgba top = faded(highlight, 0.95), bottom = faded(highlight, 0.45);
    Rgba corners[4] = {top, top, bottom, bottom};
    place(r, gi, pen, base, xs, ys, plain, corners, rows);
  });
}

}  // namespace quillon
