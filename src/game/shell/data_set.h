// The data set: the base archive, found by wildcard and chosen by the user, and compared with the known ones.
#pragma once

#include <cstdint>

#include "game/script/data_set_kind.h"

// Searches "brax3d*.grp" (in the game folder first), lets the user choose among several and mounts the
// choice. 1 mounted, 0 refused by the group-file system. No match at all ends the program.
int32_t openbasegroupfile();

// Sets `datasetkind` from the marker files and compares the base archive's CRC with the known data sets;
// an unrecognised archive asks whether to go on.
void identifydataset();
