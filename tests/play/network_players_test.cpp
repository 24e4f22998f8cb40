// Network games of many shipped programs on one machine, through each transport and in both schemes (peer to
// peer, and master and slaves, where the first player relays every input): sixteen players in one level;
// deathmatch and cooperative games of three and of sixteen that chat, taunt, save, change the level and load
// together, one machine of which cannot load, and that a player leaves; a machine killed in a level; and two playing
// through a relay that loses, repeats, reorders and delays their datagrams and then carries nothing for ten seconds.
// Their sync bytes agree throughout, or each program would report "Out Of Sync".
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/net/net_game.h"
#include "lossy_relay.h"
#include "network_machines.h"
#include "transport/udp_stream.h"

namespace {

constexpr const char* out_of_sync = "Out Of Sync";

bool stable(const char* transport) { return transport[0] != '\0'; }

// The index a machine announces for itself (the UDP transport counts from 1 in its log), -1 before it has.
int player_index(NetworkMachines& machines, int k, const char* transport) {
  const int number = stable(transport) ? machines.player_number(k, "You are player #(\\d+)")
                                       : machines.player_number(k, "We are player #(\\d+)");
  return number < 0 ? -1 : stable(transport) ? number : number - 1;
}

// The machine that is the first player of the list: the lowest ID over UDP, the highest over ENet.
int first_player(NetworkMachines& machines, const char* transport) {
  for (int k = 0; k < machines.count(); ++k)
    if (player_index(machines, k, transport) == 0) return k;
  return -1;
}

void pause_seconds(int seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

// Whether the condition holds within twenty seconds.
template <typename Condition>
bool eventually(Condition condition) {
  for (int tenth = 0; tenth < 200; ++tenth) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The load screen, its first slot and the confirmation.
void load_first_slot(NetworkMachines& machines, int k) {
  machines.press(k, "F3");
  pause_seconds(1);
  machines.press(k, "Return");
  pause_seconds(1);
  machines.press(k, "y");
}

std::string transport_name(const ::testing::TestParamInfo<const char*>& info) {
  return stable(info.param) ? "Stable" : "Udp";
}

}  // namespace

// A transport and a network scheme: peer to peer, or every slave's input relayed by the first player.
struct networkscheme {
  const char* transport;
  bool master_slave;
};

std::string scheme_arguments(const networkscheme& scheme) {
  return std::string(scheme.transport) + (scheme.master_slave ? " /i0" : "");
}

std::string scheme_name(const ::testing::TestParamInfo<networkscheme>& info) {
  return std::string(stable(info.param.transport) ? "Stable" : "Udp") +
         (info.param.master_slave ? "MasterSlave" : "Peers");
}

void PrintTo(const networkscheme& scheme, std::ostream* out) {
  *out << (stable(scheme.transport) ? "stable transport" : "UDP") << ", "
       << (scheme.master_slave ? "master and slaves" : "peer to peer");
}

const auto every_scheme = ::testing::Values(networkscheme{"", false}, networkscheme{"-netmode_stable", false},
                                            networkscheme{"", true}, networkscheme{"-netmode_stable", true});

class ManyPlayers : public ::testing::TestWithParam<networkscheme> {};

TEST_P(ManyPlayers, SixteenPlayersEnterOneLevelAndPlayInStep) {
  const char* const transport = GetParam().transport;
  NetworkMachines machines(16, 0, 120);
  machines.start(scheme_arguments(GetParam()) + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("Multiplayer initialized.", 90)) << machines[0].output();
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 30)) << machines[0].output();
  // Every machine has a number of its own, and hears every other one ready.
  std::vector<bool> numbers(16, false);
  for (int k = 0; k < 16; ++k) {
    const int number = player_index(machines, k, transport);
    ASSERT_GE(number, 0) << machines[k].output();
    ASSERT_LT(number, 16);
    EXPECT_FALSE(numbers[number]) << "player " << number << " twice";
    numbers[number] = true;
    EXPECT_GE(count_of(machines[k].output(), "is ready..."), 15) << machines[k].output();
  }
  pause_seconds(12);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
}

