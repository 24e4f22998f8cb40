// The cache: where blocks go, what they throw out, how locks age, and the fatal reports.
#include "engine/files/cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_fixture.h"

namespace {

// An owner: the pointer the cache sets and clears, and its lock byte.
struct Owner {
  uint8_t* pointer = nullptr;
  uint8_t lock = 0;
};

// The owners of a test die with it; the cache must not reach them when the next test sets it up again.
void forget_blocks() { cacnum = 0; }

class Cache : public ::testing::Test {
 protected:
  // The arena is aligned to 16 and 4096 is a multiple of 16, so setup trims nothing here and the
  // tests can check offsets as exact numbers.
  void SetUp() override { setupcache(arena.data(), static_cast<int32_t>(arena.size())); }
  void TearDown() override { forget_blocks(); }
  // The lock is set before the call because a lock of 0 is refused. The cache keeps both
  // addresses, to clear the pointer and age the lock later, so an Owner must not move while it
  // holds a block.
  void take(Owner& owner, int32_t bytes, uint8_t lock) {
    owner.lock = lock;
    allocache(&owner.pointer, bytes, &owner.lock);
  }
  int32_t offset(const Owner& owner) const { return static_cast<int32_t>(owner.pointer - cachebase); }

  alignas(16) std::array<uint8_t, 4096> arena{};
};

}  // namespace

TEST_F(Cache, TheFirstBlockGoesToTheStartAndSizesRoundUpToSixteen) {
  EXPECT_EQ(cachebase, arena.data());
  EXPECT_EQ(cachesize, 4096);
  Owner a, b, c;
  take(a, 1, lock_fresh);
  EXPECT_EQ(offset(a), 0);
  ASSERT_EQ(cacnum, 2);
  EXPECT_EQ(cacheentries[0].leng, 16);
  EXPECT_EQ(cacheentries[1].leng, 4096 - 16);
  // Free space is an entry like the blocks, marked by a lock pointer to the shared `freelock`.
  EXPECT_EQ(cacheentries[1].lock, &freelock);
  take(b, 0, lock_fresh);  // an empty request still takes a block of its own
  EXPECT_EQ(offset(b), 16);
  take(c, 17, lock_fresh);
  EXPECT_EQ(offset(c), 32);
  EXPECT_EQ(cacheentries[2].leng, 32);
  EXPECT_EQ(cacheentries[3].leng, 4096 - 64);
  EXPECT_EQ(cacnum, 4);
}

TEST_F(Cache, AnUnalignedArenaIsTrimmedToWholeBlocks) {
  // The start moves up from 3 to the next multiple of 16, which costs 13 bytes. The remaining 987
  // are cut down to 61 blocks of 16, or 976.
  setupcache(arena.data() + 3, 1000);
  EXPECT_EQ(cachebase, arena.data() + 16);
  EXPECT_EQ(cachesize, 976);
}

TEST_F(Cache, OfEqualCostsTheHighestStartWins) {
  Owner a, b, c;
  take(a, 2048, lock_evictable);
  take(b, 2048, lock_evictable);
  take(c, 1024, lock_evictable);
  EXPECT_EQ(offset(c), 2048);  // b's start; a's would cost the same
  EXPECT_EQ(b.pointer, nullptr);
  EXPECT_NE(a.pointer, nullptr);
  // The 2048 bytes taken from `b` are split into 1024 for `c` and a free entry of 1024, so with
  // `a` there are three entries.
  ASSERT_EQ(cacnum, 3);
  EXPECT_EQ(cacheentries[2].leng, 1024);
  EXPECT_EQ(cacheentries[2].lock, &freelock);
}

