/*
 * Draws random values from OpenSSL's generator, hashes text with SHA-256 and takes a secret out of
 * an authorization header. Both random functions go through random_bytes, which throws when the
 * generator fails, so unfilled bytes are never returned. Raw bytes become text in hex, two
 * lowercase digits each, the form bearer_secret also gives.
 */
#include "board/secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace quillon::board {

namespace {

std::string hex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

void random_bytes(unsigned char* out, int size) {
  if (RAND_bytes(out, size) != 1) throw std::runtime_error("the system's random generator failed");
}

}  // namespace

std::string random_hex(int bytes) {
  std::vector<unsigned char> data(bytes);
  random_bytes(data.data(), bytes);
  return hex(data.data(), data.size());
}

unsigned random_below(unsigned bound) {
  // Rejects the top of the range so that every number is as likely.
  const unsigned limit = ~0u - ~0u % bound;
  unsigned drawn;
  // With a 32-bit unsigned and a bound of 6, limit is 4294967292, so the four highest values are
  // drawn again. A bound of 0 would divide by zero.
  do {
    random_bytes(reinterpret_cast<unsigned char*>(&drawn), sizeof drawn);
  } while (drawn >= limit);
  return drawn % bound;
}

std::string sha256_hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return hex(digest, size);
}

std::optional<std::string> bearer_secret(std::string_view authorization) {
  constexpr std::string_view scheme = "Bearer ";
  if (authorization.size() != scheme.size() + secret_bytes * 2) return std::nullopt;
  if (authorization.substr(0, scheme.size()) != scheme) return std::nullopt;
  std::string secret(authorization.substr(scheme.size()));
  for (char& c : secret) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Lowered because the hash of the text depends on its case.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return secret;
}

}  // namespace quillon::board
