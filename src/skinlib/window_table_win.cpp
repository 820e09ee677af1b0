#include "skinlib/window_table_win.h"

#include <cstdint>

// An open-addressing hash table with linear probing, grown by doubling at
// half full; a removal shifts the entries of its probe run back, so no slot
// is ever marked deleted. Plain static storage: the library has no
// constructors to run.

namespace soundboard::skinlib {
namespace {

struct Slot {
  HWND hwnd;  // nullptr: free
  WindowSkin* skin;
};

constexpr size_t kFirstCapacity = 512;  // a window full of controls fits without growing

SRWLOCK g_lock = SRWLOCK_INIT;
Slot* g_slots = nullptr;
size_t g_capacity = 0;  // a power of two
size_t g_count = 0;

size_t HomeOf(HWND hwnd, size_t capacity) {
  // Handles are small, close numbers: Fibonacci hashing spreads them.
  const uint64_t key = reinterpret_cast<uintptr_t>(hwnd);
  return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

size_t SlotOf(HWND hwnd) {
  size_t i = HomeOf(hwnd, g_capacity);
  while (g_slots[i].hwnd && g_slots[i].hwnd != hwnd) i = (i + 1) & (g_capacity - 1);
  return i;
}

bool Grow() {
  const size_t capacity = g_capacity ? g_capacity * 2 : kFirstCapacity;
  auto* slots = static_cast<Slot*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, capacity * sizeof(Slot)));
  if (!slots) return false;
  Slot* old = g_slots;
  const size_t oldCapacity = g_capacity;
  g_slots = slots;
  g_capacity = capacity;
  for (size_t i = 0; i < oldCapacity; ++i) {
    if (old[i].hwnd) g_slots[SlotOf(old[i].hwnd)] = old[i];
  }
  if (old) HeapFree(GetProcessHeap(), 0, old);
  return true;
}

class SharedLock {
 public:
  SharedLock() { AcquireSRWLockShared(&g_lock); }
  ~SharedLock() { ReleaseSRWLockShared(&g_lock); }
};

class ExclusiveLock {
 public:
  ExclusiveLock() { AcquireSRWLockExclusive(&g_lock); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&g_lock); }
};

}  // namespace

WindowSkin* FindWindowSkin(HWND hwnd) {
  if (!hwnd) return nullptr;
  const SharedLock lock;
  if (!g_count) return nullptr;
  return g_slots[SlotOf(hwnd)].skin;
}

bool AddWindowSkin(HWND hwnd, WindowSkin* skin) {
  if (!hwnd || !skin) return false;
  const ExclusiveLock lock;
  if (2 * (g_count + 1) > g_capacity && !Grow()) return false;
  Slot& slot = g_slots[SlotOf(hwnd)];
  if (slot.hwnd) return false;
  slot = {hwnd, skin};
  ++g_count;
  return true;
}

void RemoveWindowSkin(HWND hwnd) {
  const ExclusiveLock lock;
  if (!g_count || !hwnd) return;
  size_t hole = SlotOf(hwnd);
  if (!g_slots[hole].hwnd) return;
  g_slots[hole] = {};
  --g_count;
  // Entries after the hole that would no longer be found move into it.
  for (size_t i = (hole + 1) & (g_capacity - 1); g_slots[i].hwnd; i = (i + 1) & (g_capacity - 1)) {
    const size_t home = HomeOf(g_slots[i].hwnd, g_capacity);
    const bool reachable = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (reachable) continue;
    g_slots[hole] = g_slots[i];
    g_slots[i] = {};
    hole = i;
  }
}

void ForEachWindowSkin(void (*visit)(HWND hwnd, WindowSkin& skin, void* context), void* context) {
  const SharedLock lock;
  for (size_t i = 0; i < g_capacity; ++i) {
    if (g_slots[i].hwnd) visit(g_slots[i].hwnd, *g_slots[i].skin, context);
  }
}

}  // namespace soundboard::skinlib
