// The player of the cut-scenes' ANM files: 320 x 200 pictures of 256 colours in large pages of delta records.
// It works on a file image that the caller keeps in memory right behind its state.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int32_t anm_width = 320, anm_height = 200;
inline constexpr int32_t anm_page_bytes = 65536;

struct anmpagedesc {
  uint16_t first_record;
  uint16_t record_count;
  uint16_t byte_count;
};

// The player's state; the caller allocates it with the file image behind it.
struct animrec {
  std::array<uint8_t, 128> header;
  std::array<anmpagedesc, 256> pages;
  uint16_t loaded_page;  // 0xFFFF none
  anmpagedesc loaded;
  std::array<uint8_t, anm_page_bytes> page;   // the loaded page from its record sizes on
  std::array<uint8_t, anm_page_bytes> image;  // the picture in its first 64000 bytes, row by row
  const uint8_t* file;
  int32_t file_length;
  std::array<uint8_t, 768> palette;  // red, green, blue; 8-bit
  int32_t current_frame;             // -1 none drawn yet
};

// Sets the animation up from the file image of `length` bytes. False, with nothing loaded, for a file whose
// header, palette or page table is cut short or which claims more than 256 pages or no frames.
bool ANIMLIB_Load(animrec* anim, const uint8_t* file, int32_t length);
void ANIMLIB_Release();
int32_t ANIMLIB_NumFrames();
const uint8_t* ANIMLIB_GetPalette();
// The image holding frame n (records 0 .. n - 1 applied); null when a record lies in no page or its page or
// data leave the file.
const uint8_t* ANIMLIB_DrawFrame(int32_t frame);
// Applies one record's delta data to the image; false when the data end before their end code.
bool unpackrecord(const uint8_t* data, int32_t length, uint8_t* image);
