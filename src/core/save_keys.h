#pragma once
// Names of the save file's sections and keys that are built from numbers.
#include <string>

namespace quillon {

inline const char* const grade_sections[5] = {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"};
inline const char* const item_keys[5] = {"headband", "progear", "powerbar", "vip", "energydrink"};

inline std::string minigame_key(int minigame) { return std::to_string(minigame); }

// The best-time sections count from the barbell: key "0" is mini-game 1.
inline std::string best_time_key(int minigame) { return std::to_string(minigame - 1); }

inline std::string global_grade_section(int character) { return "global_char" + std::to_string(character); }

inline std::string state_key(int character) { return "char" + std::to_string(character + 1); }

inline std::string achievement_key(int achievement) { return "ach" + std::to_string(achievement); }

}  // namespace quillon
