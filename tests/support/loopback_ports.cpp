#include "support/loopback_ports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "os/udp_socket.h"

std::vector<uint16_t> free_loopback_ports(int count) {
  constexpr uint32_t loopback = 0x7F000001;
  std::vector<int32_t> sockets;
  std::vector<uint16_t> ports;
  for (int k = 0; k < count; ++k) {
    udpopenerror error;
    const int32_t socket = udp_socket_open(loopback, 0, error);
    const uint16_t port = socket >= 0 ? udp_socket_port(socket) : uint16_t{0};
    if (port == 0) {
      ADD_FAILURE() << "no UDP port on the loopback: " << error.text;
      if (socket >= 0) udp_socket_close(socket);
      break;
    }
    sockets.push_back(socket);
    ports.push_back(port);
  }
  for (const int32_t socket : sockets) udp_socket_close(socket);
  std::sort(ports.begin(), ports.end());
  return ports;
}
