// Console prompts fed from a pipe or a terminal: only accepted keys count, a poll waits no longer than asked,
// and the end of input is an answer too.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "os/clock.h"
#include "os/console.h"

namespace {

// Runs `body` with standard input reading `input`.
template <typename Body>
void with_input(const std::string& input, Body&& body) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(write(pipe_fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(pipe_fds[1]);
  const int saved = dup(STDIN_FILENO);
  dup2(pipe_fds[0], STDIN_FILENO);
  close(pipe_fds[0]);
  body();
  dup2(saved, STDIN_FILENO);
  close(saved);
}

}  // namespace

TEST(ConsolePrompt, SkipsOtherKeysAndEchoesTheAcceptedOneInLowerCase) {
  with_input("x7Y", [] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(os_read_accepted_key("yn"), 'y');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "y");
  });
}

// A key typed on a terminal between two polls, while the terminal reads whole lines, still comes at the next
// poll; each poll waits no longer than asked, and leaves the terminal reading lines with echo.
TEST(ConsolePrompt, APollOfATerminalTakesTheKeyTypedBeforeIt) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int saved = dup(STDIN_FILENO);
  dup2(slave, STDIN_FILENO);
  const uint64_t before = os_clock_us();
  EXPECT_EQ(os_poll_console_key(20), console_no_key);
  const uint64_t waited = os_clock_us() - before;
  EXPECT_GE(waited, 15000u);
  EXPECT_LT(waited, 1000000u);
  ASSERT_EQ(write(master, "k", 1), 1);
  EXPECT_EQ(os_poll_console_key(1000), 'k');
  EXPECT_EQ(os_poll_console_key(0), console_no_key);
  termios after{};
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
  close(master);
  EXPECT_EQ(os_poll_console_key(1000), -1);  // the terminal hung up
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(slave);
}

TEST(ConsolePrompt, EndOfInputIsMinusOne) {
  with_input("q", [] {
    EXPECT_EQ(os_read_accepted_key("yn"), -1);
    EXPECT_EQ(os_read_console_key(), -1);
    EXPECT_EQ(os_poll_console_key(0), -1);
  });
}

// With standard input closed, a file opened next would take its number and a prompt would read that file.
TEST(ConsolePrompt, AClosedStandardInputAnswersNothing) {
  const int saved = dup(STDIN_FILENO);
  close(STDIN_FILENO);
  os_fill_closed_standard_streams();
  char name[] = "/tmp/brax3d_prompt_XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "yyyy", 4), 4);
  lseek(file, 0, SEEK_SET);
  const int key = os_read_accepted_key("yn");
  close(file);
  unlink(name);
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_NE(file, STDIN_FILENO);
  EXPECT_EQ(key, -1);
}
