/*
 * Names the fixed colours as compile-time constants, inline so that any number of files can
 * include them without duplicate definitions. Some are painted as they stand; others are bases
 * from which the kit derives a shade and a light, so editing one can also move colours that are
 * not listed here.
 */
#pragma once
// The game's colours, by role. Every picture takes its colours from here so
// that the screens stay one family.
#include "platform/render/color.h"

namespace quillon::palette {

inline constexpr Rgba sky_top = rgb(0x7FD3F7);
inline constexpr Rgba sky_bottom = rgb(0xF7B7D2);
inline constexpr Rgba floor = rgb(0xE9C39B);
inline constexpr Rgba floor_plank = rgb(0xD9AE84);

inline constexpr Rgba panel_fill = rgb(0xFFF6E6);
inline constexpr Rgba panel_border = rgb(0x5B3A29);
// Panels fill their whole inside with this and lay panel_fill over it a little lower, so it shows
// mainly as a strip under the top border.
inline constexpr Rgba panel_shadow = rgb(0xF1DFC2);

inline constexpr Rgba primary = rgb(0xFF8A3D);
inline constexpr Rgba primary_light = rgb(0xFFB071);
inline constexpr Rgba primary_dark = rgb(0xC9592A);
inline constexpr Rgba secondary = rgb(0x4FC3A1);
inline constexpr Rgba secondary_light = rgb(0x7DE0C2);
inline constexpr Rgba secondary_dark = rgb(0x2E8F75);

inline constexpr Rgba coin = rgb(0xFFD34E);
inline constexpr Rgba coin_rim = rgb(0xE0A521);
inline constexpr Rgba coin_shine = rgb(0xFFF3B0);

// The kit's grade table lists these from F to S; a new grade needs a place there too.
inline constexpr Rgba grade_f = rgb(0x9AA0A6);
inline constexpr Rgba grade_c = rgb(0x6CC24A);
inline constexpr Rgba grade_b = rgb(0x3FA9F5);
inline constexpr Rgba grade_a = rgb(0xB85CF0);
inline constexpr Rgba grade_s = rgb(0xFFC83D);
// Used for the top grade, where the others get a darkened copy of their own colour.
inline constexpr Rgba grade_s_outline = rgb(0xFF5A5A);

inline constexpr Rgba energy = rgb(0xFF5A5A);
// The alpha is out of 255: 0.35 * 255 is about 89.
inline constexpr Rgba energy_bar_back = rgb(0x5B3A29, 89);  // 35 %

inline constexpr Rgba cream_text = rgb(0xFFF1D6);
inline constexpr Rgba brown_text = rgb(0x6B4226);
// Also the colour that darker mixes towards and soft shadows are made of, so changing it shifts
// derived shades across the kit.
inline constexpr Rgba outline = rgb(0x3B2418);

// The characters.
inline constexpr Rgba skin = rgb(0xFFCFA8);
inline constexpr Rgba skin_tan = rgb(0xE8A77C);
inline constexpr Rgba skin_fair = rgb(0xFFDDC2);
inline constexpr Rgba cheek = rgb(0xFF8F8F);
inline constexpr Rgba eye = rgb(0x2B1A12);
inline constexpr Rgba mouth = rgb(0x9C3A3A);
inline constexpr Rgba tongue = rgb(0xFF7F86);
inline constexpr Rgba sweat = rgb(0x9EE3FF);

inline constexpr Rgba girl_hair = rgb(0x8B4A2B);
inline constexpr Rgba girl_top = rgb(0xFF6FA5);
inline constexpr Rgba girl_leggings = rgb(0x6A4FC8);
inline constexpr Rgba sneaker = rgb(0xFFFFFF);
inline constexpr Rgba sneaker_sole = rgb(0xD8DEE6);

inline constexpr Rgba man_hair = rgb(0x2A211C);
inline constexpr Rgba man_top = rgb(0x3B82F6);
inline constexpr Rgba man_shorts = rgb(0x8A929C);
inline constexpr Rgba headband = rgb(0xE53935);

inline constexpr Rgba man2_hair = rgb(0xD9672E);
inline constexpr Rgba man2_shirt = rgb(0x34B36B);
inline constexpr Rgba man2_pants = rgb(0x2C3E6B);

// The gym.
inline constexpr Rgba wall = rgb(0xFFE9D2);
inline constexpr Rgba wall_low = rgb(0xF9D9BC);
inline constexpr Rgba iron = rgb(0x4A5360);
inline constexpr Rgba iron_light = rgb(0x7B8794);
inline constexpr Rgba steel = rgb(0xC9D2DC);
inline constexpr Rgba mat_blue = rgb(0x5AA9E6);
inline constexpr Rgba plant = rgb(0x5CC46E);

}  // namespace quillon::palette
