// The maps of the data set, by file name.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

// Every map of the archive; a plan the builder refuses stops the generator with its message.
std::vector<ArchiveEntry> level_maps();

// A map that lies loose beside the archive, to be played with "-map", and the small add-on archive that
// "/g" mounts over the base one, with a map of its own.
ArchiveEntry user_map();
std::vector<uint8_t> addon_archive();

}  // namespace starter
