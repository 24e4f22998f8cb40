// Network games of many shipped programs on one machine, through each transport and in both schemes (peer to
// peer, and master and slaves, where the first player relays every input): sixteen players in one level;
// deathmatch and cooperative games of three and of sixteen that chat, taunt, save, change the level and load
// together, one machine of which cannot load, and that a player leaves; a machine killed in a level, which the
// others can leave or go on without into the next level; a taunt heard on the other machine; two playing
// through a relay that loses, repeats, reorders and delays their datagrams and then carries nothing for ten
// seconds; and three, each pair through a relay of its own, with loss (and one link cut for ten seconds) or
// sending their input every other tick. Their sync bytes agree throughout, or each program would report "Out
// Of Sync".
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Whether every machine prints the text, each one that has not yet printed it getting Print Screen about once a
// second meanwhile: a deathmatch shows its totals on every machine between levels, until a key. Print Screen
// does nothing else, in the console or in the level (Shift, which would not type either, answers no screen).
bool all_print_given_keys(NetworkMachines& machines, const std::string& text, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int waiting = 0;
    for (int k = 0; k < machines.count(); ++k) {
      if (machines[k].output().find(text) != std::string::npos) continue;
      ++waiting;
      machines.press(k, "Print");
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
  // Each machine took the new game at a tick of the old level of its own; the new level is the same on all.
  for (int k = 0; k < count; ++k) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();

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
// carries the leave as input, and a second one gives up waiting (the menu's once the others have had their
// second).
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

// One of three machines is killed in a level, and its port refuses the others' datagrams from then on. When
// the first player moves everybody to the next level, the two who stay meet without it, let it go, and enter
// the level together, in step.
TEST(KilledPlayer, IsLetGoWhenTheOthersMoveToTheNextLevel) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  NetworkMachines machines(3, 3, 180);
  ASSERT_TRUE(machines.displays_ready());
  machines.start("/v1 /l1 /c2");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 90)) << machines[0].output();
  const int first = first_player(machines, "");
  ASSERT_GE(first, 0) << machines[0].output();
  const int other = (first + 1) % 3, killed = (first + 2) % 3;
  pause_seconds(3);
  machines[killed].kill_abruptly();
  pause_seconds(2);
  ASSERT_TRUE(machines.console(first, "/level 1 2")) << machines[first].output();
  for (int k : {first, other}) {
    EXPECT_TRUE(machines[k].prints("filename=E1L2.MAP", 60)) << machines[k].output();
    EXPECT_TRUE(machines[k].prints("is history!", 10)) << machines[k].output();
  }
  pause_seconds(3);
  machines.close_console(first);
  ASSERT_TRUE(machines.chat(other, "just us")) << machines[other].output();
  EXPECT_TRUE(machines[first].prints("XBRAX: JUST US", 30)) << machines[first].output();
  for (int k : {first, other}) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
}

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
bool udp_stranger(const std::string& from, const std::vector<std::string>& players, uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in own = socket_address(from, 0);
  if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) return false;
  for (const std::string& player : players) {
    const sockaddr_in to = socket_address(player, port);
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
bool enet_stranger(const std::string& from, const std::vector<std::string>& players, uint16_t port) {
  ENetAddress own{.host = 0, .port = 0};
  enet_address_set_host_ip(&own, from.c_str());
  ENetHost* host = enet_host_create(&own, players.size(), 2, 0, 0);
  if (!host) return false;
  int connected = 0;
  for (const std::string& player : players) {
    ENetAddress to{.host = 0, .port = port};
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

  const std::vector<std::string> players{NetworkMachines::host(1), NetworkMachines::host(2)};
  for (const std::string& stranger : {NetworkMachines::host(9), NetworkMachines::host(2)})
    EXPECT_TRUE(stable(GetParam()) ? enet_stranger(stranger, players, machines.port())
                                   : udp_stranger(stranger, players, machines.port()))
        << stranger;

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
  NetworkMachines machines(2, 2, 420);
  ASSERT_TRUE(machines.displays_ready());
  const auto host = NetworkMachines::host;
  LossyRelay relay(host(1), host(2), host(21), host(22), machines.port());
  ASSERT_TRUE(relay.running());
  machines.write_network_file(0, {machines.endpoint(22)});
  machines.write_network_file(1, {machines.endpoint(21)});
  relay.set_loss(10, 100);
  machines.start(std::string(GetParam()) + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 60)) << machines[0].output();
  pause_seconds(15);
  relay.set_outage(true);
  pause_seconds(10);
  relay.set_outage(false);
  pause_seconds(10);
  // Over ENet the waits between resends have doubled during the outage; once the other side acknowledges
  // again, the transport brings them back to the round trip. The numbered stream of the UDP transport resends
  // every half second. The words that come through say that everything sent that way before them has come.
  const int recovery_seconds = stable(GetParam()) ? 30 : 20;
  ASSERT_TRUE(machines.chat(0, "after the storm")) << machines[0].output();
  EXPECT_TRUE(machines[1].prints("XBRAX: AFTER THE STORM", recovery_seconds)) << machines[1].output();
  ASSERT_TRUE(machines.chat(1, "calm again")) << machines[1].output();
  EXPECT_TRUE(machines[0].prints("XBRAX: CALM AGAIN", recovery_seconds)) << machines[0].output();
  pause_seconds(5);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
  // The leave travels as an input bit: the other machine's ticks still run. It is sampled only while this
  // machine is less than 200 ticks ahead of the other's inputs here, which the answer has shown to have come.
  // Nothing else lets the player go in the middle of the level, so it must come through like the words.
  EXPECT_TRUE(machines.console(0, "/quit")) << machines[0].output();
  EXPECT_TRUE(machines[1].prints("is history!", recovery_seconds)) << machines[1].output() << machines[0].output();
  EXPECT_GT(relay.dropped(), 0);
  EXPECT_GT(relay.repeated(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, LossyNetwork, ::testing::Values("", "-netmode_stable"), transport_name);

// A taunt (Alt and a function key) sent by one player plays on the other machine, unplaced, so on both sides
// alike: the other machine's sound, captured with the music off, is nearly silent on its left, where the first
// level's wind is not, until the taunt comes.
namespace {

constexpr int32_t capture_rate = 44100;
constexpr std::uintmax_t capture_frame_bytes = 4;  // 16-bit stereo

std::uintmax_t captured_frames(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size / capture_frame_bytes;
}

bool wait_for_frames(const std::string& path, std::uintmax_t frames) {
  for (int tenth = 0; tenth < 600 && captured_frames(path) < frames; ++tenth)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return captured_frames(path) >= frames;
}

// The loudest stretch of 256 frames of the left side between two frames of the capture, as its RMS.
double loudest_left(const std::string& path, std::uintmax_t from, std::uintmax_t to) {
  const std::string bytes = read_text(path);
  to = std::min<std::uintmax_t>(to, bytes.size() / capture_frame_bytes);
  double loudest = 0;
  for (std::uintmax_t start = from; start + 256 <= to; start += 256) {
    double sum = 0;
    for (std::uintmax_t frame = start; frame < start + 256; ++frame) {
      int16_t left = 0;
      std::memcpy(&left, bytes.data() + frame * capture_frame_bytes, sizeof left);
      sum += static_cast<double>(left) * left;
    }
    loudest = std::max(loudest, std::sqrt(sum / 256));
  }
  return loudest;
}

}  // namespace

class Taunt : public ::testing::TestWithParam<const char*> {};

TEST_P(Taunt, PlaysOnTheOtherMachine) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  NetworkMachines machines(2, 1, 120);
  ASSERT_TRUE(machines.displays_ready());
  const std::string capture = (machines.folder(1) / "sound.raw").string();
  machines.capture_sound(1, capture);
  machines.start(std::string(GetParam()) + " /v1 /l1 /m");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 60)) << machines[1].output();
  const std::uintmax_t entered = captured_frames(capture);
  // The sounds of entering the level die away first.
  ASSERT_TRUE(wait_for_frames(capture, entered + 6 * capture_rate)) << machines[1].output();

  const std::uintmax_t before = captured_frames(capture);
  const double quiet = loudest_left(capture, before - capture_rate, before);
  machines.keys(0, "keydown Alt_L keydown F1 sleep 0.25 keyup F1 keyup Alt_L");
  ASSERT_TRUE(wait_for_frames(capture, before + 4 * capture_rate)) << machines[1].output();
  const double taunt = loudest_left(capture, before, before + 4 * capture_rate);
  EXPECT_LT(quiet, 300);
  EXPECT_GT(taunt, 3000) << "before the taunt " << quiet;
}

