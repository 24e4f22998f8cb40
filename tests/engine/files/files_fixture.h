// What the file tests share: a fresh working folder, builders of small data files, and a way to watch the
// program end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "engine/files/group_files.h"
#include "support/program_exit.h"

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A fresh, empty working folder for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() / ("brax3d-files-" + std::string(info->test_suite_name()) + "-" +
                                                      info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const Bytes& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// True when the test left no handle open: handles are given out from the top, so only then does an open take
// the last one. The probing handle is closed again.
inline bool no_handle_left_open(const char* name) {
  const int32_t handle = grpopen(name, 0);
  grpclose(handle);
  return handle == max_open_files - 1;
}

struct ArchiveEntry {
  std::string name;
  Bytes data;
};

// A group archive: magic, count, 16-byte directory entries, then the data back to back.
inline Bytes make_archive(const std::vector<ArchiveEntry>& entries) {
  ByteWriter out;
  out.bytes("Varnholtgrim", 12);
  out.s32(static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) {
    out.text(e.name, 12);
    out.s32(static_cast<int32_t>(e.data.size()));
  }
  for (const auto& e : entries) out.bytes(e.data.data(), e.data.size());
  return out.data();
}

struct Ending {
  int status = -1;   // -1: the body returned
  std::string text;  // everything printed meanwhile
};

// Runs `body`, catching the program's end, and returns how it ended and what it printed.
template <typename Body>
Ending ending_of(Body&& body) {
  testing::internal::CaptureStdout();
  Ending ending;
  ending.status = exit_status_of(body);
  ending.text = testing::internal::GetCapturedStdout();
  return ending;
}
