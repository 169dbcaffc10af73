#pragma once
// Every picture of the game, declared by area and rasterized at start-up.
#include <string>
#include <vector>

#include "art/groups.h"
#include "platform/render/picture.h"

namespace quillon {

void declare_all_pictures(SpriteBank& bank);

void declare_shared_pictures(SpriteBank& bank);     // splash, backgrounds, panels, buttons, digits, coin...
void declare_character_pictures(SpriteBank& bank);  // the three characters: idle loops, body pictures, poses
void declare_hub_pictures(SpriteBank& bank);        // the front screen, stats screen, settings panel and shop
void declare_play_pictures(SpriteBank& bank);       // the play frame, results, selector and the mini-games

// A contact sheet of every picture, each labelled with its name.
bool write_art_sheet(const SpriteBank& bank, const std::string& path);

// Where the sheet puts each picture: its caption and its box, caption included.
struct SheetEntry {
  std::string caption;
  int x = 0, y = 0, w = 0, h = 0;
};
struct SheetLayout {
  int width = 0, height = 0;
  std::vector<SheetEntry> entries;
};
SheetLayout art_sheet_layout(const SpriteBank& bank);

}  // namespace quillon