INSTANTIATE_TEST_SUITE_P(Transports, Taunt, ::testing::Values("", "-netmode_stable"), transport_name);

// Three players, every pair of them through a relay of its own: the relays lose a tenth of the datagrams,
// repeat as many and delay each by about 100 ms, so that some overtake others; or, without loss, the players
// send their input every other tick only. One of them walks, so that the sync bytes follow the moves; with
// UDP through the lossy relays one link then carries nothing for ten seconds, while the other two bring their
// inputs on; they chat, one leaves (its leave must reach both others through the loss), and the two play on,
// in step throughout.
struct threeplayers {
  const char* transport;
  const char* arguments;
  bool lossy;
  bool outage = false;
};

void PrintTo(const threeplayers& game, std::ostream* out) {
  *out << (stable(game.transport) ? "stable transport" : "UDP") << " " << game.arguments
       << (game.lossy ? ", lossy relays" : "");
}

class ThreeThroughRelays : public ::testing::TestWithParam<threeplayers> {};

TEST_P(ThreeThroughRelays, StayInStepChatAndSeeALeaverOff) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  const threeplayers game = GetParam();
  NetworkMachines machines(3, 3, 300);
  ASSERT_TRUE(machines.displays_ready());
  // Machine j reaches machine k at host `via(j, k)`; the relay between them sends what it carries from there.
  const auto via = [](int j, int k) { return 10 * (j + k + 1) + k + 1; };
  const auto host = NetworkMachines::host;
  const uint16_t port = machines.port();
  LossyRelay relay01(host(1), host(2), host(via(1, 0)), host(via(0, 1)), port);
  LossyRelay relay02(host(1), host(3), host(via(2, 0)), host(via(0, 2)), port);
  LossyRelay relay12(host(2), host(3), host(via(2, 1)), host(via(1, 2)), port);
  for (LossyRelay* relay : {&relay01, &relay02, &relay12}) {
    ASSERT_TRUE(relay->running());
    if (game.lossy) relay->set_loss(10, 100);
  }
  for (int k = 0; k < 3; ++k) {
    std::vector<std::string> others;
    for (int j = 0; j < 3; ++j)
      if (j != k) others.push_back(machines.endpoint(via(k, j)));
    machines.write_network_file(k, others);
  }
  machines.start(std::string(game.transport) + " " + game.arguments + " /v1 /l1");
  ASSERT_TRUE(machines.all_print("filename=E1L1.MAP", 120)) << machines[0].output();
  // The leaver is not the first player, whose leave would end a master and slave game for everybody.
  const int first = first_player(machines, game.transport);
  ASSERT_GE(first, 0) << machines[0].output();
  const int talker = (first + 1) % 3, leaver = (first + 2) % 3;
  pause_seconds(2);
  machines.keys(first, "keydown Up sleep 2 keyup Up keydown Left sleep 0.5 keyup Left keydown Up sleep 1 keyup Up");
  pause_seconds(8);
  if (game.outage) {
    relay12.set_outage(true);
    pause_seconds(10);
    relay12.set_outage(false);
    pause_seconds(5);
  }

  ASSERT_TRUE(machines.chat(talker, "through the relays")) << machines[talker].output();
  for (int k : {first, leaver})
    EXPECT_TRUE(machines[k].prints("XBRAX: THROUGH THE RELAYS", 30)) << machines[k].output();
  EXPECT_TRUE(machines.console(leaver, "/quit")) << machines[leaver].output();
  for (int k : {first, talker}) EXPECT_TRUE(machines[k].prints("is history!", 60)) << machines[k].output();

  machines.keys(talker, "keydown Down sleep 1 keyup Down");
  pause_seconds(5);
  ASSERT_TRUE(machines.chat(first, "two of us")) << machines[first].output();
  EXPECT_TRUE(machines[talker].prints("XBRAX: TWO OF US", 30)) << machines[talker].output();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(count_of(machines[k].output(), out_of_sync), 0) << machines[k].output();
    EXPECT_EQ(count_of(machines[k].output(), "INVALID GAME PACKET"), 0) << machines[k].output();
  }
  if (game.lossy) {
    for (LossyRelay* relay : {&relay01, &relay02, &relay12}) {
      EXPECT_GT(relay->dropped(), 0);
      EXPECT_GT(relay->repeated(), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, ThreeThroughRelays,
                         ::testing::Values(threeplayers{"", "", true, true}, threeplayers{"-netmode_stable", "", true},
                                           threeplayers{"", "/f2", false},
                                           threeplayers{"-netmode_stable", "/f2 /i0", false}),
                         [](const ::testing::TestParamInfo<threeplayers>& info) {
                           const std::string arguments = info.param.arguments;
                           return std::string(stable(info.param.transport) ? "Stable" : "Udp") +
                                  (info.param.lossy ? "Lossy" : "") + (info.param.outage ? "Outage" : "") +
                                  (arguments.find("/f2") != std::string::npos ? "SendFewer" : "") +
                                  (arguments.find("/i0") != std::string::npos ? "MasterSlave" : "");
                         });
