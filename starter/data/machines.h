// A map with every kind of sector machine at work, to be played with "-map machines.map".
#pragma once

#include "starter/builders/group_archive.h"
#include "starter/builders/map_builder.h"

namespace starter {

MapPlan machine_hall();
// Lies loose beside the archive, as the user map does.
ArchiveEntry machine_hall_map();
// Three small maps whose machines cannot run, each ending the game with its own message: a rotating sector
// without its pivot, a subway whose track has no locators, and a subway with no track beside it.
std::vector<ArchiveEntry> broken_machine_maps();

}  // namespace starter