INSTANTIATE_TEST_SUITE_P(Schemes, ManyPlayers, every_scheme, scheme_name);

// A game through its whole course: a transport and scheme, the number of players and the game type.
struct wholegame {
  networkscheme scheme;
  int players;
  bool deathmatch;
};

void PrintTo(const wholegame& game, std::ostream* out) {
  PrintTo(game.scheme, out);
  *out << ", " << game.players << " players, " << (game.deathmatch ? "deathmatch" : "cooperative");
}

// Whether every machine prints the text, each one that has not yet printed it getting Shift about once a second
// meanwhile: a deathmatch shows its totals on every machine between levels, until a key. Shift does nothing
// else, in the console or in the level.
bool all_print_given_keys(NetworkMachines& machines, const std::string& text, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int waiting = 0;
    for (int k = 0; k < machines.count(); ++k) {
      if (machines[k].output().find(text) != std::string::npos) continue;
      ++waiting;
      machines.press(k, "Shift_L");
    }
    if (waiting == 0) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    if (waiting < 4) pause_seconds(1);
  }
}

class WholeNetworkGame : public ::testing::TestWithParam<wholegame> {};

TEST_P(WholeNetworkGame, PlayersChatSaveChangeTheLevelLoadAndLeaveTogether) {
  // Named apart, since a lambda below takes them and a structured binding cannot be captured everywhere.
  const networkscheme scheme = GetParam().scheme;
  const char* const transport = scheme.transport;
  const int count = GetParam().players;
  const bool deathmatch = GetParam().deathmatch;
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  // Sixteen programs with windows take minutes to start on a loaded machine.
  const int start_seconds = count > 3 ? 300 : 90;
  NetworkMachines machines(count, count, start_seconds + 300);
  ASSERT_TRUE(machines.displays_ready());
  machines.start(scheme_arguments(scheme) + " /v1 /l1" + (deathmatch ? " /c1" : " /c2"));
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", start_seconds)) << machines[0].output();
  const int first = first_player(machines, transport);
  ASSERT_GE(first, 0) << machines[0].output();
  const int second = (first + 1) % count, third = (first + 2) % count;
  // Whether every machine but `k` prints the text within `seconds`.
  auto others_print = [&](int k, const std::string& text, int seconds) {
    for (int j = 0; j < count; ++j) {
      if (j != k && !machines[j].prints(text, seconds)) {
        ADD_FAILURE() << "machine " << j << " did not print " << text << "\n" << machines[j].output();
        return false;
      }
    }
    return true;
  };
  pause_seconds(3);

  // Chat from one player shows on the others.
  ASSERT_TRUE(machines.chat(second, "hello there")) << machines[second].output();
  EXPECT_TRUE(others_print(second, "XBRAX: HELLO THERE", 10));

  // A taunt from the third (Alt and a function key) plays on the others; the game goes on for everybody.
  machines.keys(third, "keydown Alt_L keydown F1 sleep 0.25 keyup F1 keyup Alt_L");

  // The first player saves: every machine writes the same slot, the others under the requester's index.
  machines.press(first, "F2");
  pause_seconds(1);
  machines.press(first, "Return");
  machines.keys(first, "type --delay 60 together");
  machines.press(first, "Return");
  const std::string others_file = "gameA_00.sav";  // slot A, saved by player 00
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(machines.folder(first) / "game0.sav"); }));
  for (int k = 0; k < count; ++k) {
    if (k == first) continue;
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(machines.folder(k) / others_file); })) << k;
  }

  // The first player's console moves everybody to the second level (in a deathmatch, past the totals).
  ASSERT_TRUE(machines.console(first, "/level 1 2")) << machines[first].output();
  EXPECT_TRUE(deathmatch ? all_print_given_keys(machines, "filename=E1L2.MAP", 90)
                         : machines.all_print("filename=E1L2.MAP", 30))
      << machines[second].output();
  pause_seconds(3);
  machines.close_console(first);
  pause_seconds(1);

  // The first player loads the saved game: everybody meets at the load's two barriers, still in step.
  std::vector<int> barriers;
  barriers.reserve(count);
  for (int k = 0; k < count; ++k) barriers.push_back(count_of(machines[k].output(), "waitforeverybody()"));
  load_first_slot(machines, first);
  for (int k = 0; k < count; ++k) {
    EXPECT_TRUE(eventually([&] { return count_of(machines[k].output(), "waitforeverybody()") >= barriers[k] + 2; }))
        << machines[k].output();
  }
  pause_seconds(3);
  for (int k = 0; k < count; ++k) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();

  // A machine whose file is gone cannot load, but the others are not left waiting for it: they load and play
  // on, and the worlds now differ.
  std::filesystem::remove(machines.folder(third) / others_file);
  load_first_slot(machines, first);
  EXPECT_TRUE(machines[first].prints(out_of_sync, 30)) << machines[first].output();
  ASSERT_TRUE(machines.chat(third, "still here")) << machines[third].output();
  EXPECT_TRUE(others_print(third, "XBRAX: STILL HERE", 10));

  // A player who leaves is history to the others, who play on.
  EXPECT_TRUE(machines.console(third, "/quit")) << machines[third].output();
  EXPECT_TRUE(others_print(third, "is history!", 30));

  // The others play on; in master and slave play the first player's leave ends the game for everybody.
  ASSERT_TRUE(machines.chat(second, "on we go")) << machines[second].output();
  // Nobody read a packet of another wrongly, before the leave or after it.
  for (int k = 0; k < count; ++k)
    EXPECT_EQ(count_of(machines[k].output(), "INVALID GAME PACKET"), 0) << machines[k].output();
  if (!scheme.master_slave) return;
  EXPECT_TRUE(machines.console(first, "/quit")) << machines[first].output();
  for (int k = 0; k < count; ++k) {
    if (k == first || k == third) continue;
    EXPECT_EQ(machines.leave(k), 0) << machines[k].output();
    EXPECT_TRUE(machines[k].prints("The 'MASTER/First player' just quit the game.", 1)) << machines[k].output();
  }
}

