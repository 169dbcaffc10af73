#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/picture.h"

namespace quillon {
namespace {

PictureDecl box_picture(std::string name, int frames = 1) {
    PictureDecl d;
    d.name = std::move(name);
    d.frames = frames;
    d.width = 100;
    d.height = 60;
    d.origin_x = 50;
    d.origin_y = 30;
    d.raster_scale = 0.5f;
    // A bar whose width grows with the frame index, from (10, 20) to (30 + 10 f, 40).
    d.draw = [](VectorCanvas& c, int frame) {
        Path p;
        p.add_rect(10, 20, 20.0f + 10.0f * frame, 20);
        c.fill(p, white);
    };
    return d;
}

TEST(SpriteBank, BuildsDeclaredPicturesAtTheirRasterScale) {
    SpriteBank bank;
    SpriteId id = bank.declare(box_picture("bar", 3));
    EXPECT_EQ(bank.find("bar"), id);
    EXPECT_EQ(bank.find("missing"), no_sprite);
    bank.build();
    const Sprite& s = bank.get(id);
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[0].width, 50);
    EXPECT_EQ(s.frames[0].height, 30);
    // Frame 2's bar is 40 design units wide: 20 pixels.
    int row = 15, covered = 0;
    for (int x = 0; x < 50; ++x) covered += alpha_of(s.frames[2].at(x, row)) == 255;
    EXPECT_EQ(covered, 20);
    // The box spans all frames, in design units from the origin.
    EXPECT_FLOAT_EQ(s.box_left, 10 - 50);
    EXPECT_FLOAT_EQ(s.box_top, 20 - 30);
    EXPECT_FLOAT_EQ(s.box_right, 50 - 50);
    EXPECT_FLOAT_EQ(s.box_bottom, 40 - 30);
}

// A picture of a group waits for its group, or for the first time it is drawn.
TEST(SpriteBank, GroupPicturesWaitForTheirGroupOrTheirFirstDraw) {
    SpriteBank bank;
    int draws = 0;
    auto counted = [&draws](std::string name, std::string group) {
        PictureDecl d = box_picture(std::move(name));
        d.group = std::move(group);
        auto inner = d.draw;
        d.draw = [&draws, inner](VectorCanvas& c, int f) {
            ++draws;
            inner(c, f);
        };
        return d;
    };
    bank.declare(counted("start", ""));
    SpriteId in_room = bank.declare(counted("in_room", "room"));
    SpriteId other = bank.declare(counted("other", "other_room"));
    bank.build();
    EXPECT_EQ(draws, 1);
    bank.build_group("room");
    EXPECT_EQ(draws, 2);
    bank.build_group("room");
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(bank.get(in_room).built());
    EXPECT_TRUE(bank.get(other).built());  // drawn before its group: made on the spot
    EXPECT_EQ(draws, 3);
}

TEST(SpriteBank, PreloadBuildsOnceAndCounts) {
    SpriteBank bank;
    int draws = 0;
    PictureDecl d = box_picture("counted");
    auto inner = d.draw;
    d.draw = [&draws, inner](VectorCanvas& c, int f) {
        ++draws;
        inner(c, f);
    };
    SpriteId id = bank.declare(d);
    bank.preload(id);
    bank.preload(id);
    bank.build();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(bank.preload_count(), 2);
    EXPECT_TRUE(bank.get(id).built());
    bank.release_textures();
    EXPECT_EQ(bank.release_count(), 1);
    EXPECT_TRUE(bank.get(id).built());
}

TEST(SpriteBank, RemovedIdsStayDeadAndNamesAreUnique) {
    SpriteBank bank;
    SpriteId a = bank.declare(box_picture("a"));
    SpriteId b = bank.add_image("b", Image::make(4, 4, white), 2, 2);
    EXPECT_EQ(bank.size(), 2u);
    EXPECT_THROW(bank.declare(box_picture("a")), std::invalid_argument);
    EXPECT_THROW(bank.add_image("b", Image::make(1, 1), 0, 0), std::invalid_argument);
    bank.remove(a);
    EXPECT_FALSE(bank.exists(a));
    EXPECT_EQ(bank.find("a"), no_sprite);
    EXPECT_THROW(bank.get(a), std::out_of_range);
    SpriteId again = bank.declare(box_picture("a"));
    EXPECT_NE(again, a);
    EXPECT_EQ(bank.size(), 2u);
    const Sprite& s = bank.get(b);
    EXPECT_FLOAT_EQ(s.box_left, -2);
    EXPECT_FLOAT_EQ(s.box_right, 2);
    PictureDecl empty = box_picture("flat");
    empty.width = 0;
    EXPECT_THROW(bank.declare(empty), std::invalid_argument);
}

}  // namespace
}  // namespace quillon
