#include "platform/render/picture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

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

// Counts the frames its pictures draw (a draw that a step stops short of its
// last shapes is not a frame drawn).
struct Counting {
  int draws = 0;
  PictureDecl counted(PictureDecl d, std::string group) {
    d.group = std::move(group);
    auto inner = d.draw;
    d.draw = [this, inner](VectorCanvas& c, int f) {
      inner(c, f);
      if (!c.stopped()) ++draws;
    };
    return d;
  }
  PictureDecl picture(std::string name, std::string group, int frames = 1) {
    return counted(box_picture(std::move(name), frames), std::move(group));
  }
};

// Many small rings, each a stroke: more shapes than one step paints.
PictureDecl crowd_picture(std::string name) {
  PictureDecl d = box_picture(std::move(name));
  d.width = d.height = 400;
  d.draw = [](VectorCanvas& c, int) {
    for (int i = 0; i < 200; ++i) {
      Path ring;
      ring.add_circle(20.5f + float(i % 18) * 20.3f, 20.5f + float(i / 18) * 31.7f, 17.2f);
      c.stroke(ring, 3, Rgba{uint8_t(i), 90, 200, 255});
    }
  };
  return d;
}

TEST(SpriteBank, FigurePicturesAreMadeForTheFigureShownOnly) {
  SpriteBank bank;
  Counting count;
  SpriteId mat = bank.declare(count.picture("mat", "room"));
  std::vector<SpriteId> jumpers;
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 6; ++s) {
      PictureDecl d = count.picture("jump_c" + std::to_string(c) + "_s" + std::to_string(s), "room");
      d.figure = Figure{c, s};
      jumpers.push_back(bank.declare(d));
    }
  SpriteId wanted = jumpers[1 * 6 + 5];
  PictureGroup room{"room", Figure{1, 5}};
  EXPECT_EQ(bank.unmade({room}), (std::vector<SpriteId>{mat, wanted}));
  bank.build_group("room", Figure{1, 5});
  EXPECT_EQ(count.draws, 2);
  EXPECT_TRUE(bank.ready({room}));
  EXPECT_FALSE(bank.ready({{"room", Figure{1, 4}}}));
  bank.build_group("room");
  EXPECT_EQ(count.draws, 2) << "the group without a figure is its other pictures";
}

// A call of a job does what one step's work pays for: small pictures go
// several to a call, a drawing of many shapes takes several calls, each
// painting the shapes after the last call's; and the pixels are those made at once.
TEST(SpriteBank, AJobMakesWhatAStepPaysForAndTheSamePixelsAsMakingAtOnce) {
  SpriteBank bank;
  Counting count;
  SpriteId bar = bank.declare(count.picture("bar", "room", 3));
  SpriteId other = bank.declare(count.picture("other", "room"));
  SpriteId crowd = bank.declare(count.counted(crowd_picture("crowd"), "room"));
  SpriteId last = bank.declare(count.picture("last", "room"));
  bank.show({{"room"}});
  auto job = bank.making(bank.unmade({{"room"}}));
  EXPECT_FALSE(job());
  EXPECT_TRUE(bank.made(bar));
  EXPECT_TRUE(bank.made(other)) << "two small pictures in one call";
  EXPECT_FALSE(bank.made(crowd));
  int calls = 1;
  while (!job()) ++calls;
  EXPECT_GE(calls, 4) << "the crowd's shapes over several calls";
  EXPECT_TRUE(bank.made(last));
  EXPECT_TRUE(job());
  EXPECT_EQ(count.draws, 3 + 1 + 1 + 1) << "no frame twice";
  for (SpriteId id : {bar, crowd}) {
    Sprite at_once = rasterize_picture(id == bar ? box_picture("bar", 3) : crowd_picture("crowd"));
    const Sprite& stepped = bank.get(id);
    ASSERT_EQ(stepped.frames.size(), at_once.frames.size());
    for (size_t f = 0; f < at_once.frames.size(); ++f)
      EXPECT_EQ(stepped.frames[f].pixels, at_once.frames[f].pixels) << bank.name(id) << f;
    EXPECT_EQ(stepped.box_left, at_once.box_left);
    EXPECT_EQ(stepped.box_top, at_once.box_top);
    EXPECT_EQ(stepped.box_right, at_once.box_right);
    EXPECT_EQ(stepped.box_bottom, at_once.box_bottom);
  }
  EXPECT_EQ(bank.made_on_the_spot(), 0);
}

