/*
 * Moves a popup's scale and backdrop through five phases, one step() per frame, with shape_
 * supplying the increments. grow() and settle() advance the phase when a limit is met, while
 * close() can cut in during growing, settling or open.
 */
#include "core/popup_motion.h"

#include <algorithm>
#include <cmath>

namespace quillon {

bool PopupMotion::step() {
  switch (phase_) {
    case Phase::growing:
      raise_backdrop();
      grow();
      // With the flag set, one frame lands on the peak and already takes settle_by off: 1.2 less
      // 0.1 shows as 1.1.
      if (phase_ == Phase::settling && shape_.settles_on_peak_frame) return settle();
      return false;
    case Phase::settling:
      raise_backdrop();
      return settle();
    case Phase::open:
      raise_backdrop();
      return false;
    case Phase::closing:
      if (shape_.backdrop_close_by > 0) backdrop_ = std::max(0.0, backdrop_ - shape_.backdrop_close_by);
      scale_ -= first_closing_frame_ ? shape_.first_close_by : shape_.close_by;
      first_closing_frame_ = false;
      if (at_most(scale_, 0)) {
        scale_ = 0;
        phase_ = Phase::gone;
      }
      return false;
    case Phase::gone:
      return false;
  }
  return false;
}

void PopupMotion::grow() {
  bool reached = false;
  if (shape_.grow_divisor > 0) {
    // A fraction of the way never arrives, so the rest is jumped. With peak 1.2 and divisor 2 the
    // scale goes 0.6, 0.9, 1.2.
    reached = std::abs(shape_.peak - scale_) < 0.5;
    if (!reached) scale_ += (shape_.peak - scale_) / shape_.grow_divisor;
  } else {
    scale_ += shape_.grow_by;
    reached = at_least(scale_, shape_.peak);
  }
  if (!reached) return;
  scale_ = shape_.peak;
  phase_ = Phase::settling;
}

bool PopupMotion::settle() {
  scale_ -= shape_.settle_by;
  if (!at_most(scale_, 1)) return false;
  scale_ = 1;
  phase_ = Phase::open;
  return true;
}

void PopupMotion::raise_backdrop() {
  if (backdrop_ >= shape_.backdrop_peak) return;
  double raised = backdrop_ + shape_.backdrop_by;
  backdrop_ = at_least(raised, shape_.backdrop_peak) ? shape_.backdrop_peak : raised;
}

void PopupMotion::close() {
  if (phase_ == Phase::closing || phase_ == Phase::gone) return;
  if (shape_.close_from > 0) scale_ = shape_.close_from;
  phase_ = Phase::closing;
  first_closing_frame_ = true;
}

}  // namespace quillon
