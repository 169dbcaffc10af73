#pragma once
// Rate limits of one board server, kept in its memory: a bucket of tokens per
// key (a player, an address) that fills at a steady rate up to a burst. Each
// server counts its own requests, so N servers side by side allow N times as many.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillon::board {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  // `per_minute` of 0 allows everything.
  RateLimit(double per_minute, double burst) : per_second_(per_minute / 60), burst_(burst) {}

  // 0 when `key` may go now (and takes its token); else the whole seconds until it may.
  int take(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double per_second_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace quillon::board
