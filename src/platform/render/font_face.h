#pragma once
// The two embedded faces as stb_truetype reads them: glyph outlines, boxes,
// advances and kerning in font units (y up), for the renderer's text and for
// the labels the art draws into its pictures. This is the one place that
// parses the font files. A face is read-only once made, so pictures built on
// several threads share it without a lock.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

enum class Face { display, plain };  // Dosis ExtraBold, Lato Bold

struct GlyphVertex {
  enum class Kind { move, line, quad, cubic } kind = Kind::move;
  int x = 0, y = 0;      // the point the segment ends at
  int cx = 0, cy = 0;    // the control point of a quad, the first of a cubic
  int cx1 = 0, cy1 = 0;  // the second control point of a cubic
};

struct GlyphBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class FontFace {
 public:
  explicit FontFace(const unsigned char* bytes);  // throws std::runtime_error if the bytes are no font
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The glyph of a code point; 0, the face's missing glyph, when it has none.
  int glyph(uint32_t code_point) const;
  std::vector<GlyphVertex> outline(int glyph) const;
  std::optional<GlyphBox> box(int glyph) const;  // none for a glyph with no outline
  int advance(int glyph) const;
  int kern(int left, int right) const;

  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int line_gap() const { return line_gap_; }
  // The height of a capital H, by which the game sizes its text.
  int cap_units() const { return cap_units_; }

 private:
  struct Info;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, line_gap_ = 0, cap_units_ = 1;
};

// The face the game embeds, made on first use.
const FontFace& font_face(Face face);

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<uint32_t> decode_utf8(std::string_view text);

}  // namespace quillon
