#pragma once
// A player's secret is 256 random bits, shown to the player once; the board
// keeps only its SHA-256, so a copy of the database lets no one send as them.
// Secrets are random, not chosen by a person, so one plain hash is enough.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::board {

// `bytes` random bytes from the system's generator, as lowercase hex.
std::string random_hex(int bytes);
// Draws a whole number below `bound` from the system's generator.
unsigned random_below(unsigned bound);
std::string sha256_hex(std::string_view text);
// The secret of an `Authorization: Bearer <secret>` header, when it has one of the right shape.
std::optional<std::string> bearer_secret(std::string_view authorization);

inline constexpr int secret_bytes = 32;

}  // namespace quillon::board
