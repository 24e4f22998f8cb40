// Two shipped programs on two virtual X servers play the first level against each other over loopback, through
// each of the two transports:
// both find each other, agree on version and data, enter the level together and run in lock step; one leaves
// by the console's quit, which travels as its input, and the other plays on alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "network_machines.h"
#include "running_program.h"
#include "support/loopback_ports.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"

namespace {

const char* const window_settings = "[Screen Setup]\nFullscreen = 0\nScreenWidth = 640\nScreenHeight = 480\n";

// Each machine's folder: its settings, and the network file naming its own port and the other's.
std::string machine_folder(const TestFolder& folder, const std::string& name, int own_port, int other_port) {
  const std::filesystem::path path = folder.path() / name;
  std::filesystem::create_directory(path);
  folder.write(name + "/brax3d.cfg", window_settings);
  folder.write(name + "/net.cfg", "interface 127.0.0.1:" + std::to_string(own_port) +
                                      "\nmode peer\nallow 127.0.0.1:" + std::to_string(other_port) + "\n");
  return path.string();
}

}  // namespace

class NetworkGame : public ::testing::TestWithParam<const char*> {};

TEST_P(NetworkGame, TwoMachinesEnterTheLevelTogetherAndOneLeavesTheOtherPlaying) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  VirtualDisplay first_screen, second_screen;
  ASSERT_TRUE(first_screen.accepts_clients());
  ASSERT_TRUE(second_screen.accepts_clients());
  TestFolder folder;
  const std::vector<uint16_t> ports = free_loopback_ports(2);
  ASSERT_EQ(ports.size(), 2u);
  const std::string arguments = std::string(GetParam()) + " -net net.cfg /v1 /l1";
  RunningProgram first(first_screen, machine_folder(folder, "first", ports[0], ports[1]), arguments);
  RunningProgram second(second_screen, machine_folder(folder, "second", ports[1], ports[0]), arguments);

  for (RunningProgram* machine : {&first, &second}) {
    ASSERT_TRUE(machine->prints("Multiplayer initialized.")) << machine->output();
    ASSERT_TRUE(machine->prints("filename=E1L1.MAP")) << machine->output();
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));

  ASSERT_TRUE(type_console_command(first_screen, first, "/quit")) << first.output();
  // The leaver sees the game's totals, then the exit picture, each until a key: a key a second until it
  // has gone, however slowly a loaded machine draws them.
  int status = -1;
  for (int second = 0; second < 30 && status == -1; ++second) {
    status = first.exit_status(1);
    if (status == -1) first_screen.xdotool("keydown space sleep 0.25 keyup space");
  }
  EXPECT_EQ(status, 0) << first.output();
  EXPECT_TRUE(first.prints("]/QUIT", 1)) << first.output();

  // The other machine is not left waiting for the input of the one that left.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  second_screen.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync");
  second_screen.xdotool("keydown Control_L keydown Alt_L keydown Delete");
  EXPECT_EQ(second.exit_status(), 0) << second.output();
  EXPECT_TRUE(second.prints("Quick Exit.", 1)) << second.output();
}

INSTANTIATE_TEST_SUITE_P(Transports, NetworkGame, ::testing::Values("", "-netmode_stable"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] ? "Stable" : "Udp");
                         });
