/*
 * Checks the image helpers: conversion between straight and premultiplied colour, the image hash,
 * and the PNG writer's output and its failure results.
 */
#include "platform/render/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace quillon {
namespace {

TEST(Image, ColoursRoundTripThroughPremultiplication) {
  struct Case {
    Rgba straight;
    uint32_t premultiplied;
  };
  // Each channel becomes c * a / 255, rounded: 128 * 128 / 255 = 64.25 gives 64. At alpha 1 even
  // 30 rounds to 0, so that colour is lost.
  const Case cases[] = {
      {rgb(0xFF8000), pack(255, 128, 0, 255)},
      {rgb(0xFF8000, 128), pack(128, 64, 0, 128)},
      {rgb(0x123456, 0), 0},
      {{10, 20, 30, 1}, pack(0, 0, 0, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(premultiply(c.straight), c.premultiplied) << std::hex << c.premultiplied;
  // Opaque colours come back exactly; translucent ones within rounding.
  EXPECT_EQ(unpremultiply(premultiply(rgb(0xABCDEF))), rgb(0xABCDEF));
  // At alpha 100 one premultiplied step is worth 2.55 straight ones, hence the tolerance of 2.
  Rgba back = unpremultiply(premultiply(rgb(0xABCDEF, 100)));
  EXPECT_NEAR(back.r, 0xAB, 2);
  EXPECT_NEAR(back.b, 0xEF, 2);
  EXPECT_EQ(back.a, 100);
}

TEST(Image, HashSeesEveryPixelAndTheShape) {
  Image a = Image::make(8, 2, rgb(0x102030));
  Image b = a;
  EXPECT_EQ(image_hash(a), image_hash(b));
  b.at(7, 1) = pack(1, 2, 3, 255);
  EXPECT_NE(image_hash(a), image_hash(b));
  Image tall = a;
  // The sixteen pixels stay as they were, so only the width and height can change the hash.
  tall.width = 2;
  tall.height = 8;
  EXPECT_NE(image_hash(a), image_hash(tall));
}

TEST(Image, WritesAPng) {
  Image image = Image::make(3, 2, rgb(0x00FF00, 128));
  std::string path = ::testing::TempDir() + "render_image_test.png";
  ASSERT_TRUE(write_png(path, image));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 8u);
  // A PNG begins with the byte 0x89, so its letters start at index 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  std::remove(path.c_str());
  EXPECT_FALSE(write_png("/nonexistent-dir/x.png", image));
  EXPECT_FALSE(write_png(path, Image{}));
}

}  // namespace
}  // namespace quillon
