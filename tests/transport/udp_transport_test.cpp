// Three real processes find each other over loopback with each transport, are numbered by their IDs, and
// pass each other packets that arrive once and in order, also when they greet each other one at a time or
// one of them leaves without a word; two find each other by broadcast between network namespaces of the
// test's own. A machine that cannot make a socket at all ends the start with the socket service's report.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/util.h"
#include "os/clock.h"
#include "os/udp_socket.h"
#include "platform/game_clock.h"
#include "support/loopback_ports.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/greeting.h"
#include "transport/player_list.h"
#include "transport/stable.h"
#include "transport/udp.h"

namespace {

constexpr int packets_each = 40;
// A player's rounds of about a millisecond: at most this many to hear everything the others send, then this
// many more to stay, so that the others' last packets are acknowledged.
constexpr int hearing_limit_rounds = 20000;
constexpr int lingering_rounds = 2000;

struct transport {
  void (*startup)(uint8_t, uint8_t, uint8_t);
  void (*shutdown)();
  void (*send)(int32_t, const void*, int32_t);
  int16_t (*receive)(int16_t*, void*);
  bool (*gone)(int32_t);
};
const transport udp = {udp_startup, udp_shutdown, udp_send, udp_receive, udp_peer_gone};
const transport stable = {stable_startup, stable_shutdown, stable_send, stable_receive, stable_peer_gone};

void start(const transport& t, const std::string& file) {
  std::string a0 = "brax3d", a1 = "-net";
  std::string a2 = file;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  set_program_arguments(3, argv);
  clock_startup(120);
  t.startup(0, 0, 0);
}

// One player's life in a child process: start, send numbered packets to everybody, hear those of the
// `senders` others who stay, and find the transport given up on those who went away.
int play(const transport& t, const std::string& file, int players, int senders) {
  start(t, file);
  if (netplayercount != players) return 10;
  std::vector<int> next_expected(players, 0);
  int heard = 0;
  for (int round = 0; round < hearing_limit_rounds && (round < packets_each || heard < packets_each * senders);
       ++round) {
    if (round < packets_each) {
      for (int p = 0; p < players; ++p) {
        if (p == myconnectindex) continue;
        const uint8_t packet[3] = {17, static_cast<uint8_t>(myconnectindex), static_cast<uint8_t>(round)};
        t.send(p, packet, 3);
      }
    }
    clock_advance();
    uint8_t buffer[2048];
    int16_t sender = -1;
    for (int16_t length; (length = t.receive(&sender, buffer)) > 0;) {
      if (length != 3 || buffer[1] != sender || buffer[2] != next_expected[sender]) return 20;
      ++next_expected[sender];
      ++heard;
    }
    os_sleep_ms(1);
  }
  for (int round = 0; round < lingering_rounds; ++round) {
    clock_advance();
    uint8_t buffer[2048];
    int16_t sender;
    while (t.receive(&sender, buffer) > 0) {
    }
    os_sleep_ms(1);
  }
  int given_up = 0;
  for (int p = 0; p < players; ++p) given_up += t.gone(p);
  t.shutdown();
  std::printf("heard %d of %d, gave up on %d\n", heard, packets_each * senders, given_up);
  // A player who finished first may have gone too.
  if (given_up < players - 1 - senders) return 40;
  return heard == packets_each * senders ? 0 : 30;
}

int play(const transport& t, const std::string& file, int players) { return play(t, file, players, players - 1); }

// The last player of the files goes away after the start without a goodbye; the others play on.
enum class variant { plain, stun, one_leaves };

void three_players(const transport& t, variant how = variant::plain) {
  constexpr int players = 3;
  const std::vector<uint16_t> ports = free_loopback_ports(players);
  ASSERT_EQ(ports.size(), static_cast<size_t>(players));
  TestFolder folder;
  std::vector<std::string> files;
  for (int k = 0; k < players; ++k) {
    std::string text = "interface 127.0.0.1:" + std::to_string(ports[k]) + "\nmode peer\n";
    for (int j = 0; j < players; ++j)
      if (j != k) text += "allow 127.0.0.1:" + std::to_string(ports[j]) + "\n";
    files.push_back(folder.file("player" + std::to_string(k) + ".cfg"));
    std::ofstream(files.back()) << text;
  }
  std::vector<pid_t> children;
  for (int k = 0; k < players; ++k) {
    const pid_t child = fork();
    if (child == 0) {
      freopen(folder.file("log" + std::to_string(k) + ".txt").c_str(), "w", stdout);
      stunmode = how == variant::stun;
      int status = 0;
      if (how == variant::one_leaves && k == players - 1) {
        start(t, files[k]);
        os_sleep_ms(500);
        t.shutdown();
      } else {
        status = play(t, files[k], players, how == variant::one_leaves ? players - 2 : players - 1);
      }
      std::fflush(stdout);
      _exit(status);
    }
    children.push_back(child);
  }
  for (int k = 0; k < players; ++k) {
    int status = 0;
    waitpid(children[k], &status, 0);
    const std::vector<uint8_t> log = folder.read("log" + std::to_string(k) + ".txt");
    const std::string text(log.begin(), log.end());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "player " << k << " status " << WEXITSTATUS(status) << "\n"
        << text;
    EXPECT_TRUE(text.find("Everyone ready! We are player #") != std::string::npos ||
                text.find("All players are ready. Start sending game data...") != std::string::npos)
        << text;
    const std::string first_allowed = "127.0.0.1:" + std::to_string(ports[k == 0 ? 1 : 0]);
    if (how == variant::stun) {
      // Until the first player of the file has answered, nobody else is greeted.
      EXPECT_NE(text.find("Stun is currently Enabled\n"), std::string::npos) << text;
      const std::string before_heard = text.substr(0, text.find("Heard from"));
      for (size_t at = 0; (at = before_heard.find("ending greeting to ", at)) != std::string::npos; ++at)
        EXPECT_EQ(before_heard.compare(at + 19, first_allowed.size() + 3, first_allowed + "..."), 0) << text;
    }
    if (how == variant::one_leaves && k < players - 1 && &t == &udp) {
      EXPECT_NE(text.find("127.0.0.1:" + std::to_string(ports[players - 1]) +
                          " refused packets. He either crashed or quited abruptly. Please restart.\n"),
                std::string::npos)
          << text;
    }
  }
}

}  // namespace

