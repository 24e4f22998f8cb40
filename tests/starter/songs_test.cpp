// The songs are Standard MIDI Files the sequencer can walk: whole chunks, a tempo at the start, a volume
// for every channel that plays, an end to every track, and no tick crowded with events.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "starter/data/songs.h"

namespace {

// Walks the bytes of each song by hand, from the header through every track to the last byte, with
// one position carried all the way. The two helpers read big-endian lengths and variable-length
// numbers. A wrong length anywhere shows as a missing chunk name or a wrong end. What the walk
// gathers about channels, tempo and crowding is judged after the last track.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Each byte gives seven bits, and its high bit says that another follows: 0x81 0x48 gives 1 * 128
// + 72 = 200. It stops after four bytes, the format's longest, and leaves the position just past
// the number.
uint32_t variable(const std::vector<uint8_t>& b, size_t& at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const uint8_t byte = b.at(at++);
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) break;
  }
  return value;
}

TEST(Songs, EveryTrackParsesToItsEnd) {
  const auto songs = starter::song_files();
  ASSERT_GE(songs.size(), 3u);
  bool some_loop = false;
  for (const auto& song : songs) {
    const auto& b = song.bytes;
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "MThd") << song.name;
    EXPECT_EQ(b[9], 1);
    EXPECT_EQ(b[12] << 8 | b[13], 96) << "division";
    const int tracks = b[10] << 8 | b[11];
    size_t at = 14;
    std::set<int> playing, with_volume;
    // Kept across the tracks of a song, so events that fall on the same tick in different tracks
    // add up.
    std::map<uint32_t, int> per_tick;
    bool tempo_at_start = false;
    for (int t = 0; t < tracks; ++t) {
      ASSERT_EQ(std::string(b.begin() + at, b.begin() + at + 4), "MTrk") << song.name;
      const size_t end = at + 8 + be32(b, at + 4);
      at += 8;
      uint32_t tick = 0;
      bool ended = false;
      while (at < end) {
        tick += variable(b, at);
        const uint8_t status = b.at(at++);
        ++per_tick[tick];
        if (status == 0xFF) {
          const uint8_t kind = b.at(at++);
          const uint32_t length = variable(b, at);
          if (kind == 0x51 && tick == 0) tempo_at_start = true;
          if (kind == 0x2F) ended = true;
          at += length;
          continue;
        }
        ASSERT_GE(status, 0x80) << "every event carries its status";
        const int channel = status & 15, kind = status >> 4;
        if (kind == 0x9) playing.insert(channel);
        // The position still stands on the first data byte, the controller's number; 7 is the
        // channel volume.
        if (kind == 0xB && b.at(at) == 7) with_volume.insert(channel);
        if (kind == 0xB && (b.at(at) == 118 || b.at(at) == 119)) some_loop = true;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        at += (kind == 0xC || kind == 0xD) ? 1 : 2;
      }
      EXPECT_EQ(at, end) << song.name << " track " << t;
      EXPECT_TRUE(ended) << song.name << " track " << t;
    }
    EXPECT_EQ(at, b.size());
    EXPECT_TRUE(tempo_at_start) << song.name;
    // The sets must be equal, so a volume on a channel that plays no note fails too.
    EXPECT_EQ(playing, with_volume) << song.name;
    for (const auto& [tick, count] : per_tick) ASSERT_LT(count, 80) << song.name << " at " << tick;
  }
  EXPECT_TRUE(some_loop);
}

}  // namespace
