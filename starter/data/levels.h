// The maps of the data set, by file name.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

// Every map of the archive; a plan the builder refuses stops the generator with its message.
std::vector<ArchiveEntry> level_maps();

}  // namespace starter
