// The crowd of the benchmark plays the same fight whatever makes its queries faster: the world after its first
// ticks is pinned, sprite lists included, for three sizes of crowd.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/world/records.h"
#include "support/crowd.h"
#include "support/starter_art.h"
#include "support/world_hash.h"

// Every allocation through `new` in this test program is counted, so that a test can see a stretch of work that
// allocates nothing.
namespace {
std::atomic<int64_t> allocations{0};

void* counted_block(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every form but the aligned ones, so that no block is taken by one allocator and given back to another.
void* operator new(std::size_t size) {
  if (void* block = counted_block(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_block(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_block(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

class Crowd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_starter_art()); }
  void TearDown() override { close_starter_art(); }
};

}  // namespace

TEST_F(Crowd, ItsFirstTicksLeaveTheSameWorld) {
  struct Case {
    int32_t enemies;
    uint32_t hash;
  };
  for (const Case c : {Case{300, 0xfb6a00bd}, Case{1000, 0xbba4fa19}, Case{2000, 0x6dccc255}}) {
    ASSERT_TRUE(set_up_crowd(c.enemies));
    for (int32_t tick = 0; tick < ticks_per_fight; ++tick) tick_the_crowd();
    EXPECT_TRUE(spritelists_consistent()) << c.enemies << " enemies";
    EXPECT_EQ(world_hash(), c.hash) << c.enemies << " enemies";
  }
}

// The movers' tick runs in the game's fixed tables: a crowd's fight, shots and debris included, takes no memory.
TEST_F(Crowd, ATickAllocatesNoMemory) {
  ASSERT_TRUE(set_up_crowd(1000));
  const int64_t before = allocations;
  for (int32_t tick = 0; tick < ticks_per_fight; ++tick) tick_the_crowd();
  EXPECT_EQ(allocations - before, 0);
  // The count itself sees an allocation.
  // (Called by name, as a new-expression may be optimised away.)
  void* probe = ::operator new(sizeof(int));
  EXPECT_EQ(allocations - before, 1);
  ::operator delete(probe);
}
