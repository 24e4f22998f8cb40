// The utility library.
#include "base/util.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "os/files.h"

namespace {

// Wraps allocation, file handles, program arguments, directory search and dates. The Safe helpers
// hand failures to `FatalExit`, which does not return, so their callers have no error value to
// test. Paths that these helpers open or test first pass through a slash-converting copy. The
// switch search reads what `set_program_arguments` stored; before that call it sees no arguments.
int saved_argc = 0;
char** saved_argv = nullptr;

constexpr int32_t block_piece = 32768;

// The copy of a path that every path helper works on, whole however long it is.
std::string prepared(const char* path) {
  // `PreparePath` writes in place, so it gets a copy and the caller's string stays as it was.
  std::string copy = path;
  PreparePath(copy.data());
  return copy;
}

int open_or_die(const char* path, int flags, const char* what) {
  const int handle = open(prepared(path).c_str(), flags, 0644);
  // strerror(errno) is evaluated before `FatalExit` starts, so its hook and printing cannot change
  // the reported error.
  if (handle < 0) FatalExit(1, "%s %s: %s", what, path, std::strerror(errno));
  return handle;
}

}  // namespace

char defaultpath[16];

void set_program_arguments(int argc, char** argv) {
  saved_argc = argc;
  saved_argv = argv;
}
int program_argument_count() { return saved_argc; }
const char* program_argument(int index) { return (index >= 0 && index < saved_argc) ? saved_argv[index] : nullptr; }

void* SafeMalloc(size_t size) {
  void* block = std::malloc(size);
  if (!block) FatalExit(1, "SafeMalloc failure for %lu bytes", static_cast<unsigned long>(size));
  return block;
}

void* SafeLevelMalloc(size_t size) {
  void* block = std::malloc(size);
  if (!block) FatalExit(1, "SafeLevelMalloc failure for %lu bytes", static_cast<unsigned long>(size));
  return block;
}

void SafeRealloc(void** block, size_t size) {
  // A null *block makes this a plain allocation. The old address is invalid after a successful
  // move, so callers must drop other copies of it.
  void* grown = std::realloc(*block, size);
  if (!grown) FatalExit(1, "SafeRealloc failure for %lu bytes", static_cast<unsigned long>(size));
  *block = grown;
}

void SafeFree(void* block) {
  if (!block) FatalExit(1, "SafeFree : Tried to free a freed pointer\n");
  std::free(block);
}

int SafeOpenInput(const char* path) { return open_or_die(path, O_RDONLY, "Error opening"); }
int SafeOpenOutput(const char* path) { return open_or_die(path, O_RDWR | O_CREAT | O_TRUNC, "Error opening"); }
int SafeOpenForAppend(const char* path) {
  return open_or_die(path, O_RDWR | O_CREAT | O_APPEND, "Error opening for append");
}

void SafeReadBlock(int handle, void* buffer, int32_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // 70000 bytes go as 32768, 32768 and 4464. The failure message gives the bytes still
    // outstanding, not the original request.
    const int32_t piece = count < block_piece ? count : block_piece;
    if (read(handle, bytes, static_cast<size_t>(piece)) != piece)
      FatalExit(1, "File read failure reading %ld bytes", static_cast<long>(count));
    bytes += piece;
    count -= piece;
  }
}

void SafeWriteBlock(int handle, const void* buffer, int32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const int32_t piece = count < block_piece ? count : block_piece;
    if (write(handle, bytes, static_cast<size_t>(piece)) != piece)
      FatalExit(1, "File write failure writing %ld bytes", static_cast<long>(count));
    bytes += piece;
    count -= piece;
  }
}

void SafeWriteText(int handle, const char* text) {
  // The terminating zero is not written.
  const size_t length = std::strlen(text);
  if (write(handle, text, length) != static_cast<ssize_t>(length))
    FatalExit(1, "File write string failure writing %s\n", text);
}

int FileAccessible(const char* path) { return os_is_readable_file(prepared(path)) ? 1 : 0; }

int FileExists(const char* path) { return os_path_exists(prepared(path)) ? 1 : 0; }

