#pragma once
// The game's version, from the build (CMake's project version): recorded plays carry it.
namespace quillon {

const char* game_version();

}  // namespace quillon
