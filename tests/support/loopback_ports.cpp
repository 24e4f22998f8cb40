#include "support/loopback_ports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "os/udp_socket.h"

namespace {

// Closes every socket it holds when it goes.
class SocketSet {
 public:
  SocketSet() = default;
  SocketSet(const SocketSet&) = delete;
  SocketSet& operator=(const SocketSet&) = delete;
  ~SocketSet() {
    for (const int32_t socket : sockets_) udp_socket_close(socket);
  }

  // The socket bound to `address` and `port`, kept in the set; -1 when it cannot be bound.
  int32_t open(uint32_t address, uint16_t port, udpopenerror& error) {
    const int32_t socket = udp_socket_open(address, port, error);
    if (socket >= 0) sockets_.push_back(socket);
    return socket;
  }

 private:
  std::vector<int32_t> sockets_;
};

}  // namespace

std::vector<uint16_t> free_loopback_ports(int count) {
  constexpr uint32_t loopback = 0x7F000001;
  SocketSet sockets;
  std::vector<uint16_t> ports;
  for (int k = 0; k < count; ++k) {
    udpopenerror error;
    const int32_t socket = sockets.open(loopback, 0, error);
    const uint16_t port = socket >= 0 ? udp_socket_port(socket) : uint16_t{0};
    if (port == 0) {
      ADD_FAILURE() << "no UDP port on the loopback: " << error.text;
      break;
    }
    ports.push_back(port);
  }
  std::sort(ports.begin(), ports.end());
  return ports;
}

uint16_t free_loopback_port(const std::vector<uint32_t>& addresses) {
  if (addresses.empty() || std::any_of(addresses.begin(), addresses.end(), [](uint32_t a) { return a >> 24 != 127; })) {
    ADD_FAILURE() << "a shared port is only looked for on loopback addresses";
    return 0;
  }
  // Every first socket stays bound until the search ends, so that the system does not give its port again.
  SocketSet firsts;
  constexpr int attempts = 64;
  udpopenerror error;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int32_t first = firsts.open(addresses[0], 0, error);
    if (first < 0) break;
    const uint16_t port = udp_socket_port(first);
    SocketSet others;
    const bool everywhere = port != 0 && std::all_of(addresses.begin() + 1, addresses.end(), [&](uint32_t address) {
                              return others.open(address, port, error) >= 0;
                            });
    if (everywhere) return port;
  }
  ADD_FAILURE() << "no UDP port free on all " << addresses.size() << " loopback addresses: " << error.text;
  return 0;
}
