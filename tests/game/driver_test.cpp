// The game driver's own pieces: virtual time, folders, captured exits and output, pictures.
#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/log.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "os/clock.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "support/virtual_clock.h"
#include "support/world_hash.h"

TEST(Driver, TimeIsVirtualAndSleepsMoveIt) {
  VirtualClock clock;
  EXPECT_EQ(os_clock_us(), 0u);
  os_sleep_ms(250);
  clock.advance_clock_units(120);
  EXPECT_EQ(os_clock_us(), 1250000u);
}

TEST(Driver, ExitsAreCaughtWithTheirStatusAndText) {
  TestFolder folder;
  OutputCapture output;
  EXPECT_EQ(exit_status_of([] { FatalExit(1, "Error opening %s: %s", "x.map", "gone"); }), 1);
  EXPECT_TRUE(output.contains("Error opening x.map: gone"));
  CONSOLE_Log("after %d\n", 7);
  EXPECT_TRUE(output.contains("after 7\n"));
}

TEST(Driver, FramesBecomePngFilesAndChecksums) {
  TestFolder folder;
  static uint8_t pixels[4 * 2] = {0, 1, 2, 3, 3, 2, 1, 0};
  framebuffer = pixels;
  screenwidth = 4;
  screenheight = 2;
  bytesperrow = 4;
  basepalette = {};
  basepalette[3] = 63;  // colour 1 is pure red
  ASSERT_TRUE(save_frame_png(folder.file("frame.png")));
  const std::vector<uint8_t> png = folder.read("frame.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[1], 'P');
  const uint32_t before = frame_checksum();
  pixels[5] = 9;
  EXPECT_NE(frame_checksum(), before);
  framebuffer = nullptr;
}

TEST(Driver, WorldHashFollowsTheRandomState) {
  resetspritelists();
  const uint32_t first = world_hash();
  randstate += 1;
  EXPECT_NE(world_hash(), first);
  randstate -= 1;
  EXPECT_EQ(world_hash(), first);
}
