// Opening the starter data set's art.
#include "support/starter_art.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"

// Mounts the archive before starting the engine and loading the art. The engine's output is held
// back and shown only when loading fails. A failed ASSERT returns from this function alone, so the
// caller runs on.
void open_starter_art() {
  const char* starter = std::getenv("BRAX_STARTER");
  ASSERT_NE(starter, nullptr);
  ASSERT_GE(grpmount((std::string(starter) + "/brax3d.grp").c_str()), 0);
  testing::internal::CaptureStdout();
  enginestartup();
  const int32_t art = loadartfiles("tiles000.art", "");
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(art, 0) << log;
}

void close_starter_art() {
  engineshutdown();
  grpunmountall();
}
