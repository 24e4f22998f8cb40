// The archive reader on arbitrary files: it mounts or refuses them, and every entry it lists reads, seeks
// and closes within the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/group_files.h"
#include "fuzz_support.h"

namespace {

// The entry names as the directory gives them, read here apart from the reader: 12 bytes of name and a
// 4-byte size after a 16-byte header.
std::vector<std::string> listed_names(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  for (size_t at = 16; at + 16 <= size && names.size() < 64; at += 16)
    names.emplace_back(reinterpret_cast<const char*>(data + at), strnlen(reinterpret_cast<const char*>(data + at), 12));
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_input("fuzz.grp", data, size);
  fuzz::until_exit([&] {
    if (grpmount("fuzz.grp") < 0) return;
    for (const std::string& name : listed_names(data, size)) {
      const int32_t handle = grpopen(name.c_str(), 1);
      if (handle < 0) continue;
      uint8_t buffer[300];
      const int32_t length = grplength(handle);
      while (grpread(handle, buffer, sizeof buffer) > 0) {
      }
      grpseek(handle, length / 2, 0);
      grpseek(handle, -7, 1);
      grpread(handle, buffer, 17);
      int32_t word = 0;
      grpread32(handle, &word);
      grpclose(handle);
    }
  });
  grpunmountall();
  return 0;
}