// A full-screen picture made behind the frames takes many short steps, a
// band of rows or a few, and comes out as made at once; one that asks to be
// drawn whole is made a few shapes a step. Drawn half made, mid-band, it is
// finished on the spot.
TEST(SpriteBank, LargeFramesAreMadeInBandsOfRowsWithTheSamePixels) {
  auto screen = [](std::string name, bool in_bands) {
    PictureDecl d;
    d.name = std::move(name);
    d.frames = 2;
    d.width = 640;
    d.height = 960;
    d.group = "room";
    d.in_bands = in_bands;
    d.draw = [](VectorCanvas& c, int frame) {
      Path sky;
      sky.add_rect(0, 0, 640, 960);
      c.fill(sky, Paint::linear(0, 0, 0, 960, {{0, Rgba{90, 160, 230, 255}}, {1, white}}));
      Path sun;
      sun.add_circle(320 + 40.5f * frame, 470.3f, 300);
      c.fill(sun, Rgba{250, 200, 40, 230});
      c.stroke(sun, 9, Rgba{120, 60, 0, 255});
    };
    return d;
  };
  Sprite at_once = rasterize_picture(screen("banded", true));
  SpriteBank bank;
  SpriteId banded = bank.declare(screen("banded", true));
  SpriteId whole = bank.declare(screen("whole", false));
  SpriteId half = bank.declare(screen("half", true));
  bank.show({{"room"}});

  auto steps_to_make = [&bank](SpriteId id) {
    auto job = bank.making({id});
    int steps = 1;
    while (!job()) ++steps;
    return steps;
  };
  EXPECT_GE(steps_to_make(banded), 2 * 10) << "two full screens";
  EXPECT_GE(steps_to_make(whole), 2 * 3) << "a frame's clearing and shapes over several steps";
  auto job = bank.making({half});
  for (int i = 0; i < 5; ++i) job();
  for (SpriteId id : {banded, whole, half}) {
    const Sprite& made = bank.get(id);
    ASSERT_EQ(made.frames.size(), 2u) << bank.name(id);
    for (size_t f = 0; f < 2; ++f) EXPECT_EQ(made.frames[f].pixels, at_once.frames[f].pixels) << bank.name(id) << f;
  }
  EXPECT_EQ(bank.made_on_the_spot(), 1);
  EXPECT_TRUE(job());
}

TEST(SpriteBank, APictureDrawnHalfMadeIsFinishedOnTheSpot) {
  SpriteBank bank;
  Counting count;
  PictureDecl crowds = crowd_picture("crowds");
  crowds.frames = 3;
  SpriteId id = bank.declare(count.counted(crowds, "room"));
  bank.show({{"room"}});
  auto job = bank.making({id});
  job();
  EXPECT_EQ(count.draws, 0) << "a step is not a frame of crowds";
  EXPECT_EQ(bank.get(id).frames.size(), 3u);
  EXPECT_EQ(count.draws, 3) << "no frame twice";
  EXPECT_EQ(bank.made_on_the_spot(), 1);
  EXPECT_TRUE(job()) << "nothing left for the job";
  EXPECT_EQ(count.draws, 3);
  EXPECT_TRUE(bank.strays().empty());
}

TEST(SpriteBank, AJobSkipsPicturesNoLongerWanted) {
  SpriteBank bank;
  Counting count;
  SpriteId a = bank.declare(count.picture("a", "next"));
  bank.prefetch({"next"});
  auto job = bank.making({a});
  bank.show({{"elsewhere"}});
  EXPECT_TRUE(job());
  EXPECT_EQ(count.draws, 0);
}

TEST(SpriteBank, PicturesDrawnOutsideTheGroupsShownAreNotedOnce) {
  SpriteBank bank;
  SpriteId in_room = bank.declare(box_picture("in_room"));
  PictureDecl other = box_picture("other");
  other.group = "other";
  SpriteId elsewhere = bank.declare(other);
  PictureDecl mine = box_picture("mine");
  mine.group = "room";
  SpriteId shown = bank.declare(mine);
  bank.show({{"room"}});
  bank.get(in_room);  // of no group: anywhere
  bank.get(shown);
  bank.get(elsewhere);
  bank.get(elsewhere);
  EXPECT_EQ(bank.strays(), (std::vector<std::string>{"other"}));
  EXPECT_TRUE(bank.get(elsewhere).built()) << "still drawn, never missing";
}

