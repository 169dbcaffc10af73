#pragma once
// The outside services the game calls: advertising, rewarded video, opening a
// web address, the debug log. Each is a small interface; the implementations
// here record every call (tests read them) and do nothing else, except the
// rewarded-video stand-in, which delivers its reward after a watched video.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/save/store.h"

namespace quillon {

// Asynchronous events that arrive between frames (the rewarded-video reward).
struct AsyncEvent {
  std::string type;  // "social" for the rewarded-video reward
  std::map<std::string, std::string> fields;
  std::string text(const std::string& key) const;
  double number(const std::string& key, double fallback = 0) const;
};

class DebugLog {
 public:
  void line(std::string text);
  const std::vector<std::string>& lines() const { return lines_; }
  void set_echo(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> echo_;
};

// Every service call, as one readable line ("ads.show_interstitial"), in order.
class CallRecord {
 public:
  void add(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  int count(const std::string& prefix) const;

 private:
  std::vector<std::string> calls_;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void init(const std::string& interstitial_unit) = 0;
  virtual void load_interstitial() = 0;
  virtual void show_interstitial() = 0;
  virtual void add_banner(const std::string& banner_unit, int size_code) = 0;
  virtual double banner_width() const = 0;
  virtual double banner_height() const = 0;
  virtual void move_banner(double x, double y) = 0;
  virtual void remove_banner() = 0;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void init(const std::string& app_id, const std::string& interstitial_zone,
                    const std::string& reward_zone) = 0;
  virtual void show(const std::string& zone) = 0;
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void open(const std::string& address) = 0;
};

// Only https addresses leave the game, and never through a shell.
bool is_safe_web_address(const std::string& address);

class RecordingAds : public AdService {
 public:
  explicit RecordingAds(CallRecord& record) : record_(record) {}
  void init(const std::string& interstitial_unit) override;
  void load_interstitial() override;
  void show_interstitial() override;
  void add_banner(const std::string& banner_unit, int size_code) override;
  double banner_width() const override { return banner_ ? 320 : 0; }
  double banner_height() const override { return banner_ ? 50 : 0; }
  void move_banner(double x, double y) override;
  void remove_banner() override;

 private:
  CallRecord& record_;
  bool banner_ = false;
};

// The local stand-in for a rewarded video, as honest as the service it stands
// in for: a video takes 30 seconds (counted in frames, so a replay holds),
// closing it before its end pays nothing, and a day (UTC) pays at most five;
// after that the card says when more come. The game draws the card while
// `showing()` and receives the reward event at the end of a watched video.
// The day's count lives in a small store of its own beside the save (never in
// the save file), read at the first video.
class LocalRewardedVideo : public RewardedVideo {
 public:
  // The count's file, next to quillon.ini in the save folder, and its key in a page's storage.
  static constexpr const char* count_file = "videos.ini";
  static constexpr const char* count_storage_key = "quillon.videos";
  static constexpr int watch_frames = 900;
  static constexpr int daily_videos = 5;

  LocalRewardedVideo(CallRecord& record, std::function<void(AsyncEvent)> deliver, std::function<double()> now);
  void init(const std::string& app_id, const std::string& interstitial_zone, const std::string& reward_zone) override;
  void show(const std::string& zone) override;

  void set_reward(double amount, std::string currency) {
    amount_ = amount;
    currency_ = std::move(currency);
  }
  // `may_store` says whether this copy of the game keeps the save folder: a
  // copy that only plays counts in memory and writes nothing beside the save.
  void set_ledger(std::unique_ptr<SaveBackend> ledger, std::function<bool()> may_store = {});
  void advance_frame();
  // The player closes the card: a video closed before its end pays nothing.
  void close();

  bool showing() const { return card_ != Card::none; }
  bool used_up() const { return card_ == Card::used_up; }  // the day's videos are all watched
  int seconds_left() const;                                // of the video, rounded up
  double progress() const;                                 // 0 at the start of the video, 1 at its end
  double seconds_until_more() const;                       // until the next day's videos
  int paid_today();

 private:
  enum class Card { none, video, used_up };
  void roll_day();
  void store_ledger();

  CallRecord& record_;
  std::function<void(AsyncEvent)> deliver_;
  std::function<double()> now_;
  double amount_ = 25;
  std::string currency_ = "coins";
  Card card_ = Card::none;
  int frames_left_ = 0;
  std::unique_ptr<SaveBackend> ledger_;
  std::function<bool()> may_store_;
  bool ledger_read_ = false;
  double day_ = 0;  // days since 1970 of the count
  int paid_ = 0;
};

class RecordingLinks : public LinkOpener {
 public:
  RecordingLinks(CallRecord& record, std::function<void(const std::string&)> opener = {})
      : record_(record), opener_(std::move(opener)) {}
  void open(const std::string& address) override;

 private:
  CallRecord& record_;
  std::function<void(const std::string&)> opener_;
};

}  // namespace quillon
