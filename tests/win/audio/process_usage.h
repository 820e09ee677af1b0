#pragma once
// What this process holds now, as the system lists it: for tests that check
// that what a case made has gone again when it ends.

#include <cstddef>

namespace soundboard {

// -1 when the system does not list them.
int ThreadsOfThisProcess();

// The handles of this process to anything but a lock (an event, a
// semaphore, a mutex): files, threads, registry keys, sections. The C++
// runtime's static locks each make an event the first time two threads
// happen to meet at one, and keep it for good, so the count of those depends
// on chance; the sound code makes none of its own (it waits on slim locks,
// which hold no handle). Counted from the system's list of every open
// handle: under Wine the handle count of the process (GetProcessHandleCount)
// is the size of its handle table, which grows in steps and never shrinks.
// 0 when the system does not list them.
size_t ResourceHandlesOfThisProcess();

}  // namespace soundboard
