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

// What a machine needs beyond its folder and arguments.
struct ProgramSetting {
  const VirtualDisplay* display = nullptr;      // none: the dummy video driver, no window and no keys
  std::string game_dir;                         // empty: the starter data
  int seconds = 60;                             // the program is stopped after this long
  std::string audio = "SDL_AUDIODRIVER=dummy";  // the environment that chooses SDL's sound output
};

class RunningProgram {
 public:
  // Runs in `folder`, which holds its settings and takes its output; `audio` is the environment that chooses
  // SDL's sound output.
  RunningProgram(const VirtualDisplay& display, const std::string& folder, const std::string& arguments,
                 const std::string& audio = "SDL_AUDIODRIVER=dummy")
      : RunningProgram(ProgramSetting{.display = &display, .game_dir = "", .seconds = 60, .audio = audio}, folder,
                       arguments) {}
  RunningProgram(const ProgramSetting& setting, const std::string& folder, const std::string& arguments)
      : output_(folder + "/output.txt") {
    const std::string video = setting.display ? "DISPLAY=" + setting.display->display() + " SDL_VIDEODRIVER=x11"
                                              : std::string("SDL_VIDEODRIVER=dummy");
    const std::string game_dir = setting.game_dir.empty() ? std::getenv("BRAX_STARTER") : setting.game_dir;
    // The shell becomes the timer, which passes a stop request on to the program and kills it when that is
    // not enough.
    std::ofstream(folder + "/standard_input.txt") << "y\n";
    const std::string command = "cd '" + folder + "' && " + video + " " + setting.audio +
                                " LSAN_OPTIONS=suppressions=" + BRAX_LSAN_SUPPRESSIONS + " exec timeout -k 5 " +
                                std::to_string(setting.seconds) + " '" + std::getenv("BRAX_PROGRAM") + "' -game_dir '" +
                                game_dir + "' " + arguments + " <standard_input.txt >'" + output_ + "' 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // A program still running is asked to stop, then made to.
  ~RunningProgram() {
    if (pid_ <= 0 || exited_) return;
    ask_to_stop();
    if (exit_status(10) == -1 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void ask_to_stop() const {
    if (pid_ > 0 && !exited_) kill(pid_, SIGTERM);
  }
  // Kills the program at once, as a crash would: it says nothing to anybody and leaves nothing in order.
  void kill_abruptly() const {
    if (pid_ <= 0 || exited_) return;
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    for (pid_t child; children >> child;) kill(child, SIGKILL);  // the timer's child is the program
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
