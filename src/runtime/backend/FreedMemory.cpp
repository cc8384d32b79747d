#include "runtime/backend/FreedMemory.h"

#include <malloc.h>

namespace rt {

void giveBackFreedMemory() { malloc_trim(0); }

// A thread's own arena keeps the free space at its end for good: malloc_trim gives
// back only the main arena's. The app's few threads allocate little, apart from
// the web view's reader thread, whose frames are megabytes.
void shareOneArena() { mallopt(M_ARENA_MAX, 1); }

}  // namespace rt