// Pictures no room wants go, those needed longest ago first, until the made
// ones fit the budget; made again, they are the same pixels.
TEST(SpriteBank, WhatNoRoomWantsGoesOldestFirstDownToTheBudget) {
  SpriteBank bank;
  Counting count;
  std::vector<SpriteId> rooms;
  for (const char* room : {"a", "b", "c"}) rooms.push_back(bank.declare(count.picture(room, room)));
  PictureDecl both = count.picture("background", "a");
  both.shared_with = {"c"};
  SpriteId background = bank.declare(both);
  size_t one = rasterize_picture(box_picture("x")).frames.bytes();
  bank.set_budget(3 * one);
  Image first;
  for (const char* room : {"a", "b", "c"}) {
    bank.show({{room}});
    bank.build_group(room);
    bank.let_go();
    if (first.empty()) first = bank.get(rooms[0]).frames[0];
  }
  // a (made first, and its background) is over the budget of three; the background is c's too.
  EXPECT_FALSE(bank.made(rooms[0]));
  EXPECT_TRUE(bank.made(rooms[1]));
  EXPECT_TRUE(bank.made(rooms[2]));
  EXPECT_TRUE(bank.made(background));
  EXPECT_EQ(bank.made_bytes(), 3 * one);
  EXPECT_EQ(count.draws, 4);
  bank.show({{"b"}});
  bank.let_go();
  EXPECT_EQ(count.draws, 4) << "b was held: not made again";
  bank.show({{"a"}});
  bank.build_group("a");
  EXPECT_EQ(count.draws, 5);
  EXPECT_EQ(bank.get(rooms[0]).frames[0].pixels, first.pixels);
  bank.set_budget(0);
  EXPECT_EQ(bank.made_bytes(), 2 * one) << "only what a shows";
}

TEST(SpriteBank, ACopySharesTheMadeImages) {
  SpriteBank bank;
  SpriteId bar = bank.declare(box_picture("bar", 2));
  bank.build();
  SpriteBank copy = bank;
  EXPECT_EQ(&copy.get(bar).frames[0], &bank.get(bar).frames[0]);
  SpriteId more = copy.declare(box_picture("more"));
  EXPECT_FALSE(bank.exists(more));
}

TEST(SpriteBank, MadePicturesAreSharedBetweenBanks) {
  auto made = std::make_shared<MadePictures>();
  Counting count;
  for (int game = 0; game < 3; ++game) {
    SpriteBank bank;
    bank.share_made_pictures(made);
    SpriteId bar = bank.declare(count.picture("bar", "room", 2));
    EXPECT_EQ(bank.get(bar).frames.size(), 2u);
  }
  EXPECT_EQ(count.draws, 2);
}

// A worker making a group while the game's thread draws from it: each
// picture made once, and the pixels those of a picture made alone.
TEST(SpriteBank, AWorkerAndTheGameThreadShareTheMaking) {
  SpriteBank bank;
  std::atomic<int> draws{0};
  std::vector<SpriteId> ids;
  for (int i = 0; i < 40; ++i) {
    PictureDecl d = box_picture("bar" + std::to_string(i), 4);
    d.group = "room";
    auto inner = d.draw;
    d.draw = [&draws, inner](VectorCanvas& c, int f) {
      inner(c, f);
      if (!c.stopped()) ++draws;
    };
    ids.push_back(bank.declare(d));
  }
  bank.show({{"room"}});
  auto job = bank.making(ids);
  std::thread worker([&job] {
    while (!job()) {
    }
  });
  Sprite alone = rasterize_picture(box_picture("bar", 4));
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const Sprite& s = bank.get(*it);
    for (size_t f = 0; f < 4; ++f) ASSERT_EQ(s.frames[f].pixels, alone.frames[f].pixels);
  }
  worker.join();
  EXPECT_EQ(draws.load(), 40 * 4);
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

// A screen that snapshots itself each time it opens leaves the bank as it found it.
TEST(SpriteBank, AddedImagesTakeTheSlotsOfRemovedOnes) {
  SpriteBank bank;
  SpriteId picture = bank.declare(box_picture("kept"));
  SpriteId first = bank.add_image("shot", Image::make(4, 4, white), 0, 0);
  SpriteId limit = bank.id_limit();
  for (int i = 0; i < 100; ++i) {
    bank.remove(first);
    first = bank.add_image("shot " + std::to_string(i), Image::make(2, 3, black), 1, 1);
  }
  EXPECT_EQ(bank.id_limit(), limit);
  EXPECT_EQ(bank.get(first).frames.front().width, 2) << "the slot holds the new image, not the old";
  EXPECT_EQ(bank.find("shot"), no_sprite);
  bank.remove(picture);
  SpriteId shot = bank.add_image("after a declared one", Image::make(1, 1), 0, 0);
  EXPECT_NE(shot, picture) << "a declared picture's id may still be in a job's hands";
  EXPECT_FALSE(bank.exists(picture));
}

}  // namespace
}  // namespace quillon
