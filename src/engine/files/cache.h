// The memory cache: one arena of 16-byte blocks, each owned through a pointer that eviction sets to null and
// a lock byte that says how dearly the owner holds it. Lock bytes are shared with the audio thread, so
// every access to one goes through the atomic helpers below.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr uint8_t lock_evictable = 1;  // lowest cost
inline constexpr uint8_t lock_fresh = 199;    // evictable at the highest cost
inline constexpr uint8_t lock_pinned = 200;   // never evicted from here up
inline constexpr uint8_t lock_permanent = 255;

inline uint8_t lock_read(const uint8_t& lock) {
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(lock)).load(std::memory_order_acquire);
}
inline void lock_write(uint8_t& lock, uint8_t value) {
  std::atomic_ref<uint8_t>(lock).store(value, std::memory_order_release);
}
// Lowers a pin by one (the end of one playing instance).
inline void lock_release_one(uint8_t& lock) { std::atomic_ref<uint8_t>(lock).fetch_sub(1, std::memory_order_acq_rel); }

inline constexpr int MAXCACHEOBJECTS = 9216;

// One block of the arena, in address order; a free block's lock is `freelock` and its owner means nothing.
struct cacheentry {
  uint8_t** handle;  // the owner's pointer
  int32_t leng;      // bytes, a multiple of 16
  uint8_t* lock;     // the owner's lock byte
};

extern uint8_t* cachebase;  // 16-byte aligned
extern int32_t cachesize;   // a multiple of 16
extern std::array<cacheentry, MAXCACHEOBJECTS> cacheentries;
extern int32_t cacnum;
extern uint8_t freelock;  // always 0

void setupcache(uint8_t* base, int32_t size);
void allocache(uint8_t** owner, int32_t bytes, uint8_t* lock);
void decaycache();
[[noreturn]] void cachepanic(const char* message);