TEST(UdpTransport, ThreePlayersOnLoopbackExchangePacketsInOrder) { three_players(udp); }

TEST(StableTransport, ThreePlayersOnLoopbackExchangePacketsInOrder) { three_players(stable); }

TEST(UdpTransport, PlayersGreetedOneAtATimeFindEachOther) { three_players(udp, variant::stun); }

TEST(UdpTransport, APlayerWhosePortRefusesIsDroppedAndTheOthersPlayOn) { three_players(udp, variant::one_leaves); }

TEST(StableTransport, APlayerWhoseConnectionClosesIsGivenUpAndTheOthersPlayOn) {
  three_players(stable, variant::one_leaves);
}

namespace {

// One of two players who leave together, as every player does when one quits at the menus: a few packets, a
// keep-alive last (its datagram is as long as a greeting), and at once the shutdown, which waits for what the
// other has not confirmed, for three seconds at most. The result is 0 when that wait ended well before.
constexpr uint64_t prompt_shutdown_ms = 2000;

int leave_at_once(const std::string& file) {
  start(udp, file);
  if (netplayercount != 2) return 10;
  const int16_t other = static_cast<int16_t>(1 - myconnectindex);
  for (int i = 0; i < 3; ++i) {
    const uint8_t packet[3] = {17, static_cast<uint8_t>(myconnectindex), static_cast<uint8_t>(i)};
    udp_send(other, packet, 3);
  }
  const uint8_t keep_alive = 127;
  udp_send(other, &keep_alive, 1);
  const uint64_t start_us = os_clock_us();
  udp_shutdown();
  const uint64_t waited_ms = (os_clock_us() - start_us) / 1000;
  std::printf("shutdown took %d ms\n", static_cast<int>(waited_ms));
  return waited_ms < prompt_shutdown_ms ? 0 : 50;
}

}  // namespace

