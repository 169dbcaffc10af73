#pragma once
// Character weight and body state. These routines run inside the caller's
// open save file (the settlement of a play) and never open it themselves.
#include "core/game.h"

namespace quillon {

// For the chosen character after a play of `minigame` graded `grade` (0 F to 4 S):
// a new best grade takes the loss step off the weight (never below the floor),
// the best grade, state and weight are written. Returns the weight lost as a
// negative number (0 when nothing was lost), as the results screen counts it.
double calculate_first_character_weight(State& state, SaveStore& save, int grade, int minigame);
double calculate_second_character_weight(State& state, SaveStore& save, int grade, int minigame);
double calculate_third_character_weight(State& state, SaveStore& save, int grade, int minigame);

// The body state (0 heaviest to 5 fitness goal) of a character at a weight.
int body_state_for_weight(int character, double weight);

}  // namespace quillon
