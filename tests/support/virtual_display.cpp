// Xvfb started by the test itself.
#include "support/virtual_display.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// Starts an X server for a test, drives it through command-line tools, and can run the current
// test again on it in a child process. The child finds this variable in its environment, which is
// how on_own_virtual_display tells the rerun from the first run. A test has to ask that before it
// calls rerun_on_virtual_display, or each child would start another.
constexpr const char* inside_marker = "BRAX_UNDER_XVFB";
}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height, bool resets_when_empty) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int ready[2];
  // On failure pid_ stays -1 and the display name empty, which callers take as not started.
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(ready[1]);
    const char* reset = resets_when_empty ? nullptr : "-noreset";  // the server that resets ends its list here
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", reset,
           static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit skips the exit handlers and buffered output inherited
    // from the test program.
    _exit(127);
  }
  // With the parent's copy of the write end open, the read below would never see end of file if
  // the server died.
  close(ready[1]);
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (!number.empty()) display_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // A kill with pid -1 would signal every process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool VirtualDisplay::accepts_clients() const {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (xdotool("getmouselocation")) return true;
    usleep(50000);
  }
  return false;
}

// A command gives up after a minute: a search that waits for a window which never comes (its program has
// ended) would otherwise hold the test for ever.
bool VirtualDisplay::xdotool(const std::string& arguments) const {
  const std::string command = "DISPLAY=" + display_ + " timeout 60 xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool VirtualDisplay::screenshot(const std::string& path) const {
  const std::string command =
      "DISPLAY=" + display_ + " timeout 60 import -window root -depth 8 'ppm:" + path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool virtual_display_tools_present() {
  return std::system(
             "command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null "
             "2>&1") == 0;
}

bool on_own_virtual_display() { return std::getenv(inside_marker) != nullptr; }

void rerun_on_virtual_display(int width, int height, int seconds, bool resets_when_empty) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = std::string(info->test_suite_name()) + "." + info->name();
  char self[4096] = {};
  // readlink adds no terminator, so the last byte of the zeroed buffer is kept out of its reach.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  VirtualDisplay server(width, height, resets_when_empty);
  ASSERT_FALSE(server.display().empty()) << "the virtual X server did not start";
  ASSERT_TRUE(server.accepts_clients()) << "the virtual X server on " << server.display() << " takes no clients";
  const std::string output = "/tmp/brax-real-window-" + std::to_string(getpid()) + ".txt";
  const std::string command = "env DISPLAY=" + server.display() + " SDL_VIDEODRIVER=x11 " + inside_marker +
                              "=1 LSAN_OPTIONS=suppressions=" + BRAX_LSAN_SUPPRESSIONS + " timeout -k 5 " +
                              std::to_string(seconds) + " '" + self + "' --gtest_filter=" + test + " >" + output +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream file(output);
  const std::string printed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::remove(output.c_str());
  // The exit code means something only after a normal exit, so this is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << printed;
}