TEST_F(Cache, AFreshTileGoesOnlyWhenNothingCheaperIsThereAndAgesIntoTheCheapest) {
  Owner tile, buffer, next;
  take(tile, 2048, lock_fresh);
  take(buffer, 2048, lock_evictable);
  take(next, 2048, lock_evictable);
  EXPECT_EQ(offset(next), 2048);
  EXPECT_EQ(buffer.pointer, nullptr);
  EXPECT_NE(tile.pointer, nullptr);

  // Pinning `next` leaves the tile as the one block that can be evicted, and also shows that
  // ageing passes over a pinned lock.
  next.lock = lock_pinned;
  // Two entries: each call visits one, so the tile is visited every other call.
  for (int call = 0; call < 2 * 197 - 1; ++call) decaycache();
  // The 393 calls visit the tile on the first, third and so on up to the last, which makes 197
  // visits. Each takes one off, so the lock falls from 199 to 2.
  EXPECT_EQ(tile.lock, 2);
  EXPECT_EQ(next.lock, lock_pinned);
  // Five of these ten calls reach the tile. The first takes it from 2 to 1 and the other four must
  // leave it there, since a lock of 0 would not be a valid one.
  for (int call = 0; call < 10; ++call) decaycache();
  EXPECT_EQ(tile.lock, 1);  // one is the floor: it never ages further
  Owner last;
  take(last, 16, lock_fresh);
  EXPECT_EQ(offset(last), 0);
  EXPECT_EQ(tile.pointer, nullptr);
}

TEST_F(Cache, AgeingVisitsASixteenthOfTheEntriesPerCallMovingDown) {
  // The vector gets its full size at once: growing it later would move the owners while the cache
  // still holds their addresses.
  std::vector<Owner> owners(40);
  for (auto& o : owners) take(o, 16, 50);
  ASSERT_EQ(cacnum, 41);  // 40 blocks and the free rest
  // Changing a lock after the allocation takes effect at once, because the cache reads it through
  // the stored pointer.
  owners[39].lock = lock_permanent;
  owners[38].lock = lock_evictable;
  decaycache();  // (41 >> 4) + 1 = 3 visits from the cursor at 0: blocks 0, the free rest, 39
  EXPECT_EQ(owners[0].lock, 49);
  EXPECT_EQ(owners[39].lock, lock_permanent);
  EXPECT_EQ(owners[1].lock, 50);
  decaycache();  // 38, 37, 36
  EXPECT_EQ(owners[38].lock, lock_evictable);
  EXPECT_EQ(owners[37].lock, 49);
  EXPECT_EQ(owners[36].lock, 49);
  EXPECT_EQ(owners[35].lock, 50);
  for (int call = 0; call < 12; ++call) decaycache();  // 35 down to 0
  EXPECT_EQ(owners[35].lock, 49);
  EXPECT_EQ(owners[1].lock, 49);
  // The twelve calls make 36 visits and end exactly on block 0. That block was also the first one
  // visited, so it has aged twice and the others once.
  EXPECT_EQ(owners[0].lock, 48);
}

TEST_F(Cache, AWholeArenaRequestEvictsEverythingEvictable) {
  Owner a, b, whole;
  take(a, 100, lock_fresh);
  take(b, 100, lock_evictable);
  // Each 100-byte block was rounded up to 112. The request swallows both of them and the free
  // rest, leaving a single entry and no free one.
  take(whole, 4096, lock_pinned);
  EXPECT_EQ(offset(whole), 0);
  EXPECT_EQ(a.pointer, nullptr);
  EXPECT_EQ(b.pointer, nullptr);
  EXPECT_EQ(cacnum, 1);
}

