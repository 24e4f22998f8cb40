// A PNG writer that stores the image data without compression.
#include "starter/builders/png.h"

#include <string_view>

#include "base/crc.h"
#include "starter/builders/big_endian.h"

namespace starter {
namespace {

// The length field counts only the data, while the checksum covers the kind and the data. `start`
// is therefore taken after the length has been written, which keeps those four bytes out of the
// checksum.
void chunk(std::vector<uint8_t>& out, std::string_view kind, const std::vector<uint8_t>& data) {
  put32be(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), kind.begin(), kind.end());
  out.insert(out.end(), data.begin(), data.end());
  put32be(out, crc32block(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<uint8_t> stored_zlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  size_t at = 0;
  // The test comes last so that empty input still yields one block, of length 0 and marked final.
  do {
    // A stored block's length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465,
    // only the second marked final.
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n)), out.push_back(static_cast<uint8_t>(n >> 8));
    // The length's complement follows it, both low byte first, unlike the big-endian checksum at
    // the end.
    out.push_back(static_cast<uint8_t>(~n)), out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed bytes; `b` must add the `a` just updated.
  for (const uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  put32be(out, b << 16 | a);
  return out;
}

}  // namespace

std::vector<uint8_t> png_image(int32_t width, int32_t height, uint8_t colour_type, const std::vector<uint8_t>& rows,
                               const std::vector<uint8_t>& palette) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32be(header, static_cast<uint32_t>(width));
  put32be(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, colour_type, 0, 0, 0});
  chunk(out, "IHDR", header);
  // A palette has to stand before the image data that indexes it.
  if (!palette.empty()) chunk(out, "PLTE", palette);
  chunk(out, "IDAT", stored_zlib(rows));
  chunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> png_file(const Picture& picture, const std::array<uint8_t, 768>& palette) {
  std::vector<uint8_t> colours;
  colours.reserve(palette.size());
  // Repeating the top two bits at the bottom stretches 0..63 over 0..255: 63 gives 252 | 3 = 255,
  // and 32 gives 128 | 2 = 130.
  for (const uint8_t c : palette) colours.push_back(static_cast<uint8_t>(c << 2 | c >> 4));
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < picture.height; ++y) {
    rows.push_back(0);
    for (int32_t x = 0; x < picture.width; ++x) rows.push_back(picture.at(x, y));
  }
  return png_image(picture.width, picture.height, 3, rows, colours);
}

}  // namespace starter
