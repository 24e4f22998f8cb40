// The whole starter data set: the base archive's entries and the files that lie beside it.
#pragma once

#include "starter/builders/art.h"
#include "starter/builders/group_archive.h"

namespace starter {

TileSet starter_tiles();
std::vector<ArchiveEntry> archive_entries();

}  // namespace starter
