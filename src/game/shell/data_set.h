// The data set: the base archive, found by wildcard and chosen by the user, the table of known data sets it
// is compared with, and the questions that several parts of the game ask about it.
#pragma once

#include <cstdint>

struct datasetidrec {
  uint32_t crc;
  const char* label;
  uint32_t size;
};

inline constexpr int known_data_sets = 4;
// Rows 0..3 are compared with the base archive's CRC; the last row answers for any other archive.
extern const datasetidrec datasetidtable[known_data_sets + 1];

// Searches "brax3d*.grp" (in the game folder first), lets the user choose among several and mounts the
// choice. 1 mounted, 0 refused by the group-file system. No match at all ends the program.
int32_t openbasegroupfile();

// Sets `datasetkind` from the marker files and compares the base archive's CRC with the known data sets;
// an unrecognised archive asks whether to go on.
void identifydataset();

const char* datasetlabel(uint32_t crc);
const char* editionlabel(uint8_t kind);

// The named data sets by the base archive's CRC.
bool is_v13_shareware();
bool is_v13_full();
bool is_known_data_set();
// The v1.3D data sets, or an archive the table does not know whose actor script is of version 13: these
// behave as the first release (title, exit picture, demo versions, music tracks).
bool plays_as_v13();

extern uint8_t datasetkind;  // 0..4
