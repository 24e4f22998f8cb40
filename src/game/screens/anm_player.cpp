// ANM decoding: each frame is the previous one with a run-length delta applied; a large page of records is
// loaded at a time. Every read is bounded by the file, the page or the record, every write by the image.
#include "game/screens/anm_player.h"

#include <algorithm>
#include <cstring>

#include "base/fatal.h"
#include "os/little_endian.h"

namespace {

// Turns an ANM file image in memory into successive pictures. ANIMLIB_Load checks the file and
// copies header, palette and page table into the caller's animrec. ANIMLIB_DrawFrame then applies
// records in order: the page table gives a record's page, that page is copied in unless it is
// already held, and the record's delta is unpacked over the picture. One static pointer and one
// flag stand for the current animation, so a second load replaces the first. A delta changes only
// part of the picture, so the result depends on the records applied before it.
constexpr int32_t header_bytes = 128;
constexpr int32_t palette_offset = 256;
constexpr int32_t page_table_offset = 0x500;
constexpr int32_t first_page_offset = 0xB00;
constexpr int32_t picture_bytes = anm_width * anm_height;
constexpr uint16_t no_page = 0xFFFF;

animrec* anim;
bool loaded;

// Guards the functions that go through anim, which is null until the first successful load and
// keeps its old value after a release.
void require_loaded(const char* operation) {
  if (!loaded) FatalExit(1, "ANIMLIB_%s: Anim has not been initialized\n", operation);
}

int32_t page_count() { return read16(anim->header.data() + 6); }

// The first matching page wins, and a page with no records matches nothing. ANIMLIB_Load has held
// the page count to 256, the size of the table.
int32_t findpage(int32_t record) {
  require_loaded("findpage");
  for (int32_t i = 0; i < page_count(); ++i) {
    const anmpagedesc& p = anim->pages[i];
    if (p.first_record <= record && record < p.first_record + p.record_count) return i;
  }
  return -1;
}

bool loadpage(int32_t index) {
  require_loaded("loadpage");
  if (anim->loaded_page == index) return true;
  // Forgotten before the descriptor is overwritten, so that a failure below cannot leave the old
  // index matching a page that is no longer described.
  anim->loaded_page = no_page;
  const int64_t start = first_page_offset + int64_t{index} * anm_page_bytes;
  if (start + 8 > anim->file_length) return false;
  const uint8_t* p = anim->file + start;
  anim->loaded = {read16(p), read16(p + 2), read16(p + 4)};
  const int32_t bytes = anim->loaded.record_count * 2 + anim->loaded.byte_count;
  if (bytes > anm_page_bytes || start + 8 + bytes > anim->file_length) return false;
  std::memcpy(anim->page.data(), p + 8, static_cast<size_t>(bytes));
  anim->loaded_page = static_cast<uint16_t>(index);
  return true;
}

bool renderframe(int32_t record) {
  require_loaded("renderframe");
  const anmpagedesc& d = anim->loaded;
  const int32_t sizes = d.record_count * 2;
  const int32_t in_page = record - d.first_record;
  if (in_page < 0 || in_page >= d.record_count) return false;
  uint16_t offset = 0;  // summed in 16 bits, as the format has it
  for (int32_t i = 0; i < in_page; ++i) offset = static_cast<uint16_t>(offset + read16(anim->page.data() + 2 * i));
  const int32_t size = read16(anim->page.data() + 2 * in_page);
  // Record data follow the size table. With three records of 10, 20 and 30 bytes, the third starts
  // at 6 + 30 = 36.
  const int32_t start = sizes + offset;
  const int32_t end = std::min(start + size, sizes + static_cast<int32_t>(d.byte_count));
  if (end - start < 4) return false;
  const uint8_t* r = anim->page.data() + start;
  int32_t skip = 4;
  if (r[1] != 0) {
    const int32_t extra = read16(r + 2);
    // The extra bytes are padded to an even count: 5 of them give a skip of 4 + 5 + 1 = 10.
    skip = 4 + extra + (extra & 1);
  }
  if (skip > end - start) return false;
  return unpackrecord(r + skip, end - start - skip, anim->image.data());
}

bool drawframe(int32_t record) {
  require_loaded("drawframe");
  const int32_t page = findpage(record);
  return page >= 0 && loadpage(page) && renderframe(record);
}

}  // namespace

