// What the fuzz targets share: a working folder of the process's own for inputs that the game reads from
// files, and the program's exits turned into an exception, so that a refusal ends the one input only.
// Run them with -close_fd_mask=1: every load logs a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "engine/files/cache.h"

namespace fuzz {

struct exited {};

// Moves the process into a fresh folder of its own, once; the inputs written there are its only files.
inline void enter_own_folder() {
  static const bool entered = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "brax-fuzz-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    std::filesystem::current_path(folder);
    return true;
  }();
  (void)entered;
}

inline void write_input(const char* name, const uint8_t* data, size_t size) {
  enter_own_folder();
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Gives the readers that take their buffers from the cache, as in the game, a cache of `bytes`; once.
inline void ensure_cache(size_t bytes) {
  static std::vector<uint8_t> arena = [bytes] {
    std::vector<uint8_t> memory(bytes);
    setupcache(memory.data(), static_cast<int32_t>(memory.size()));
    return memory;
  }();
  (void)arena;
}

// Runs `body`; an exit of the program (a refusal that ends it) ends only this input.
template <typename Body>
void until_exit(Body&& body) {
  process_exit.set([](int) { throw exited{}; });
  try {
    body();
  } catch (const exited&) {
  }
}

}  // namespace fuzz
