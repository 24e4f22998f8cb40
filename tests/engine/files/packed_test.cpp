// The packed-array stream: the exact bytes of LZW blocks, how arrays are cut into chunks, round trips through
// files and archives, and damaged streams refused inside their buffers.
#include "engine/files/packed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "files_fixture.h"

namespace {

class Packed : public ::testing::Test {
 protected:
  // The packing buffers live in the cache, so the cache must be set up before anything is packed
  // or unpacked.
  void SetUp() override { setupcache(arena.data(), static_cast<int32_t>(arena.size())); }

  // The block is given four bytes more than the chunk: the header, plus the bytes as they are when
  // codes would not make them shorter. It is then cut to the length the packer returns.
  static Bytes pack(const Bytes& chunk) {
    Bytes block(chunk.size() + 4);
    block.resize(static_cast<size_t>(lzwpack(chunk.data(), static_cast<int32_t>(chunk.size()), block.data())));
    return block;
  }
  // A chunk holds at most 16384 bytes, so that much room fits every valid block. A refused block
  // gives two marker bytes, so a comparison with the expected chunk fails instead of seeing an
  // empty result.
  static Bytes unpack(const Bytes& block) {
    Bytes chunk(16384);
    const int32_t length = lzwunpack(block.data(), static_cast<int32_t>(block.size()), chunk.data());
    chunk.resize(length < 0 ? 0 : static_cast<size_t>(length));
    return length < 0 ? Bytes{0xDE, 0xAD} : chunk;
  }

  // A stream written into memory.
  static Bytes written(const void* array, int32_t size, int32_t count) {
    char* data = nullptr;
    size_t length = 0;
    std::FILE* file = open_memstream(&data, &length);
    EXPECT_EQ(writepacked(array, size, count, file), 0);
    // With `open_memstream` the pointer and the length are only valid after a flush or a close, so
    // the stream is closed before the bytes are copied. The buffer then belongs to the caller and
    // has to be freed.
    std::fclose(file);
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
  }
  static int32_t read_back(Bytes stream, void* array, int32_t size, int32_t count) {
    // The single byte stands in for an empty stream without changing the outcome, since one byte
    // is still too short for a block's two-byte size.
    if (stream.empty()) stream.push_back(0);  // fmemopen wants a buffer
    std::FILE* file = fmemopen(stream.data(), stream.size(), "r");
    const int32_t result = readpacked(array, size, count, file);
    std::fclose(file);
    return result;
  }
  // The chunk lengths of a stream, from its blocks' headers.
  static std::vector<int32_t> chunk_lengths(const Bytes& stream) {
    std::vector<int32_t> lengths;
    for (size_t at = 0; at + 6 <= stream.size();) {
      const size_t size = stream[at] | stream[at + 1] << 8;
      lengths.push_back(stream[at + 2] | stream[at + 3] << 8);
      // The stored size counts the four header bytes but not its own two, hence the 2 added to
      // reach the next block.
      at += 2 + size;
    }
    return lengths;
  }

  alignas(16) std::array<uint8_t, 1 << 20> arena{};
};

// The first two bytes are the chunk's length, 12, and the next two say where the codes end, both
// lowest byte first. The damage test below changes single bytes by these offsets, so it depends on
// this exact layout.
const Bytes twelve_a_block = {0x0C, 0x00, 0x05, 0x01, 0x61, 0x00, 0x03, 0x0A, 0x04, 0x08, 0x10};

}  // namespace

TEST_F(Packed, BlocksHaveTheirExactBytes) {
  EXPECT_EQ(pack(Bytes(12, 'a')), twelve_a_block);
  // Three bytes gain nothing from codes, so the code end is 0 and the bytes follow unpacked.
  EXPECT_EQ(pack(bytes_of("abc")), (Bytes{0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}));
  EXPECT_EQ(unpack(twelve_a_block), Bytes(12, 'a'));

  // The seed is fixed and the generator is defined by the standard, so each run packs the same
  // noise and a failure can be repeated.
  std::mt19937 random(7);
  Bytes noise(5000);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  const Bytes stored = pack(noise);
  ASSERT_EQ(stored.size(), noise.size() + 4);
  EXPECT_EQ(stored[2] | stored[3] << 8, 0);  // no codes: the bytes as they are
  EXPECT_EQ(unpack(stored), noise);
}