bool unpackrecord(const uint8_t* data, int32_t length, uint8_t* image) {
  int32_t in = 0, out = 0;
  // Both positions advance by the full count even when the copy is cut short, so input that runs
  // out ends the loop and pixels past the picture are dropped.
  const auto copy = [&](int32_t n) {
    const int32_t take = std::min({n, length - in, picture_bytes - out});
    if (take > 0) std::memcpy(image + out, data + in, static_cast<size_t>(take));
    in += n, out += n;
  };
  const auto fill = [&](int32_t n, uint8_t value) {
    const int32_t take = std::min(n, picture_bytes - out);
    if (take > 0) std::memset(image + out, value, static_cast<size_t>(take));
    out += n;
  };
  while (in < length) {
    const auto c = static_cast<int8_t>(data[in++]);
    if (c > 0) {
      copy(c);
    } else if (c == 0) {
      if (in + 2 > length) return false;
      const int32_t n = data[in];
      const uint8_t value = data[in + 1];
      in += 2;
      fill(n, value);
    } else if (c == -128) {
      if (in + 2 > length) return false;
      // The word picks a long form: 0 ends the record, 0x0064 skips 100 pixels, 0x8064 copies 100
      // and 0xC064 fills 100 with the next byte.
      const uint16_t w = read16(data + in);
      in += 2;
      if (w == 0) return true;
      if (w < 0x8000) {
        out += w;
      } else if (w < 0xC000) {
        copy(w - 0x8000);
      } else {
        if (in + 1 > length) return false;
        fill(w - 0xC000, data[in++]);
      }
    } else {
      // A short skip keeps the earlier frame's pixels: 0x83 leaves 3 of them.
      out += c & 0x7F;
    }
  }
  return false;
}

bool ANIMLIB_Load(animrec* state, const uint8_t* file, int32_t length) {
  loaded = false;
  // 0xB00 is also where the page table ends (0x500 + 256 * 6), so the fixed-offset reads below
  // stay inside the file.
  if (!state || !file || length < first_page_offset) return false;
  const int32_t pages = read16(file + 6);
  const int32_t records = static_cast<int32_t>(read32(file + 8));
  if (pages > 256 || records <= 0) return false;
  anim = state;
  anim->file = file;
  anim->file_length = length;
  anim->loaded_page = no_page;
  anim->current_frame = -1;
  anim->image.fill(0);
  std::memcpy(anim->header.data(), file, header_bytes);
  for (int32_t i = 0; i < 256; ++i) {
    // The file stores blue, green, red and a fourth byte that is dropped.
    const uint8_t* e = file + palette_offset + 4 * i;
    anim->palette[3 * i] = e[2];
    anim->palette[3 * i + 1] = e[1];
    anim->palette[3 * i + 2] = e[0];
  }
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* d = file + page_table_offset + 6 * i;
    anim->pages[i] = {read16(d), read16(d + 2), read16(d + 4)};
  }
  loaded = true;
  return true;
}

void ANIMLIB_Release() { loaded = false; }

int32_t ANIMLIB_NumFrames() {
  require_loaded("NumFrames");
  return static_cast<int32_t>(read32(anim->header.data() + 8));
}

const uint8_t* ANIMLIB_GetPalette() {
  require_loaded("GetPalette");
  return anim->palette.data();
}

const uint8_t* ANIMLIB_DrawFrame(int32_t frame) {
  require_loaded("DrawFrame");
  // After frame 5, a request for 8 applies records 5, 6 and 7, while a request for 3 starts again
  // at record 0.
  const int32_t from = anim->current_frame != -1 && anim->current_frame <= frame ? anim->current_frame : 0;
  for (int32_t r = from; r < frame; ++r)
    if (!drawframe(r)) return nullptr;
  anim->current_frame = frame;
  return anim->image.data();
}
