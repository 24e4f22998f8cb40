// Map files (version 7): the sector, wall and sprite records with the start position.
#pragma once

#include <cstdint>
#include <span>

#include "engine/world/records.h"

extern uint16_t mapchecksum;  // sum of the three arrays' CRC-16s, set by each load

// 0 on success; -1 when the file is missing, not version 7, short or inconsistent (records then zeroed).
int32_t loadmapfile(const char* name, int32_t* x, int32_t* y, int32_t* z, int16_t* angle, int16_t* sector);

// The index checks of a map load, for records that come from elsewhere (a saved game): true when every
// sector's walls, every loop and every portal index lies within the counts.
bool map_records_consistent(int32_t sector_count, int32_t wall_count);
// The same over records held elsewhere: the map's sectors and walls, as many as it has.
bool map_records_consistent(std::span<const sectorrec> sector_records, std::span<const wallrec> wall_records);
