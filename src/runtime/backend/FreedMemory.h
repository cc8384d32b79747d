#pragma once
// Memory the app has freed, given back to the system. glibc keeps freed blocks
// for the next allocations, so a cache or a page that is gone would otherwise
// stay in the app's resident memory. It costs a walk over the heap (some tenths of
// a millisecond), so it is called when something large was just let go (a web
// page closed, fonts closed), never per frame. It reaches every freed block only
// when the threads share the main malloc arena, as the desktop runtime has them do
// (shareOneArena, before any thread starts).
namespace rt {

void giveBackFreedMemory();
// Every thread started after it allocates from the main arena.
void shareOneArena();

}  // namespace rt
