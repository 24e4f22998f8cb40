// The UDP peer-to-peer transport: one non-blocking socket through which every player talks to every other.
// The players find each other with greetings and are numbered by their random IDs; game packets then travel
// in the numbered stream.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <deque>
#include <vector>

#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "os/clock.h"
#include "os/udp_socket.h"
#include "platform/events.h"
#include "platform/game_clock.h"
#include "transport/greeting.h"
#include "transport/network_file.h"
#include "transport/player_list.h"
#include "transport/transport.h"
#include "transport/udp.h"
#include "transport/udp_stream.h"

uint8_t stunmode = 0;

namespace {

constexpr uint32_t greeting_interval_ms = 3000;
constexpr uint32_t greeting_answer_interval_ms = 1000;
constexpr int32_t max_slots = 17;  // the own interface and sixteen players
// How long a player who leaves keeps resending what the others have not confirmed.
constexpr uint64_t stay_us = 3000000;
constexpr uint64_t answer_interval_us = 33000;

struct udpplayer {
  netaddress address;
  uint16_t id;
  bool heard;
};

gcomtype* gcom = nullptr;
int32_t udpsocket = -1;
netaddress interface_address;
// After the handshake: entry 0 the own interface, entries 1..n the players in player order.
std::array<udpplayer, max_slots> slots;
int32_t slot_count = 0;  // players, the own one included
udpstream stream;
std::deque<std::pair<int16_t, std::vector<uint8_t>>> arrived;  // packets to hand out, in order
std::array<uint32_t, max_slots> last_greeting_answer{};
std::array<uint64_t, max_slots> last_acknowledgement{};
volatile std::sig_atomic_t connectabort = 0;
uint16_t own_id = 0;
bool running = false;  // the handshake is over: refusals are reported and take a player's address

void on_interrupt(int) { connectabort = 1; }

// The player slot (1..n) of a sender, 0 for none.
int32_t slot_of(const udpendpoint& from) {
  for (int32_t s = 1; s <= slot_count; ++s)
    if (slots[s].address.address == from.address && slots[s].address.port == from.port) return s;
  return 0;
}

// A player whose port refused our datagrams has left without a goodbye: nothing more goes there.
void take_refusals() {
  for (udpendpoint refused{}; udp_socket_take_refusal(udpsocket, refused);) {
    const int32_t slot = slot_of(refused);
    if (slot == 0) continue;
    slots[slot].address.address = 0;
    CONSOLE_Log("%s:%d refused packets. He either crashed or quited abruptly. Please restart.\n",
                address_text(refused.address).c_str(), refused.port);
  }
}

// A refusal reported since the last datagram fails the next send to anybody: the reports are taken and the
// send is made once more.
bool send_bytes(const netaddress& to, const uint8_t* data, int32_t length) {
  int32_t sent = udp_socket_send(udpsocket, {to.address, to.port}, data, length);
  if (sent < 0 && running && udp_socket_refused()) {
    take_refusals();
    sent = udp_socket_send(udpsocket, {to.address, to.port}, data, length);
  }
  if (sent == length) return true;
  CONSOLE_Log("sendto err rc==%d when sending %d to %s:%d [%s].\n", sent, length, address_text(to.address).c_str(),
              to.port, udp_socket_error_text().c_str());
  return false;
}

void send_datagram(const netaddress& to, const std::vector<uint8_t>& datagram) {
  if (datagram.empty() || to.address == 0) return;
  if (!send_bytes(to, datagram.data(), static_cast<int32_t>(datagram.size())))
    CONSOLE_Log("NET TRANSPORT ERROR: send failed to %s:%d\n", address_text(to.address).c_str(), to.port);
}

void send_greeting(const netaddress& to) {
  const auto message = greeting(own_id);
  send_bytes(to, message.data(), greeting_bytes);
}

// One datagram into `buffer`: its length, 0 when none waits (or on an error, which is logged).
int32_t receive_datagram(udpendpoint& from, uint8_t* buffer, int32_t capacity) {
  if (running) take_refusals();
  const int32_t length = udp_socket_receive(udpsocket, from, buffer, capacity);
  if (length >= 0) return length;
  CONSOLE_Log("recvfrom err rc==%d when getting %d from %s:%d [%s].\n", length, capacity,
              address_text(from.address).c_str(), from.port, udp_socket_error_text().c_str());
  return 0;
}

int16_t own_index() { return gcom ? static_cast<int16_t>(gcom->myconnectindex - 1) : 0; }

// A greeting matched against the configured players. List mode: the exact address and port first, then the
// same address on another port (a player behind a firewall). Broadcast mode: the first empty place, which
// becomes the sender's only with its greeting.
int32_t match_greeter(std::vector<udpplayer>& others, const udpendpoint& from, bool broadcast) {
  for (size_t i = 0; i < others.size(); ++i)
    if (others[i].address.address == from.address && others[i].address.port == from.port) return static_cast<int>(i);
  for (size_t i = 0; i < others.size(); ++i) {
    udpplayer& p = others[i];
    if (broadcast && p.address.address == 0 && !p.heard) return static_cast<int>(i);
    if (!broadcast && !stunmode && !p.heard && p.address.address == from.address) {
      CONSOLE_Log("Different player Port Number detected. %s:%i\n", address_text(from.address).c_str(), from.port);
      p.address.port = from.port;
      CONSOLE_Log("Changed to %s:%i, player may be behind a firewall.\n", address_text(from.address).c_str(),
                  from.port);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// In stun mode the players are greeted one at a time, in the order of the file.
void greet_all(std::vector<udpplayer>& others, bool broadcast, bool first, int32_t stunindex) {
  if (broadcast) {
    CONSOLE_Log("%sroadcasting greeting...\n", first ? "B" : "Reb");
    send_greeting({0xFFFFFFFFu, interface_address.port});
    return;
  }
  for (size_t i = 0; i < others.size(); ++i) {
    const udpplayer& p = others[i];
    if (p.id != 0 || (stunmode && static_cast<int32_t>(i) != stunindex)) continue;
    CONSOLE_Log("%sending greeting to %s:%d...\n", first ? "S" : "Res", address_text(p.address.address).c_str(),
                p.address.port);
    send_greeting(p.address);
  }
}

// Whether a broadcast greeting is our own, come back to the socket that sent it: on "any" it comes from one
// of this machine's addresses, on the own port, which no other program of this machine can hold. Another
// player is known by its address and port alone, also when it drew our ID: the numbering refuses the pair,
// where passing it over would leave both of us waiting for each other.
bool own_broadcast(const udpendpoint& from) {
  if (from.port != interface_address.port) return false;
  if (interface_address.address != 0) return from.address == interface_address.address;
  return udp_local_address_towards(from.address, from.port) == from.address;
}

// The other player that a datagram greets us from, or -1 for one to pass over: our own, another player's
// while stun mode greets one at a time, one from a player not allowed, anything but a greeting, and a
// greeting of ID 0, which is nobody's (every ID is drawn from 1 up).
int32_t greeter_of(std::vector<udpplayer>& others, const udpendpoint& from, const uint8_t* datagram, int32_t length,
                   bool broadcast, int32_t stunindex) {
  if (from.address == 0 || (from.address == interface_address.address && from.port == interface_address.port))
    return -1;
  if (broadcast && own_broadcast(from)) return -1;
  const uint16_t id = length >= greeting_bytes ? greeting_id(datagram) : 0;
  // In stun mode only the player being greeted is heard, besides those heard before, whose repeated
  // greetings are answered again.
  if (stunmode && !broadcast) {
    const bool greeted = stunindex < static_cast<int32_t>(others.size()) &&
                         others[stunindex].address == netaddress{from.address, from.port};
    const bool heard_before = std::any_of(others.begin(), others.end(), [&](const udpplayer& p) {
      return p.heard && p.address == netaddress{from.address, from.port};
    });
    if (!greeted && !heard_before) return -1;
  }
  const int32_t i = match_greeter(others, from, broadcast);
  if (i < 0) {
    CONSOLE_Log("%s:%d is not an allowed player.\n", address_text(from.address).c_str(), from.port);
    return -1;
  }
  if (length != greeting_bytes) {
    CONSOLE_Log("Missized packet/packet fragment from %s:%i\n", address_text(from.address).c_str(), from.port);
    return -1;
  }
  if (datagram[3] != greeting_mark) {
    CONSOLE_Log("Unexpected packet type from %s:%i\n", address_text(from.address).c_str(), from.port);
    return -1;
  }
  return id == 0 ? -1 : i;
}

bool hear_greetings(std::vector<udpplayer>& others, bool broadcast) {
  int32_t to_go = static_cast<int32_t>(others.size());
  uint32_t next_greeting = clock_milliseconds();
  bool first = true;
  std::vector<bool> answered(others.size(), false);
  std::vector<uint32_t> last_answer(others.size(), 0);
  int32_t stunindex = 0;
  while (to_go > 0) {
    if (connectabort) {
      CONSOLE_Log("Connection attempt aborted.\n");
      return false;
    }
    if (static_cast<int32_t>(clock_milliseconds() - next_greeting) >= 0) {
      greet_all(others, broadcast, first, stunindex);
      first = false;
      next_greeting = clock_milliseconds() + greeting_interval_ms;
    }
    events_pump();
    uint8_t datagram[greeting_bytes + 2];
    udpendpoint from{};
    const int32_t length = receive_datagram(from, datagram, sizeof datagram);
    if (length <= 0) {
      os_sleep_ms(1);
      continue;
    }
    const int32_t i = greeter_of(others, from, datagram, length, broadcast, stunindex);
    if (i < 0) continue;
    const uint16_t id = greeting_id(datagram);
    if (others[i].id == 0) others[i].address = {from.address, from.port};
    // A repeated greeting is answered again, at most once a second: our answer may have been lost.
    const uint32_t now = clock_milliseconds();
    if (!answered[i] || now - last_answer[i] >= greeting_answer_interval_ms) {
      send_greeting(others[i].address);
      answered[i] = true;
      last_answer[i] = now;
    }
    if (others[i].id != 0) continue;
    others[i].id = id;
    others[i].heard = true;
    if (stunmode) ++stunindex;
    --to_go;
    CONSOLE_Log("Heard from %s:%i (id 0x%X). %d player%s to go.\n", address_text(from.address).c_str(), from.port, id,
                to_go, to_go == 1 ? "" : "s");
  }
  return true;
}

bool number_players(std::vector<udpplayer> players) {
  players.push_back({interface_address, own_id, true});
  std::stable_sort(players.begin(), players.end(), [](const udpplayer& a, const udpplayer& b) { return a.id < b.id; });
  for (size_t i = 1; i < players.size(); ++i) {
    if (players[i].id != players[i - 1].id) continue;
    CONSOLE_Log("ERROR: Two players have the same random ID!\n");
    CONSOLE_Log("ERROR: Please restart the game to generate new IDs.\n");
    return false;
  }
  slot_count = static_cast<int32_t>(players.size());
  slots[0] = {interface_address, own_id, true};
  int32_t own = 0;
  for (int32_t s = 1; s <= slot_count; ++s) {
    slots[s] = players[s - 1];
    if (slots[s].id == own_id) own = s;
    CONSOLE_Log("%s:%i is player #%i.\n", address_text(slots[s].address.address).c_str(), slots[s].address.port, s);
  }
  if (own == 0) return false;
  gcom->myconnectindex = static_cast<int16_t>(own);
  gcom->playertotal = static_cast<int16_t>(slot_count);
  CONSOLE_Log("Everyone ready! We are player #%i\n", own);
  return true;
}

bool peer_handshake(const networkfile& file) {
  CONSOLE_Log("peer-to-peer init. CTRL-C to abort...\n");
  const bool broadcast = file.broadcast != 0;
  std::vector<udpplayer> others;
  if (broadcast) {
    if (!file.allowed.empty()) {
      CONSOLE_Log("ERROR: Can't do both 'broadcast' and 'allow'.\n");
      return false;
    }
    if (!udp_socket_broadcast(udpsocket, true)) return false;
    others.assign(static_cast<size_t>(file.broadcast), udpplayer{{0, 0}, 0, false});
  } else {
    for (const netaddress& address : file.allowed) others.push_back({address, 0, false});
  }
  own_id = draw_player_id(0x7FFF);
  CONSOLE_Log("(This client's ID for this round is 0x%X.)\n\n", own_id);
  const int32_t count = static_cast<int32_t>(others.size());
  CONSOLE_Log("Waiting for %d player%s...\n", count, count == 1 ? "" : "s");
  if (count == 0) CONSOLE_Log("No other players are configured.\n");
  if (!hear_greetings(others, broadcast)) return false;
  const bool numbered = number_players(others);
  udp_socket_broadcast(udpsocket, false);
  return numbered;
}

// The socket service needs no start here: it fails when no socket can be made. Its figures are reported with
// this system's values.
bool start_socket_service() {
  CONSOLE_Log("initializing WinSock...\n");
  const int32_t error = udp_socket_service_error();
  if (error != 0) {
    CONSOLE_Log("WinSock failed to initialize! [err==%d].\n", error);
    return false;
  }
  CONSOLE_Log("WinSock initialized.\n");
  CONSOLE_Log("  - Caller uses version %d.%d, highest supported is %d.%d.\n", 1, 1, 1, 1);
  CONSOLE_Log("  - Implementation description: [%s].\n", "BSD sockets");
  CONSOLE_Log("  - System status: [%s].\n", "Running");
  rlimit files{};
  const long sockets = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                           ? static_cast<long>(std::min<rlim_t>(files.rlim_cur, 0x7FFFFFFF))
                           : 0x7FFFFFFFL;
  CONSOLE_Log("  - Max sockets: %d.\n", static_cast<int>(sockets));
  CONSOLE_Log("  - Max UDP datagram size: %d.\n", 65507);
  return true;
}

bool open_socket() {
  CONSOLE_Log("Setting up UDP interface %s:%d...\n", address_text(interface_address.address).c_str(),
              interface_address.port);
  CONSOLE_Log("Stun is currently %s\n", stunmode ? "Enabled" : "Disabled");
  udpopenerror error;
  udpsocket = udp_socket_open(interface_address.address, interface_address.port, error);
  if (udpsocket >= 0) return true;
  switch (error.step) {
    case udpopenstep::create:
      CONSOLE_Log("socket creation failed: %s\n", error.text.c_str());
      break;
    case udpopenstep::nonblocking:
      CONSOLE_Log("set socket %sblocking failed: %s\n", "non", error.text.c_str());
      break;
    case udpopenstep::bind:
      CONSOLE_Log("socket binding failed: %s\n", error.text.c_str());
      break;
  }
  return false;
}

bool open_transport(const char* path) {
  CONSOLE_Log("UDP NETWORK TRANSPORT INITIALIZING...\n");
  connectabort = 0;
  running = false;
  if (!start_socket_service()) return false;
  gcom = new gcomtype{};
  networkfile file;
  struct sigaction interrupt {
  }, previous{};
  interrupt.sa_handler = on_interrupt;
  sigaction(SIGINT, &interrupt, &previous);
  bool ok = read_network_file(path, file);
  if (ok) {
    interface_address = file.interface_address;
    ok = open_socket();
  }
  if (ok && file.mode == netmode::server) {
    CONSOLE_Log("Server code NOT implemented!\n");
    ok = false;
  } else if (ok && file.mode == netmode::client) {
    CONSOLE_Log("Client code NOT implemented!\n");
    ok = false;
  }
  if (ok) ok = peer_handshake(file);
  sigaction(SIGINT, &previous, nullptr);
  if (!ok) {
    udp_shutdown();
    return false;
  }
  gcom->reserved12 = 3;
  running = udp_socket_report_refusals(udpsocket);
  return true;
}

// A greeting after the handshake is answered, at most once a second per player: our answer may have been lost.
void answer_late_greeting(int32_t slot) {
  const uint32_t now = clock_milliseconds();
  if (now - last_greeting_answer[slot] < greeting_answer_interval_ms) return;
  last_greeting_answer[slot] = now;
  send_greeting(slots[slot].address);
}

bool listed(int32_t player) {
  for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p])
    if (p == player) return true;
  return false;
}

// Tells a player at once what has arrived from it, at most once a tick: a player who has left is sent
// nothing else, but it keeps the line until it hears that its last packets arrived.
void answer(int32_t slot) {
  const uint64_t now = os_clock_us();
  if (now - last_acknowledgement[slot] < answer_interval_us) return;
  last_acknowledgement[slot] = now;
  send_datagram(slots[slot].address, stream.acknowledge(slot - 1));
}

// A datagram of one numbered 1-byte packet (a keep-alive) is as long as a greeting, and not one.
bool is_greeting(const uint8_t* datagram, int32_t length) {
  return length == greeting_bytes && datagram[3] == greeting_mark;
}

void receive_datagrams() {
  for (int32_t budget = 0; budget < 64 && arrived.empty(); ++budget) {
    uint8_t datagram[max_datagram];
    udpendpoint from{};
    const int32_t length = receive_datagram(from, datagram, sizeof datagram);
    if (length <= 0) return;
    const int32_t slot = slot_of(from);
    if (slot == 0 || length > max_datagram) continue;
    if (is_greeting(datagram, length)) {
      answer_late_greeting(slot);
      continue;
    }
    for (auto& packet : stream.receive(slot - 1, datagram, length))
      arrived.emplace_back(static_cast<int16_t>(slot - 1), std::move(packet));
    if (!listed(slot - 1)) answer(slot);
  }
}

void service_resends() {
  for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p]) {
    if (p == own_index()) continue;
    send_datagram(slots[p + 1].address, stream.service(p, timerclock));
  }
}