TEST_F(Packed, ChunksOfEveryKindComeBackAsTheyWent) {
  std::mt19937 random(11);
  // The smaller the alphabet, the more sequences repeat: 2 packs tightly, while 256 leaves almost
  // nothing to shorten. Together they cover both the coded and the stored form.
  auto chunk_of = [&](size_t length, int alphabet) {
    Bytes chunk(length);
    for (auto& b : chunk) b = static_cast<uint8_t>(random() % static_cast<unsigned>(alphabet));
    return chunk;
  };
  const Bytes cases[] = {
      Bytes(1, 0),
      Bytes(16384, 0),
      bytes_of("abababababababab"),
      bytes_of("aaaaaaaaaaaaaaaaaaab"),
      chunk_of(16384, 2),
      chunk_of(16384, 5),
      chunk_of(300, 256),
      chunk_of(9000, 16),
      bytes_of("the rain in the plain stays mainly in the drain"),
  };
  for (const Bytes& chunk : cases) {
    const Bytes block = pack(chunk);
    // The stored form sets the upper bound: no block may be larger than its chunk and the header.
    EXPECT_LE(block.size(), chunk.size() + 4);
    EXPECT_EQ(unpack(block), chunk) << chunk.size();
  }
}

TEST_F(Packed, ASavedVersionNumberIsOneStoredBlock) {
  const int32_t version = 119;
  // The block size is 8, four bytes of header and four of data. The code end is 0, and 119 is
  // 0x77, lowest byte first.
  EXPECT_EQ(written(&version, 4, 1), (Bytes{0x08, 0x00, 0x04, 0x00, 0x00, 0x00, 0x77, 0x00, 0x00, 0x00}));
}

TEST_F(Packed, ArraysAreCutIntoChunksOfWholeElements) {
  std::vector<uint8_t> big(60000);
  // The values change from byte to byte, and the `i / 300` term keeps the pattern from simply
  // repeating, so data that comes back shifted or in the wrong order is noticed.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 300);
  // A chunk is closed once another whole element would not fit. For 44 bytes the limit is 16384 -
  // 44 = 16340: 371 elements make 16324 and stay open, 372 make 16368 and close it, leaving 28 for
  // the second.
  const struct {
    int32_t size, count;
    std::vector<int32_t> chunks;
  } cases[] = {
      {20000, 1, {16384, 3616}},          // an element longer than a chunk goes byte by byte
      {10000, 3, {10000, 10000, 10000}},  // 10000 > 16384 - 10000: every element closes its chunk
      {44, 400, {372 * 44, 28 * 44}},     // closed once more than 16340 bytes are in
      {1, 16385, {16384, 1}},
  };
  for (const auto& c : cases) {
    const Bytes stream = written(big.data(), c.size, c.count);
    EXPECT_EQ(chunk_lengths(stream), c.chunks) << c.size;
    // The extra byte at the end is a guard: it must still be 0x5A after the read.
    std::vector<uint8_t> back(static_cast<size_t>(c.size) * static_cast<size_t>(c.count) + 1, 0x5A);
    EXPECT_EQ(read_back(stream, back.data(), c.size, c.count), 0) << c.size;
    EXPECT_TRUE(std::equal(back.begin(), back.end() - 1, big.begin())) << c.size;
    EXPECT_EQ(back.back(), 0x5A);
  }
}

