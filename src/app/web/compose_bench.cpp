// Our renderer's part of the heavy frame of bench/compose.cpp, the scene of
// bench/compose_scene.h. Plain C++ with no benchmark library, so the
// same source runs natively and as wasm under node; scripts/checks/web.sh
// builds both and reports the ratio. Prints the median milliseconds per frame
// and the frame's hash, which must be the same on both.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <vector>

#include "compose_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace quillon {
namespace {

using namespace compose_scene;

double median_ms(const std::function<void()>& frame, int runs) {
  for (int i = 0; i < 10; ++i) frame();
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  return ms[ms.size() / 2];
}

}  // namespace
}  // namespace quillon

int main() {
  using namespace quillon;
  SceneArt scene;
  Renderer renderer(screen_w, screen_h);
  double ms = median_ms([&] { compose_ours(renderer, scene, scene.text); }, 200);
  std::printf("median_ms=%.3f hash=%016" PRIx64 "\n", ms, image_hash(renderer.framebuffer()));
  return 0;
}
