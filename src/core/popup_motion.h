#pragma once
// The motion every popup of the game makes: it grows from nothing to a peak,
// settles back to full size and is then open; closing jumps to a size and
// shrinks it away. A backdrop over the room may fade in with it. The panels
// share the motion but not its numbers: each one keeps its own (a PopupShape),
// as they were tuned one by one, down to the frame on which the settling
// begins.
//
// Sizes move by steps such as 0.1 or 0.15 that binary doubles never hit
// exactly, so limits are compared with a tolerance far below any step.
namespace quillon {

constexpr double size_tolerance = 1e-6;

inline bool at_least(double value, double limit) { return value >= limit - size_tolerance; }
inline bool at_most(double value, double limit) { return value <= limit + size_tolerance; }

struct PopupShape {
  double peak = 1.2;
  // Growing: `grow_by` a frame, or, when `grow_divisor` is above 0, that part
  // of the way left to the peak, jumping onto it once within 0.5.
  double grow_by = 0;
  double grow_divisor = 0;
  // Whether the settling starts in the frame that reaches the peak, or in the next.
  bool settles_on_peak_frame = false;
  double settle_by = 0;
  // Closing jumps to `close_from` (0: shrinks from where it is), takes
  // `first_close_by` in its first frame and `close_by` in every later one.
  double close_from = 0;
  double first_close_by = 0;
  double close_by = 0;
  // The backdrop rises by `backdrop_by` to `backdrop_peak` until closing,
  // then falls by `backdrop_close_by` (0: it stays as it is).
  double backdrop_peak = 0;
  double backdrop_by = 0;
  double backdrop_close_by = 0;
};

class PopupMotion {
 public:
  enum class Phase { growing, settling, open, closing, gone };
  explicit PopupMotion(const PopupShape& shape) : shape_(shape) {}

  // One frame; true on the frame the popup becomes open.
  bool step();
  // Starts closing, once; a popup that is already closing or gone stays as it is.
  void close();

  Phase phase() const { return phase_; }
  bool open() const { return phase_ == Phase::open; }
  bool closing() const { return phase_ == Phase::closing; }
  bool gone() const { return phase_ == Phase::gone; }
  // From the peak on: settling, open or closing.
  bool peaked() const { return phase_ != Phase::growing; }
  double scale() const { return scale_; }
  double backdrop_alpha() const { return backdrop_; }

 private:
  void grow();
  bool settle();
  void raise_backdrop();

  PopupShape shape_;
  Phase phase_ = Phase::growing;
  double scale_ = 0;
  double backdrop_ = 0;
  bool first_closing_frame_ = false;
};

}  // namespace quillon