bool everything_confirmed() {
  for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p])
    if (p != own_index() && slots[p + 1].address.address != 0 && !stream.settled(p)) return false;
  return true;
}

// The last packets of a player who leaves (its leave, its goodbye) may be lost on the way, and only this side
// can send them again: before the socket closes, the line is kept until every other player has confirmed all
// that was sent to it, or for a few seconds. Whatever comes meanwhile is answered, so that a peer who leaves
// too hears that its own last packets arrived; none of it reaches the game.
void stay_until_delivered() {
  const uint64_t start = os_clock_us();
  while (!everything_confirmed() && os_clock_us() - start < stay_us) {
    clock_advance();
    service_resends();
    for (int32_t budget = 0; budget < 64; ++budget) {
      uint8_t datagram[max_datagram];
      udpendpoint from{};
      const int32_t length = receive_datagram(from, datagram, sizeof datagram);
      if (length <= 0) break;
      const int32_t slot = slot_of(from);
      if (slot == 0 || is_greeting(datagram, length)) continue;
      stream.receive(slot - 1, datagram, length);
      answer(slot);
    }
    os_sleep_ms(1);
  }
}

}  // namespace

void udp_crc_table_init() {}

uint16_t udp_crc16(const void* data, int32_t length) { return udp_checksum(static_cast<const uint8_t*>(data), length); }

