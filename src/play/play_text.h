#pragma once
// Numbers and short lines of the play screens, in the display face: white
// with a dark outline over the busy backgrounds, or any colour given.
// string_prepend, for the two-digit fields of a clock, is the hub's.
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "platform/runtime/engine.h"

namespace quillon {

constexpr Rgba text_outline = rgb(0x3B2418);

// Cap heights of the faces the play screens use.
constexpr double normal_text = 26, big_text = 46, giant_text = 64;

void draw_outlined(Engine& engine, double cap_height, double x, double y, std::string_view text,
                   TextStyle::Align align = TextStyle::Align::center, Rgba color = white, double scale = 1,
                   double alpha = 1);
void draw_plain(Engine& engine, double cap_height, double x, double y, std::string_view text, Rgba color,
                TextStyle::Align align = TextStyle::Align::center, double alpha = 1);

// 5 seconds and fraction 7: 05"07.
std::string play_time_text(int seconds, int fraction);

}  // namespace quillon
