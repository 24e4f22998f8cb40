// The hand-written actor scripts, as the archive holds them: with CR LF line ends.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

std::vector<ArchiveEntry> script_files();

}  // namespace starter