// Each transport and each scheme goes through the whole game with sixteen players, and each game type with three
// and with sixteen; every pairing of transport and scheme meets at sixteen in one level above.
INSTANTIATE_TEST_SUITE_P(Games, WholeNetworkGame,
                         ::testing::Values(wholegame{{"", false}, 3, true},
                                           wholegame{{"-netmode_stable", false}, 3, false},
                                           wholegame{{"", true}, 16, false},
                                           wholegame{{"-netmode_stable", false}, 16, true}),
                         [](const ::testing::TestParamInfo<wholegame>& info) {
                           return scheme_name({info.param.scheme, info.index}) + std::to_string(info.param.players) +
                                  (info.param.deathmatch ? "Deathmatch" : "Cooperative");
                         });

// One of three machines is killed in the middle of a level, so that its input stops for good. The others
// cannot play on without it, but they can still leave, by the menu or by the console: the first request
// carries the leave as input, and a second one, once the others have had their second, gives up waiting.
class KilledPlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledPlayer, LeavesTheOthersAbleToQuit) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  NetworkMachines machines(3, 2, 120);
  ASSERT_TRUE(machines.displays_ready());
  machines.start(std::string(GetParam()) + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 60)) << machines[0].output();
  pause_seconds(3);
  machines[2].kill_abruptly();
  pause_seconds(2);

  int status = -1;
  for (int attempt = 0; attempt < 10 && status == -1; ++attempt) {
    machines.press(0, attempt == 0 ? "F10" : "y");
    status = machines[0].exit_status(2);
  }
  EXPECT_EQ(status, 0) << machines[0].output();
  EXPECT_TRUE(machines[0].prints("Timed out.", 1)) << machines[0].output();

  EXPECT_TRUE(machines.console(1, "/quit")) << machines[1].output();
  pause_seconds(2);
  EXPECT_TRUE(machines.console(1, "/quit")) << machines[1].output();
  EXPECT_EQ(machines.leave(1), 0) << machines[1].output();
  EXPECT_EQ(count_of(machines[1].output(), "]/QUIT"), 2) << machines[1].output();
  EXPECT_TRUE(machines[1].prints("Timed out.", 1)) << machines[1].output();
}

