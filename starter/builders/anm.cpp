// Writes animations.
#include "starter/builders/anm.h"

#include <stdexcept>

#include "base/bytes.h"

namespace starter {
namespace {

// Turns a list of frames into one animation file. Each frame goes to `anm_delta` with the frame
// before it, the resulting records are gathered into pages in frame order, and then the header,
// palette, page table and pages are written. Records and pages are complete before the first byte
// goes out, because the header and the table state their counts and sizes.
constexpr size_t page_size = 65536;
constexpr size_t page_header = 8;

// The escape form of an operation: 0x80, then a word with its low byte first. Skips use 1 to
// 0x7FFF, fills set the top two bits and 0 ends the record.
void word_op(std::vector<uint8_t>& out, uint16_t word) {
  out.push_back(0x80);
  out.push_back(static_cast<uint8_t>(word));
  out.push_back(static_cast<uint8_t>(word >> 8));
}

}  // namespace

// Unless `before` is empty it must be at least as long as `after`, as it is read at the same
// positions.
std::vector<uint8_t> anm_delta(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  std::vector<uint8_t> out{0, 0, 0, 0};  // the record's header: no extra data
  const bool whole = before.empty();
  size_t at = 0;
  while (at < after.size()) {
    size_t run = 0;
    if (!whole) {
      while (at + run < after.size() && before[at + run] == after[at + run] && run < 0x7FFF) ++run;
      if (run > 0) {
        if (at + run == after.size()) break;  // the rest stays as it was
        if (run <= 0x7F)
          out.push_back(static_cast<uint8_t>(0x80 | run));
        else
          word_op(out, static_cast<uint16_t>(run));
        at += run;
        continue;
      }
    }
    while (at + run < after.size() && after[at + run] == after[at] && run < 0x3FFF) ++run;
    // A fill takes four bytes, so shorter runs are left to the literals. 300 equal bytes give the
    // word 0xC12C and are stored as 80 2C C1 and the value.
    if (run >= 4) {
      word_op(out, static_cast<uint16_t>(0xC000 | run));
      out.push_back(after[at]);
      at += run;
      continue;
    }
    // Literal bytes up to the next stretch worth a skip or a fill.
    size_t length = 0;
    while (at + length < after.size() && length < 0x7F) {
      const size_t p = at + length;
      const bool same_ahead =
          p + 3 < after.size() && after[p] == after[p + 1] && after[p] == after[p + 2] && after[p] == after[p + 3];
      const bool unchanged_ahead =
          !whole && p + 1 < after.size() && before[p] == after[p] && before[p + 1] == after[p + 1];
      if (length > 0 && (same_ahead || unchanged_ahead)) break;
      ++length;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), after.begin() + static_cast<long>(at), after.begin() + static_cast<long>(at + length));
    at += length;
  }
  word_op(out, 0);
  return out;
}

std::vector<uint8_t> anm_file(const std::vector<Picture>& frames, const std::array<uint8_t, 768>& palette) {
  std::vector<std::vector<uint8_t>> records;
  std::vector<uint8_t> previous;
  for (const Picture& frame : frames) {
    if (frame.width != 320 || frame.height != 200) throw std::invalid_argument("animation frames are 320 by 200");
    records.push_back(anm_delta(previous, frame.pixels));
    previous = frame.pixels;
  }
  struct Page {
    uint16_t first = 0, count = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<Page> pages;
  for (size_t r = 0; r < records.size(); ++r) {
    // Counts the page header, a 16-bit size for each record including the new one, and the bytes.
    // With two records of 60000 bytes in all, a third of 5522 just fits: 8 + 6 + 60000 + 5522 =
    // 65536.
    const auto fits = [&](const Page& p) {
      return page_header + 2 * (p.count + 1) + p.bytes.size() + records[r].size() <= page_size;
    };
    if (pages.empty() || !fits(pages.back())) pages.push_back({static_cast<uint16_t>(r), 0, {}});
    Page& page = pages.back();
    ++page.count;
    page.bytes.insert(page.bytes.end(), records[r].begin(), records[r].end());
  }
  if (pages.size() > 256) throw std::invalid_argument("an animation holds at most 256 pages");
  ByteWriter out;
  out.bytes("LPF ", 4);
  out.u16(256), out.u16(static_cast<uint16_t>(pages.size())), out.u32(static_cast<uint32_t>(records.size()));
  out.u16(320), out.u16(200);
  out.zeros(256 - out.size());
  for (int32_t c = 0; c < 256; ++c)
    out.u8(palette[c * 3 + 2]), out.u8(palette[c * 3 + 1]), out.u8(palette[c * 3]), out.u8(0);
  // The table has 256 entries whatever the page count, which keeps the pages' start fixed: 256 +
  // 256 * 4 + 256 * 6 = 0xB00.
  for (size_t i = 0; i < 256; ++i) {
    const Page page = i < pages.size() ? pages[i] : Page{};
    out.u16(page.first), out.u16(page.count), out.u16(static_cast<uint16_t>(page.bytes.size()));
  }
  size_t record = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    // Pads the page before to its full size; the last page stays short.
    out.zeros(0xB00 + i * page_size - out.size());
    out.u16(page.first), out.u16(page.count), out.u16(static_cast<uint16_t>(page.bytes.size())), out.u16(0);
    for (uint16_t k = 0; k < page.count; ++k) out.u16(static_cast<uint16_t>(records[record++].size()));
    out.bytes(page.bytes.data(), page.bytes.size());
  }
  return std::move(out.data());
}

}  // namespace starter
