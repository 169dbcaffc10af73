#pragma once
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