INSTANTIATE_TEST_SUITE_P(Transports, KilledPlayer, ::testing::Values("", "-netmode_stable"), transport_name);

// Two machines at the menus, before any level: one quits through the menu and says goodbye, the other
// answers with its own goodbye as it leaves, and neither takes the answer for a new leave. Both end, with
// status 0.
class MenuLeave : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuLeave, APlayerQuittingAtTheMenuEndsBothGames) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  NetworkMachines machines(2, 2, 90);
  ASSERT_TRUE(machines.displays_ready());
  machines.start(GetParam());
  ASSERT_TRUE(machines.all_print("Multiplayer initialized.", 60)) << machines[0].output();
  pause_seconds(2);

  // Escape opens the main menu, whose Q asks whether to quit; the exit pictures then wait for a key. A key
  // may fall into a long frame, so the keys go again until the program has gone. A program that has closed
  // its window but not ended (one that takes the answer for a new leave) gets no more keys, and the wait ends.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  const auto leave = [&](int k, const std::vector<std::string>& keys) {
    int status = -1;
    while (status == -1 && std::chrono::steady_clock::now() < end) {
      for (const std::string& key : keys) {
        std::string press = "search --name 'Brax Tovar 3D' windowfocus --sync keydown ";
        press.append(key).append(" sleep 0.25 keyup ").append(key);
        machines.display(k).xdotool(press);
      }
      status = machines[k].exit_status(1);
    }
    return status;
  };
  EXPECT_EQ(leave(0, {"Escape", "q", "y", "space"}), 0) << machines[0].output();
  EXPECT_EQ(leave(1, {"space"}), 0) << machines[1].output();
}

INSTANTIATE_TEST_SUITE_P(Transports, MenuLeave, ::testing::Values("", "-netmode_stable"), transport_name);

// Somebody who is not a player sends a chat line to both players of a running game: from a machine of its
// own, and from a player's address on another port. Over UDP it sends datagrams of the transport's own shape,
// once with every sequence number, so that one of them is the one a player expects next; over ENet it
// connects, which the player resets, and sends the line on the connection. Neither player shows the line, and
// the game goes on in step.
namespace {

const std::string stranger_line = "XINTRUDER: LET ME IN";

sockaddr_in socket_address(const std::string& address, int port) {
  sockaddr_in result{
      .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {}, .sin_zero = {}};
  inet_pton(AF_INET, address.c_str(), &result.sin_addr);
  return result;
}

// False when the stranger cannot send at all.
bool udp_stranger(const std::string& from, const std::vector<std::string>& players) {
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in own = socket_address(from, 0);
  if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) return false;
  for (const std::string& player : players) {
    const sockaddr_in to = socket_address(player, 1635);
    for (int sequence = 0; sequence < 256; ++sequence) {
      std::vector<uint8_t> datagram{static_cast<uint8_t>(sequence), 0, 0, packet::chat};
      datagram.insert(datagram.end(), stranger_line.begin(), stranger_line.end());
      const uint16_t crc = udp_checksum(datagram.data(), static_cast<int32_t>(datagram.size()));
      datagram.push_back(static_cast<uint8_t>(crc));
      datagram.push_back(static_cast<uint8_t>(crc >> 8));
      sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
  }
  close(socket);
  return true;
}

// False when the stranger cannot connect to every player.
bool enet_stranger(const std::string& from, const std::vector<std::string>& players) {
  ENetAddress own{.host = 0, .port = 0};
  enet_address_set_host_ip(&own, from.c_str());
  ENetHost* host = enet_host_create(&own, players.size(), 2, 0, 0);
  if (!host) return false;
  int connected = 0;
  for (const std::string& player : players) {
    ENetAddress to{.host = 0, .port = 1635};
    enet_address_set_host_ip(&to, player.c_str());
    enet_host_connect(host, &to, 2, 0);
  }
  ENetEvent event;
  for (int tenth = 0; tenth < 50 && connected < static_cast<int>(players.size()); ++tenth) {
    if (enet_host_service(host, &event, 100) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) continue;
    ++connected;
    ENetPacket* line = enet_packet_create(nullptr, stranger_line.size() + 1, ENET_PACKET_FLAG_RELIABLE);
    line->data[0] = packet::chat;
    std::memcpy(line->data + 1, stranger_line.data(), stranger_line.size());
    if (enet_peer_send(event.peer, 0, line) < 0) enet_packet_destroy(line);
  }
  for (int tenth = 0; tenth < 10; ++tenth) enet_host_service(host, &event, 100);
  enet_host_destroy(host);
  return connected == static_cast<int>(players.size());
}

}  // namespace

