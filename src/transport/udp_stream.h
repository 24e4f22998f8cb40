// The numbered stream of the UDP transport, free of sockets and clocks: packets in, datagrams out, datagrams
// in, packets out, with the time given by the caller. Every other player gets every packet exactly once and
// in order: datagrams carry one or two numbered packets, an acknowledgement byte and resend counters, and a
// receiver that misses one asks for a resend, upon which the sender goes back to the acknowledged packet.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

inline constexpr int32_t max_game_packet = 576;
inline constexpr int32_t max_datagram = 2048;
inline constexpr int32_t resend_after = 60;  // clock units without sending
// Packets sent beyond the oldest unacknowledged one. Numbers are one byte on the wire: with at most half their
// range in flight, an acknowledgement or a sequence number that comes late (reordered, repeated) is never
// taken for a new one.
inline constexpr int32_t max_unacknowledged = 128;
inline constexpr int32_t early_window = 32;  // packets kept that came before the ones they follow

// The checksum of the datagrams: CCITT 0x1021 from 0, taken over the bytes from the last to the first.
uint16_t udp_checksum(const uint8_t* data, int32_t length);

struct udpstreampeer {
  // Sending: the packets from the oldest not yet acknowledged one (index `acknowledged`) to `sendend` - 1.
  std::deque<std::vector<uint8_t>> kept;
  int32_t acknowledged = 0;
  int32_t sendnext = 0;
  int32_t sendend = 0;
  int32_t sent = 0;       // one past the newest packet ever transmitted: no acknowledgement can name more
  int32_t confirmed = 0;  // the next packet the peer expects, as it last told us: all before it arrived
  // Receiving: the next packet expected, and those after it that came first.
  int32_t recvseq = 0;
  std::array<std::optional<std::vector<uint8_t>>, early_window> early;
  uint8_t resendrequest = 0;    // our requests to this peer (flags bits 0-2)
  uint8_t requestseen = 0;      // its acknowledgement counter as last heard (its bits 3-5)
  uint8_t requesthonoured = 0;  // its requests that we carried out (flags bits 3-5)
  int32_t lastsendtime = 0;
};

// One stream per other player.
struct udpstream {
  std::array<udpstreampeer, 16> peers;

  void reset_peer(int32_t peer, int32_t now);

  // Queues a packet for the peer; false for an empty one or one above 576 bytes.
  bool queue(int32_t peer, const uint8_t* data, int32_t length, int32_t now);

  // The next datagram to the peer, empty when nothing is pending (or `max_unacknowledged` packets wait for
  // acknowledgement).
  std::vector<uint8_t> transmit(int32_t peer);

  // Half a second without sending: ask for what we miss and send again from the oldest packet the peer has
  // not acknowledged (the last one when it has the rest). Returns the datagram to send, empty for none.
  std::vector<uint8_t> service(int32_t peer, int32_t now);

  // Whether the peer has told us that every packet queued for it arrived.
  bool settled(int32_t peer) const { return peers[peer].confirmed >= peers[peer].sendend; }

  // A datagram that tells the peer at once what has arrived from it: the next packet due, else the last one
  // again; empty when nothing was ever queued.
  std::vector<uint8_t> acknowledge(int32_t peer);

  // A datagram from the peer: the packets it delivers, in order (none for a damaged, duplicated or early one).
  std::vector<std::vector<uint8_t>> receive(int32_t peer, const uint8_t* datagram, int32_t length);
};
