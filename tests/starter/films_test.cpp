// The cut-scenes decode, page by page and record by record, back into the frames they were made from;
// their frame counts reach every sound cue, and each is small enough for a 1 MiB cache.
#include <gtest/gtest.h>

#include <map>

#include "starter/builders/anm.h"
#include "starter/data/films.h"

namespace {

// Reads a little-endian word; at() throws past the end, so a truncated file fails the test instead
// of reading stray memory.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }

// Frames decoded as the player walks the file: the page table, each page's record sizes, each record's deltas.
std::vector<std::vector<uint8_t>> decode(const std::vector<uint8_t>& file) {
  const int pages = u16(file, 6);
  const uint32_t records = u16(file, 8) | u16(file, 10) << 16;
  std::vector<std::vector<uint8_t>> frames;
  // One image serves all records: pixels that a record skips keep their colour from the frame
  // before, and the first record builds on colour 0.
  std::vector<uint8_t> image(64000, 0);
  for (uint32_t r = 0; r < records; ++r) {
    int page = -1;
    for (int i = 0; i < pages; ++i) {
      const uint16_t first = u16(file, 0x500 + 6 * i), count = u16(file, 0x502 + 6 * i);
      // A page that starts at record 10 and counts 5 holds records 10 to 14.
      if (first <= r && r < first + count) page = i;
    }
    EXPECT_GE(page, 0) << "record " << r;
    // Stopping here returns too few frames, so the callers' size checks fail as well.
    if (page < 0) break;
    // Pages lie in slots of 65536 bytes, however full they are: page 1 starts at 0x10B00.
    const size_t base = 0xB00 + static_cast<size_t>(page) * 65536;
    const uint16_t first = u16(file, base), count = u16(file, base + 2);
    size_t at = base + 8 + 2 * count;
    // Records have no offsets of their own, so the sizes of those before r in this page are added
    // up.
    for (uint32_t k = first; k < r; ++k) at += u16(file, base + 8 + 2 * (k - first));
    at += 4;  // header without extra data
    size_t out = 0;
    for (;;) {
      // The sign picks the operation: positive copies bytes, zero repeats one, -128 reads a word,
      // and other negatives skip.
      const auto c = static_cast<int8_t>(file.at(at++));
      if (c > 0) {
        for (int i = 0; i < c; ++i) image.at(out++) = file.at(at++);
      } else if (c == 0) {
        const uint8_t n = file.at(at++), v = file.at(at++);
        for (int i = 0; i < n; ++i) image.at(out++) = v;
      } else if (c == -128) {
        const uint16_t w = u16(file, at);
        at += 2;
        // Only the zero word ends a record; without it the loop runs on until at() throws.
        if (w == 0) break;
        if (w < 0x8000)
          out += w;
        else if (w < 0xC000) {
          for (int i = 0; i < w - 0x8000; ++i) image.at(out++) = file.at(at++);
        } else {
          // 0xC005 paints the next byte five times.
          const uint8_t v = file.at(at++);
          for (int i = 0; i < w - 0xC000; ++i) image.at(out++) = v;
        }
      } else {
        // The low seven bits are the length: 0x85 skips five pixels.
        out += c & 0x7F;
      }
    }
    frames.push_back(image);
  }
  return frames;
}

TEST(Films, DeltasReproduceTheirFrames) {
  std::vector<starter::Picture> frames;
  for (int f = 0; f < 3; ++f) {
    starter::Picture p(320, 200, 7);
    for (int x = 0; x < 320; ++x) p.at(x, 50 + f) = static_cast<uint8_t>(x);  // a moving stripe
    // The lone pixel moves too, so each delta must also restore colour 7 where the last frame
    // differed.
    p.at(f * 100, 199) = 9;
    frames.push_back(p);
  }
  std::array<uint8_t, 768> palette{};
  const auto decoded = decode(starter::anm_file(frames, palette));
  ASSERT_EQ(decoded.size(), 3u);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(decoded[f], frames[f].pixels) << f;
}

TEST(Films, TheElevenCutScenes) {
  const std::map<std::string, uint32_t> frames_needed = {{"logo.anm", 20},   {"cineov2.anm", 125}, {"cineov3.anm", 159},
                                                         {"vol41a.anm", 27}, {"vol42a.anm", 35},   {"vol43a.anm", 11},
                                                         {"vol4e1.anm", 36}, {"vol4e2.anm", 51},   {"vol4e3.anm", 51},
                                                         {"VLNLOGO.ANM", 1}, {"VAZIVIVA.ANM", 1}};
  const auto films = starter::film_files();
  ASSERT_EQ(films.size(), 11u);
  bool two_pages = false;
  for (const auto& film : films) {
    ASSERT_TRUE(frames_needed.count(film.name)) << film.name;
    const uint32_t records = u16(film.bytes, 8) | u16(film.bytes, 10) << 16;
    EXPECT_GE(records, frames_needed.at(film.name)) << film.name;
    EXPECT_LT(film.bytes.size(), 400000u) << film.name;
    // At least one film must fill a second page, or the page lookup would be tried on page 0
    // alone.
    two_pages |= u16(film.bytes, 6) >= 2;
    EXPECT_EQ(decode(film.bytes).size(), records) << film.name;
  }
  EXPECT_TRUE(two_pages);
}

}  // namespace
