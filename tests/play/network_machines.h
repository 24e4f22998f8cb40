// A network game of several shipped programs on one machine: player k lives at host k + 1 of a network of
// loopback addresses, on a port that the system found free on every host of it (so that test programs run side
// by side never meet), in a folder of its own that is also its game folder, so that its settings, its picture
// file and its saved games are its own.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "running_program.h"
#include "support/loopback_ports.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"
#include "transport/network_file.h"

// Opens the console of the program in the display's window and gives it a command; the console stays open.
// True once the console echoes the command. The console takes the latest key once a frame, so on a loaded
// machine a key may come before the console has opened, or a letter may be overtaken by the next one within a
// long frame: it tries again, typing more slowly each time, and closes a console that took a wrong line first.
inline bool type_console_command(const VirtualDisplay& display, const RunningProgram& program,
                                 const std::string& command) {
  const auto keys = [&](const std::string& arguments) {
    display.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync");
    display.xdotool(arguments);
  };
  const auto press = [&](const std::string& key) { keys("keydown " + key + " sleep 0.25 keyup " + key); };
  std::string echo = "]";
  for (char c : command) echo += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int echoes = count_of(program.output(), echo);
  for (const int delay : {60, 150, 300, 600}) {
    const int lines = count_of(program.output(), "\n]");
    press("grave");
    keys("sleep 1 type --delay " + std::to_string(delay) + " '" + command + "'");  // it opens on a later frame
    press("Return");
    for (int tenth = 0; tenth < 30; ++tenth) {
      if (count_of(program.output(), echo) > echoes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (count_of(program.output(), "\n]") > lines) press("grave");
  }
  return false;
}

class NetworkMachines {
 public:
  // The hosts of the network are 1 to `hosts` - 1: the players from 1 up, and the relays and strangers of a
  // test above them.
  static constexpr uint32_t network = 0x7F2A0000;  // 127.42.0.0
  static constexpr int hosts = 48;
  static std::string host(int n) {
    if (n < 1 || n >= hosts) ADD_FAILURE() << "host " << n << " is outside the test's network";
    return address_text(network | static_cast<uint32_t>(n));
  }
  // The host and the port of the network, as a network file names them.
  std::string endpoint(int n) const { return host(n) + ":" + std::to_string(port_); }
  std::string address(int player) const { return endpoint(player + 1); }
  // The port of every host, 0 (and a failure of the test) when none was free on all of them.
  uint16_t port() const { return port_; }

  // `count` machines; the first `windows` of them get a virtual X server (and keys), the others the dummy
  // video driver.
  NetworkMachines(int count, int windows, int seconds)
      : count_(count), windows_(windows), seconds_(seconds), port_(free_loopback_port(addresses())) {
    for (int k = 0; k < windows; ++k) displays_.push_back(std::make_unique<VirtualDisplay>());
  }

  ~NetworkMachines() {
    for (auto& program : programs_) program->ask_to_stop();
  }
  NetworkMachines(const NetworkMachines&) = delete;
  NetworkMachines& operator=(const NetworkMachines&) = delete;

  bool displays_ready() const {
    for (const auto& display : displays_)
      if (!display->accepts_clients()) return false;
    return true;
  }

  // The network file of machine k: its own address, then the ones it plays with.
  void write_network_file(int k, const std::vector<std::string>& allowed, const std::string& own = "") {
    std::filesystem::create_directories(folder_.path() / name(k));
    std::string text = "interface " + (own.empty() ? address(k) : own) + "\nmode peer\n";
    for (const std::string& other : allowed) text += "allow " + other + "\n";
    folder_.write(name(k) + "/net.cfg", text);
  }

  // Machine k plays its sound into `file` (SDL's disk output, 16-bit stereo at 44100 frames a second) with
  // the music, the level's ambient sounds and the other players' sounds off, so that the test hears what else
  // it plays.
  void capture_sound(int k, const std::string& file) { sound_captures_[k] = file; }

  void start(const std::string& arguments) {
    for (int k = 0; k < count_; ++k) {
      const std::filesystem::path path = folder_.path() / name(k);
      std::filesystem::create_directories(path);
      const auto capture = sound_captures_.find(k);
      const bool heard = capture != sound_captures_.end();
      folder_.write(name(k) + "/brax3d.cfg",
                    std::string("[Screen Setup]\nFullscreen = 0\nScreenWidth = 640\n") + "ScreenHeight = 480\n" +
                        (heard ? "[Sound Setup]\nMusicToggle = 0\nAmbienceToggle = 0\nOpponentSoundToggle = 0\n" : ""));
      if (!std::filesystem::exists(path / "net.cfg")) {
        std::vector<std::string> others;
        for (int j = 0; j < count_; ++j)
          if (j != k) others.push_back(address(j));
        write_network_file(k, others);
      }
      for (const auto& entry : std::filesystem::directory_iterator(std::getenv("BRAX_STARTER"))) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() != ".sav" && entry.path().extension() != ".a")
          std::filesystem::create_symlink(entry.path(), path / file);
      }
      ProgramSetting setting{
          .display = k < windows_ ? displays_[k].get() : nullptr,
          .game_dir = path.string(),
          .seconds = seconds_,
          .audio = heard ? "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + capture->second + "' SDL_DISKAUDIODELAY=52"
                         : "SDL_AUDIODRIVER=dummy"};
      programs_.push_back(std::make_unique<RunningProgram>(setting, path.string(), "-net net.cfg " + arguments));
    }
  }

  int count() const { return count_; }
  RunningProgram& operator[](int k) { return *programs_[k]; }
  const VirtualDisplay& display(int k) const { return *displays_[k]; }
  std::filesystem::path folder(int k) const { return folder_.path() / name(k); }

  // Whether every machine prints the text within `seconds` (each waiting in turn).
  bool all_print(const std::string& text, int seconds = 30) {
    for (auto& program : programs_)
      if (!program->prints(text, seconds)) return false;
    return true;
  }

  // The player number a machine announces with `pattern` (one group of digits), -1 when none.
  int player_number(int k, const std::string& pattern) const {
    std::smatch match;
    const std::string output = programs_[k]->output();
    return std::regex_search(output, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
  }

  // Types into machine k's window.
  void keys(int k, const std::string& xdotool_arguments) const {
    displays_[k]->xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync");
    displays_[k]->xdotool(xdotool_arguments);
  }
  // Holds a key down for a quarter of a second: the menus look at the keys once a frame, and a frame may be long.
  void press(int k, const std::string& key) const { keys(k, "keydown " + key + " sleep 0.25 keyup " + key); }

  // Opens machine k's console and gives it a command; the console stays open (see `type_console_command`).
  bool console(int k, const std::string& command) const {
    return type_console_command(*displays_[k], *programs_[k], command);
  }
  void close_console(int k) const { press(k, "grave"); }

  // Whether the condition on machine k's output holds within three seconds.
  template <typename Condition>
  static bool eventually_prints(int, Condition condition) {
    for (int tenth = 0; tenth < 30; ++tenth) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Machine k's exit status once it has left: the exit pictures wait for a key, so it gets one a second.
  int leave(int k) {
    int status = -1;
    for (int second = 0; second < 30 && status == -1; ++second) {
      status = programs_[k]->exit_status(1);
      if (status == -1) press(k, "space");
    }
    return status;
  }

  // Machine k says `text` to everybody; true once its own message line shows it (keys typed while a level is
  // still being entered may be lost, so it tries again).
  bool chat(int k, const std::string& text) {
    std::string shown = "XBRAX: ";
    for (char c : text) shown += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const int delay : {60, 150, 300, 600}) {  // slower each time: a letter may be lost in a long frame
      press(k, "t");
      keys(k, "sleep 1 type --delay " + std::to_string(delay) + " '" + text + "'");
      press(k, "Return");
      if (programs_[k]->prints(shown, 3)) return true;
    }
    return false;
  }

 private:
  static std::string name(int k) { return "machine" + std::to_string(k); }
  static std::vector<uint32_t> addresses() {
    std::vector<uint32_t> all;
    for (uint32_t n = 1; n < hosts; ++n) all.push_back(network | n);
    return all;
  }

  int count_, windows_, seconds_;
  uint16_t port_;
  std::vector<std::unique_ptr<VirtualDisplay>> displays_;
  TestFolder folder_;
  std::vector<std::unique_ptr<RunningProgram>> programs_;
  std::map<int, std::string> sound_captures_;
};
