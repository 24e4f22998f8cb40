// The numbered stream of the UDP transport, both ways: our stream talks to a second one through a line that
// the input drives (loss, duplicates, neighbours swapped, damage, time), while the input also queues packets
// of any length, up to the largest game packet and past it, and may put datagrams of its own on the line, as
// a peer that sends anything would.
//
// Every datagram either stream sends is taken apart again: at most 2048 bytes, a sound checksum, the
// acknowledgement it should carry, and packets that are, byte for byte, those queued under the numbers it
// names. A packet is queued exactly when it has 1 to 576 bytes. As long as no foreign datagram came, each
// stream hands on exactly the packets the other queued, in order, and once the input ends a clean line
// delivers all of them within a bounded time: a stall is a fault too.
//
// The input is a row of steps, each a byte whose low three bits choose what happens:
//   0  everything on the line arrives
//   1  our stream queues a packet: its length in two bytes, low first, then one byte its bytes start from
//   2  the other stream queues a packet: its length in one byte, then one byte its bytes start from
//   3  time passes by the next byte's clock units, and both streams look after their resends
//   4  both streams tell the other what has arrived
//   5  the datagram last put on the line towards one side (bit 3) is lost, or with bit 4 damaged at the
//      position the next byte gives
//   6  that datagram comes twice, or with bit 4 it and the one before change places
//   7  a foreign datagram for our stream: its length in two bytes, low first, then its bytes
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "transport/udp_stream.h"

namespace {

using bytes = std::vector<uint8_t>;

// The line holds at most this many datagrams each way: beyond a real line's delay, an acknowledgement would
// be so old that its one byte could name a newer packet, which the stream does not claim to survive.
constexpr size_t line_depth = 16;

void check(bool holds) {
  if (!holds) std::abort();
}

struct end {
  udpstream stream;
  int32_t peer = 0;         // the other end's index in this stream
  std::vector<bytes> sent;  // every packet this end queued, by its number
  size_t heard = 0;         // packets the other end delivered from this one
};

struct inflight {
  bytes datagram;
  bool moved = false;  // swapped behind a newer one already: a datagram falls back one place at most
};

struct line {
  end ours, theirs;
  std::deque<inflight> to_theirs, to_ours;
  bool honest = true;  // no foreign datagram came: the two ends must agree on everything
  int32_t now = 0;

  line() {
    ours.peer = 1;
    theirs.peer = 0;
    ours.stream.reset_peer(ours.peer, now);
    theirs.stream.reset_peer(theirs.peer, now);
  }

  // A datagram `from` sends, taken apart against what it queued.
  static void check_framing(const end& from, const bytes& datagram) {
    const udpstreampeer& p = from.stream.peers[from.peer];
    const auto length = static_cast<int32_t>(datagram.size());
    check(length >= 6 && length <= max_datagram);
    check(p.sendend == static_cast<int32_t>(from.sent.size()));
    check(udp_checksum(datagram.data(), length - 2) == (datagram[length - 2] | datagram[length - 1] << 8));
    check(datagram[2] == static_cast<uint8_t>(p.recvseq));
    check((datagram[1] & 0x40) == 0);
    const bool pair = datagram[1] & 0x80;
    const int32_t first = p.acknowledged + ((datagram[0] - p.acknowledged) & 0xFF);
    check(first < p.acknowledged + max_unacknowledged && first + (pair ? 1 : 0) < p.sendend);
    const auto index = static_cast<size_t>(first);
    const bytes& one = from.sent[index];
    if (!pair) {
      check(bytes(datagram.begin() + 3, datagram.end() - 2) == one);
      return;
    }
    const int32_t first_length = datagram[3] | datagram[4] << 8;
    check(first_length == static_cast<int32_t>(one.size()));
    const bytes& two = from.sent[index + 1];
    check(length == 7 + first_length + static_cast<int32_t>(two.size()));
    check(bytes(datagram.begin() + 5, datagram.begin() + 5 + first_length) == one);
    check(bytes(datagram.begin() + 5 + first_length, datagram.end() - 2) == two);
  }

  void put(const end& from, bytes datagram) {
    if (datagram.empty()) return;
    check_framing(from, datagram);
    std::deque<inflight>& way = &from == &ours ? to_theirs : to_ours;
    if (way.size() == line_depth) arrive_first(way);
    way.push_back({std::move(datagram)});
  }

