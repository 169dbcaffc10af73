#pragma once
// The coverage rasterizer behind every filled shape, stroke and glyph.
//
// Paths are flattened to polygons in device pixels. Each polygon edge adds,
// per pixel row and per column it crosses, its signed height split between
// the cell it passes through and the next one by the share of that cell it
// leaves on its right. A running sum along the row then gives each pixel's
// exact covered area (with its winding sign), which the fill rule folds into
// 0..1. Work is proportional to the edge length plus the painted span.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/vector.h"

namespace quillon::raster {

struct Point {
  double x, y;
};

struct Contour {
  std::vector<Point> points;
  bool closed = false;
};

// Curves are flattened so that no point strays further than this from the
// true curve, in device pixels.
constexpr double tolerance = 0.01;

// Device rows [first, end), and how far beyond them a contour's pixels may
// reach (a stroke's half width).
struct Rows {
  int first = -(1 << 30), end = 1 << 30;
  double reach = 0;
};

// Only the contours that may touch `rows` are flattened: a band of a picture
// skips the rest before their points are made. What the others would have
// given the band is nothing, so its pixels stay the same.
std::vector<Contour> flatten(const Path& path, const Affine& transform, double tol = tolerance, const Rows& rows = {});

// Closed polygons whose nonzero fill is the stroke of `contours` with round
// joins and caps.
std::vector<Contour> stroke_outline(const std::vector<Contour>& contours, double half_width, double tol = tolerance);

// The pixel rectangle [x0, x1) x [y0, y1) touched by the contours, clipped to
// [0, width) x [0, height). False if it is empty.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool pixel_bounds(const std::vector<Contour>& contours, int width, int height, PixelRect& out);

class Coverage {
 public:
  // Only device rows [rows_from, rows_to) get coverage. Each row's cells
  // depend on the edges alone, never on the rows around it, so a shape
  // covered a band of rows at a time gets the same pixels as at once.
  void reset(const PixelRect& rect, int rows_from = 0, int rows_to = 1 << 30);
  void add_line(Point a, Point b);
  void add_contours(const std::vector<Contour>& contours);

  // Calls span(y, x, count, coverage) with 8-bit coverage per pixel where
  // edges pass, and run(y, x, count, coverage) for stretches of one
  // coverage between them; leaves the accumulator clear for the next shape.
  template <class Span, class Run>
  void sweep(FillRule rule, bool antialias, Span&& span, Run&& run);

 private:
  void add_piece(double xa, double ya, double xb, double yb, double dir);
  void add_cells(int row, double xs, double xe, double d);

  PixelRect rect_;
  int width_ = 0, height_ = 0, stride_ = 0;
  int row_from_ = 0, row_to_ = 0;  // the rows covered, of the shape's; the cells hold only these
  std::vector<float> cells_;
  std::vector<int> row_min_, row_max_;
  std::vector<uint8_t> out_;
};

// The first cell from x on that is not +0.0, or end; four cells at a time.
inline int next_touched(const float* row, int x, int end) {
  while (x + 4 <= end) {
    uint64_t a, b;
    std::memcpy(&a, row + x, 8);
    std::memcpy(&b, row + x + 2, 8);
    if (a | b) break;
    x += 4;
  }
  while (x < end && row[x] == 0) ++x;
  return x;
}

inline uint8_t to_coverage(float sum, FillRule rule, bool antialias) {
  float a = std::fabs(sum);
  if (rule == FillRule::even_odd) {
    a -= 2 * std::floor(a * 0.5f);
    if (a > 1) a = 2 - a;
  } else if (a > 1) {
    a = 1;
  }
  if (!antialias) return a >= 0.5f ? 255 : 0;
  return uint8_t(a * 255 + 0.5f);
}

template <class Span, class Run>
void Coverage::sweep(FillRule rule, bool antialias, Span&& span, Run&& run) {
  for (int r = row_from_; r < row_to_; ++r) {
    size_t at = size_t(r - row_from_);
    int lo = row_min_[at], hi = row_max_[at];
    if (lo > hi) continue;
    float* row = cells_.data() + at * size_t(stride_);
    int end = std::min(hi, width_ - 1) + 1;
    int y = rect_.y0 + r;
    float sum = 0;
    int x = lo;
    while (x < end) {
      // Pixels with edge contributions.
      int start = x;
      while (x < end && row[x] != 0) {
        sum += row[x];
        out_[size_t(x)] = to_coverage(sum, rule, antialias);
        ++x;
      }
      if (x > start) span(y, rect_.x0 + start, x - start, out_.data() + start);
      // The stretch up to the next contribution keeps one coverage.
      start = x;
      x = next_touched(row, x, end);
      uint8_t c = to_coverage(sum, rule, antialias);
      if (x > start && c) run(y, rect_.x0 + start, x - start, c);
    }
    std::fill(row + lo, row + hi + 1, 0.0f);
    row_min_[at] = stride_;
    row_max_[at] = -1;
  }
}

}  // namespace quillon::raster
