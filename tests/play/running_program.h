// The shipped program as a child process in a real window on a virtual X server: its standard input answers
// the data-set question, its output goes to a file that the test reads while it runs.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/virtual_display.h"

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunningProgram {
 public:
  // Runs in `folder`, which holds its settings and takes its output; `audio` is the environment that chooses
  // SDL's sound output.
  RunningProgram(const VirtualDisplay& display, const std::string& folder, const std::string& arguments,
                 const std::string& audio = "SDL_AUDIODRIVER=dummy")
      : output_(folder + "/output.txt") {
    const std::string command =
        "cd '" + folder + "' && echo y | DISPLAY=" + display.display() + " SDL_VIDEODRIVER=x11 " + audio +
        " LSAN_OPTIONS=suppressions=" + BRAX_LSAN_SUPPRESSIONS + " exec timeout 60 '" + std::getenv("BRAX_PROGRAM") +
        "' -game_dir '" + std::getenv("BRAX_STARTER") + "' " + arguments + " >'" + output_ + "' 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  std::string output() const { return read_text(output_); }

  // Waits up to `seconds` for the output to hold the text.
  bool prints(const std::string& text, int seconds = 30) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits up to `seconds` for the program to end; its exit status, or -1.
  int exit_status(int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  std::string output_;
  pid_t pid_ = -1;
  bool exited_ = false;
};
