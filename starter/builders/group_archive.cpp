// Writes group archives.
#include "starter/builders/group_archive.h"

#include <stdexcept>

#include "base/bytes.h"

namespace starter {

// Writes the directory and then the contents in two passes over the same list, so that both have
// the same order. No offsets are stored: an entry's place follows from the sizes before it.
std::vector<uint8_t> group_archive(const std::vector<ArchiveEntry>& entries) {
  ByteWriter out;
  out.bytes("Varnholtgrim", 12);
  out.s32(static_cast<int32_t>(entries.size()));
  for (const ArchiveEntry& entry : entries) {
    if (entry.name.empty() || entry.name.size() > 12)
      throw std::invalid_argument("an archive entry needs a name of 1 to 12 characters: \"" + entry.name + "\"");
    out.text(entry.name, 12);
    out.s32(static_cast<int32_t>(entry.bytes.size()));
  }
  for (const ArchiveEntry& entry : entries) out.bytes(entry.bytes.data(), entry.bytes.size());
  return std::move(out.data());
}

}  // namespace starter
