// The base archive: search, choice and mount, and the kind of data set it is.
#include "game/shell/data_set.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/log.h"
#include "base/paths.h"
#include "engine/files/group_files.h"
#include "os/console.h"
#include "os/files.h"

namespace {

// Finds the base archive by wildcard, mounts the one the user picks, then works out which data set
// it holds. openbasegroupfile has to run before identifydataset, which opens marker files through
// the group-file system and judges the archive by groupcrc[0]. Both put their questions through
// read_prompt_key, which ends the program when the input runs out.
constexpr const char* base_pattern = "brax3d*.grp";
// The choice is read as a single digit key, so nine is the highest number on offer; further
// matches are dropped.
constexpr size_t max_offered = 9;

struct markerrec {
  const char* name;
  uint8_t kind;
};
// Probed in this order; the first found decides.
constexpr markerrec markers_by_priority[] = {{"BRAXQX9.MAP", 4}, {"BRAXSW.BIN", 1}, {"E4L11.MAP", 3}, {"E3L11.MAP", 2}};

// Waits for one of the accepted keys and echoes it; the end of input answers as a refusal would.
int read_prompt_key(const std::string& accepted) {
  // A negative key stands for the end of input, so callers only go on with a real key.
  const int key = os_read_accepted_key(accepted.c_str());
  std::printf("\n");
  if (key < 0) {
    mark_exit_as_failure();
    FatalExit(0, "%s", "");
  }
  return key;
}

uint64_t file_size(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size < 0 ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

// The folder stays empty unless the game folder itself holds a match, and the search then falls
// back to the current directory.
int32_t openbasegroupfile() {
  std::string folder;
  if (gamedir[0] != '\0' && !os_find_files(normalize_path(gamedir), base_pattern).empty())
    folder = normalize_path(gamedir);
  const std::string searched = path_join(folder, base_pattern);
  CONSOLE_Log("Searching %s:\n\n", base_pattern);

  std::vector<std::string> names = os_find_files(folder.empty() ? "." : folder, base_pattern);
  if (names.empty()) {
    mark_exit_as_failure();
    FatalExit(0, "Can't find %s\n", searched.c_str());
  }
  if (names.size() > max_offered) names.resize(max_offered);
  for (size_t i = 0; i < names.size(); ++i)
    CONSOLE_Log("Found GRP #%d:   %d Bytes   %s \n", static_cast<int>(i + 1),
                static_cast<int32_t>(static_cast<uint32_t>(file_size(path_join(folder, names[i])))), names[i].c_str());

  size_t chosen = 0;
  if (names.size() > 1) {
    const char last = static_cast<char>('0' + names.size());
    CONSOLE_Log("\n-> Choose a base GRP file from 1 to %c: ", last);
    std::string digits;
    for (char d = '1'; d <= last; ++d) digits += d;
    const int key = read_prompt_key(digits);
    // Keys count from 1 and the list from 0: key '3' gives index 2. A single match skips the
    // question and keeps index 0.
    chosen = static_cast<size_t>(key - '1');
  }
  const std::string path = path_join(folder, names[chosen]);
  return grpmount(path.c_str()) == -1 ? 0 : 1;
}

// The kind comes from the first marker that opens and stays 0 when none does. It is set apart from
// the CRC check, so an unrecognised archive still gets one.
void identifydataset() {
  datasetkind = 0;
  for (const markerrec& marker : markers_by_priority) {
    const int32_t handle = grpopen(marker.name, 1);
    if (handle == -1) continue;
    grpclose(handle);
    datasetkind = marker.kind;
    break;
  }

  if (is_known_data_set()) {
    CONSOLE_Log("GRP identified as:\n");
    CONSOLE_Log("%s\n", datasetlabel(groupcrc[0]));
    return;
  }
  CONSOLE_Log(
      "The content of your original BASE *.GRP is corrupted. CRC=%X\nYou may run in troubles. Official GRP "
      "are:\n\n",
      groupcrc[0]);
  for (int row = 0; row < known_data_sets; ++row)
    CONSOLE_Log("%s -> CRC32=%X  Size=%d bytes\n", datasetidtable[row].label, datasetidtable[row].crc,
                static_cast<int32_t>(datasetidtable[row].size));
  CONSOLE_Log("\nYou should try to get one of these GRP only as a base GRP\nDo you want to continue anyway? (Y/N): ");
  // Setting bit 0x20 folds upper case into lower: 'N' (0x4E) becomes 'n' (0x6E).
  const int key = read_prompt_key("yn") | 0x20;
  if (key == 'n') {
    mark_exit_as_failure();
    FatalExit(0, "%s", "");
  }
}
