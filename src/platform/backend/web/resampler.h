#pragma once
// The mixer makes 44.1 kHz stereo; a browser's audio context runs at the rate
// it was given when it accepts one, else at the device's own (often 48 kHz).
// This pulls blocks from the mixer and, when the rates differ, interpolates
// linearly between neighbouring frames, carrying the position across calls so
// that block boundaries do not click. When the rates match it is a plain copy.
//
// Header only, with no browser API, so that the native tests can drive it.
#include <array>
#include <functional>

namespace quillon {

class Resampler {
 public:
  // `source(out, frames)` writes that many interleaved stereo frames at `source_rate`.
  Resampler(std::function<void(float*, int)> source, double source_rate)
      : source_(std::move(source)), source_rate_(source_rate) {}

  void set_output_rate(double rate) { step_ = rate > 0 ? source_rate_ / rate : 1; }
  double step() const { return step_; }

  // Writes `frames` interleaved stereo frames at the output rate.
  void fill(float* out, int frames) {
    if (step_ == 1) {
      source_(out, frames);
      return;
    }
    for (int i = 0; i < frames; ++i) {
      while (position_ >= 1) {
        previous_ = next_;
        next_ = pull();
        position_ -= 1;
      }
      float t = static_cast<float>(position_);
      out[2 * i] = previous_[0] + (next_[0] - previous_[0]) * t;
      out[2 * i + 1] = previous_[1] + (next_[1] - previous_[1]) * t;
      position_ += step_;
    }
  }

 private:
  static constexpr int block_frames = 256;
  using Frame = std::array<float, 2>;

  Frame pull() {
    if (used_ == block_frames) {
      source_(block_.data(), block_frames);
      used_ = 0;
    }
    Frame frame{block_[2 * used_], block_[2 * used_ + 1]};
    ++used_;
    return frame;
  }

  std::function<void(float*, int)> source_;
  double source_rate_;
  double step_ = 1;
  double position_ = 1;  // between previous_ (0) and next_ (1); 1 pulls the first frame
  Frame previous_{}, next_{};
  std::array<float, 2 * block_frames> block_{};
  int used_ = block_frames;
};

}  // namespace quillon
