// The starter data set of this build, as the benchmarks use it.
#pragma once

// Mounts the starter archive, starts the engine and loads the art, once for the whole run; false when any of
// it fails (every later call answers the same).
bool mount_starter_data();
