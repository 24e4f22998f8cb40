// The numbered stream.
#include "transport/udp_stream.h"

#include <algorithm>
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

// The packet an acknowledgement byte names: the next one the peer expects. Every packet up to `sent` may
// have reached it, so the answer lies between `acknowledged` and `sent`; a byte that names nothing in that
// range is an old acknowledgement overtaken by newer ones. -1 for such a byte.
int32_t acknowledged_index(const udpstreampeer& p, uint8_t low) {
  const int32_t index = p.acknowledged + ((low - p.acknowledged) & 0xFF);
  return index <= p.sent ? index : -1;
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
  p.confirmed = std::max(p.confirmed, expected);
  if (expected <= p.acknowledged) return;
  while (p.acknowledged < expected && p.kept.size() > 1) {
    p.kept.pop_front();
    ++p.acknowledged;
  }
  if (p.sendnext < p.acknowledged) p.sendnext = p.acknowledged;
}

// A packet that came at or after the one expected waits in the window until those before it are there.
void keep_early(udpstreampeer& p, int32_t index, const uint8_t* bytes, int32_t length) {
  if (index < p.recvseq || index >= p.recvseq + early_window) return;
  auto& slot = p.early[index % early_window];
  if (!slot) slot.emplace(bytes, bytes + length);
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
  p.sent = std::max(p.sent, p.sendnext);
  append_checksum(datagram);
  return datagram;
}

std::vector<uint8_t> udpstream::service(int32_t peer, int32_t now) {
  udpstreampeer& p = peers[peer];
  if (now < p.lastsendtime) p.lastsendtime = now;
  if (p.lastsendtime + resend_after >= now) return {};
  p.resendrequest = static_cast<uint8_t>(p.requestseen + 1);
  // Everything sent, or held back by a peer that acknowledges nothing: the line goes again from the oldest
  // packet the peer lacks, which is the last one when it has all the others. A receiver does not ask for a
  // packet that the next one or two overtook, so after the last packets of a stream only this brings it.
  if ((p.sendnext >= p.sendend || p.sendnext >= p.acknowledged + max_unacknowledged) && !p.kept.empty()) {
    p.sendnext = p.acknowledged;
    p.lastsendtime = now;
  } else {
    p.lastsendtime += 4;
  }
  return transmit(peer);
}

std::vector<uint8_t> udpstream::acknowledge(int32_t peer) {
  udpstreampeer& p = peers[peer];
  if (p.sendnext >= p.sendend && !p.kept.empty()) --p.sendnext;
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
  // The peer's next request is one past the count of its requests that we carried out; a datagram that
  // comes late repeats an older one, which was carried out already.
  if (((flags - p.requesthonoured) & 7) == 1) {
    ++p.requesthonoured;
    const int32_t rewind = acknowledged_index(p, acknowledgement);
    p.sendnext = std::max(rewind, p.acknowledged);
  }

  // Where the datagram's packets stand against the next one expected. Up to 32 behind: an old duplicate.
  // Ahead: the ones before it were lost or are still on the way, and fewer than 32 ahead it is kept for when
  // they come; one or two ahead it most likely overtook them, farther they were lost, and the peer is asked
  // to go back.
  const int32_t ahead = (sequence - p.recvseq) & 0xFF;
  const bool old_duplicate = ahead >= 256 - 32;
  if (!old_duplicate && ahead > 2) p.resendrequest = static_cast<uint8_t>(p.requestseen + 1);
  if (old_duplicate && !(pair && ahead == 255)) return {};
  if (!old_duplicate && ahead >= early_window) return {};

  const uint8_t* body = datagram + (pair ? 5 : 3);
  const int32_t first = p.recvseq + (old_duplicate ? -1 : ahead);
  keep_early(p, first, body, first_length);
  if (pair) keep_early(p, first + 1, body + first_length, length - 7 - first_length);
  std::vector<std::vector<uint8_t>> delivered;
  for (;;) {
    std::optional<std::vector<uint8_t>>& slot = p.early[p.recvseq % early_window];
    if (!slot) break;
    // A packet of no bytes or above a game packet's size is not handed on, but it counts in the numbering.
    if (!slot->empty() && static_cast<int32_t>(slot->size()) <= max_game_packet) delivered.push_back(std::move(*slot));
    slot.reset();
    ++p.recvseq;
  }
  return delivered;
}