TEST_F(Cache, PinnedAndPermanentBlocksSurviveAndAFullPinEndsTheProgram) {
  Owner pinned, permanent, other;
  take(pinned, 16, lock_pinned);
  take(permanent, 16, lock_permanent);
  take(other, 4096 - 32, lock_evictable);
  EXPECT_EQ(offset(other), 32);
  // The request needs 4080 bytes, but only the 4064 from offset 32 on are free of pinned and
  // permanent blocks. Every possible place overlaps one of the two, so evicting `other` would not
  // help.
  const Ending ending = ending_of([&] { take(other, 4096 - 16, lock_evictable); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.text.find("ERROR: CACHE SPACE ALL LOCKED UP!\n"), std::string::npos);
  EXPECT_NE(ending.text.find("0- ptr: 0x"), std::string::npos);
  EXPECT_NE(ending.text.find(", leng: 16, lock: 200\n1- ptr: 0x"), std::string::npos);
  // The lengths add up to the cache size because the entries cover the arena without gaps. A
  // different sum in this report would mean a damaged table.
  EXPECT_NE(ending.text.find("Cachesize = 4096\nCacnum = 3\nCache length sum = 4096\n"), std::string::npos);
  EXPECT_NE(pinned.pointer, nullptr);
  EXPECT_NE(permanent.pointer, nullptr);
}

TEST_F(Cache, RefusedRequestsEndTheProgramWithTheirReport) {
  // INT32_MAX cannot be rounded up to a multiple of 16 within int32_t, so this case checks that an
  // overflow does not turn it into a small or negative size that passes.
  const struct {
    int32_t bytes;
    uint8_t lock;
    const char* report;
  } cases[] = {
      {4097, lock_fresh, "ERROR: BUFFER TOO BIG TO FIT IN CACHE!\n"},
      {-16, lock_fresh, "ERROR: BUFFER TOO BIG TO FIT IN CACHE!\n"},
      {INT32_MAX, lock_fresh, "ERROR: BUFFER TOO BIG TO FIT IN CACHE!\n"},
      {16, 0, "ERROR: ALLOCACHE CALLED WITH LOCK OF 0!\n"},
  };
  for (const auto& c : cases) {
    Owner owner;
    const Ending ending = ending_of([&] { take(owner, c.bytes, c.lock); });
    EXPECT_EQ(ending.status, 1) << c.bytes;
    EXPECT_NE(ending.text.find(c.report), std::string::npos) << ending.text;
    // A refusal must come before any change: the owner has no block and the table still holds its
    // one free entry.
    EXPECT_EQ(owner.pointer, nullptr);
    EXPECT_EQ(cacnum, 1);
  }
  Owner owner;
  const Ending too_big = ending_of([&] { take(owner, 4097, 7); });
  EXPECT_NE(too_big.text.find("Cachesize: 4096\n*Newhandle: 0x"), std::string::npos);
  // The report gives the rounded size: 4097 becomes 257 blocks of 16, or 4112.
  EXPECT_NE(too_big.text.find(", Newbytes: 4112, *Newlock: 7\n"), std::string::npos);
}

TEST_F(Cache, EvictingAStaleBlockLeavesItsOwnersNewerBlockAlone) {
  uint8_t* picture = nullptr;
  uint8_t old_lock = lock_evictable;
  uint8_t new_lock = lock_pinned;
  allocache(&picture, 1024, &old_lock);  // 0
  Owner filler;
  take(filler, 1024, lock_evictable);    // 1024
  allocache(&picture, 2048, &new_lock);  // 2048; the block at 0 is now stale
  EXPECT_EQ(picture, cachebase + 2048);
  Owner big;
  // Eviction normally clears the owner's pointer. The entry at 0 still names `picture`, which by
  // now points to 2048, so clearing it here would lose a block that is pinned and in use.
  take(big, 2048, lock_evictable);  // only 0..2047 is free of pins
  EXPECT_EQ(offset(big), 0);
  EXPECT_EQ(filler.pointer, nullptr);
  EXPECT_EQ(picture, cachebase + 2048);
}

TEST(CacheObjects, TheEntryTableIsTestedBeforeItOverflows) {
  // There is room for two blocks more than the loop below takes, and the last 16 bytes cover what
  // aligning the start may cost. The table therefore runs out before the space does.
  std::vector<uint8_t> arena(16 * (MAXCACHEOBJECTS + 1) + 16);
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  std::vector<Owner> owners(MAXCACHEOBJECTS);
  // One block fewer than the limit is taken, because the free rest needs an entry too. The next
  // request would split that rest and need one entry more than the table has.
  for (int32_t i = 0; i + 1 < MAXCACHEOBJECTS; ++i) {
    owners[static_cast<size_t>(i)].lock = lock_pinned;
    allocache(&owners[static_cast<size_t>(i)].pointer, 16, &owners[static_cast<size_t>(i)].lock);
  }
  ASSERT_EQ(cacnum, MAXCACHEOBJECTS);
  Owner last;
  last.lock = lock_pinned;
  const Ending ending = ending_of([&] { allocache(&last.pointer, 16, &last.lock); });
  EXPECT_NE(ending.text.find("ERROR: Too many objects in cache! (cacnum > MAXCACHEOBJECTS)\n"), std::string::npos);
  EXPECT_EQ(cacnum, MAXCACHEOBJECTS);
  EXPECT_EQ(last.pointer, nullptr);
  // This test does not use the fixture, so no TearDown empties the table before the owners and the
  // arena go away.
  forget_blocks();
}
