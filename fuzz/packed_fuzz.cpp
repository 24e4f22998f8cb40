// The packed-array reader on arbitrary streams: it fills the array, or reports a short or damaged stream,
// and never writes outside the array. The first bytes choose the element size and count, as the readers of
// demos and saved games do; a guard after the array catches a write past it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/files/packed.h"
#include "fuzz_support.h"

namespace {

constexpr uint8_t guard = 0xA5;
constexpr size_t guard_bytes = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ensure_cache(1 << 20);
  if (size < 3) return 0;
  const int32_t element_size = 1 + data[0] % 96;
  const int32_t count = 1 + (data[1] | (data[2] & 0x0F) << 8);  // 1..4096
  std::vector<uint8_t> array(static_cast<size_t>(element_size) * static_cast<size_t>(count) + guard_bytes, guard);
  std::vector<uint8_t> stream(data + 3, data + size);
  std::FILE* file = stream.empty() ? std::tmpfile() : ::fmemopen(stream.data(), stream.size(), "rb");
  if (file == nullptr) return 0;
  readpacked(array.data(), element_size, count, file);
  std::fclose(file);
  for (size_t i = array.size() - guard_bytes; i < array.size(); ++i)
    if (array[i] != guard) std::abort();

  // One chunk on its own.
  std::vector<uint8_t> chunk(16384 + guard_bytes, guard);
  lzwunpack(data + 3, static_cast<int32_t>(size - 3), chunk.data());
  for (size_t i = 16384; i < chunk.size(); ++i)
    if (chunk[i] != guard) std::abort();
  return 0;
}
