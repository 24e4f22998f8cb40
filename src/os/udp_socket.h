// UDP sockets: one non-blocking socket bound to an address and port, datagrams to and from IPv4 peers.
// Addresses are in host order.
#pragma once

#include <cstdint>
#include <string>

struct udpendpoint {
  uint32_t address;
  uint16_t port;
};

// Where opening a socket failed, and the system's reason.
enum class udpopenstep { create, nonblocking, bind };
struct udpopenerror {
  udpopenstep step = udpopenstep::create;
  std::string text;
};

// 0 when this machine can make a UDP socket at all, else the system's error number (no sockets are left to
// the program, or the system has no IPv4 datagrams).
int32_t udp_socket_service_error();
// -1 when the socket cannot be made, set non-blocking or bound; `error` then says where and why.
int32_t udp_socket_open(uint32_t address, uint16_t port, udpopenerror& error);
// Puts the socket back into blocking mode, shuts both directions and closes it.
void udp_socket_close(int32_t socket);
bool udp_socket_broadcast(int32_t socket, bool on);
// The bytes that went out, -1 on an error (`udp_socket_error_text` says which).
int32_t udp_socket_send(int32_t socket, const udpendpoint& to, const void* data, int32_t length);
// The datagram's length (its whole length even when it was longer than the buffer), 0 when none waits,
// -1 on an error. A refusal reported by the system (see below) counts as nothing waiting.
int32_t udp_socket_receive(int32_t socket, udpendpoint& from, void* buffer, int32_t capacity);
// The system's text for the error of the last call that failed.
std::string udp_socket_error_text();
// The port the socket is bound to (useful after binding to port 0).
uint16_t udp_socket_port(int32_t socket);

// From now on the system tells which destination refused a datagram (no program on its port). Until the
// reports are taken, the next send or receive fails with the refusal.
bool udp_socket_report_refusals(int32_t socket);
// The next destination that refused a datagram; false when none is reported.
bool udp_socket_take_refusal(int32_t socket, udpendpoint& refused);
// Whether the last call that failed did so on a refusal.
bool udp_socket_refused();

// The local address from which this machine reaches a peer (no datagram is sent), 0 when unknown.
uint32_t udp_local_address_towards(uint32_t peer_address, uint16_t peer_port);