TEST(UdpTransport, PlayersWhoLeaveTogetherConfirmEachOthersLastPacketsAtOnce) {
  const std::vector<uint16_t> ports = free_loopback_ports(2);
  ASSERT_EQ(ports.size(), 2u);
  TestFolder folder;
  std::vector<pid_t> children;
  for (int k = 0; k < 2; ++k) {
    const std::string file = folder.file("player" + std::to_string(k) + ".cfg");
    std::ofstream(file) << "interface 127.0.0.1:" << ports[k] << "\nallow 127.0.0.1:" << ports[1 - k] << "\n";
    const pid_t child = fork();
    if (child == 0) {
      freopen(folder.file("log" + std::to_string(k) + ".txt").c_str(), "w", stdout);
      const int status = leave_at_once(file);
      std::fflush(stdout);
      _exit(status);
    }
    children.push_back(child);
  }
  for (int k = 0; k < 2; ++k) {
    int status = 0;
    waitpid(children[k], &status, 0);
    const std::vector<uint8_t> log = folder.read("log" + std::to_string(k) + ".txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "player " << k << " status " << WEXITSTATUS(status) << "\n"
        << std::string(log.begin(), log.end());
  }
}

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// Makes the calling process root of a user namespace of its own with a network namespace of its own, so that
// it may set up networks there without any privilege outside.
// A user and network namespace of the test's own, or, where user namespaces are not allowed to everybody but
// the test may make network namespaces itself, a network namespace alone.
bool enter_own_namespaces() {
  const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
    return write_file("/proc/self/setgroups", "deny") && write_file("/proc/self/uid_map", "0 " + uid + " 1") &&
           write_file("/proc/self/gid_map", "0 " + gid + " 1");
  return unshare(CLONE_NEWNET) == 0;
}

// This end of the line: its address 10.77.0.k on the device, which is also the default route, so that a
// broadcast goes out there.
bool bring_up(int k, const std::string& device) {
  return run("ip link set lo up") && run("ip addr add 10.77.0." + std::to_string(k + 1) + "/24 dev " + device) &&
         run("ip link set " + device + " up") && run("ip route add default dev " + device);
}

// A player that hears nobody is stopped after this.
constexpr unsigned lonely_player_limit_s = 20;
// A socket of the test's own greets a player every 100 ms, for ten seconds at most, and looks for its answer.
constexpr int greeting_round_ms = 100;
constexpr int greeting_limit_rounds = 100;

// Broadcasts must never reach the machine's own network, so the tests that send them fail, saying why, where
// the system gives them no network namespace of their own.
constexpr const char* no_namespaces = "no namespaces";
constexpr const char* namespaces_needed =
    "this test needs a network namespace of its own: run it as root, or allow unprivileged user namespaces";

// One player of the broadcast game: its log and its result go to the folder.
void broadcast_player(const TestFolder& folder, int k, const std::string& file, bool ready) {
  freopen(folder.file("log" + std::to_string(k) + ".txt").c_str(), "w", stdout);
  const int status = ready ? play(udp, file, 2) : 40;
  std::fflush(stdout);
  write_file(folder.file("status" + std::to_string(k) + ".txt"), std::to_string(status));
}

}  // namespace

// Two players in two network namespaces of the test's own, joined by a veth pair, find each other by
// broadcast: a socket on "any" hears its own greeting too, and neither takes itself for the other.
TEST(UdpTransport, TwoPlayersFindEachOtherByBroadcast) {
  TestFolder folder;
  const std::string file = folder.file("broadcast.cfg");
  std::ofstream(file) << "interface any\nmode peer\nbroadcast 1\n";
  const pid_t first = fork();
  if (first == 0) {
    // The first player makes the namespaces; the second lives in a network namespace of its own inside them.
    int made[2], wired[2];
    if (!enter_own_namespaces()) {
      write_file(folder.file("status0.txt"), no_namespaces);
      _exit(0);
    }
    if (pipe(made) != 0 || pipe(wired) != 0) {
      broadcast_player(folder, 0, file, false);
      _exit(0);
    }
    const pid_t second = fork();
    char byte = 0;
    if (second == 0) {
      const bool own = unshare(CLONE_NEWNET) == 0;
      const bool wired_up = write(made[1], &byte, 1) == 1 && read(wired[0], &byte, 1) == 1 && byte == 1;
      broadcast_player(folder, 1, file, own && wired_up && bring_up(1, "vb"));
      _exit(0);
    }
    const bool line = read(made[0], &byte, 1) == 1 &&
                      run("ip link add va type veth peer name vb netns " + std::to_string(second)) && bring_up(0, "va");
    byte = line ? 1 : 0;
    if (write(wired[1], &byte, 1) == 1) broadcast_player(folder, 0, file, line);
    waitpid(second, nullptr, 0);
    _exit(0);
  }
  waitpid(first, nullptr, 0);
  const std::vector<uint8_t> made = folder.read("status0.txt");
  ASSERT_NE(std::string(made.begin(), made.end()), no_namespaces) << namespaces_needed;
  for (int k = 0; k < 2; ++k) {
    const std::vector<uint8_t> log = folder.read("log" + std::to_string(k) + ".txt");
    const std::vector<uint8_t> result = folder.read("status" + std::to_string(k) + ".txt");
    const std::string text(log.begin(), log.end());
    EXPECT_EQ(std::string(result.begin(), result.end()), "0") << "player " << k << "\n" << text;
    EXPECT_NE(text.find("Heard from 10.77.0." + std::to_string(2 - k) + ":1635"), std::string::npos) << text;
  }
}

