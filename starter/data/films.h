// The cut-scenes: short animations of the colony, its ships and its story.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

std::vector<ArchiveEntry> film_files();

}  // namespace starter
