// The shipped program itself, in a real window on a virtual X server, driven by real key events: it starts on
// the starter data, enters the first level, walks and fires there, and leaves by the quick-exit keys. What
// the keys did is read off the screen of the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "running_program.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"

namespace {

// The screen of the X server, a pixel a packed 0xRRGGBB.
struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Screen grab(const VirtualDisplay& display, const std::string& path) {
  Screen screen;
  if (!display.screenshot(path)) return screen;
  const std::string file = read_text(path);
  std::istringstream header(file);
  std::string magic;
  int depth = 0;
  header >> magic >> screen.width >> screen.height >> depth;
  const size_t start = static_cast<size_t>(header.tellg()) + 1;  // one white-space byte ends the header
  const size_t count = static_cast<size_t>(screen.width) * screen.height;
  if (magic != "P6" || depth != 255 || file.size() < start + 3 * count) return {};
  screen.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(file[start + 3 * i + k]); };
    screen.pixels[i] = static_cast<uint32_t>(byte(0)) << 16 | byte(1) << 8 | byte(2);
  }
  return screen;
}

// The pixels that differ between two screens, within rows from `top` on.
int64_t changed(const Screen& a, const Screen& b, int top = 0) {
  int64_t count = 0;
  for (int y = top; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) count += a.at(x, y) != b.at(x, y);
  return count;
}

// The rectangle of the screen that is not black: the game's window on the server's black root.
struct Box {
  int left, top, right, bottom;  // right and bottom are past the box
};
Box painted(const Screen& screen) {
  Box box{screen.width, screen.height, 0, 0};
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (screen.at(x, y) != 0)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

void hold(const VirtualDisplay& display, const char* key, std::chrono::milliseconds time) {
  ASSERT_TRUE(display.xdotool(std::string("keydown ") + key));
  std::this_thread::sleep_for(time);
  ASSERT_TRUE(display.xdotool(std::string("keyup ") + key));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few frames drawn after it
}

}  // namespace

TEST(ShippedProgram, EntersTheFirstLevelWalksFiresAndLeavesByTheQuickExitKeys) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb, xdotool and ImageMagick";
  VirtualDisplay display;
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(display.accepts_clients());
  TestFolder folder;
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\nScreenWidth = 640\nScreenHeight = 480\n");
  RunningProgram program(display, folder.path().string(), "/v1 /l1");
  ASSERT_TRUE(program.prints("filename=E1L1.MAP")) << program.output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(display.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync"));
  const std::string shots = folder.path().string() + "/screen.ppm";

  // The level is drawn: the whole window, in many colours.
  const Screen entered = grab(display, shots);
  ASSERT_FALSE(entered.pixels.empty()) << "no picture of the screen";
  const Box window = painted(entered);
  EXPECT_EQ(window.right - window.left, 640);
  EXPECT_EQ(window.bottom - window.top, 480);
  const std::set<uint32_t> colours(entered.pixels.begin(), entered.pixels.end());
  EXPECT_GE(colours.size(), 32u);

  // Walking forward for a second moves the view: most of the picture changes.
  hold(display, "Up", std::chrono::seconds(1));
  const Screen walked = grab(display, shots);
  ASSERT_EQ(walked.pixels.size(), entered.pixels.size());
  EXPECT_GT(changed(entered, walked), 640 * 480 / 5);

  // Firing spends ammunition: the status bar at the foot of the window changes, though the player stands still.
  const int status_bar = window.bottom - (window.bottom - window.top) / 8;
  ASSERT_EQ(changed(walked, grab(display, shots), status_bar), 0) << "the status bar changes by itself";
  hold(display, "Control_L", std::chrono::milliseconds(500));
  const Screen fired = grab(display, shots);
  ASSERT_EQ(fired.pixels.size(), entered.pixels.size());
  EXPECT_GT(changed(walked, fired, status_bar), 0);

  display.xdotool("keydown Control_L keydown Alt_L keydown Delete");
  EXPECT_EQ(program.exit_status(), 0) << program.output();
  EXPECT_TRUE(program.prints("Quick Exit.", 1)) << program.output();
}