// In a broadcast game anybody may send to the port. A datagram that is no greeting, and a greeting of ID 0,
// which no player draws, take nobody's place: the player who greets after them is heard and answered. The
// player and the senders share a network namespace of the test's own, with nothing but the loopback in it.
TEST(UdpTransport, ABroadcastGameGivesNoPlaceToWhatIsNoGreeting) {
  TestFolder folder;
  const std::string file = folder.file("broadcast.cfg");
  std::ofstream(file) << "interface any:1635\nmode peer\nbroadcast 1\n";
  const std::string log = folder.file("log.txt"), result = folder.file("status.txt");
  const pid_t test = fork();
  if (test == 0) {
    if (!enter_own_namespaces() || !run("ip link set lo up")) {
      write_file(result, no_namespaces);
      _exit(0);
    }
    const pid_t player = fork();
    if (player == 0) {
      freopen(log.c_str(), "w", stdout);
      alarm(lonely_player_limit_s);
      start(udp, file);
      _exit(netplayercount == 2 ? 0 : 1);
    }
    auto logged = [&](const std::string& text) {
      const std::vector<uint8_t> bytes = folder.read("log.txt");
      return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
    };
    for (int round = 0; round < greeting_limit_rounds && !logged("Waiting for 1 player..."); ++round)
      os_sleep_ms(greeting_round_ms);
    udpopenerror error;
    const int32_t stray = udp_socket_open(0x7F000001, 0, error), greeter = udp_socket_open(0x7F000001, 0, error);
    const udpendpoint to{0x7F000001, 1635};
    const uint8_t junk[3] = {1, 2, 3}, nobody[6] = {0, 0, 0, 0xF5, 0, 0}, greeting[6] = {0, 0, 0, 0xF5, 0x34, 0x12};
    udp_socket_send(stray, to, junk, sizeof junk);
    udp_socket_send(stray, to, nobody, sizeof nobody);
    os_sleep_ms(100);
    bool answered = false;
    for (int round = 0; round < greeting_limit_rounds && !answered; ++round) {
      udp_socket_send(greeter, to, greeting, sizeof greeting);
      os_sleep_ms(greeting_round_ms);
      udpendpoint from{};
      uint8_t reply[8];
      answered = udp_socket_receive(greeter, from, reply, sizeof reply) == 6 && reply[3] == 0xF5;
    }
    int status = -1;
    waitpid(player, &status, 0);
    write_file(result, answered && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "0" : "1");
    _exit(0);
  }
  waitpid(test, nullptr, 0);
  const std::vector<uint8_t> status = folder.read("status.txt"), text = folder.read("log.txt");
  ASSERT_NE(std::string(status.begin(), status.end()), no_namespaces) << namespaces_needed;
  EXPECT_EQ(std::string(status.begin(), status.end()), "0") << std::string(text.begin(), text.end());
  EXPECT_NE(std::string(text.begin(), text.end()).find("Heard from 127.0.0.1:"), std::string::npos);
}

namespace {

constexpr uint32_t loopback = 0x7F000001;

// The ID of the next greeting that comes to `socket`, 0 when none comes in time. `greeting`, when given, is
// sent to `to` before each look.
uint16_t heard_id(int32_t socket, const udpendpoint& to = {}, const uint8_t* greeting = nullptr) {
  for (int round = 0; round < greeting_limit_rounds; ++round) {
    if (greeting) udp_socket_send(socket, to, greeting, greeting_bytes);
    os_sleep_ms(greeting_round_ms);
    udpendpoint from{};
    uint8_t reply[8];
    if (udp_socket_receive(socket, from, reply, sizeof reply) == greeting_bytes && reply[3] == greeting_mark)
      return greeting_id(reply);
  }
  return 0;
}

// The start of a player at `player`, in a child process, meets another player who drew the same ID: `other`,
// a socket of the test's own, learns the player's ID through `learn` and greets the player with it until the
// start has ended. The result is the child's exit status, -1 when its start did not end.
template <typename Learn>
int tied_start(const std::string& file, const std::string& log, int32_t other, const udpendpoint& player, Learn learn) {
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "r", stdin);
    freopen(log.c_str(), "w", stdout);
    alarm(lonely_player_limit_s);
    start(udp, file);
    _exit(0);
  }
  const auto tie = greeting(learn());
  int status = -1;
  for (int round = 0; round < greeting_limit_rounds && waitpid(child, &status, WNOHANG) != child; ++round) {
    udp_socket_send(other, player, tie.data(), greeting_bytes);
    os_sleep_ms(greeting_round_ms);
    status = -1;
  }
  if (status == -1) waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

