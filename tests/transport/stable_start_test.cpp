// A player who leaves while the start over ENet is under way: before its ready message came, the start of the
// other ends with a message naming it; after, the game starts and the transport has given it up. A player who
// greets with the other's own ID ends the other's start with the message that says so. The player who
// stays runs in a child process that the test ends itself when it waits too long; the one who leaves is a bare
// ENet host of the test's own.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/util.h"
#include "os/clock.h"
#include "platform/game_clock.h"
#include "support/loopback_ports.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/greeting.h"
#include "transport/player_list.h"
#include "transport/stable.h"

namespace {

// When the other player leaves; or, `ties`, it greets with the ID of the one who stays, then leaves.
enum class leaves { after_connecting, after_greeting, after_ready, ties };

// How long the player who stays looks for the transport to give up the one who left, once the game runs.
constexpr uint64_t give_up_limit_us = 10'000'000;
// How long the player who leaves waits for the other's connection, and then for its greeting.
constexpr int start_step_limit_ms = 10'000;
// How long it waits for its closed connection to be confirmed.
constexpr int close_limit_ms = 3'000;
// How long it stays, when it greeted with the other's ID, for the other to see the pair.
constexpr int tie_seen_ms = 1'000;
// How long the test waits for the start of the player who stays to end, one way or the other.
constexpr uint64_t stay_limit_us = 20'000'000;

// The player who stays: the result is the start's exit status, or 0 once the game runs and the other player is
// given up, 2 when it never is.
int stay(const std::string& file) {
  std::string a0 = "brax3d", a1 = "-net", a2 = file;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  set_program_arguments(3, argv);
  clock_startup(120);
  const int status = exit_status_of([] { stable_startup(0, 0, 0); });
  if (status != -1) return status;
  const int other = 1 - myconnectindex;
  const uint64_t start = os_clock_us();
  while (!stable_peer_gone(other) && os_clock_us() - start < give_up_limit_us) {
    uint8_t buffer[2048];
    int16_t sender;
    while (stable_receive(&sender, buffer) > 0) {
    }
    os_sleep_ms(1);
  }
  const bool gone = stable_peer_gone(other);
  stable_shutdown();
  return gone ? 0 : 2;
}

// Waits for an event of `type` for at most `ms`; the caller destroys a packet it is handed.
bool await_event(ENetHost* host, ENetEventType type, ENetEvent& event, int ms) {
  const uint64_t start = os_clock_us();
  while (os_clock_us() - start < static_cast<uint64_t>(ms) * 1000) {
    if (enet_host_service(host, &event, 10) <= 0) continue;
    if (event.type == type) return true;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  return false;
}

void send(ENetPeer* peer, const void* data, size_t length) {
  enet_peer_send(peer, 0, enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE));
}

// The player who leaves, at 127.0.0.1:`port`: it takes the other's connection, waits for its greeting, says as
// much of its own start as `when` lets it and closes the connection.
void leave(int port, leaves when) {
  ASSERT_EQ(enet_initialize(), 0);
  ENetAddress own{};
  enet_address_set_host(&own, "127.0.0.1");
  own.port = static_cast<uint16_t>(port);
  ENetHost* host = enet_host_create(&own, 2, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetEvent event;
  EXPECT_TRUE(await_event(host, ENET_EVENT_TYPE_CONNECT, event, start_step_limit_ms));
  ENetPeer* peer = event.peer;
  uint16_t other_id = 0;
  if (await_event(host, ENET_EVENT_TYPE_RECEIVE, event, start_step_limit_ms)) {
    if (event.packet->dataLength == greeting_bytes) other_id = greeting_id(event.packet->data);
    enet_packet_destroy(event.packet);
  }
  EXPECT_NE(other_id, 0);
  if (when != leaves::after_connecting) {
    const auto message = greeting(when == leaves::ties ? other_id : other_id == 77 ? 78 : 77);
    send(peer, message.data(), message.size());
  }
  if (when == leaves::after_ready) send(peer, &stable_ready_mark, 1);
  if (when == leaves::ties) await_event(host, ENET_EVENT_TYPE_DISCONNECT, event, tie_seen_ms);
  enet_peer_disconnect_later(peer, 0);
  await_event(host, ENET_EVENT_TYPE_DISCONNECT, event, close_limit_ms);
  enet_host_destroy(host);
  enet_deinitialize();
}

}  // namespace

TEST(StableTransport, APlayerLostDuringTheStartOrOfTheSameIdEndsItUnlessItWasReady) {
  const struct {
    leaves when;
    const char* what;
    int status;  // of the player who stays
    bool named;  // the start ends with a message naming the player who left
  } cases[] = {{leaves::after_connecting, "without a greeting", 1, true},
               {leaves::after_greeting, "after its greeting", 1, true},
               {leaves::after_ready, "after its ready message", 0, false},
               {leaves::ties, "with the same ID", 1, false}};
  for (const auto& [when, what, status, named] : cases) {
    // The lower port connects, so the one who stays makes the connection.
    const std::vector<uint16_t> ports = free_loopback_ports(2);
    ASSERT_EQ(ports.size(), 2u);
    const int stay_port = ports[0], leave_port = ports[1];
    TestFolder folder;
    const std::string file = folder.file("stay.cfg");
    folder.write("stay.cfg", "interface 127.0.0.1:" + std::to_string(stay_port) +
                                 "\nallow 127.0.0.1:" + std::to_string(leave_port) + "\n");
    const std::string log = folder.file("log.txt");
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "r", stdin);
      std::freopen(log.c_str(), "w", stdout);
      const int result = stay(file);
      std::fflush(stdout);
      _exit(result);
    }
    leave(leave_port, when);
    int wait_status = 0;
    const uint64_t start = os_clock_us();
    bool ended = false;
    while (!(ended = waitpid(child, &wait_status, WNOHANG) == child) && os_clock_us() - start < stay_limit_us)
      os_sleep_ms(10);
    const std::vector<uint8_t> bytes = folder.read("log.txt");
    const std::string text(bytes.begin(), bytes.end());
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      ADD_FAILURE() << "the start still waits for a player who left " << what << "\n" << text;
      continue;
    }
    ASSERT_TRUE(WIFEXITED(wait_status));
    EXPECT_EQ(WEXITSTATUS(wait_status), status) << what << "\n" << text;
    if (when != leaves::ties) {
      EXPECT_NE(text.find("DISCONNECT: someone left!\n"), std::string::npos) << text;
    }
    const std::string left = "127.0.0.1:" + std::to_string(leave_port) + " left before the game began";
    EXPECT_EQ(text.find(left) != std::string::npos, named) << text;
    const bool tie_told = text.find("Two players with the same Unique ID found, please restart") != std::string::npos;
    EXPECT_EQ(tie_told, when == leaves::ties) << text;
    EXPECT_EQ(text.find("Please copy that screen"), std::string::npos) << text;
  }
}
