// The numbered stream.
#include "transport/udp_stream.h"

#include <array>
#include <cstddef>

namespace {

std::array<uint16_t, 256> make_table() {
  std::array<uint16_t, 256> table{};
  for (int32_t i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>(crc << 1 ^ 0x1021) : crc << 1;
    table[i] = crc;
  }
  return table;
}

const std::array<uint16_t, 256> crc_table = make_table();

// The full index of the packet that an acknowledgement byte names. Nothing is sent more than 200 packets
// beyond the oldest unacknowledged one, so the byte is never ambiguous.
int32_t acknowledged_index(const udpstreampeer& p, uint8_t low) {
  return p.acknowledged + ((low - p.acknowledged) & 0xFF);
}

const std::vector<uint8_t>& kept_packet(const udpstreampeer& p, int32_t index) {
  return p.kept[static_cast<size_t>(index - p.acknowledged)];
}

void append_checksum(std::vector<uint8_t>& datagram) {
  const uint16_t crc = udp_checksum(datagram.data(), static_cast<int32_t>(datagram.size()));
  datagram.push_back(static_cast<uint8_t>(crc));
  datagram.push_back(static_cast<uint8_t>(crc >> 8));
}

// Drops the packets the peer has acknowledged, all but the last one sent, which a quiet line sends again.
void follow_acknowledgement(udpstreampeer& p, uint8_t byte) {
  const int32_t expected = acknowledged_index(p, byte);
  if (expected <= p.acknowledged || expected > p.sendend) return;
  while (p.acknowledged < expected && p.kept.size() > 1) {
    p.kept.pop_front();
    ++p.acknowledged;
  }
  if (p.sendnext < p.acknowledged) p.sendnext = p.acknowledged;
}

}  // namespace

uint16_t udp_checksum(const uint8_t* data, int32_t length) {
  uint16_t crc = 0;
  for (int32_t i = length - 1; i >= 0; --i)
    crc = static_cast<uint16_t>((crc & 0xFF) << 8 ^ crc_table[(crc >> 8) ^ data[i]]);
  return crc;
}

void udpstream::reset_peer(int32_t peer, int32_t now) {
  peers[peer] = udpstreampeer{};
  peers[peer].lastsendtime = now;
}

bool udpstream::queue(int32_t peer, const uint8_t* data, int32_t length, int32_t now) {
  if (length <= 0 || length > max_game_packet) return false;
  udpstreampeer& p = peers[peer];
  p.kept.emplace_back(data, data + length);
  ++p.sendend;
  p.lastsendtime = now;
  return true;
}

std::vector<uint8_t> udpstream::transmit(int32_t peer) {
  udpstreampeer& p = peers[peer];
  if (p.sendnext >= p.sendend || p.sendnext >= p.acknowledged + max_unacknowledged) return {};
  const bool pair = p.sendnext + 1 < p.sendend && p.sendnext + 1 < p.acknowledged + max_unacknowledged;
  std::vector<uint8_t> datagram;
  datagram.push_back(static_cast<uint8_t>(p.sendnext));
  datagram.push_back(static_cast<uint8_t>((p.resendrequest & 7) | (p.requesthonoured & 7) << 3 | (pair ? 0x80 : 0)));
  datagram.push_back(static_cast<uint8_t>(p.recvseq));
  const std::vector<uint8_t>& first = kept_packet(p, p.sendnext);
  if (pair) {
    datagram.push_back(static_cast<uint8_t>(first.size()));
    datagram.push_back(static_cast<uint8_t>(first.size() >> 8));
  }
  datagram.insert(datagram.end(), first.begin(), first.end());
  if (pair) {
    const std::vector<uint8_t>& second = kept_packet(p, p.sendnext + 1);
    datagram.insert(datagram.end(), second.begin(), second.end());
  }
  p.sendnext += pair ? 2 : 1;
  append_checksum(datagram);
  return datagram;
}

std::vector<uint8_t> udpstream::service(int32_t peer, int32_t now) {
  udpstreampeer& p = peers[peer];
  if (now < p.lastsendtime) p.lastsendtime = now;
  if (p.lastsendtime + resend_after >= now) return {};
  p.resendrequest = static_cast<uint8_t>(p.requestseen + 1);
  if (p.sendnext >= p.acknowledged + max_unacknowledged && !p.kept.empty()) {
    // Held back by a peer that acknowledges nothing: the oldest packet it lacks goes again.
    p.sendnext = p.acknowledged;
    p.lastsendtime = now;
  } else if (p.sendnext >= p.sendend && !p.kept.empty()) {
    --p.sendnext;
    p.lastsendtime = now;
  } else {
    p.lastsendtime += 4;
  }
  return transmit(peer);
}

std::vector<std::vector<uint8_t>> udpstream::receive(int32_t peer, const uint8_t* datagram, int32_t length) {
  udpstreampeer& p = peers[peer];
  if (length < 5) return {};
  const uint16_t crc = static_cast<uint16_t>(datagram[length - 2] | datagram[length - 1] << 8);
  if (udp_checksum(datagram, length - 2) != crc) {
    p.resendrequest = static_cast<uint8_t>(p.requestseen + 1);
    return {};
  }
  const uint8_t sequence = datagram[0];
  const uint8_t flags = datagram[1];
  const uint8_t acknowledgement = datagram[2];
  const bool pair = flags & 0x80;
  int32_t first_length = length - 5;
  if (pair) {
    if (length < 7) return {};
    first_length = datagram[3] | datagram[4] << 8;
    if (first_length > length - 7) return {};
  }

  while ((p.requestseen & 7) != ((flags >> 3) & 7))
    p.requestseen = static_cast<uint8_t>((p.requestseen & ~7) | ((p.requestseen + 1) & 7));
  follow_acknowledgement(p, acknowledgement);
  if ((flags & 7) != (p.requesthonoured & 7)) {
    ++p.requesthonoured;
    const int32_t rewind = acknowledged_index(p, acknowledgement);
    if (rewind >= p.acknowledged && rewind <= p.sendend) p.sendnext = rewind;
  }

  if (sequence != static_cast<uint8_t>(p.recvseq)) {
    if (((p.recvseq - sequence) & 255) > 32) p.resendrequest = static_cast<uint8_t>(p.requestseen + 1);
    return {};
  }
  std::vector<std::vector<uint8_t>> delivered;
  const uint8_t* body = datagram + (pair ? 5 : 3);
  delivered.emplace_back(body, body + first_length);
  ++p.recvseq;
  if (pair) {
    const int32_t second_length = length - 7 - first_length;
    delivered.emplace_back(body + first_length, body + first_length + second_length);
    ++p.recvseq;
  }
  // A packet of no bytes or above a game packet's size is not handed on.
  std::erase_if(delivered, [](const std::vector<uint8_t>& packet) {
    return packet.empty() || static_cast<int32_t>(packet.size()) > max_game_packet;
  });
  return delivered;
}
