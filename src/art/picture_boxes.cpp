/*
 * Looks up a picture's box by name in a table compiled into the program, and writes the text of
 * that table from the sprites of a bank. The two halves meet in the row format and the order: the
 * lookup is a binary search, so rows must stay sorted by name.
 */
#include "art/picture_boxes.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

namespace quillon {

namespace {

struct PictureBox {
  std::string_view name;
  float left, top, right, bottom;
};

// Sorted by name; written by `quillon --picture-boxes src/art/picture_boxes.inc`.
constexpr PictureBox boxes[] = {
#include "art/picture_boxes.inc"
};

// Gives the shortest text that reads back as the same float: 12 stays "12", 12.5 becomes "12.5f".
std::string number(float value) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  std::string out(text, written.ptr);
  // A whole number needs no f; a fraction must stay a float.
  return out.find_first_of(".e") == std::string::npos ? out : out + "f";
}

}  // namespace

bool known_picture_box(std::string_view name, float box[4]) {
  auto found = std::lower_bound(std::begin(boxes), std::end(boxes), name,
                                [](const PictureBox& entry, std::string_view wanted) { return entry.name < wanted; });
  // The search stops at the first name not less than the wanted one, so equality still needs a
  // check. On a miss box is left untouched.
  if (found == std::end(boxes) || found->name != name) return false;
  box[0] = found->left;
  box[1] = found->top;
  box[2] = found->right;
  box[3] = found->bottom;
  return true;
}

std::string picture_box_table(SpriteBank& bank) {
  std::vector<std::string> lines;
  for (SpriteId id = 0; id < bank.id_limit(); ++id) {
    if (!bank.exists(id)) continue;
    const Sprite& sprite = bank.get(id);
    lines.push_back("{\"" + sprite.name + "\", " + number(sprite.box_left) + ", " + number(sprite.box_top) + ", " +
                    number(sprite.box_right) + ", " + number(sprite.box_bottom) + "},\n");
    bank.let_go(0);
  }
  // Sorting whole lines orders them by name, since the quote that ends a name sorts before
  // letters, digits and underscores: coin comes before coin_big.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

}  // namespace quillon
