// UDP sockets: one non-blocking socket bound to an address and port, datagrams to and from IPv4 peers.
// Addresses are in host order.
#pragma once

#include <cstdint>
#include <string>

struct udpendpoint {
  uint32_t address;
  uint16_t port;
};

// -1 when the socket cannot be made, set non-blocking or bound; `error` then says why.
int32_t udp_socket_open(uint32_t address, uint16_t port, std::string& error);
void udp_socket_close(int32_t socket);
bool udp_socket_broadcast(int32_t socket, bool on);
// False when the datagram did not go out whole.
bool udp_socket_send(int32_t socket, const udpendpoint& to, const void* data, int32_t length);
// The datagram's length (its whole length even when it was longer than the buffer), 0 when none waits,
// -1 on an error.
int32_t udp_socket_receive(int32_t socket, udpendpoint& from, void* buffer, int32_t capacity);
// The port the socket is bound to (useful after binding to port 0).
uint16_t udp_socket_port(int32_t socket);

// The local address from which this machine reaches a peer (no datagram is sent), 0 when unknown.
uint32_t udp_local_address_towards(uint32_t peer_address, uint16_t peer_port);
