// The shipped program itself, in a real window on a virtual X server, driven by real key events: it starts on
// the starter data, enters the first level and leaves by the quick-exit keys.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "running_program.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"

TEST(ShippedProgram, StartsTheFirstLevelAndLeavesByTheQuickExitKeys) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  VirtualDisplay display;
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(display.accepts_clients());
  TestFolder folder;
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\nScreenWidth = 640\nScreenHeight = 480\n");
  RunningProgram program(display, folder.path().string(), "/v1 /l1");
  ASSERT_TRUE(program.prints("filename=E1L1.MAP")) << program.output();
  std::this_thread::sleep_for(std::chrono::seconds(1));

  display.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync");
  display.xdotool("keydown Control_L keydown Alt_L keydown Delete");
  EXPECT_EQ(program.exit_status(), 0) << program.output();
  EXPECT_TRUE(program.prints("Quick Exit.", 1)) << program.output();
}
