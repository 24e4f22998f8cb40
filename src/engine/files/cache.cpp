// The memory cache. A new block goes where throwing out what lies there costs least; a block's cost grows
// with its length and its lock byte, and blocks at lock 200 or more are never thrown out.
#include "engine/files/cache.h"

#include <cinttypes>
#include <limits>
#include <optional>

#include "base/fatal.h"
#include "base/log.h"

uint8_t* cachebase = nullptr;
int32_t cachesize = 0;
std::array<cacheentry, MAXCACHEOBJECTS> cacheentries{};
int32_t cacnum = 0;
uint8_t freelock = 0;

namespace {

constexpr int32_t block_align = 16;

// The price of evicting a block at each evictable lock: 2^28 / (200 - lock), so a fresh tile costs 200 times
// what a released buffer of the same length costs.
constexpr std::array<int32_t, lock_pinned> lockcost = [] {
  std::array<int32_t, lock_pinned> table{};
  for (int32_t i = 1; i < lock_pinned; ++i) table[static_cast<size_t>(i)] = 0x10000000 / (lock_pinned - i);
  return table;
}();

int32_t agecount = 0;

cacheentry& entry(int32_t index) { return cacheentries[static_cast<size_t>(index)]; }

// The cost of evicting the blocks from `first` on until they cover `bytes`, or nullopt when one of them is
// pinned. Summing stops once the cost reaches `limit`, as such a start cannot win.
std::optional<int64_t> eviction_cost(int32_t first, int64_t bytes, int64_t limit) {
  int64_t cost = 0;
  int64_t covered = 0;
  for (int32_t i = first; covered < bytes && cost < limit; ++i) {
    const cacheentry& block = entry(i);
    const uint8_t lock = lock_read(*block.lock);
    if (lock >= lock_pinned) return std::nullopt;
    cost += (int64_t{block.leng} + 65536) * lockcost[lock] >> 32;
    covered += block.leng;
  }
  return cost;
}

struct Placement {
  int32_t index;  // the first block the new one covers
  int64_t start;  // its offset in the arena
};

// Tries every block start from the highest down; on equal costs the higher start wins, and a start that
// costs nothing ends the search.
std::optional<Placement> cheapest_placement(int64_t bytes) {
  std::optional<Placement> best;
  int64_t best_cost = std::numeric_limits<int64_t>::max();
  int64_t start = cachesize;
  for (int32_t i = cacnum - 1; i >= 0; --i) {
    start -= entry(i).leng;
    if (start + bytes > cachesize) continue;
    const auto cost = eviction_cost(i, bytes, best_cost);
    if (!cost || *cost >= best_cost) continue;
    best_cost = *cost;
    best = Placement{i, start};
    if (best_cost == 0) break;
  }
  return best;
}

// How many blocks from `first` on it takes to cover `bytes`, and their total length.
std::pair<int32_t, int64_t> covered_blocks(int32_t first, int64_t bytes) {
  int32_t count = 0;
  int64_t length = 0;
  while (length < bytes) length += entry(first + count++).leng;
  return {count, length};
}

// Clears the owners of the evicted blocks. A block whose owner has since been given another block is stale:
// its owner's pointer names the newer block and stays.
void evict(int32_t first, int32_t count, int64_t start) {
  for (int32_t i = first; i < first + count; ++i) {
    cacheentry& block = entry(i);
    if (block.lock != &freelock && *block.handle == cachebase + start) *block.handle = nullptr;
    start += block.leng;
  }
}

// Moves the entries from `from` to the end so that they begin at `to`.
void move_entries(int32_t from, int32_t to) {
  if (from == to) return;
  if (from > to) {
    for (int32_t i = from; i < cacnum; ++i) entry(to + i - from) = entry(i);
  } else {
    for (int32_t i = cacnum - 1; i >= from; --i) entry(to + i - from) = entry(i);
  }
  cacnum += to - from;
}

}  // namespace

