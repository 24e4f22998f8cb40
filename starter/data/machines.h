// A map with every kind of sector machine at work, to be played with "-map machines.map".
#pragma once

#include "starter/builders/group_archive.h"
#include "starter/builders/map_builder.h"

namespace starter {

MapPlan machine_hall();
// Lies loose beside the archive, as the user map does.
ArchiveEntry machine_hall_map();

}  // namespace starter
