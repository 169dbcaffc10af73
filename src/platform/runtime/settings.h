#pragma once
// Deployment settings: advertising identifiers, store links, the reward
// amount and the world board's address. They come from a plain `key = value` file; anything missing keeps
// its built-in default, so a game with no settings file runs as shipped.
#include <string>

namespace quillon {

struct Settings {
  std::string ad_interstitial_unit = "quillon-interstitial";
  std::string ad_banner_unit = "quillon-banner";
  std::string video_app_id = "quillon-app";
  std::string video_interstitial_zone = "quillon-zone";
  std::string video_reward_zone = "quillon-reward";
  // The store's pages of the game and of its maker; empty until a deployment sets them.
  std::string store_details_url;
  std::string store_developer_url;
  double reward_amount = 25;
  std::string reward_currency = "coins";
  // Where the world board is: the window sends nothing unless it is set; the
  // page talks to its own address when it is not.
  std::string board_url;

  // Reads the file's known keys over the defaults; false (with a reason) when it cannot be read.
  bool load_file(const std::string& path, std::string* error = nullptr);
  void apply_text(const std::string& text);
  // The `key = value` lines of what differs from the defaults: apply_text on the
  // defaults gives these settings back (a recorded play keeps them so).
  std::string changed_text() const;
};

}  // namespace quillon
