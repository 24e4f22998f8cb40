// The transport over ENet: reliability is the library's; on top of it, a start in three phases (connect,
// exchange IDs, exchange ready messages) fixes the player order, descending by ID. Each pair of players holds
// one connection, made by the lower of the two (by port, then address); a player is known by its address and
// port; greetings and ready messages count in whatever phase they arrive, and game packets that come early are
// kept until the order is known. A player lost before its ready message came ends the start; one lost later is
// given up, and the game goes on without it.
#include <enet/enet.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "os/clock.h"
#include "os/udp_socket.h"
#include "platform/events.h"
#include "transport/enet_resends.h"
#include "transport/greeting.h"
#include "transport/network_file.h"
#include "transport/player_list.h"
#include "transport/stable.h"
#include "transport/transport.h"
#include "transport/udp_stream.h"

namespace {

constexpr uint32_t peer_timeout_ms = 60000;
constexpr uint64_t stay_us = 3000000;  // how long a player who leaves waits for its last packets to arrive

enum class phase { connecting, exchanging_ids, awaiting_ready, running };

// One player: the own one (with no peer) or another, as configured.
struct stablerecord {
  netaddress address;
  uint16_t id = 0;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool ready = false;
  bool own = false;
  bool gone = false;  // its connection closed or timed out once the IDs were being exchanged
};

struct earlypacket {
  int32_t record;  // the sender's record; its player index is known only after the sort
  std::vector<uint8_t> data;
};

gcomtype* gcom = nullptr;
ENetHost* host = nullptr;
resendwatch resends;  // of `host`
bool enet_started = false;
phase state = phase::connecting;
std::vector<stablerecord> records;  // player order once sorted
std::deque<earlypacket> early;
std::deque<std::vector<uint8_t>> own_packets;
uint16_t own_id = 0;
netaddress own_address;

int32_t own_record() {
  for (size_t r = 0; r < records.size(); ++r)
    if (records[r].own) return static_cast<int32_t>(r);
  return -1;
}

netaddress peer_address(const ENetPeer* peer) { return {ntohl(peer->address.host), peer->address.port}; }

// The record of a peer: its address and port, or its address alone when exactly one unconnected record has it.
int32_t record_of(const ENetPeer* peer) {
  const netaddress from = peer_address(peer);
  for (size_t r = 0; r < records.size(); ++r)
    if (!records[r].own && records[r].address == from) return static_cast<int32_t>(r);
  int32_t only = -1;
  for (size_t r = 0; r < records.size(); ++r) {
    if (records[r].own || records[r].connected || records[r].address.address != from.address) continue;
    if (only >= 0) return -1;
    only = static_cast<int32_t>(r);
  }
  return only;
}

// Of each pair, the one whose (port, address) is lower connects.
bool we_connect_to(const stablerecord& other) {
  if (own_address.port != other.address.port) return own_address.port < other.address.port;
  uint32_t own = own_address.address;
  if (own == 0) own = udp_local_address_towards(other.address.address, other.address.port);
  return own < other.address.address;
}

void connect_to(stablerecord& record) {
  ENetAddress address{};
  address.host = htonl(record.address.address);
  address.port = record.address.port;
  CONSOLE_Log("Creating peer: %s:%d\n", address_text(record.address.address).c_str(), record.address.port);
  record.peer = enet_host_connect(host, &address, 2, 0);
  if (!record.peer) CONSOLE_Log("Error creating peer! \n");
}

void flush_send(ENetPeer* peer, const void* data, size_t length) {
  ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
  enet_host_flush(host);
}

void send_to_all(const void* data, size_t length) {
  for (stablerecord& r : records)
    if (!r.own && r.peer && r.connected) flush_send(r.peer, data, length);
}

bool all_connected() {
  return std::all_of(records.begin(), records.end(), [](const stablerecord& r) { return r.own || r.connected; });
}

void on_connect(ENetPeer* peer) {
  const int32_t r = record_of(peer);
  if (r < 0 || records[r].gone) {
    enet_peer_reset(peer);
    return;
  }
  char name[64];
  enet_address_get_host_ip(&peer->address, name, sizeof name);
  CONSOLE_Log("Connection Established with: (%s)\n", name);
  enet_peer_timeout(peer, 0, peer_timeout_ms, peer_timeout_ms);
  // Between players who see each other at other addresses (through a relay), both may connect. Packets come
  // on either connection; ours go on the first, so that they keep their order.
  if (records[r].connected && records[r].peer) return;
  records[r].peer = peer;
  records[r].connected = true;
  // Whatever this player missed of our start is said again to it.
  if (state != phase::connecting) {
    const auto message = greeting(own_id);
    flush_send(peer, message.data(), message.size());
  }
  if (all_connected()) CONSOLE_Log("All Players Connected...\n");
}

bool is_greeting(const uint8_t* data, size_t length) {
  return length >= static_cast<size_t>(greeting_bytes) && data[3] == greeting_mark && data[0] == 0 && data[1] == 0 &&
         data[2] == 0;
}

void on_receive(ENetPeer* peer, const uint8_t* data, size_t length) {
  const int32_t r = record_of(peer);
  if (r < 0) {
    // Not a player of this game: its packets are dropped.
    if (state == phase::exchanging_ids && is_greeting(data, length))
      CONSOLE_Log("Error: GetPeerIndex failed to find the corrent index!\n");
    else
      CONSOLE_Log("Error: GetOtherIndex failed to find the corrent index!\n");
    return;
  }
  if (!records[r].connected) return;
  if (state != phase::running) {
    if (is_greeting(data, length)) {
      CONSOLE_Log("Received greeting from (%x)...\n", htonl(records[r].address.address));
      records[r].id = greeting_id(data);
      return;
    }
    if (length == 1 && data[0] == stable_ready_mark) {
      records[r].ready = true;
      return;
    }
    // Anything else is a game packet of a player who is further on; it waits for the game.
    if (state == phase::exchanging_ids) CONSOLE_Log("Invalid greeting!!!!\n");
    if (state == phase::awaiting_ready) CONSOLE_Log("Invalid READY packet!!!\n");
    CONSOLE_Log("Saving early packet...\n");
  }
  if (length == 0 || length > static_cast<size_t>(max_game_packet)) return;
  if (data[0] == 16) CONSOLE_Log("PACKET 16: len:[%d]\n", static_cast<int32_t>(length));
  early.push_back({r, std::vector<uint8_t>(data, data + length)});
}

void on_event(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      on_connect(event.peer);
      break;
    case ENET_EVENT_TYPE_DISCONNECT: {
      CONSOLE_Log("DISCONNECT: someone left!\n");
      const int32_t r = record_of(event.peer);
      if (r < 0 || records[r].peer != event.peer) break;
      // While the players connect, a lost connection is made again. From the exchange of IDs on, the player is
      // given up; one who goes before its ready message came ends the start (`service_until`).
      records[r].connected = false;
      records[r].peer = nullptr;
      records[r].gone = state != phase::connecting;
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
      on_receive(event.peer, event.packet->data, event.packet->dataLength);
      enet_packet_destroy(event.packet);
      break;
    default:
      CONSOLE_Log("Error: unknown event! : %d\n", static_cast<int>(event.type));
      break;
  }
}

void service(uint32_t milliseconds) {
  const uint32_t deadline = static_cast<uint32_t>(os_clock_us() / 1000) + milliseconds;
  ENetEvent event;
  do {
    events_pump();
    look_for_resends_when_due(host, resends);
    while (enet_host_service(host, &event, 0) > 0) on_event(event);
    if (milliseconds) os_sleep_ms(1);
  } while (static_cast<int32_t>(deadline - static_cast<uint32_t>(os_clock_us() / 1000)) > 0);
}

// Services the host until `done` holds. A player who went before its ready message came cannot be placed in
// an order that every other player agrees on, nor is it waited for: the start ends.
template <typename Done>
void service_until(Done done) {
  for (;;) {
    for (const stablerecord& r : records) {
      if (!r.gone || r.ready) continue;
      // Nothing went wrong in this program: the exit fails, but asks for no report.
      mark_exit_as_failure();
      FatalExit(0, "%s:%d left before the game began, please restart...\n", address_text(r.address.address).c_str(),
                r.address.port);
    }
    if (done()) return;
    service(50);
  }
}

void connect_all() {
  bool first = true;
  while (!all_connected()) {
    CONSOLE_Log("Waiting for connections...\n");
    for (stablerecord& r : records)
      if (!r.own && !r.connected && !r.peer && we_connect_to(r)) connect_to(r);
    service(first ? 50 : 500);
    first = false;
  }
}

void exchange_ids() {
  state = phase::exchanging_ids;
  CONSOLE_Log("Negotiating connection order...\n");
  // The IDs of players who greeted while we were still connecting are known already: ours is none of them.
  std::vector<uint16_t> heard;
  for (const stablerecord& r : records)
    if (!r.own && r.id != 0) heard.push_back(r.id);
  own_id = draw_player_id(0xFFFF, heard);
  CONSOLE_Log("My client id is %d\n", own_id);
  records[own_record()].id = own_id;
  const auto message = greeting(own_id);
  send_to_all(message.data(), message.size());
  CONSOLE_Log("Broadcasting Greating...\n");
  service_until(
      [] { return std::none_of(records.begin(), records.end(), [](const stablerecord& r) { return r.id == 0; }); });

  CONSOLE_Log("Sorting player IDs...\n");
  const int32_t before_own = own_record();
  std::vector<int32_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) { return records[a].id > records[b].id; });
  for (size_t i = 1; i < order.size(); ++i) {
    if (records[order[i]].id != records[order[i - 1]].id) continue;
    // Every player sees the pair and stops: by chance, not by a fault of this program, which asks for no report.
    mark_exit_as_failure();
    FatalExit(0, "ERROR!!!!! Two players with the same Unique ID found, please restart...\n");
  }
  std::vector<stablerecord> sorted;
  std::vector<int32_t> index_of(records.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(records[order[i]]);
    index_of[order[i]] = static_cast<int32_t>(i);
  }
  records = sorted;
  for (earlypacket& packet : early) packet.record = index_of[packet.record];
  CONSOLE_Log("Finding our player index...\n");
  for (size_t i = 0; i < records.size(); ++i) CONSOLE_Log("Index[%d] = %d\n", static_cast<int>(i), records[i].id);
  gcom->myconnectindex = static_cast<int16_t>(index_of[before_own]);
  CONSOLE_Log("You are player #%d\n", gcom->myconnectindex);
}

