// The packed-array stream: each element becomes its byte-wise difference from the one before, and the
// bytes go out in chunks of whole elements, each packed as one LZW block. The working buffers live in the
// cache, pinned while a call runs and the cheapest blocks to evict between calls.
#include "engine/files/packed.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/bytes.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"

namespace {

constexpr int32_t max_chunk = 16384;
constexpr int32_t max_block = 17408;
constexpr int32_t dictionary_entries = 17408;
constexpr int32_t block_header = 4;  // the chunk's length and the code end
constexpr int32_t first_code = 256;  // codes below are single bytes

struct WorkBuffer {
  uint8_t* pointer;
  uint8_t lock;
  int32_t bytes;
};

enum Buffer { chunk_buffer, block_buffer, suffix_table, link_table, sibling_table, buffer_count };

std::array<WorkBuffer, buffer_count> buffers{{
    {nullptr, 0, max_chunk},
    {nullptr, 0, max_block},
    {nullptr, 0, dictionary_entries},
    {nullptr, 0, 2 * dictionary_entries},
    {nullptr, 0, 2 * dictionary_entries},
}};
int32_t pin_depth = 0;

// Holds the working buffers pinned for a scope, allocating those the cache has taken back. Every lock is
// raised before the first allocation, so that no buffer can evict another.
class PinnedBuffers {
 public:
  PinnedBuffers() {
    if (pin_depth++ > 0) return;
    for (auto& b : buffers) lock_write(b.lock, lock_pinned);
    for (auto& b : buffers)
      if (b.pointer == nullptr) allocache(&b.pointer, b.bytes, &b.lock);
  }
  ~PinnedBuffers() {
    if (--pin_depth > 0) return;
    for (auto& b : buffers) lock_write(b.lock, lock_evictable);
  }
  PinnedBuffers(const PinnedBuffers&) = delete;
  PinnedBuffers& operator=(const PinnedBuffers&) = delete;

  uint8_t* chunk() const { return buffers[chunk_buffer].pointer; }
  uint8_t* block() const { return buffers[block_buffer].pointer; }
  uint8_t* suffixes() const { return buffers[suffix_table].pointer; }
  // The coder's first children and the decoder's prefixes share one table.
  uint16_t* links() const { return reinterpret_cast<uint16_t*>(buffers[link_table].pointer); }
  uint16_t* siblings() const { return reinterpret_cast<uint16_t*>(buffers[sibling_table].pointer); }
};

// Code n of a block (the repeat of the last one included) can be at most a = 255 + n. It takes as many bits
// as a has, one fewer when its low bits exceed a's, which then leaves its top bit 0.
struct CodeWidth {
  int32_t full;
  int32_t low_mask;  // 2^(full - 1) - 1
  int32_t largest_low;

  explicit CodeWidth(int32_t n) {
    const int32_t largest = first_code - 1 + n;
    full = std::bit_width(static_cast<uint32_t>(largest));
    low_mask = (1 << (full - 1)) - 1;
    largest_low = largest & low_mask;
  }
  int32_t bits_for(int32_t code) const { return (code & low_mask) > largest_low ? full - 1 : full; }
};

// Bits least significant first; each byte is cleared when the writer first reaches it.
class BitWriter {
 public:
  BitWriter(uint8_t* bytes, int32_t start_bit) : bytes_(bytes), position_(start_bit) {}
  void put(int32_t value, int32_t width) {
    while (width > 0) {
      const int32_t offset = position_ & 7;
      uint8_t& byte = bytes_[position_ >> 3];
      if (offset == 0) byte = 0;
      const int32_t take = std::min(8 - offset, width);
      byte = static_cast<uint8_t>(byte | (value & ((1 << take) - 1)) << offset);
      value >>= take;
      width -= take;
      position_ += take;
    }
  }
  int32_t position() const { return position_; }

 private:
  uint8_t* bytes_;
  int32_t position_;
};

// Bits least significant first from a block of known length; bits past its end read as 0.
class BitReader {
 public:
  BitReader(const uint8_t* bytes, int32_t length, int32_t start_bit)
      : bytes_(bytes), end_(int64_t{length} * 8), position_(start_bit) {}
  int32_t peek(int32_t width) const {
    int32_t value = 0;
    for (int32_t i = 0; i < width; ++i) {
      const int64_t bit = position_ + i;
      if (bit < end_ && (bytes_[bit >> 3] >> (bit & 7) & 1)) value |= 1 << i;
    }
    return value;
  }
  bool skip(int32_t width) {
    position_ += width;
    return position_ <= end_;
  }

