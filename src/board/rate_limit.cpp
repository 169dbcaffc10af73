#include "board/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace quillon::board {

namespace {
// Full buckets are forgotten once this many keys are held, so a flood of new keys cannot grow memory for long.
constexpr size_t forget_above = 100000;
}  // namespace

int RateLimit::take(const std::string& key, Clock::time_point now) {
  if (per_second_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  auto fill = [&](Bucket& bucket) {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, seconds) * per_second_);
    bucket.at = now;
  };
  if (buckets_.size() > forget_above) {
    for (auto entry = buckets_.begin(); entry != buckets_.end();) {
      fill(entry->second);
      entry = entry->second.tokens >= burst_ ? buckets_.erase(entry) : std::next(entry);
    }
  }
  auto [found, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = found->second;
  if (!added) fill(bucket);
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / per_second_)));
}

}  // namespace quillon::board