TEST_F(Packed, EqualRecordsLeaveOnlyZerosAfterTheFirst) {
  std::array<uint8_t, 44> record{};
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i + 1);
  std::vector<std::array<uint8_t, 44>> records(50, record);
  const Bytes stream = written(records.data(), 44, 50);
  // The stream's two size bytes are skipped, because the unpacker expects the block alone. Each
  // record is kept as its difference from the one before, so equal records come out as zeros and
  // pack well.
  const Bytes chunk = unpack(Bytes(stream.begin() + 2, stream.end()));
  ASSERT_EQ(chunk.size(), 50u * 44);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), chunk.begin()));
  EXPECT_TRUE(std::all_of(chunk.begin() + 44, chunk.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_LT(stream.size(), 200u);
}

TEST_F(Packed, AnEmptyArrayWritesAndReadsOneElementOfZeros) {
  // The array pointer is null, so with a count of 0 the writer must not read from it. The block
  // size is 10: the header and one element of six zeros.
  const Bytes stream = written(nullptr, 6, 0);
  EXPECT_EQ(stream, (Bytes{0x0A, 0x00, 0x06, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0}));
  uint8_t untouched = 0x33;
  // The element in the stream is read past but not handed over, as the caller has room for none.
  EXPECT_EQ(read_back(stream, &untouched, 6, 0), 0);
  EXPECT_EQ(untouched, 0x33);
}

TEST_F(Packed, AnArchivedStreamReadsTheSameThroughItsHandle) {
  TestFolder folder;
  std::vector<int32_t> values(3000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i * i);
  const int32_t header = 119;
  Bytes file = written(&header, 4, 1);
  const Bytes body = written(values.data(), 4, 3000);
  // Two streams lie back to back in one entry. Each read must stop exactly behind its own last
  // block, or the next call would start in the wrong place.
  file.insert(file.end(), body.begin(), body.end());
  folder.write("demos.grp", make_archive({{"demo1.dmo", file}}));
  ASSERT_GE(grpmount("demos.grp"), 0);
  const int32_t handle = grpopen("demo1.dmo", 1);
  int32_t version = 0;
  std::vector<int32_t> back(3000);
  EXPECT_EQ(grpreadpacked(&version, 4, 1, handle), 0);
  EXPECT_EQ(grpreadpacked(back.data(), 4, 3000, handle), 0);
  EXPECT_EQ(version, 119);
  EXPECT_EQ(back, values);
  EXPECT_EQ(grpreadpacked(&version, 4, 1, handle), -1);  // nothing more
  // A failed read clears the destination, so the earlier 119 does not remain and look like a fresh
  // result.
  EXPECT_EQ(version, 0);
  grpclose(handle);
  grpunmountall();
}

TEST_F(Packed, AFullDiskIsReported) {
  // Every write to this device fails as if the disk were full. The ten bytes fit in the stream's
  // own buffer, so the failure shows only when they are flushed, which must happen before the call
  // returns its result.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const int32_t version = 119;
  EXPECT_EQ(writepacked(&version, 4, 1, full), -1);
  std::fclose(full);
}

TEST_F(Packed, TheBuffersAreEvictableBetweenCallsAndComeBackAfterEviction) {
  const int32_t version = 119;
  const Bytes first = written(&version, 4, 1);
  uint8_t* everything = nullptr;
  uint8_t lock = lock_evictable;
  allocache(&everything, cachesize, &lock);  // possible only when no buffer is pinned
  EXPECT_EQ(everything, cachebase);
  // The block covers the whole arena, so the next write can only get its buffers by evicting it.
  // That write must also rebuild what was lost, which the comparison with `first` checks.
  lock = lock_evictable;
  EXPECT_EQ(written(&version, 4, 1), first);
}

TEST_F(Packed, DamagedStreamsAreRefusedAndTheRestZeroed) {
  // The size is taken before the two bytes are inserted, because it does not count itself.
  auto stream_of = [](Bytes block) {
    const auto size = static_cast<uint16_t>(block.size());
    block.insert(block.begin(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)});
    return block;
  };
  auto changed = [](size_t at, uint8_t value) {
    Bytes block = twelve_a_block;
    block[at] = value;
    return block;
  };
  Bytes valid = stream_of(twelve_a_block);
  ASSERT_EQ(valid.size(), 13u);
  Bytes negative_size = valid, huge_size = valid, small_size = valid;
  // This sets the top bit of the 16-bit size, which makes it negative when read as a signed
  // number.
  negative_size[1] = 0xFF;
  huge_size[0] = 0x01, huge_size[1] = 0x44;  // 17409
  small_size[0] = 3;
  const struct {
    const char* what;
    Bytes stream;
    int32_t element = 12;
  } cases[] = {
      {"negative block size", negative_size},
      {"block size past the buffer", huge_size},
      {"block smaller than its header", small_size},
      {"cut in the block", Bytes(valid.begin(), valid.end() - 1)},
      {"cut in the size", Bytes(valid.begin(), valid.begin() + 1)},
      {"empty", Bytes{}},
      {"length 0", stream_of(changed(0, 0))},
      {"length 16385", stream_of({0x01, 0x40, 0x00, 0x00})},
      {"output past the length", stream_of(changed(0, 11))},
      {"output short of the length", stream_of(changed(0, 13))},
      {"the repeated code decoded", stream_of(changed(2, 0x06))},
      {"no codes", stream_of(changed(2, 0x00) /* code end 256 */)},
      {"a changed code", stream_of(changed(5, 0x01))},
      {"bits past the block", stream_of(Bytes(twelve_a_block.begin(), twelve_a_block.end() - 2))},
      {"stored block cut", stream_of({0x05, 0x00, 0x00, 0x00, 1, 2, 3})},
      {"chunk not of whole elements", valid, 5},
      {"more elements than asked", valid, 6},
  };
  for (const auto& c : cases) {
    // This gives 1 element of 12 bytes, 2 of 5, and 1 of 6. In the last case the chunk holds two
    // elements, one more than was asked for.
    const int32_t count = 12 / c.element + (c.element == 6 ? -1 : 0);
    std::vector<uint8_t> array(static_cast<size_t>(c.element) * count + 16, 0x77);
    EXPECT_EQ(read_back(c.stream, array.data(), c.element, count), -1) << c.what;
    for (size_t i = 0; i < array.size(); ++i) {
      // With elements of 6 bytes the first one is sound and is kept. In the other cases all the
      // elements asked for are zeroed. The 16 bytes behind them must keep their 0x77 throughout.
      const uint8_t expected = i < static_cast<size_t>(c.element) * count ? (c.element == 6 ? 'a' : 0) : 0x77;
      ASSERT_EQ(array[i], expected) << c.what << " at " << i;
    }
  }
}

