// The crowd of the benchmark plays the same fight whatever makes its queries faster: the world after its first
// ticks is pinned, sprite lists included, for three sizes of crowd.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/crc.h"
#include "engine/world/records.h"
#include "support/crowd.h"
#include "support/starter_art.h"
#include "support/world_hash.h"

namespace {

template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

uint32_t world_and_lists_hash() {
  uint32_t crc = world_hash();
  crc = add(crc, sectorspritehead);
  crc = add(crc, sectorspritenext);
  crc = add(crc, sectorspriteprev);
  crc = add(crc, statusspritehead);
  crc = add(crc, statusspritenext);
  return add(crc, statusspriteprev);
}

}  // namespace

TEST(Crowd, ItsFirstTicksLeaveTheSameWorld) {
  open_starter_art();
  struct Case {
    int32_t enemies;
    uint32_t hash;
  };
  for (const Case c : {Case{300, 0x2b27abd5}, Case{1000, 0x856e8ba1}, Case{2000, 0x84685a12}}) {
    ASSERT_TRUE(set_up_crowd(c.enemies));
    for (int32_t tick = 0; tick < ticks_per_fight; ++tick) tick_the_crowd();
    EXPECT_TRUE(spritelists_consistent()) << c.enemies << " enemies";
    EXPECT_EQ(world_and_lists_hash(), c.hash) << c.enemies << " enemies";
  }
}
