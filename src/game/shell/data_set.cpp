// The base archive: search, choice, mount, and what it says about the data set.
#include "game/shell/data_set.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/log.h"
#include "base/paths.h"
#include "engine/files/group_files.h"
#include "game/script/compiled.h"
#include "os/console.h"
#include "os/files.h"

uint8_t datasetkind;

const datasetidrec datasetidtable[known_data_sets + 1] = {
    {0x983AD923, "Brax Tovar 3D Unregistered Shareware v1.3D", 11035779},
    {0xBBC9CE44, "Brax Tovar 3D Full Version v1.3D          ", 26524524},
    {0xF514A6AC, "Brax Tovar 3D v1.4 - Plasma Edition       ", 44348015},
    {0xFD3DCFF1, "Brax Tovar 3D v1.5 - Plasma Edition       ", 44356548},
    {0, "HACK/UNKNOWN  ", 0},
};

namespace {

constexpr const char* base_pattern = "brax3d*.grp";
constexpr size_t max_offered = 9;

struct markerrec {
  const char* name;
  uint8_t kind;
};
// Probed in this order; the first found decides.
constexpr markerrec markers_by_priority[] = {{"BRAXQX9.MAP", 4}, {"BRAXSW.BIN", 1}, {"E4L11.MAP", 3}, {"E3L11.MAP", 2}};

constexpr const char* edition_labels[] = {"vX.X UNKNOWN", "v1.3D SHAREWARE", "v1.3D FULL", "v1.5 PLASMA",
                                          "v1.5 QX PACK"};

// Waits for one of the accepted keys and echoes it; the end of input answers as a refusal would.
int read_prompt_key(const std::string& accepted) {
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

bool base_crc_is(int row) { return groupcrc[0] == datasetidtable[row].crc; }

}  // namespace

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
    chosen = static_cast<size_t>(key - '1');
  }
  const std::string path = path_join(folder, names[chosen]);
  return grpmount(path.c_str()) == -1 ? 0 : 1;
}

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
  const int key = read_prompt_key("yn") | 0x20;
  if (key == 'n') {
    mark_exit_as_failure();
    FatalExit(0, "%s", "");
  }
}

const char* datasetlabel(uint32_t crc) {
  for (int row = 0; row < known_data_sets; ++row)
    if (datasetidtable[row].crc == crc) return datasetidtable[row].label;
  return datasetidtable[known_data_sets].label;
}

const char* editionlabel(uint8_t kind) {
  if (kind >= std::size(edition_labels)) FatalExit(1, "Failed the GRP Identification\n");
  return edition_labels[kind];
}

bool is_v13_shareware() { return base_crc_is(0); }
bool is_v13_full() { return base_crc_is(1); }

bool is_known_data_set() {
  for (int row = 0; row < known_data_sets; ++row)
    if (base_crc_is(row)) return true;
  return false;
}

bool plays_as_v13() { return is_v13_shareware() || is_v13_full() || (!is_known_data_set() && con_version == 13); }
