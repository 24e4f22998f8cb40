// Group archives: the magic, the directory of 16-byte entries and the entries' bytes back to back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace starter {

struct ArchiveEntry {
  std::string name;  // at most 12 characters
  std::vector<uint8_t> bytes;
};

// The archive file; throws std::invalid_argument for a name longer than 12 characters or an empty one.
std::vector<uint8_t> group_archive(const std::vector<ArchiveEntry>& entries);

}  // namespace starter
