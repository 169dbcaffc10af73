// The game's pictures as the bank builds them at start-up: every one there,
// with its frames, nothing blank and nothing cut off at a picture's edge.
#include "art/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "art/characters/rig.h"
#include "platform/render/image.h"

namespace quillon {
namespace {

// One bank for the whole program: building it is the slow part.
const SpriteBank& bank() {
  static const SpriteBank* built = [] {
    auto* b = new SpriteBank;
    declare_all_pictures(*b);
    b->build();
    return b;
  }();
  return *built;
}

const Sprite& picture(const std::string& name) {
  SpriteId id = bank().find(name);
  EXPECT_NE(id, no_sprite) << name;
  static const Sprite none;
  return id == no_sprite ? none : bank().get(id);
}

std::vector<const Sprite*> all_pictures() {
  std::vector<const Sprite*> out;
  for (SpriteId id = 0; out.size() < bank().size(); ++id)
    if (bank().exists(id)) out.push_back(&bank().get(id));
  return out;
}

bool blank(const Image& image) {
  for (uint32_t p : image.pixels)
    if (alpha_of(p) != 0) return false;
  return true;
}

// Paint on the outermost pixels means the drawing ran past the picture's box.
bool touches_edge(const Image& image) {
  for (int x = 0; x < image.width; ++x)
    if (alpha_of(image.at(x, 0)) || alpha_of(image.at(x, image.height - 1))) return true;
  for (int y = 0; y < image.height; ++y)
    if (alpha_of(image.at(0, y)) || alpha_of(image.at(image.width - 1, y))) return true;
  return false;
}

struct Expected {
  std::string name;
  int frames;
};

std::vector<Expected> shared_and_character_pictures() {
  std::vector<Expected> out = {
      {"splash", 1},
      {"hub_background", 1},
      {"play_background", 1},
      {"poster", 1},
      {"logo", 1},
      {"digits_large", 10},
      {"digits_small", 10},
      {"digits_clock", 10},
      {"digits_coins", 10},
      {"clock_separator", 1},
      {"grade_letters", 5},
      {"energy_sign", 1},
      {"energy_unlimited", 1},
      {"lock", 1},
      {"shadow", 1},
      {"coin", 1},
      {"gift_box", 1},
      {"star", 1},
      {"medal", 1},
      {"trophy", 1},
      {"panel_popup", 1},
      {"icon_button_play", 1},
      {"icon_button_back", 1},
      {"icon_button_settings", 1},
      {"icon_button_music", 2},
      {"icon_button_sound", 2},
      {"pill_button_play", 1},
      {"pill_button_ok", 1},
      {"idle_girl", 64},
      {"idle_man", 64},
      {"idle_man2", 64},
  };
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 6; ++s) out.push_back({body_picture_name(c, s), 64});
  return out;
}

// Pictures meant to fill their whole box.
const std::set<std::string> full_bleed = {"splash", "hub_background", "play_background", "panel_popup"};

TEST(Pictures, SharedAndCharacterPicturesHaveTheirFrames) {
  for (const Expected& e : shared_and_character_pictures()) {
    const Sprite& s = picture(e.name);
    EXPECT_EQ(int(s.frames.size()), e.frames) << e.name;
  }
}

TEST(Pictures, EveryFrameIsDrawnAtItsRasterSize) {
  for (const Sprite* s : all_pictures()) {
    ASSERT_TRUE(s->built()) << s->name;
    int w = int(std::ceil(s->width * s->raster_scale - 1e-4f)), h = int(std::ceil(s->height * s->raster_scale - 1e-4f));
    for (size_t f = 0; f < s->frames.size(); ++f) {
      const Image& image = s->frames[f];
      EXPECT_EQ(image.width, std::max(1, w)) << s->name;
      EXPECT_EQ(image.height, std::max(1, h)) << s->name;
      EXPECT_FALSE(blank(image)) << s->name << " frame " << f;
    }
    EXPECT_LT(s->box_left, s->box_right) << s->name;
    EXPECT_LT(s->box_top, s->box_bottom) << s->name;
    EXPECT_GE(s->box_left, -s->origin_x - 1) << s->name;
    EXPECT_GE(s->box_top, -s->origin_y - 1) << s->name;
    EXPECT_LE(s->box_right, s->width - s->origin_x + 1) << s->name;
    EXPECT_LE(s->box_bottom, s->height - s->origin_y + 1) << s->name;
  }
}

TEST(Pictures, NothingOfOursIsCutOffAtTheEdge) {
  for (const Expected& e : shared_and_character_pictures()) {
    if (full_bleed.count(e.name)) continue;
    const Sprite& s = picture(e.name);
    for (size_t f = 0; f < s.frames.size(); ++f) EXPECT_FALSE(touches_edge(s.frames[f])) << e.name << " frame " << f;
  }
}

// Behind the frames pictures are made a step at a time, large ones a band of
// rows a step: each picture of the game (the figures of one character at one
// body state) must come out as made at once.
TEST(Pictures, MadeStepByStepEveryPictureIsTheSameAsMadeAtOnce) {
  const Figure figure{1, 5};
  SpriteBank stepped, at_once;
  declare_all_pictures(stepped);
  declare_all_pictures(at_once);
  std::set<std::string> groups;
  for (SpriteId id = 0; id < stepped.id_limit(); ++id)
    if (stepped.exists(id)) groups.insert(stepped.group(id));
  at_once.build();
  for (const std::string& group : groups) {
    stepped.prefetch({group, figure});
    at_once.build_group(group, figure);
  }
  int pictures = 0, in_bands = 0;
  for (SpriteId id = 0; id < stepped.id_limit(); ++id) {
    if (!stepped.exists(id) || !at_once.made(id)) continue;
    auto job = stepped.making({id});
    int steps = 1;
    while (!job()) ++steps;
    const Sprite& made = stepped.get(id);
    const Sprite& whole = at_once.get(id);
    ++pictures;
    if (steps > int(made.frames.size())) ++in_bands;
    ASSERT_EQ(made.frames.size(), whole.frames.size()) << made.name;
    for (size_t f = 0; f < made.frames.size(); ++f)
      EXPECT_TRUE(made.frames[f].pixels == whole.frames[f].pixels) << made.name << " frame " << f;
  }
  EXPECT_GT(pictures, 100);
  EXPECT_GT(in_bands, 0);
  EXPECT_EQ(stepped.made_on_the_spot(), 0);
}

TEST(Pictures, FramesOfASetAreDifferentDrawings) {
  for (const char* name : {"digits_large", "digits_small", "digits_clock", "digits_coins", "grade_letters",
                           "icon_button_music", "icon_button_sound"}) {
    const Sprite& s = picture(name);
    std::set<uint64_t> hashes;
    for (const Image& f : s.frames) hashes.insert(image_hash(f));
    EXPECT_EQ(hashes.size(), s.frames.size()) << name;
  }
}

// The pictures people press are centred on their origin and big enough for a thumb.
TEST(Pictures, ButtonsAreCentredTouchTargets) {
  for (const Sprite* s : all_pictures()) {
    bool ours = s->name.rfind("icon_button_", 0) == 0 || s->name.rfind("pill_button_", 0) == 0;
    if (!ours) continue;
    EXPECT_GE(s->box_right - s->box_left, 80) << s->name;
    EXPECT_GE(s->box_bottom - s->box_top, 80) << s->name;
    EXPECT_NEAR(s->box_left + s->box_right, 0, 2) << s->name;
    EXPECT_NEAR(s->box_top + s->box_bottom, 0, 2) << s->name;
  }
}

double opaque_width(const Sprite& s) { return s.box_right - s.box_left; }

TEST(Pictures, BodyStatesGetSlimmerStepByStep) {
  for (int c = 0; c < 3; ++c) {
    for (int state = 0; state < 5; ++state) {
      const Sprite& heavier = picture(body_picture_name(c, state));
      const Sprite& lighter = picture(body_picture_name(c, state + 1));
      // At least two screen pixels narrower at 40 %, so the stats mat shows the change.
      EXPECT_GT(opaque_width(heavier) - opaque_width(lighter), 2 / 0.4) << "character " << c << " state " << state;
    }
  }
}

TEST(Pictures, BodyPicturesStandOnTheMat) {
  // The mat draws its body picture 215 px above its own position at 40 %:
  // the feet must then come down to the mat's position, not float above it.
  for (int c = 0; c < 3; ++c)
    for (int state = 0; state < 6; ++state) {
      const Sprite& s = picture(body_picture_name(c, state));
      EXPECT_EQ(s.raster_scale, 0.4f);
      EXPECT_NEAR(s.box_bottom * 0.4, 215, 6) << body_picture_name(c, state);
    }
}

TEST(Pictures, IdleLoopsBreatheAndBlink) {
  std::vector<std::string> loops{"idle_girl", "idle_man", "idle_man2"};
  for (int c = 0; c < 3; ++c)
    for (int state = 0; state < 6; ++state) loops.push_back(body_picture_name(c, state));
  for (const std::string& name : loops) {
    const Sprite& s = picture(name);
    ASSERT_EQ(s.frames.size(), 64u) << name;
    std::set<uint64_t> distinct;
    for (const Image& f : s.frames) distinct.insert(image_hash(f));
    // Eight breaths' drawings and the blink's: it moves, and it is not a still.
    EXPECT_GE(distinct.size(), 9u) << name;
    EXPECT_NE(image_hash(s.frames[0]), image_hash(s.frames[32])) << name;
  }
}

TEST(Pictures, FrontScreenIdlesAreTheHeaviestAtTheirDrawnSize) {
  EXPECT_EQ(picture("idle_girl").raster_scale, 0.4f);
  EXPECT_EQ(picture("idle_man").raster_scale, 0.35f);
  EXPECT_EQ(picture("idle_man2").raster_scale, 0.35f);
  // The girl's front-screen loop is her state-0 mat picture on another origin.
  const Sprite& idle = picture("idle_girl");
  const Sprite& mat = picture(body_picture_name(0, 0));
  for (int f : {0, 20, 53}) EXPECT_EQ(image_hash(idle.frames[size_t(f)]), image_hash(mat.frames[size_t(f)]));
  EXPECT_NEAR(idle.box_bottom, 0, 20);  // the feet on the origin
}

// The sheet's layout, without drawing or encoding it: every built picture
// once (a character's six body pictures as one entry, a mini-game figure at
// its heaviest and fittest states only), in rows that never overlap.
TEST(Pictures, ArtSheetShowsEveryPictureOnceWithoutOverlap) {
  SheetLayout sheet = art_sheet_layout(bank());
  EXPECT_EQ(sheet.width, 2400);
  std::multiset<std::string> shown;
  for (const SheetEntry& entry : sheet.entries) shown.insert(entry.caption.substr(0, entry.caption.find("  (")));
  for (const Sprite* sprite : all_pictures()) {
    if (!sprite->built()) continue;
    std::string name = sprite->name;
    size_t figure = name.rfind("_s");
    bool between_ends = figure != std::string::npos && figure + 3 == name.size() && name[figure + 2] >= '1' &&
                        name[figure + 2] <= '4' && name.rfind("_c") + 3 == figure;
    if (name.size() == 10 && name.rfind("body_c", 0) == 0) {
      if (name.back() != '0') continue;
      name += " .. s5 (frame 0)";
    } else if (between_ends) {
      EXPECT_EQ(shown.count(name), 0u) << name;
      continue;
    }
    EXPECT_EQ(shown.count(name), 1u) << name;
  }
  for (size_t i = 0; i < sheet.entries.size(); ++i) {
    const SheetEntry& a = sheet.entries[i];
    EXPECT_GT(a.w, 0) << a.caption;
    EXPECT_GT(a.h, 0) << a.caption;
    EXPECT_GE(a.x, 0) << a.caption;
    EXPECT_LE(a.y + a.h, sheet.height) << a.caption;
    for (size_t j = i + 1; j < sheet.entries.size(); ++j) {
      const SheetEntry& b = sheet.entries[j];
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << a.caption << " and " << b.caption;
    }
  }
}

}  // namespace
}  // namespace quillon
