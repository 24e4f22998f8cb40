// Whole-file reads and safe whole-file writes.
#include "base/bytes.h"

#include <unistd.h>
#include <cstdio>

// Writes go to a neighbouring ".new" file that is synced to disk before the rename, so the target
// never holds half the data, while reads collect a file in 64 KiB pieces.
bool write_file_atomically(const std::string& path, const void* data, size_t length) {
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, length, file) == length;
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!(written && flushed && closed) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out.clear();
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + got);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart. After an error
  // `out` keeps the bytes read so far.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}
