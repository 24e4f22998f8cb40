// Console prompts fed from a pipe: only accepted keys count, and the end of input is an answer too.
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(ConsolePrompt, EndOfInputIsMinusOne) {
  with_input("q", [] {
    EXPECT_EQ(os_read_accepted_key("yn"), -1);
    EXPECT_EQ(os_read_console_key(), -1);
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
