/*
 * Converts the current heap size from bytes to 1,048,576-byte megabytes.
 */
#include "platform/backend/web/wasm_memory.h"

#include <emscripten/heap.h>

namespace quillon {

double wasm_memory_mb() { return static_cast<double>(emscripten_get_heap_size()) / (1 << 20); }

}  // namespace quillon
