// What the file tests share: builders of small data files, with the game driver's fresh working folder and
// its way to watch the program end.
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
#include "support/test_folder.h"

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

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