void udp_startup(uint8_t, uint8_t, uint8_t) {
  stream = udpstream{};
  arrived.clear();
  const int32_t file_argument = network_file_argument();
  if (file_argument == 0) {
    set_player_list(1, 0);
    return;
  }
  if (!open_transport(program_argument(file_argument))) {
    // The game cannot start: the exit fails, but asks for no report.
    mark_exit_as_failure();
    FatalExit(0,
              "Network transport initialization failed!\nBe sure you have closed *all* the previous instances of\n"
              "the xBrax and that no other application is using the\nsame port# as Brax. If you can't solve this "
              "problem, try\nchanging the port# or reboot.\n");
  }
  set_player_list(gcom->playertotal, own_index());
  for (int32_t p = 0; p < 16; ++p) stream.reset_peer(p, timerclock);
}

void udp_shutdown() {
  if (!gcom && udpsocket < 0) return;
  if (running && netplayercount > 1) stay_until_delivered();
  CONSOLE_Log("UDP NETWORK TRANSPORT DEINITIALIZING...\n");
  CONSOLE_Log("  ...freeing gcom structure...\n");
  delete gcom;
  gcom = nullptr;
  CONSOLE_Log("  ...closing socket...\n");
  udp_socket_close(udpsocket);
  udpsocket = -1;
  slot_count = 0;
  running = false;
  CONSOLE_Log("UDP net deinitialized successfully.\n");
}

