#include "platform/backend/web/resampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// A source whose frame k holds k + 1 in both channels: linear interpolation
// of it is exact, so every output frame i must read i * step.
struct Ramp {
  long next = 1;
  long pulled = 0;
  void operator()(float* out, int frames) {
    for (int i = 0; i < frames; ++i, ++next) out[2 * i] = out[2 * i + 1] = static_cast<float>(next);
    pulled += frames;
  }
};

TEST(Resampler, MatchingRatesCopyTheMix) {
  Ramp ramp;
  Resampler resampler([&ramp](float* out, int frames) { ramp(out, frames); }, 44100);
  resampler.set_output_rate(44100);
  std::vector<float> out(2 * 300);
  resampler.fill(out.data(), 300);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(out[2 * i], i + 1.0f);
  EXPECT_EQ(ramp.pulled, 300);
}

TEST(Resampler, OtherRatesInterpolateSmoothlyAcrossCalls) {
  for (double rate : {48000.0, 96000.0, 22050.0, 32000.0}) {
    SCOPED_TRACE(rate);
    Ramp ramp;
    Resampler resampler([&ramp](float* out, int frames) { ramp(out, frames); }, 44100);
    resampler.set_output_rate(rate);
    std::vector<float> out;
    for (int size : {1, 100, 2048, 333, 7, 4096, 512}) {  // the audio thread asks for any block size
      std::vector<float> block(2 * size);
      resampler.fill(block.data(), size);
      out.insert(out.end(), block.begin(), block.end());
    }
    int frames = static_cast<int>(out.size() / 2);
    double step = 44100 / rate;
    for (int i = 0; i < frames; ++i) {
      ASSERT_NEAR(out[2 * i], i * step, 0.01) << "frame " << i;
      ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // The mixer runs at its own pace whatever the output: no more than one block ahead.
    EXPECT_NEAR(static_cast<double>(ramp.pulled), frames * step, 256 + 1);
  }
}

}  // namespace
}  // namespace quillon
