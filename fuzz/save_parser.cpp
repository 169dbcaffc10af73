// Any bytes must parse, and what we write must read back as itself: the store
// rewrites the save file from the parsed document at every change.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save/ini.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool same_value(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillon::IniDocument document = quillon::IniDocument::parse(text);

  const std::string written = document.serialize();
  quillon::IniDocument reread = quillon::IniDocument::parse(written);
  require(reread.serialize() == written);
  require(reread.empty() == document.empty());

  constexpr std::string_view probes[][2] = {
      {"sec1", "coins"}, {"sec1", "energy"}, {"daily", "time"}, {"a", "x"}, {"", ""}, {"a", ""},
  };
  for (const auto& probe : probes) {
    std::optional<double> value = document.get(probe[0], probe[1]);
    require(same_value(value, reread.get(probe[0], probe[1])));
    if (value) require(std::isfinite(*value));
  }

  // Writing over whatever was read keeps the document readable.
  document.set("sec1", "coins", static_cast<double>(size));
  require(document.get("sec1", "coins") == static_cast<double>(size));
  require(quillon::IniDocument::parse(document.serialize()).serialize() == document.serialize());
  return 0;
}