void udp_send(int32_t other, const void* data, int32_t length) {
  if (netplayercount < 2 || !gcom || other < 0 || other >= slot_count) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (length <= 0 || length > max_game_packet) return;
  if (other == own_index()) {
    arrived.emplace_back(static_cast<int16_t>(other), std::vector<uint8_t>(bytes, bytes + length));
    return;
  }
  stream.queue(other, bytes, length, timerclock);
  send_datagram(slots[other + 1].address, stream.transmit(other));
}

int16_t udp_receive(int16_t* sender, void* buffer) {
  if (netplayercount < 2 || !gcom) return 0;
  service_resends();
  if (arrived.empty()) receive_datagrams();
  if (arrived.empty()) return 0;
  auto [from, packet] = std::move(arrived.front());
  arrived.pop_front();
  std::memcpy(buffer, packet.data(), packet.size());
  *sender = from;
  return static_cast<int16_t>(packet.size());
}

void udp_send_goodbye() {
  const uint8_t goodbye[2] = {255, static_cast<uint8_t>(myconnectindex)};
  for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p])
    if (p != myconnectindex) udp_send(p, goodbye, 2);
}

int32_t udp_output_backlog() { return 0; }

void udp_send_command(int32_t other, const void* data, int32_t length, int32_t command) {
  if (!gcom || netplayercount < 2) return;
  gcom->peer = static_cast<int16_t>(other + 1);
  gcom->length = static_cast<int16_t>(std::clamp(length, 0, 2048));
  std::memcpy(gcom->data, data, static_cast<size_t>(gcom->length));
  gcom->request = static_cast<int16_t>(command);
  udp_gcom_command();
}

