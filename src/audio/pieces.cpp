/*
 * Works through a deque of parts from the front, one call per piece, and drops a part once it
 * returns true. Parts queued from inside a running part wait in a side list and then go in ahead
 * of it, so nested work ends before its parent is called again.
 */
#include "audio/pieces.h"

#include <chrono>
#include <iterator>

namespace quillon {

void Pieces::then(Part part) {
  if (running_)
    handed_.push_back(std::move(part));
  else
    parts_.push_back(std::move(part));
}

void Pieces::piece() {
  running_ = true;
  const bool done = parts_.front()();
  running_ = false;
  if (done) parts_.pop_front();
  // After the pop, so that what a part hands over in its last call still runs next, in the order
  // it was queued.
  parts_.insert(parts_.begin(), std::make_move_iterator(handed_.begin()), std::make_move_iterator(handed_.end()));
  handed_.clear();
}

bool Pieces::run_for(double milliseconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
  do {
    if (parts_.empty()) break;
    piece();
  } while (clock::now() < end);
  return parts_.empty();
}

void Pieces::finish() {
  while (!parts_.empty()) piece();
}

Buffer new_buffer() { return std::make_shared<std::vector<float>>(); }

Buffer zeros(Pieces& pieces, size_t samples) {
  // Fresh memory takes long to touch (a song's is 22 MB): the room is taken
  // first, then filled a piece at a time.
  Buffer buffer = new_buffer();
  pieces.then([buffer, samples, reserved = false]() mutable {
    if (!reserved) {
      buffer->reserve(samples);
      reserved = true;
      return false;
    }
    buffer->resize(std::min(samples, buffer->size() + plain_samples_a_piece), 0.0f);
    return buffer->size() >= samples;
  });
  return buffer;
}

}  // namespace quillon