void await_ready() {
  state = phase::awaiting_ready;
  const uint8_t ready = stable_ready_mark;
  send_to_all(&ready, 1);
  CONSOLE_Log("Broadcasting Ready Packet...\n");
  service_until([] {
    return std::all_of(records.begin(), records.end(), [](const stablerecord& r) { return r.own || r.ready; });
  });
  CONSOLE_Log("All players are ready. Start sending game data...\n");
  state = phase::running;
}

void open_host(const networkfile& file) {
  for (const netaddress& allowed : file.allowed) {
    CONSOLE_Log("Adding: %s:%d to the list of allowed addresses.\n", address_text(allowed.address).c_str(),
                allowed.port);
    records.push_back({allowed, 0, nullptr, false, false, false, false});
  }
  own_address = file.interface_address;
  records.push_back({own_address, 0, nullptr, true, true, true, false});
  const size_t others = file.allowed.size();
  CONSOLE_Log("Creating server of %d players on port %d.\n", static_cast<int>(others), own_address.port);
  ENetAddress address{};
  address.host = htonl(own_address.address);
  address.port = own_address.port;
  host = enet_host_create(&address, std::max<size_t>(2 * others, 1), 2, 0, 0);
  resends = {};
}

// The last packets of a player who leaves (its leave, its goodbye) are still on their way, and ENet resends
// them only while the host is serviced: each connection is asked to close once all sent on it has been
// acknowledged, and the host stays until every one of them has come so far, or for a few seconds. What comes
// meanwhile is dropped.
void stay_until_delivered() {
  std::vector<ENetPeer*> open;
  for (const stablerecord& r : records) {
    if (r.own || !r.peer || !r.connected) continue;
    enet_peer_disconnect_later(r.peer, 0);
    open.push_back(r.peer);
  }
  const auto delivered = [](const ENetPeer* peer) {
    return peer->state != ENET_PEER_STATE_CONNECTED && peer->state != ENET_PEER_STATE_DISCONNECT_LATER;
  };
  const uint64_t start = os_clock_us();
  ENetEvent event;
  while (!std::all_of(open.begin(), open.end(), delivered) && os_clock_us() - start < stay_us) {
    look_for_resends_when_due(host, resends);
    if (enet_host_service(host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
  }
}

void at_exit() { stable_shutdown(); }

}  // namespace

void stable_startup(uint8_t, uint8_t, uint8_t) {
  const int32_t file_argument = network_file_argument();
  if (file_argument == 0) {
    set_player_list(1, 0);
    return;
  }
  if (enet_initialize() != 0) FatalExit(1, "Error initializing ENet\n");
  enet_started = true;
  std::atexit(at_exit);
  gcom = new gcomtype{};
  records.clear();
  early.clear();
  own_packets.clear();
  state = phase::connecting;
  own_id = 0;
  // Ctrl-C is passed over while the file is read and the host is opened.
  struct sigaction passing {
  }, previous{};
  passing.sa_handler = SIG_IGN;
  sigaction(SIGINT, &passing, &previous);
  networkfile file;
  const bool read = read_network_file(program_argument(file_argument), file);
  if (read) open_host(file);
  sigaction(SIGINT, &previous, nullptr);
  if (!read) FatalExit(1, "Network transport initialization error!\n");
  if (!host) FatalExit(1, "Error creating server!\n");
  gcom->playertotal = static_cast<int16_t>(records.size());
  connect_all();
  exchange_ids();
  await_ready();
  set_player_list(gcom->playertotal, gcom->myconnectindex);
}

void stable_shutdown() {
  early.clear();
  own_packets.clear();
  if (host) {
    if (state == phase::running) stay_until_delivered();
    enet_host_flush(host);
    enet_host_destroy(host);
    host = nullptr;
  }
  if (enet_started) enet_deinitialize();
  enet_started = false;
  delete gcom;
  gcom = nullptr;
}

void stable_send(int32_t other, const void* data, int32_t length) {
  if (!host || other < 0 || other >= static_cast<int32_t>(records.size())) return;
  if (length <= 0 || length > max_game_packet) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (records[other].own) {
    own_packets.emplace_back(bytes, bytes + length);
    return;
  }
  if (records[other].peer && records[other].connected)
    flush_send(records[other].peer, data, static_cast<size_t>(length));
}

int16_t stable_receive(int16_t* sender, void* buffer) {
  if (!host) return 0;
  if (early.empty()) {
    ENetEvent event;
    look_for_resends_when_due(host, resends);
    if (enet_host_service(host, &event, 0) > 0) on_event(event);
  }
  if (!early.empty()) {
    earlypacket packet = std::move(early.front());
    early.pop_front();
    std::memcpy(buffer, packet.data.data(), packet.data.size());
    *sender = static_cast<int16_t>(packet.record);
    return static_cast<int16_t>(packet.data.size());
  }
  if (!own_packets.empty()) {
    const std::vector<uint8_t> packet = std::move(own_packets.front());
    own_packets.pop_front();
    std::memcpy(buffer, packet.data(), packet.size());
    *sender = static_cast<int16_t>(own_record());
    return static_cast<int16_t>(packet.size());
  }
  return 0;
}

void stable_send_goodbye() {
  const uint8_t goodbye[2] = {255, static_cast<uint8_t>(myconnectindex)};
  for (int32_t p = playerlisthead; p >= 0; p = playerlistnext[p])
    if (p != myconnectindex) stable_send(p, goodbye, 2);
}

int32_t stable_output_backlog() { return 0; }
uint16_t stable_crc16(const void* data, int32_t length) {
  return udp_checksum(static_cast<const uint8_t*>(data), length);
}
void stable_send_command(int32_t, const void*, int32_t, int32_t) {}
void stable_gcom_command() {}
void stable_level_reset_stub() {}
void stable_set_timeouts_stub(int32_t, int32_t) {}
void stable_crc_table_init() {}
int16_t stable_unused_call(int16_t value) { return value; }

bool stable_peer_gone(int32_t other) {
  return host && state == phase::running && other >= 0 && other < static_cast<int32_t>(records.size()) &&
         records[other].gone;
}