void udp_gcom_command() {
  if (!gcom || udpsocket < 0) return;
  const std::vector<uint8_t> data(gcom->data, gcom->data + std::clamp<int32_t>(gcom->length, 0, 2048));
  switch (gcom->request) {
    case 1:
      if (gcom->peer < 0 || gcom->peer > slot_count) {
        CONSOLE_Log("NET TRANSPORT ERROR: send to player out of range\n");
        break;
      }
      send_datagram(slots[gcom->peer].address, data);
      break;
    case 2: {
      udpendpoint from{};
      const int32_t length = receive_datagram(from, gcom->data, sizeof gcom->data);
      const int32_t slot = length > 0 ? slot_of(from) : 0;
      gcom->peer = static_cast<int16_t>(slot > 0 ? slot : -1);
      gcom->length = static_cast<int16_t>(slot > 0 ? std::min<int32_t>(length, sizeof gcom->data) : 0);
      break;
    }
    case 3:
    case 4:
      for (int32_t s = 1; s <= slot_count; ++s)
        if (gcom->request == 3 || s != gcom->myconnectindex) send_datagram(slots[s].address, data);
      break;
    case 5:
      gcom->peer = -1;
      break;
    default:
      CONSOLE_Log("NET TRANSPORT ERROR: Unknown command %d\n", gcom->request);
      gcom->peer = -1;
      break;
  }
}

void udp_level_reset_stub() {}
void udp_set_timeouts_stub(int32_t, int32_t) {}
int16_t udp_unused_call(int16_t value) { return value; }
void udp_game_setup_stub() {}

bool udp_peer_gone(int32_t other) {
  return running && other >= 0 && other < slot_count && other != own_index() && slots[other + 1].address.address == 0;
}
