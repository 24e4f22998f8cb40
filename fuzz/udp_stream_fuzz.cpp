// The numbered stream of the UDP transport on arbitrary datagrams from a peer: each is taken, refused or
// asked again for, and what it delivers is whole packets of at most 576 bytes. The input is a row of
// datagrams, each led by its length in two bytes, low first, so that it reaches the largest datagram and
// beyond; the stream also sends between them, so that acknowledgements and resend requests meet packets in
// flight.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "transport/udp_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  udpstream stream;
  const int32_t peer = 1;
  int32_t now = 0;
  stream.reset_peer(peer, now);
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = data[at] | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    const size_t take = length <= size - at ? length : size - at;
    // A copy, so that a read past the datagram is a read past the buffer.
    const std::vector<uint8_t> datagram(data + at, data + at + take);
    at += take;
    for (const std::vector<uint8_t>& packet : stream.receive(peer, datagram.data(), static_cast<int32_t>(take)))
      if (packet.empty() || packet.size() > static_cast<size_t>(max_game_packet)) std::abort();
    const uint8_t outgoing[3] = {17, static_cast<uint8_t>(take), static_cast<uint8_t>(at)};
    stream.queue(peer, outgoing, 1 + static_cast<int32_t>(take % 3), now);
    now += 7 + static_cast<int32_t>(take);
    (void)stream.transmit(peer);
    (void)stream.service(peer, now);
  }
  return 0;
}
