/*
 * Reads `key = value` text over the current settings and writes back the lines that differ from
 * the defaults. Both directions walk the word_keys table, so a word setting added there is read
 * and written alike, while reward_amount, being a number, is handled apart in each. load_file()
 * only fetches the text and hands it to apply_text().
 */
#include "platform/runtime/settings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/runtime/text_parse.h"

namespace quillon {

namespace {

// The settings that are words, in the order a settings text lists them.
constexpr std::pair<const char*, std::string Settings::*> word_keys[] = {
    {"ad_interstitial_unit", &Settings::ad_interstitial_unit},
    {"ad_banner_unit", &Settings::ad_banner_unit},
    {"video_app_id", &Settings::video_app_id},
    {"video_interstitial_zone", &Settings::video_interstitial_zone},
    {"video_reward_zone", &Settings::video_reward_zone},
    {"store_details_url", &Settings::store_details_url},
    {"store_developer_url", &Settings::store_developer_url},
    {"reward_currency", &Settings::reward_currency},
    {"board_url", &Settings::board_url},
};

}  // namespace

void Settings::apply_text(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first '=', so a value may hold more of them, as a web address with a query
    // does.
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    // An unknown key matches no entry and is skipped; a repeated key keeps its last value, and an
    // empty value clears the word.
    for (const auto& [name, field] : word_keys)
      if (key == name) this->*field = value;
    if (key == "reward_amount") {
      double amount = 0;
      // A negative, infinite or partly numeric amount such as "25x" leaves the current one in
      // place.
      if (parse_whole(value, amount) && std::isfinite(amount) && amount >= 0) reward_amount = amount;
    }
  }
}

std::string Settings::changed_text() const {
  const Settings defaults;
  std::string text;
  for (const auto& [name, field] : word_keys)
    if (this->*field != defaults.*field) text += std::string(name) + " = " + this->*field + "\n";
  if (reward_amount != defaults.reward_amount) {
    char amount[32];
    // The shortest form that reads back as the same double, so a recorded amount is exact.
    auto written = std::to_chars(amount, amount + sizeof amount, reward_amount);
    text += "reward_amount = " + std::string(amount, written.ptr) + "\n";
  }
  return text;
}

bool Settings::load_file(const std::string& path, std::string* error) {
  // A folder would open and read as empty, which is the defaults without a word.
  std::error_code ignored;
  // The error_code form does not throw; a missing path gives false here and is caught by the
  // stream test below.
  bool folder = std::filesystem::is_directory(path, ignored);
  std::ifstream file(path, std::ios::binary);
  if (folder || !file) {
    if (error) *error = "cannot read settings file " + path;
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  apply_text(text.str());
  return true;
}

}  // namespace quillon