TEST_F(Packed, AStreamEndingEarlyZeroesTheElementsItLacks) {
  std::vector<uint16_t> values(10000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i);
  Bytes stream = written(values.data(), 2, 10000);
  ASSERT_EQ(chunk_lengths(stream).size(), 2u);
  const size_t first_block = 2 + (stream[0] | stream[1] << 8);
  // What remains of the second block is its two size bytes and one byte of its content, so the
  // read fails only after the first chunk has been delivered.
  stream.resize(first_block + 3);
  std::vector<uint16_t> back(10000, 0xFFFF);
  EXPECT_EQ(read_back(stream, back.data(), 2, 10000), -1);
  // Elements already read are kept when a later block fails. Of the 10000, the last 1808 are
  // missing and become zeros.
  EXPECT_EQ(back[8191], 8191);  // the first chunk holds 8192 elements
  EXPECT_EQ(back[8192], 0);
  EXPECT_EQ(back[9999], 0);
}

TEST_F(Packed, RandomDamageNeverReachesPastTheArray) {
  std::vector<uint32_t> values(6000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i * 2654435761u >> (i % 7));
  const Bytes stream = written(values.data(), 12, 2000);
  std::mt19937 random(1234);
  for (int trial = 0; trial < 400; ++trial) {
    Bytes damaged = stream;
    // One to four bytes are damaged. The value for the XOR is never 0, so each step really changes
    // the byte it hits.
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
      damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    if (trial % 5 == 0) damaged.resize(random() % damaged.size());
    std::vector<uint8_t> back(12 * 2000 + 32, 0x5A);
    const int32_t result = read_back(damaged, back.data(), 12, 2000);
    // Some damage still decodes to a valid stream with other values, so both results are accepted
    // and the contents are not compared.
    ASSERT_TRUE(result == 0 || result == -1);
    // The array is followed by 32 guard bytes. A write past its end shows up here, together with
    // the trial that caused it.
    ASSERT_TRUE(std::all_of(back.end() - 32, back.end(), [](uint8_t b) { return b == 0x5A; })) << trial;
  }
}
