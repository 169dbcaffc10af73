#pragma once
// The groups the game's pictures come in (see platform/render/picture.h).
// A mini-game room's group is named like the room.
namespace quillon::picture_groups {

inline constexpr const char* splash = "splash";  // the splash and the loader
inline constexpr const char* hub = "hub";        // the front screen, the stats screen and the hub's panels
inline constexpr const char* play = "play";      // the play frame, the instructions and the results

}  // namespace quillon::picture_groups