 private:
  const uint8_t* bytes_;
  int64_t end_;
  int64_t position_;
};

// The longest dictionary string at src[*pos] onwards; *pos moves past it.
int32_t longest_match(const uint8_t* src, int32_t length, int32_t* pos, const uint8_t* suffixes,
                      const uint16_t* children, const uint16_t* siblings, int32_t* last_child) {
  int32_t code = src[(*pos)++];
  for (;;) {
    *last_child = 0;
    if (*pos >= length) return code;
    int32_t child = children[code];
    while (child != 0 && suffixes[child] != src[*pos]) {
      *last_child = child;
      child = siblings[child];
    }
    if (child == 0) return code;
    code = child;
    ++*pos;
  }
}

int32_t pack_block(const uint8_t* src, int32_t length, uint8_t* dst, const PinnedBuffers& work) {
  if (length < 1 || length > max_chunk) return 0;
  uint8_t* suffixes = work.suffixes();
  uint16_t* children = work.links();
  uint16_t* siblings = work.siblings();
  std::memset(children, 0, sizeof(uint16_t) * first_code);

  BitWriter codes(dst, 8 * block_header);
  int32_t next = first_code;
  int32_t last = 0;
  // Past 8 x length bits the block can no longer be smaller than the chunk: it is stored instead.
  for (int32_t pos = 0; pos < length && codes.position() < 8 * length;) {
    int32_t tail = 0;  // the last child of the match, after which the new code goes
    const int32_t code = longest_match(src, length, &pos, suffixes, children, siblings, &tail);
    if (pos < length) {
      suffixes[next] = src[pos];
      children[next] = 0;
      siblings[next] = 0;
      (tail != 0 ? siblings[tail] : children[code]) = static_cast<uint16_t>(next);
    }
    codes.put(code, CodeWidth(next - first_code).bits_for(code));
    ++next;
    last = code;
  }
  codes.put(last, CodeWidth(next - first_code).bits_for(last));  // written once more, never decoded

  const int32_t packed = (codes.position() + 7) / 8;
  put16(dst, length);
  if (packed < length) {
    put16(dst + 2, next);
    return packed;
  }
  put16(dst + 2, 0);
  std::memcpy(dst + block_header, src, static_cast<size_t>(length));
  return length + block_header;
}

// The chunk's length, or -1 when the block is damaged: a length outside 1..16384, a code end that cannot
// be, bits past the block, a code not yet defined, or output that does not come to the length exactly.
int32_t unpack_block(const uint8_t* block, int32_t size, uint8_t* dst, const PinnedBuffers& work) {
  if (size < block_header) return -1;
  ByteReader header(block, block_header);
  const int32_t length = header.s16();
  const int32_t code_end = header.s16();
  if (length < 1 || length > max_chunk) return -1;
  if (code_end == 0) {
    if (size < length + block_header) return -1;
    std::memcpy(dst, block + block_header, static_cast<size_t>(length));
    return length;
  }
  if (code_end <= first_code || code_end > first_code + length) return -1;

  uint8_t* suffixes = work.suffixes();
  uint16_t* prefixes = work.links();
  BitReader codes(block, size, 8 * block_header);
  int32_t out = 0;
  for (int32_t current = first_code; current < code_end; ++current) {
    const CodeWidth width(current - first_code);
    const int32_t peeked = codes.peek(width.full);
    const int32_t bits = width.bits_for(peeked);
    const int32_t code = peeked & ((1 << bits) - 1);
    if (!codes.skip(bits) || code >= current) return -1;

    int32_t count = 1;
    int32_t first = code;
    while (first >= first_code) first = prefixes[first], ++count;
    if (count > length - out) return -1;
    // The string ends with the suffixes met on the way back; a code made one step ago takes its last byte
    // from the first byte of this string, which is right even when this string is that code's own.
    int32_t at = out + count - 1;
    for (int32_t c = code; c >= first_code; c = prefixes[c]) dst[at--] = suffixes[c];
    dst[at] = static_cast<uint8_t>(first);
    if (current > first_code) suffixes[current - 1] = static_cast<uint8_t>(first);
    prefixes[current] = static_cast<uint16_t>(code);
    suffixes[current] = static_cast<uint8_t>(first);
    out += count;
  }
  return out == length ? length : -1;
}

// The element size and count of the stream: an element longer than a chunk goes as that many bytes.
struct Shape {
  int64_t element;
  int64_t count;
};

Shape stream_shape(int32_t element_size, int32_t count) {
  if (element_size > max_chunk) return {1, int64_t{count} * element_size};
  return {element_size, count};
}

bool write_all(std::FILE* file, const void* data, size_t length) {
  return std::fwrite(data, 1, length, file) == length;
}

bool write_block(std::FILE* file, const uint8_t* chunk, int32_t length, const PinnedBuffers& work) {
  const int32_t size = pack_block(chunk, length, work.block(), work);
  uint8_t size_bytes[2];
  put16(size_bytes, size);
  return write_all(file, size_bytes, 2) && write_all(file, work.block(), static_cast<size_t>(size));
}

// Reads one stream through `read(buffer, bytes)`, which is true when all the bytes came.
template <typename Read>
int32_t read_stream(void* array, int32_t element_size, int32_t count, Read read) {
  if (element_size < 1 || count < 0) return -1;
  const Shape shape = stream_shape(element_size, count);
  const auto element = static_cast<size_t>(shape.element);
  auto* out = static_cast<uint8_t*>(array);
  PinnedBuffers work;
  int32_t chunk_length = 0;
  int32_t used = 0;
  auto next_chunk = [&] {
    uint8_t size_bytes[2];
    if (!read(size_bytes, 2)) return false;
    const int32_t size = static_cast<int16_t>(size_bytes[0] | size_bytes[1] << 8);
    if (size < block_header || size > max_block || !read(work.block(), size)) return false;
    chunk_length = unpack_block(work.block(), size, work.chunk(), work);
    used = 0;
    return chunk_length > 0 && chunk_length % static_cast<int32_t>(element) == 0;
  };

  if (!next_chunk()) {
    if (shape.count > 0) std::memset(out, 0, element * static_cast<size_t>(shape.count));
    return -1;
  }
  // An empty array still has its one element in the stream, read and left aside.
  if (shape.count == 0) return chunk_length == static_cast<int32_t>(element) ? 0 : -1;
  std::memcpy(out, work.chunk(), element);
  used = static_cast<int32_t>(element);
  for (int64_t i = 1; i < shape.count; ++i) {
    uint8_t* current = out + static_cast<size_t>(i) * element;
    if (used == chunk_length && !next_chunk()) {
      std::memset(current, 0, element * static_cast<size_t>(shape.count - i));
      return -1;
    }
    const uint8_t* delta = work.chunk() + used;
    for (size_t b = 0; b < element; ++b) current[b] = static_cast<uint8_t>(current[b - element] + delta[b]);
    used += static_cast<int32_t>(element);
  }
  return used == chunk_length ? 0 : -1;  // a stream of more elements than asked for is another array
}

}  // namespace

