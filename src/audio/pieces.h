#pragma once
// Sounds are made a piece at a time, so that a browser, which has no threads
// here, can make them between frames without a long refresh. A making is a
// queue of parts run in order; a part is called again and again, each call a
// short piece of its work (a thousand samples of a loop, say), until it says
// it is done; the parts it queues while it runs are done before its next call.
// run_for() looks at the clock between pieces, so a step ends soon after its
// time is up. The samples are the same wherever the steps fall, and the same
// as made in one go, which is only running the same parts to the end.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

// Samples that the parts of a making fill and read, mono or interleaved
// stereo: every part that needs them holds them.
using Buffer = std::shared_ptr<std::vector<float>>;

class Pieces {
 public:
  using Part = std::function<bool()>;  // one piece; true once the part is done

  Pieces() = default;
  Pieces(const Pieces&) = delete;  // parts may hold on to their making
  Pieces& operator=(const Pieces&) = delete;

  // After every part queued so far; queued by a running part, before that
  // part is called again.
  void then(Part part);
  // Runs pieces for about this long, one at least; true once every part is done.
  bool run_for(double milliseconds);
  void finish();
  bool done() const { return parts_.empty(); }

 private:
  void piece();

  std::deque<Part> parts_;
  bool running_ = false;
  std::vector<Part> handed_;  // queued by the part running now
};

// How many samples a piece of a loop goes through: a few tens of
// microseconds of the heaviest synthesis, a voice's, and of a plain pass
// over samples (a sum, a gain, a copy).
constexpr size_t samples_a_piece = 1024;
constexpr size_t plain_samples_a_piece = 16 * samples_a_piece;

// A part that calls body(from, to) over [0, count), a piece at a time.
template <typename Body>
Pieces::Part in_pieces(size_t count, Body body, size_t piece = plain_samples_a_piece) {
  return [count, body = std::move(body), piece, at = size_t(0)]() mutable {
    const size_t to = std::min(count, at + piece);
    body(at, to);
    at = to;
    return at >= count;
  };
}

// The same over the samples of a buffer, counted when the part first runs:
// the parts before it may change its size.
template <typename Body>
Pieces::Part in_pieces_of(Buffer buffer, Body body, size_t piece = plain_samples_a_piece) {
  return [buffer = std::move(buffer), body = std::move(body), piece, at = size_t(0), count = size_t(0),
          counted = false]() mutable {
    if (!counted) count = buffer->size(), counted = true;
    const size_t to = std::min(count, at + piece);
    body(at, to);
    at = to;
    return at >= count;
  };
}

// Sample by sample, body(i), as synthesis goes. The body (with the state of
// its oscillators and filters) runs as a copy of its own: one that no sample
// written can alias stays in registers.
template <typename Body>
auto sample_by_sample(Body body) {
  return [body = std::optional<Body>(std::move(body))](size_t from, size_t to) mutable {
    Body running = std::move(*body);
    for (size_t i = from; i < to; ++i) running(i);
    body.emplace(std::move(running));
  };
}

template <typename Body>
Pieces::Part each(size_t count, Body body) {
  return in_pieces(count, sample_by_sample(std::move(body)), samples_a_piece);
}

template <typename Body>
Pieces::Part each_of(Buffer buffer, Body body) {
  return in_pieces_of(std::move(buffer), sample_by_sample(std::move(body)), samples_a_piece);
}

// An empty buffer, and one that a part makes this many zero samples long.
Buffer new_buffer();
Buffer zeros(Pieces& pieces, size_t samples);

// A buffer worked on in pieces, moved in and back out: the routines that work
// in one go are the same parts run to the end.
template <typename Plan>
void in_one_go(std::vector<float>& samples, Plan plan) {
  Pieces pieces;
  Buffer buffer = std::make_shared<std::vector<float>>(std::move(samples));
  plan(pieces, buffer);
  pieces.finish();
  samples = std::move(*buffer);
}

// And the buffer that such a plan makes and gives.
template <typename Plan>
std::vector<float> made_in_one_go(Plan plan) {
  Pieces pieces;
  Buffer out = plan(pieces);
  pieces.finish();
  return std::move(*out);
}

}  // namespace quillon
