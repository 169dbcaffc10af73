#pragma once
// The size of the wasm memory. It only grows, so at the end of a run it is
// the most the run needed.
namespace quillon {

double wasm_memory_mb();

}  // namespace quillon
