#pragma once
// The queue of the engine's asynchronous events (a rewarded video's reward, a
// social reward): posted at any time, taken out in the order they came before
// the next frame's timers, so every instance sees them at the same point of a
// frame and a replay sees them in the same order.
#include <deque>
#include <optional>

namespace quillon {

// First in, first out.
template <typename T>
class Fifo {
 public:
  void enqueue(T value) { items_.push_back(std::move(value)); }
  std::optional<T> dequeue() {
    if (items_.empty()) return std::nullopt;
    T front = std::move(items_.front());
    items_.pop_front();
    return front;
  }
  const T* head() const { return items_.empty() ? nullptr : &items_.front(); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  void clear() { items_.clear(); }

 private:
  std::deque<T> items_;
};

}  // namespace quillon
