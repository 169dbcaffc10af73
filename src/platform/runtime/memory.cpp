#include "platform/runtime/memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc's

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillon {

void return_big_blocks_when_freed() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc would otherwise raise it to the size of each big
  // block freed, and later blocks of that size would stay in its heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void give_back_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace quillon
