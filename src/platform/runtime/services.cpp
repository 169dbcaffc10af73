/*
 * Turns service calls into lines of a shared CallRecord; the rewarded video also keeps state
 * between frames. show() opens a card, advance_frame() counts a video down once a frame, and its
 * last frame raises the day's count, stores it and delivers the reward event. The count is brought
 * up to date by roll_day() before it is tested or raised, so a change of day takes effect there.
 */
#include "platform/runtime/services.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillon {

std::string AsyncEvent::text(const std::string& key) const {
  auto found = fields.find(key);
  return found == fields.end() ? std::string() : found->second;
}

double AsyncEvent::number(const std::string& key, double fallback) const {
  auto found = fields.find(key);
  if (found == fields.end()) return fallback;
  double value = fallback;
  const std::string& s = found->second;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be one finite number: "25 coins" gives the fallback, and so does "inf",
  // which from_chars accepts.
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return fallback;
  return value;
}

void DebugLog::line(std::string text) {
  // The echo comes first because the next line moves the text away.
  if (echo_) echo_(text);
  lines_.push_back(std::move(text));
}

int CallRecord::count(const std::string& prefix) const {
  int n = 0;
  for (const auto& call : calls_)
    if (call.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

bool is_safe_web_address(const std::string& address) {
  if (address.rfind("https://", 0) != 0 || address.size() <= 8) return false;
  // As unsigned char, bytes above 127 stay large instead of turning negative, so the range test
  // refuses them.
  for (unsigned char c : address)
    if (c <= ' ' || c >= 127 || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  return true;
}

void RecordingAds::init(const std::string& interstitial_unit) { record_.add("ads.init " + interstitial_unit); }
void RecordingAds::load_interstitial() { record_.add("ads.load_interstitial"); }
void RecordingAds::show_interstitial() { record_.add("ads.show_interstitial"); }
void RecordingAds::add_banner(const std::string& banner_unit, int size_code) {
  banner_ = true;
  record_.add("ads.add_banner " + banner_unit + " " + std::to_string(size_code));
}
void RecordingAds::move_banner(double x, double y) {
  record_.add("ads.move_banner " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}
void RecordingAds::remove_banner() {
  banner_ = false;
  record_.add("ads.remove_banner");
}

LocalRewardedVideo::LocalRewardedVideo(CallRecord& record, std::function<void(AsyncEvent)> deliver,
                                       std::function<double()> now)
    : record_(record),
      deliver_(std::move(deliver)),
      now_(std::move(now)),
      ledger_(std::make_unique<MemorySaveBackend>()) {}

void LocalRewardedVideo::init(const std::string& app_id, const std::string& interstitial_zone,
                              const std::string& reward_zone) {
  record_.add("video.init " + app_id + " " + interstitial_zone + " " + reward_zone);
}

void LocalRewardedVideo::set_ledger(std::unique_ptr<SaveBackend> ledger, std::function<bool()> may_store) {
  ledger_ = ledger ? std::move(ledger) : std::make_unique<MemorySaveBackend>();
  may_store_ = std::move(may_store);
  // Makes the next roll_day() read the new ledger in place of the count held so far.
  ledger_read_ = false;
}

// A new day starts a new count; so does a clock set back to another day.
void LocalRewardedVideo::roll_day() {
  if (!ledger_read_) {
    ledger_read_ = true;
    IniDocument text = IniDocument::parse(ledger_->load().value_or(""));
    day_ = text.get("videos", "day").value_or(0);
    // Clamped while still a double, since casting one outside int's range is undefined. A stored 9
    // becomes 5.
    paid_ = static_cast<int>(std::clamp(text.get("videos", "paid").value_or(0), 0.0, double(daily_videos)));
  }
  // 20445.01 and 20445.99 both give day 20445. A reset stays in memory until the next watched
  // video stores it.
  double today = std::floor(now_());
  if (today != day_) {
    day_ = today;
    paid_ = 0;
  }
}

void LocalRewardedVideo::store_ledger() {
  // Without a may_store_ function the count is stored.
  if (may_store_ && !may_store_()) return;
  IniDocument text;
  text.set("videos", "day", day_);
  text.set("videos", "paid", paid_);
  if (!ledger_->store(text.serialize())) record_.add("video.count_not_kept");
}

int LocalRewardedVideo::paid_today() {
  roll_day();
  return paid_;
}

void LocalRewardedVideo::show(const std::string& zone) {
  record_.add("video.show " + zone);
  if (showing()) return;
  // A used-up card counts as showing, so close() must clear it before another show() has any
  // effect.
  if (paid_today() >= daily_videos) {
    card_ = Card::used_up;
    return;
  }
  card_ = Card::video;
  frames_left_ = watch_frames;
}

void LocalRewardedVideo::close() {
  if (!showing()) return;
  if (card_ == Card::video) record_.add("video.closed_early");
  card_ = Card::none;
  frames_left_ = 0;
}

void LocalRewardedVideo::advance_frame() {
  if (card_ != Card::video) return;
  // Starting from 900, the 900th call reaches 0 and pays.
  if (--frames_left_ > 0) return;
  card_ = Card::none;
  // The day may have turned while the video ran; it then counts towards the day it ends in.
  roll_day();
  ++paid_;
  store_ledger();
  char amount[32];
  // 32 characters hold the shortest form of any double, and number() reads the same value back.
  auto [end, error] = std::to_chars(amount, amount + sizeof amount, amount_);
  (void)error;
  deliver_(AsyncEvent{"social", {{"id", "101"}, {"currname", currency_}, {"curramount", std::string(amount, end)}}});
}

// Adding 29 rounds up: 31 frames give 60 / 30 = 2 seconds, and 1 frame still gives 1.
int LocalRewardedVideo::seconds_left() const { return card_ == Card::video ? (frames_left_ + 29) / 30 : 0; }

double LocalRewardedVideo::progress() const {
  if (card_ != Card::video) return 1;
  return 1.0 - static_cast<double>(frames_left_) / watch_frames;
}

double LocalRewardedVideo::seconds_until_more() const {
  double now = now_();
  // now_() counts days, so 20445.75 leaves 0.25 * 86400 = 21600 seconds.
  return std::max(0.0, (std::floor(now) + 1 - now) * 86400);
}

void RecordingLinks::open(const std::string& address) {
  if (!is_safe_web_address(address)) {
    record_.add("links.refused");
    return;
  }
  record_.add("links.open " + address);
  if (opener_) opener_(address);
}

}  // namespace quillon