class Strangers : public ::testing::TestWithParam<const char*> {};

TEST_P(Strangers, ChangeNothingInARunningGame) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  ASSERT_EQ(enet_initialize(), 0);
  NetworkMachines machines(2, 1, 120);
  ASSERT_TRUE(machines.displays_ready());
  machines.start(std::string(GetParam()) + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 60)) << machines[0].output();
  pause_seconds(2);

  const std::string prefix = NetworkMachines::prefix();
  const std::vector<std::string> players{prefix + ".1", prefix + ".2"};
  for (const std::string& stranger : {prefix + ".9", prefix + ".2"})
    EXPECT_TRUE(stable(GetParam()) ? enet_stranger(stranger, players) : udp_stranger(stranger, players)) << stranger;

  pause_seconds(2);
  ASSERT_TRUE(machines.chat(0, "still ours")) << machines[0].output();
  EXPECT_TRUE(machines[1].prints("XBRAX: STILL OURS", 10)) << machines[1].output();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(count_of(machines[k].output(), stranger_line), 0) << machines[k].output();
    // A connection that was kept would have its packets dropped one by one, each with a line of the log.
    EXPECT_EQ(count_of(machines[k].output(), "GetOtherIndex"), 0) << machines[k].output();
    EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
  }
  enet_deinitialize();
}

INSTANTIATE_TEST_SUITE_P(Transports, Strangers, ::testing::Values("", "-netmode_stable"), transport_name);

// Two players whose every datagram passes the test's relay: each allows the relay's address for the other.
// The relay loses a tenth of the datagrams, repeats as many, delays each by about 100 ms so that some overtake
// others, and then carries nothing for ten seconds; the game goes on after it, in step.
class LossyNetwork : public ::testing::TestWithParam<const char*> {};

TEST_P(LossyNetwork, TwoPlayersStayInStepThroughLossDelayAndAnOutage) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  NetworkMachines machines(2, 2, 300);
  ASSERT_TRUE(machines.displays_ready());
  const std::string prefix = NetworkMachines::prefix();
  LossyRelay relay(prefix + ".1", prefix + ".2", prefix + ".21", prefix + ".22", 1635);
  ASSERT_TRUE(relay.running());
  machines.write_network_file(0, {prefix + ".22:1635"});
  machines.write_network_file(1, {prefix + ".21:1635"});
  relay.set_loss(10, 100);
  machines.start(std::string(GetParam()) + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 60)) << machines[0].output();
  pause_seconds(15);
  relay.set_outage(true);
  pause_seconds(10);
  relay.set_outage(false);
  pause_seconds(10);
  // ENet doubles its wait between resends while nothing comes back, so after the outage its next resend may
  // be half a minute away; the numbered stream of the UDP transport resends every half second.
  ASSERT_TRUE(machines.chat(0, "after the storm")) << machines[0].output();
  EXPECT_TRUE(machines[1].prints("XBRAX: AFTER THE STORM", stable(GetParam()) ? 90 : 20)) << machines[1].output();
  pause_seconds(5);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
  // The leave travels as an input bit: the other machine's ticks still run.
  EXPECT_TRUE(machines.console(0, "/quit")) << machines[0].output();
  EXPECT_TRUE(machines[1].prints("is history!", 60)) << machines[1].output() << machines[0].output();
  EXPECT_GT(relay.dropped(), 0);
  EXPECT_GT(relay.repeated(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, LossyNetwork, ::testing::Values("", "-netmode_stable"), transport_name);