  void receive(end& at, const bytes& datagram) {
    end& from = &at == &ours ? theirs : ours;
    for (const bytes& packet : at.stream.receive(at.peer, datagram.data(), static_cast<int32_t>(datagram.size()))) {
      check(!packet.empty() && packet.size() <= static_cast<size_t>(max_game_packet));
      if (!honest) continue;
      check(from.heard < from.sent.size() && packet == from.sent[from.heard]);
      ++from.heard;
    }
  }

  void arrive_first(std::deque<inflight>& way) {
    const bytes datagram = std::move(way.front().datagram);
    way.pop_front();
    receive(&way == &to_theirs ? theirs : ours, datagram);
  }

  void arrive_all() {
    while (!to_theirs.empty()) arrive_first(to_theirs);
    while (!to_ours.empty()) arrive_first(to_ours);
  }

  // A packet of `length` bytes counting up from `start`; the stream keeps it only for 1 to 576 bytes.
  void send(end& from, size_t length, uint8_t start) {
    bytes packet(length);
    for (size_t i = 0; i < length; ++i) packet[i] = static_cast<uint8_t>(start + i);
    const bool taken =
        from.stream.queue(from.peer, packet.data(), static_cast<int32_t>(std::min<size_t>(length, INT32_MAX)), now);
    check(taken == (length >= 1 && length <= static_cast<size_t>(max_game_packet)));
    if (taken) from.sent.push_back(std::move(packet));
    put(from, from.stream.transmit(from.peer));
  }

  void service() {
    put(ours, ours.stream.service(ours.peer, now));
    put(theirs, theirs.stream.service(theirs.peer, now));
  }

  // A clean line after the input, both ends sending a packet a tick as players do: all that was queued
  // arrives, within a time the backlog bounds.
  void settle() {
    const size_t ours_due = ours.sent.size(), theirs_due = theirs.sent.size();
    const size_t ticks = 2000 + 2 * (ours_due + theirs_due);
    for (size_t tick = 0; tick < ticks; ++tick) {
      if (ours.heard >= ours_due && theirs.heard >= theirs_due) return;
      now += 4;
      send(ours, 1, static_cast<uint8_t>(tick));
      send(theirs, 1, static_cast<uint8_t>(tick));
      service();
      arrive_all();
    }
    std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  line l;
  size_t at = 0;
  const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  const auto next16 = [&]() -> size_t { return next() | static_cast<size_t>(next()) << 8; };
  while (at < size) {
    const uint8_t step = next();
    std::deque<inflight>& way = step & 8 ? l.to_ours : l.to_theirs;
    switch (step & 7) {
      case 0:
        l.arrive_all();
        break;
      case 1: {
        const size_t length = next16();
        l.send(l.ours, length, next());
        break;
      }
      case 2: {
        const size_t length = next();
        l.send(l.theirs, length, next());
        break;
      }
      case 3:
        l.now += next();
        l.service();
        break;
      case 4:
        l.put(l.ours, l.ours.stream.acknowledge(l.ours.peer));
        l.put(l.theirs, l.theirs.stream.acknowledge(l.theirs.peer));
        break;
      case 5: {
        const uint8_t where = next();
        if (way.empty()) break;
        bytes& datagram = way.back().datagram;
        if (step & 16)
          datagram[where % datagram.size()] ^= static_cast<uint8_t>(1 + (step >> 5));
        else
          way.pop_back();
        break;
      }
      case 6:
        if (way.empty()) break;
        if (!(step & 16)) {
          if (way.size() < line_depth) way.push_back({way.back().datagram, true});
        } else if (way.size() >= 2 && !way[way.size() - 2].moved) {
          std::swap(way.back(), way[way.size() - 2]);
          way.back().moved = true;
        }
        break;
      case 7: {
        const size_t length = next16();
        const size_t take = std::min(length, size - at);
        // A copy, so that a read past the datagram is a read past the buffer.
        const bytes datagram(data + at, data + at + take);
        at += take;
        l.honest = false;
        l.receive(l.ours, datagram);
        break;
      }
    }
  }
  l.arrive_all();
  if (l.honest) l.settle();
  return 0;
}
