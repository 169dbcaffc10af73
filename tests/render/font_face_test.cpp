// The one reader of the embedded fonts, which the renderer's text and the
// art's labels share.
#include "platform/render/font_face.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// A malformed sequence gives one U+FFFD for each bad byte, not one for the whole sequence:
// "a\xE2\x82" decodes to 'a' and two marks. A start byte with no continuation does not swallow the
// character after it, so "\xC3z" keeps its 'z'.
TEST(DecodeUtf8, ReadsEveryLengthAndMarksMalformedBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<uint32_t> code_points;
  } cases[] = {
      {"ascii", "Go!", {'G', 'o', '!'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x92\xAA", {0x1F4AA}},
      {"a lone continuation byte", "a\x80z", {'a', 0xFFFD, 'z'}},
      {"cut short at the end", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
      {"a start byte before plain text", "\xC3z", {0xFFFD, 'z'}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.text), c.code_points) << c.name;
}

TEST(FontFace, BothFacesHaveTheirCapitalsLettersAndKerning) {
  for (Face which : {Face::display, Face::plain}) {
    const FontFace& face = font_face(which);
    SCOPED_TRACE(which == Face::display ? "display" : "plain");
    EXPECT_GT(face.cap_units(), 0);
    EXPECT_LT(face.cap_units(), face.ascent());
    int h = face.glyph('H');
    // Glyph 0 stands for a character the font lacks, so the measurements below would mean nothing
    // for it.
    ASSERT_NE(h, 0);
    std::optional<GlyphBox> box = face.box(h);
    ASSERT_TRUE(box);
    // H has a flat top, so its box ends exactly at the capital height.
    EXPECT_EQ(box->y1, face.cap_units());
    EXPECT_GT(face.advance(h), 0);
    std::vector<GlyphVertex> outline = face.outline(h);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front().kind, GlyphVertex::Kind::move);
    EXPECT_LT(face.kern(face.glyph('A'), face.glyph('V')), 0) << "the pair AV sits tighter";
    EXPECT_TRUE(face.outline(face.glyph(' ')).empty());
  }
  // Comparing addresses shows that repeated calls return the same object.
  EXPECT_EQ(&font_face(Face::display), &font_face(Face::display)) << "each face is read once";
  EXPECT_NE(&font_face(Face::display), &font_face(Face::plain));
}

}  // namespace
}  // namespace quillon
