// The one door through which outside bytes come in: a bounded little-endian reader, and its writer; and
// little-endian stores into a buffer of the caller's.
// A read past the end fails, leaves the output zero and marks the reader as failed; callers check `ok()`
// once after reading a whole record and refuse it then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "os/little_endian.h"  // the stores into a buffer of the caller's

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  ByteReader(const void* data, size_t length) : bytes_(static_cast<const uint8_t*>(data), length) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }
  bool at_end() const { return position_ == bytes_.size(); }

  uint8_t u8() { return static_cast<uint8_t>(take(1)); }
  int8_t s8() { return static_cast<int8_t>(take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(take(2)); }
  int16_t s16() { return static_cast<int16_t>(take(2)); }
  uint32_t u32() { return static_cast<uint32_t>(take(4)); }
  int32_t s32() { return static_cast<int32_t>(take(4)); }

  // Copies n bytes; on a short input nothing is copied, the output is zeroed and the reader fails.
  bool bytes(void* out, size_t n) {
    if (!ok_ || n > remaining()) {
      std::memset(out, 0, n);
      ok_ = false;
      return false;
    }
    std::memcpy(out, bytes_.data() + position_, n);
    position_ += n;
    return true;
  }

  bool skip(size_t n) {
    if (!ok_ || n > remaining()) return ok_ = false;
    position_ += n;
    return true;
  }

  // A view of the next n bytes, consumed; empty (and failed) when fewer remain.
  std::span<const uint8_t> view(size_t n) {
    if (!ok_ || n > remaining()) {
      ok_ = false;
      return {};
    }
    auto part = bytes_.subspan(position_, n);
    position_ += n;
    return part;
  }

 private:
  uint64_t take(size_t n) {
    if (!ok_ || n > remaining()) {
      ok_ = false;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) value |= uint64_t{bytes_[position_ + i]} << (8 * i);
    position_ += n;
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void s8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void u16(uint16_t v) { put(v, 2); }
  void s16(int16_t v) { put(static_cast<uint16_t>(v), 2); }
  void u32(uint32_t v) { put(v, 4); }
  void s32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + n);
  }
  void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  // A text in a fixed field: cut to the field, zero-padded.
  void text(const std::string& s, size_t field) {
    const size_t n = s.size() < field ? s.size() : field;
    bytes(s.data(), n);
    zeros(field - n);
  }

  const std::vector<uint8_t>& data() const { return out_; }
  std::vector<uint8_t>& data() { return out_; }
  size_t size() const { return out_.size(); }

 private:
  void put(uint32_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> out_;
};

// Writes a file under a temporary name and renames it into place; false when anything failed
// (the old file, if any, is then untouched).
bool write_file_atomically(const std::string& path, const void* data, size_t length);

// The whole file, or false when it cannot be read.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out);
