// Reads the scripts from the source tree and gives every line a CR LF end.
#include "starter/data/scripts.h"

#include <cstdio>
#include <cstdlib>

#include "base/bytes.h"

namespace starter {

std::vector<ArchiveEntry> script_files() {
  std::vector<ArchiveEntry> files;
  for (const char* name : {"GAME.CON", "DEFS.CON", "USER.CON"}) {
    std::vector<uint8_t> text;
    const std::string path = std::string(BRAX_STARTER_SCRIPTS) + "/" + name;
    if (!read_whole_file(path, text)) {
      std::fprintf(stderr, "Cannot read the script %s\n", path.c_str());
      std::exit(1);
    }
    std::vector<uint8_t> crlf;
    for (const uint8_t c : text) {
      if (c == '\r') continue;
      if (c == '\n') crlf.push_back('\r');
      crlf.push_back(c);
    }
    files.push_back({name, std::move(crlf)});
  }
  return files;
}

}  // namespace starter
