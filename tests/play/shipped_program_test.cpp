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

// The screen once it has stopped changing: grabs a moment apart until two in a row are the same, for at most
// `seconds`; empty when it does not settle.
Screen settled(const VirtualDisplay& display, const std::string& path, int seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  Screen last = grab(display, path);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screen next = grab(display, path);
    if (!next.pixels.empty() && next.pixels == last.pixels) return next;
    last = std::move(next);
  }
  return {};
}

// A rectangle of the screen.
struct Box {
  int left, top, right, bottom;  // right and bottom are past the box
};

// The pixels that differ between two screens of the same size, within the box.
int64_t changed(const Screen& a, const Screen& b, const Box& box) {
  int64_t count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) count += a.at(x, y) != b.at(x, y);
  return count;
}

// The rectangle of the screen that is not black: the game's window on the server's black root.
Box painted(const Screen& screen) {
  Box box{screen.width, screen.height, 0, 0};
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (screen.at(x, y) != 0)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

// Where the status bar shows the count of the weapon in hand: its digits' box on the bar's 320 x 200 design
// screen, which spans the whole window.
Box ammunition_digits(const Box& window) {
  const int width = window.right - window.left, height = window.bottom - window.top;
  return {window.left + 196 * width / 320, window.top + 183 * height / 200, window.left + 220 * width / 320,
          window.top + 194 * height / 200};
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
  ASSERT_TRUE(display.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync"));
  const std::string shots = folder.path().string() + "/screen.ppm";

  // The level is drawn: the whole window, in many colours.
  const Screen entered = settled(display, shots);
  ASSERT_FALSE(entered.pixels.empty()) << "the screen does not settle once the level is entered";
  const Box window = painted(entered);
  EXPECT_EQ(window.right - window.left, 640);
  EXPECT_EQ(window.bottom - window.top, 480);
  const std::set<uint32_t> colours(entered.pixels.begin(), entered.pixels.end());
  EXPECT_GE(colours.size(), 32u);

  // Walking forward for a second moves the view: most of the picture changes.
  hold(display, "Up", std::chrono::seconds(1));
  const Screen walked = settled(display, shots);
  ASSERT_EQ(walked.pixels.size(), entered.pixels.size()) << "the screen does not settle after the walk";
  EXPECT_GT(changed(entered, walked, window), 640 * 480 / 5);

  // Firing spends ammunition: the count in the status bar changes, though the player stands still.
  const Box ammunition = ammunition_digits(window);
  hold(display, "Control_L", std::chrono::milliseconds(500));
  const Screen fired = settled(display, shots);
  ASSERT_EQ(fired.pixels.size(), entered.pixels.size()) << "the screen does not settle after firing";
  EXPECT_EQ(changed(entered, walked, ammunition), 0) << "the count changes by walking";
  EXPECT_GT(changed(walked, fired, ammunition), 0);

  display.xdotool("keydown Control_L keydown Alt_L keydown Delete");
  EXPECT_EQ(program.exit_status(), 0) << program.output();
  EXPECT_TRUE(program.prints("Quick Exit.", 1)) << program.output();
}
