/*
 * Wraps the QUILLON_VERSION macro in a function, so callers compile without it.
 */
#include "app/version.h"

namespace quillon {

const char* game_version() { return QUILLON_VERSION; }

}  // namespace quillon