void setupcache(uint8_t* base, int32_t size) {
  // A cache set up again forgets every block it held: their owners learn it as from an eviction.
  if (cacnum > 0) evict(0, cacnum, 0);
  const auto address = reinterpret_cast<uintptr_t>(base);
  const auto skip = static_cast<int32_t>((block_align - address % block_align) % block_align);
  cachebase = base + skip;
  cachesize = size > skip ? (size - skip) & ~(block_align - 1) : 0;
  entry(0) = cacheentry{nullptr, cachesize, &freelock};
  cacnum = 1;
  agecount = 0;
}

void allocache(uint8_t** owner, int32_t bytes, uint8_t* lock) {
  const int64_t size = bytes == 0 ? block_align : (int64_t{bytes} + block_align - 1) & ~int64_t{block_align - 1};
  if (bytes < 0 || size > cachesize) {
    CONSOLE_Log("Cachesize: %ld\n", static_cast<long>(cachesize));
    CONSOLE_Log("*Newhandle: 0x%" PRIxPTR ", Newbytes: %ld, *Newlock: %d\n", reinterpret_cast<uintptr_t>(owner),
                static_cast<long>(size), lock_read(*lock));
    cachepanic("BUFFER TOO BIG TO FIT IN CACHE!\n");
  }
  if (lock_read(*lock) == 0) cachepanic("ALLOCACHE CALLED WITH LOCK OF 0!\n");

  const auto place = cheapest_placement(size);
  if (!place) cachepanic("CACHE SPACE ALL LOCKED UP!\n");
  const auto [count, covered] = covered_blocks(place->index, size);
  const auto leftover = static_cast<int32_t>(covered - size);
  const int32_t after = place->index + count;  // the first block behind the covered ones
  const bool leftover_entry = leftover > 0 && (after == cacnum || entry(after).lock != &freelock);
  if (cacnum - count + 1 + (leftover_entry ? 1 : 0) > MAXCACHEOBJECTS)
    cachepanic("Too many objects in cache! (cacnum > MAXCACHEOBJECTS)\n");

  evict(place->index, count, place->start);
  move_entries(after, place->index + 1 + (leftover_entry ? 1 : 0));
  entry(place->index) = cacheentry{owner, static_cast<int32_t>(size), lock};
  if (leftover_entry) {
    entry(place->index + 1) = cacheentry{nullptr, leftover, &freelock};
  } else if (leftover > 0) {
    entry(place->index + 1).leng += leftover;
  }
  *owner = cachebase + place->start;
}

void decaycache() {
  if (cacnum <= 0) return;
  if (agecount >= cacnum) agecount = cacnum - 1;
  for (int32_t visits = (cacnum >> 4) + 1; visits > 0; --visits) {
    std::atomic_ref<uint8_t> lock(*entry(agecount).lock);
    uint8_t value = lock.load(std::memory_order_acquire);
    // Pins may change meanwhile on the audio thread; only an unchanged evictable lock is lowered.
    while (value >= 2 && value < lock_pinned && !lock.compare_exchange_weak(value, value - 1)) {
    }
    agecount = agecount == 0 ? cacnum - 1 : agecount - 1;
  }
}

void cachepanic(const char* message) {
  int64_t sum = 0;
  for (int32_t i = 0; i < cacnum; ++i) {
    const cacheentry& block = entry(i);
    const uint8_t* pointer = block.lock == &freelock ? nullptr : *block.handle;
    CONSOLE_Log("%ld- ptr: 0x%" PRIxPTR ", leng: %ld, lock: %d\n", static_cast<long>(i),
                reinterpret_cast<uintptr_t>(pointer), static_cast<long>(block.leng), lock_read(*block.lock));
    sum += block.leng;
  }
  CONSOLE_Log("Cachesize = %ld\n", static_cast<long>(cachesize));
  CONSOLE_Log("Cacnum = %ld\n", static_cast<long>(cacnum));
  CONSOLE_Log("Cache length sum = %ld\n", static_cast<long>(sum));
  CONSOLE_Log("ERROR: %s", message);
  FatalExit(1, "%s", "");
}
