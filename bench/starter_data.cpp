/*
 * A static's initialiser does the work on the first call; a failed mount returns before the engine
 * starts or art loads.
 */
#include "starter_data.h"

#include <string>

#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"

bool mount_starter_data() {
  static const bool mounted = [] {
    const std::string archive = std::string(BRAX_STARTER_FOLDER) + "/brax3d.grp";
    if (grpmount(archive.c_str()) < 0) return false;
    enginestartup();
    return loadartfiles("tiles000.art", "") == 0;
  }();
  return mounted;
}