int32_t lzwpack(const uint8_t* source, int32_t length, uint8_t* destination) {
  PinnedBuffers work;
  return pack_block(source, length, destination, work);
}

int32_t lzwunpack(const uint8_t* block, int32_t size, uint8_t* destination) {
  PinnedBuffers work;
  return unpack_block(block, size, destination, work);
}

int32_t writepacked(const void* array, int32_t element_size, int32_t count, std::FILE* file) {
  if (element_size < 1 || count < 0 || file == nullptr) return -1;
  const Shape shape = stream_shape(element_size, count);
  const auto element = static_cast<int32_t>(shape.element);
  const auto* in = static_cast<const uint8_t*>(array);
  PinnedBuffers work;
  uint8_t* chunk = work.chunk();

  // The first element goes as it is; an empty array writes zeros in its place.
  if (shape.count > 0) {
    std::memcpy(chunk, in, static_cast<size_t>(element));
  } else {
    std::memset(chunk, 0, static_cast<size_t>(element));
  }
  int32_t length = element;
  for (int64_t i = 1;; ++i) {
    if (length > max_chunk - element) {
      if (!write_block(file, chunk, length, work)) return -1;
      length = 0;
    }
    if (i >= shape.count) break;
    const uint8_t* current = in + static_cast<size_t>(i) * static_cast<size_t>(element);
    for (int32_t b = 0; b < element; ++b) chunk[length + b] = static_cast<uint8_t>(current[b] - current[b - element]);
    length += element;
  }
  if (length > 0 && !write_block(file, chunk, length, work)) return -1;
  return std::fflush(file) == 0 && !std::ferror(file) ? 0 : -1;
}

int32_t readpacked(void* array, int32_t element_size, int32_t count, std::FILE* file) {
  if (file == nullptr) return -1;
  return read_stream(array, element_size, count, [file](void* buffer, int32_t bytes) {
    return std::fread(buffer, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
  });
}

int32_t grpreadpacked(void* array, int32_t element_size, int32_t count, int32_t handle) {
  return read_stream(array, element_size, count,
                     [handle](void* buffer, int32_t bytes) { return grpread(handle, buffer, bytes) == bytes; });
}