::testing::AssertionResult tie_stopped_the_start(int status, const std::vector<uint8_t>& log) {
  const std::string text(log.begin(), log.end());
  if (status == 1 &&
      text.find("ERROR: Two players have the same random ID!\nERROR: Please restart the game to generate new IDs.\n") !=
          std::string::npos &&
      text.find("Network transport initialization failed!") != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << status << "\n" << text;
}

}  // namespace

// Two players who drew the same ID cannot be numbered by it: both stop their start with the two lines that say
// so, and the start's failure. The other player is a socket of the test's own, which answers the player's
// greeting with the player's own ID.
TEST(UdpTransport, PlayersWhoDrewTheSameIdStopTheStart) {
  const std::vector<uint16_t> ports = free_loopback_ports(2);
  ASSERT_EQ(ports.size(), 2u);
  TestFolder folder;
  const std::string file = folder.file("player.cfg"), log = folder.file("log.txt");
  std::ofstream(file) << "interface 127.0.0.1:" << ports[0] << "\nallow 127.0.0.1:" << ports[1] << "\n";
  udpopenerror error;
  const int32_t other = udp_socket_open(loopback, ports[1], error);
  ASSERT_GE(other, 0) << error.text;
  const int status = tied_start(file, log, other, {loopback, ports[0]}, [&] { return heard_id(other); });
  udp_socket_close(other);
  EXPECT_TRUE(tie_stopped_the_start(status, folder.read("log.txt")));
}

// In a broadcast game a socket on "any" hears its own broadcast, and must tell it from another player's
// greeting by where it comes from: one who drew the same ID is heard, and the start stops as in a game of
// listed players. The first of the test's two sockets is heard with an ID of its own, and learns the player's
// from its answer; the second greets with that one. They and the player share a network namespace of the
// test's own, with nothing but the loopback in it.
TEST(UdpTransport, BroadcastPlayersWhoDrewTheSameIdStopTheStart) {
  TestFolder folder;
  const std::string file = folder.file("broadcast.cfg"), log = folder.file("log.txt");
  std::ofstream(file) << "interface any:1635\nmode peer\nbroadcast 2\n";
  const std::string result = folder.file("status.txt");
  const pid_t test = fork();
  if (test == 0) {
    if (!enter_own_namespaces() || !run("ip link set lo up")) {
      write_file(result, no_namespaces);
      _exit(0);
    }
    udpopenerror error;
    const int32_t first = udp_socket_open(loopback, 0, error), second = udp_socket_open(loopback, 0, error);
    const udpendpoint player{loopback, 1635};
    const auto own = greeting(0x1234);
    const int status = tied_start(file, log, second, player, [&] { return heard_id(first, player, own.data()); });
    write_file(result, std::to_string(status));
    _exit(0);
  }
  waitpid(test, nullptr, 0);
  const std::vector<uint8_t> status = folder.read("status.txt");
  ASSERT_NE(std::string(status.begin(), status.end()), no_namespaces) << namespaces_needed;
  EXPECT_TRUE(
      tie_stopped_the_start(std::atoi(std::string(status.begin(), status.end()).c_str()), folder.read("log.txt")));
}

TEST(UdpTransport, WithoutASocketToSpareTheStartEndsWithTheServicesReport) {
  TestFolder folder;
  const std::string file = folder.file("player.cfg");
  const std::vector<uint16_t> ports = free_loopback_ports(1);
  ASSERT_EQ(ports.size(), 1u);
  std::ofstream(file) << "interface 127.0.0.1:" << ports[0] << "\nallow 127.0.0.2\n";
  OutputCapture output;
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit none = limit;
  none.rlim_cur = 3;
  int status = -1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  status = exit_status_of([&] { start(udp, file); });
  setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(output.contains("initializing WinSock...\nWinSock failed to initialize! [err==24].\n")) << output.text();
  EXPECT_TRUE(output.contains("Network transport initialization failed!"));
  EXPECT_FALSE(output.contains("Setting up UDP interface"));
  set_player_list(1, 0);
}
