// The contact sheet: every picture in the order it was declared, each frame
// at the size the game draws it (big ones halved), labelled with its name.
// Animations show up to eight frames, evenly spaced over long loops; the
// body pictures of one character sit side by side, state 0 to 5.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/kit/palette.h"
#include "art/pictures.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace quillon {
namespace {

constexpr int sheet_width = 2400;
constexpr int gap = 14;
constexpr int label_height = 26;
constexpr int all_frames_up_to = 12;  // longer animations show eight of their frames
constexpr int max_frames_shown = 8;
constexpr double max_side = 400;

struct Shot {
  const Image* image;
  double scale;
};

struct Item {
  std::string caption;
  std::vector<Shot> shots;
  int x = 0, y = 0, w = 0, h = 0;
};

double fit(const Image& image) {
  double longest = std::max(image.width, image.height);
  return longest > max_side ? max_side / longest : 1.0;
}

std::vector<int> frames_to_show(int count) {
  std::vector<int> out;
  int shown = count <= all_frames_up_to ? count : max_frames_shown;
  for (int i = 0; i < shown; ++i) out.push_back(int(int64_t(i) * count / shown));
  return out;
}

bool body_picture(const std::string& name, int& character, int& state) {
  return std::sscanf(name.c_str(), "body_c%d_s%d", &character, &state) == 2 && name.size() <= 10;
}

// A mini-game's figure at one body state, "<what>_c<character>_s<state>":
// the sheet shows the heaviest and the fittest of the six.
bool figure_between_ends(const std::string& name) {
  size_t at = name.rfind("_c");
  int character = 0, state = 0;
  char tail = 0;
  if (at == std::string::npos || std::sscanf(name.c_str() + at, "_c%d_s%d%c", &character, &state, &tail) != 2)
    return false;
  return state > 0 && state < 5;
}

// A row wider than the sheet is drawn smaller.
void fit_width(Item& item) {
  double width = 0;
  for (const Shot& s : item.shots) width += s.image->width * s.scale + 5;
  double room = sheet_width - 2 * gap - 8;
  if (width <= room) return;
  for (Shot& s : item.shots) s.scale *= room / width;
}

std::vector<Item> collect(const SpriteBank& bank) {
  std::vector<Item> items;
  size_t found = 0;
  for (SpriteId id = 0; found < bank.size(); ++id) {
    if (!bank.exists(id)) continue;
    ++found;
    // Skipped by name, so that the figures between the ends are not made for the sheet.
    if (figure_between_ends(bank.name_of(id))) continue;
    const Sprite& s = bank.get(id);
    if (!s.built()) continue;
    int character, state;
    if (body_picture(s.name, character, state)) {
      if (state != 0) continue;
      Item item{"body_c" + std::to_string(character) + "_s0 .. s5 (frame 0)", {}};
      for (int k = 0; k < 6; ++k) {
        SpriteId other = bank.find("body_c" + std::to_string(character) + "_s" + std::to_string(k));
        if (other == no_sprite || !bank.get(other).built()) continue;
        const Image& image = bank.get(other).frames[0];
        item.shots.push_back({&image, fit(image)});
      }
      items.push_back(std::move(item));
      continue;
    }
    Item item{s.name, {}};
    if (s.frames.size() > 1) item.caption += "  (" + std::to_string(s.frames.size()) + " frames)";
    for (int f : frames_to_show(int(s.frames.size())))
      item.shots.push_back({&s.frames[size_t(f)], fit(s.frames[size_t(f)])});
    fit_width(item);
    items.push_back(std::move(item));
  }
  return items;
}

// Rows from left to right; returns the sheet's height.
int lay_out(std::vector<Item>& items, Text& text, FontId font) {
  int x = gap, y = gap, row = 0;
  for (Item& item : items) {
    int w = 0, h = 0;
    for (const Shot& s : item.shots) {
      w += int(s.image->width * s.scale + 0.999) + 4;
      h = std::max(h, int(s.image->height * s.scale + 0.999));
    }
    item.w = std::max(w, int(text.text_width(font, item.caption)) + 8);
    item.h = h + label_height;
    if (x + item.w > sheet_width - gap && x > gap) {
      x = gap;
      y += row + gap;
      row = 0;
    }
    item.x = x;
    item.y = y;
    x += item.w + gap;
    row = std::max(row, item.h);
  }
  return y + row + gap;
}

}  // namespace

SheetLayout art_sheet_layout(const SpriteBank& bank) {
  Text text;
  FontId font = text.add_font(Face::plain, 12);
  std::vector<Item> items = collect(bank);
  SheetLayout layout;
  layout.width = sheet_width;
  layout.height = lay_out(items, text, font);
  for (const Item& item : items) layout.entries.push_back({item.caption, item.x, item.y, item.w, item.h});
  return layout;
}

bool write_art_sheet(const SpriteBank& bank, const std::string& path) {
  Text text;
  FontId font = text.add_font(Face::plain, 12);
  std::vector<Item> items = collect(bank);
  int height = lay_out(items, text, font);
  Renderer renderer(sheet_width, height);
  renderer.clear(rgb(0xC9D1D9));
  TextStyle caption;
  caption.color = palette::outline;
  caption.valign = TextStyle::VAlign::middle;
  for (const Item& item : items) {
    renderer.fill_rect(item.x - 4, item.y - 4, item.x + item.w + 4, item.y + item.h + 2, rgb(0xE3E8EC));
    int x = item.x;
    for (const Shot& s : item.shots) {
      DrawParams params;
      params.xscale = params.yscale = s.scale;
      renderer.draw_image(*s.image, x, item.y, params);
      x += int(s.image->width * s.scale + 0.999) + 4;
    }
    text.draw_text(renderer, font, item.x + 2, item.y + item.h - label_height / 2, item.caption, caption);
  }
  return write_png(path, renderer.framebuffer());
}

}  // namespace quillon
