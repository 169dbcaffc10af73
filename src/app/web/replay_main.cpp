// The headless game built for node: the command line of `quillon --headless`,
// run by the same code (app/headless_run.h), and at the end the hash of the
// last frame, so that a recorded play can be replayed here and natively and
// the two frames compared, with the wasm memory the run took.
#include <iostream>

#include "app/headless_run.h"
#include "app/options.h"
#include "platform/backend/web/wasm_memory.h"

using namespace quillon;

namespace {

int fail(const std::string& message) {
  std::cerr << "quillon_replay: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!line) return fail(error);
  if (line->mode != CommandLine::Mode::headless) return fail("only --headless runs are made here");
  return run_headless_command(*line, {"quillon_replay", true, wasm_memory_mb});
}
