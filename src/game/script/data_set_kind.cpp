// The kind of data set that the game plays.
#include "game/script/data_set_kind.h"

#include <iterator>

#include "base/fatal.h"
#include "engine/files/group_files.h"
#include "game/script/compiled.h"

// Compares the first entry of `groupcrc` with a short table of CRCs and answers questions about
// the release from the row that matches. An unmatched archive gets the last row's label, and for
// it alone `con_version` decides whether the game behaves as v1.3D.
uint8_t datasetkind;

// Row order matters: rows 0 and 1 are tested by index below, and the searches stop before the last
// row.
const datasetidrec datasetidtable[known_data_sets + 1] = {
    {0x983AD923, "Brax Tovar 3D Unregistered Shareware v1.3D", 11035779},
    {0xBBC9CE44, "Brax Tovar 3D Full Version v1.3D          ", 26524524},
    {0xF514A6AC, "Brax Tovar 3D v1.4 - Plasma Edition       ", 44348015},
    {0xFD3DCFF1, "Brax Tovar 3D v1.5 - Plasma Edition       ", 44356548},
    {0, "HACK/UNKNOWN  ", 0},
};

namespace {

constexpr const char* edition_labels[] = {"vX.X UNKNOWN", "v1.3D SHAREWARE", "v1.3D FULL", "v1.5 PLASMA",
                                          "v1.5 QX PACK"};

bool base_crc_is(int row) { return groupcrc[0] == datasetidtable[row].crc; }

}  // namespace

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

// A v1.4 archive answers false here even with `con_version` 13.
bool plays_as_v13() { return is_v13_shareware() || is_v13_full() || (!is_known_data_set() && con_version == 13); }
