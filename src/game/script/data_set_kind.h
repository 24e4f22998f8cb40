// The kind of data set that the game plays: the table of known data sets the base archive is compared with,
// and the questions that several parts of the game ask about it.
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

extern uint8_t datasetkind;  // 0..4, from the marker files

const char* datasetlabel(uint32_t crc);
const char* editionlabel(uint8_t kind);

// The named data sets by the base archive's CRC.
bool is_v13_shareware();
bool is_v13_full();
bool is_known_data_set();
// The v1.3D data sets, or an archive the table does not know whose actor script is of version 13: these
// behave as the first release (title, exit picture, demo versions, music tracks).
bool plays_as_v13();
