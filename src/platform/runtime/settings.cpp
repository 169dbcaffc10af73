#include "platform/runtime/settings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillon {

namespace {

std::string trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

}  // namespace

void Settings::apply_text(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    if (key == "ad_interstitial_unit") ad_interstitial_unit = value;
    else if (key == "ad_banner_unit") ad_banner_unit = value;
    else if (key == "video_app_id") video_app_id = value;
    else if (key == "video_interstitial_zone") video_interstitial_zone = value;
    else if (key == "video_reward_zone") video_reward_zone = value;
    else if (key == "store_details_url") store_details_url = value;
    else if (key == "store_developer_url") store_developer_url = value;
    else if (key == "reward_currency") reward_currency = value;
    else if (key == "reward_amount") {
      double amount = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), amount);
      if (error == std::errc() && end == value.data() + value.size() && std::isfinite(amount) && amount >= 0)
        reward_amount = amount;
    }
  }
}

std::string Settings::changed_text() const {
  const Settings defaults;
  std::string text;
  auto add = [&text](const char* key, const std::string& value, const std::string& fallback) {
    if (value != fallback) text += std::string(key) + " = " + value + "\n";
  };
  add("ad_interstitial_unit", ad_interstitial_unit, defaults.ad_interstitial_unit);
  add("ad_banner_unit", ad_banner_unit, defaults.ad_banner_unit);
  add("video_app_id", video_app_id, defaults.video_app_id);
  add("video_interstitial_zone", video_interstitial_zone, defaults.video_interstitial_zone);
  add("video_reward_zone", video_reward_zone, defaults.video_reward_zone);
  add("store_details_url", store_details_url, defaults.store_details_url);
  add("store_developer_url", store_developer_url, defaults.store_developer_url);
  add("reward_currency", reward_currency, defaults.reward_currency);
  if (reward_amount != defaults.reward_amount) {
    char amount[32];
    auto written = std::to_chars(amount, amount + sizeof amount, reward_amount);
    text += "reward_amount = " + std::string(amount, written.ptr) + "\n";
  }
  return text;
}

bool Settings::load_file(const std::string& path, std::string* error) {
  // A folder would open and read as empty, which is the defaults without a word.
  std::error_code ignored;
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