void PreparePath(char* path) {
  for (; *path; ++path)
    if (*path == '\\') *path = '/';
}

uint8_t FindCommandSwitch(const char* name) {
  // Starts behind the program name, which leaves 0 free to mean not found.
  for (int i = 1; i < saved_argc; ++i) {
    const char* argument = saved_argv[i];
    if (argument[0] == '-' && strcasecmp(argument + 1, name) == 0) return static_cast<uint8_t>(i);
  }
  return 0;
}

int32_t ApproxDistance2D(int32_t dx, int32_t dy) {
  int32_t a = dx < 0 ? -dx : dx;
  int32_t b = dy < 0 ? -dy : dy;
  if (a < b) std::swap(a, b);
  // For 300 and 400: a = 400, b = 300, t = 450, and the result is 400 - 12 - 3 + 112 + 7 = 504,
  // where the true length is 500.
  const int32_t t = b + (b >> 1);
  return a - (a >> 5) - (a >> 7) + (t >> 2) + (t >> 6);
}

int32_t ApproxDistance3D(int32_t dx, int32_t dy, int32_t dz) {
  int32_t a = dx < 0 ? -dx : dx;
  int32_t b = dy < 0 ? -dy : dy;
  int32_t c = dz < 0 ? -dz : dz;
  if (a < b) std::swap(a, b);
  if (a < c) std::swap(a, c);
  // Only the largest must be in a, since b and c count just by their sum. For 300, 400, 1200: 1200
  // - 75 + 175 + 87 = 1387, against a true 1300.
  const int32_t s = b + c;
  return a - (a >> 4) + (s >> 2) + (s >> 3);
}

// Values are taken to be in little-endian order in memory already, so these four change nothing.
void LittleEndian32InPlace(void*) {}
void LittleEndian16InPlace(void*) {}
void LittleEndian32Array(void*, int32_t) {}
void LittleEndian16Array(void*, int32_t) {}

namespace {

bool next_match(findrec* search) {
  // The folder is listed afresh at each step and only an index is kept, so files added or removed
  // between calls can shift which name comes next.
  const std::vector<std::string> names = os_find_files(search->folder, search->pattern);
  if (search->next >= names.size()) {
    search->handle = -1;
    return false;
  }
  std::snprintf(search->name, sizeof search->name, "%s", names[search->next].c_str());
  ++search->next;
  return true;
}

}  // namespace

int DirFindFirst(const char* pattern, int, findrec* search) {
  std::string path = pattern;
  for (char& c : path)
    if (c == '\\') c = '/';
  const size_t slash = path.rfind('/');
  search->folder = slash == std::string::npos ? "" : path.substr(0, slash);
  search->pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  search->next = 0;
  // Must precede `next_match`, which sets -1 when nothing is found.
  search->handle = 0;
  search->name[0] = 0;
  return next_match(search) ? 0 : 1;
}

int DirFindNext(findrec* search) {
  // The end is final: files that appear later are not reported by this search.
  if (search->handle == -1) return 1;
  return next_match(search) ? 0 : 1;
}

void GetDateParts(daterec* date) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (!date) return;
  *date = daterec{};
  date->day = static_cast<uint8_t>(local.tm_mday);
  // The C library counts months and weekdays from 0 and years from 1900, so 0, 0 and 126 become
  // January, Sunday and 2026.
  date->month = static_cast<uint8_t>(local.tm_mon + 1);
  date->year = local.tm_year + 1900;
  date->weekday = static_cast<uint8_t>(local.tm_wday + 1);
}

void SetDefaultPath() { std::snprintf(defaultpath, sizeof defaultpath, ".%s", "/"); }

void AppendDebugLog(int number, const char* source_path, const char* log_name, const char* text) {
  std::string base = source_path;
  // Accepts both separators; "src\game\a.b.cpp" is logged as "a", cut at the first dot.
  const size_t slash = base.find_last_of("\\/");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base = base.substr(0, dot);
  std::FILE* log = std::fopen(log_name, "a");
  if (!log) return;
  // No newline is added, so the text must bring its own.
  std::fprintf(log, "%-4d %-5s %s", number, base.c_str(), text);
  std::fclose(log);
}
