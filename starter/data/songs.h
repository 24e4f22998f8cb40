// The songs: short loops written out as Standard MIDI Files.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

std::vector<ArchiveEntry> song_files();

}  // namespace starter
