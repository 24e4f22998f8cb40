// UDP sockets over the POSIX calls.
#include "os/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Wraps IPv4 datagram sockets as plain descriptors, turning host-order addresses and ports into
// network order for the system and back. Opening reports a failure through its own error record,
// while send and receive keep errno in one variable shared by all sockets, which the error text
// and the refusal test read afterwards. Refusal reports must be switched on for a socket; they
// then gather in its error queue and are taken from there one at a time.
int last_error = 0;

int32_t failed() {
  last_error = errno;
  return -1;
}

sockaddr_in socket_address(uint32_t address, uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(address);
  in.sin_port = htons(port);
  return in;
}

}  // namespace

int32_t udp_socket_open(uint32_t address, uint16_t port, udpopenerror& error) {
  auto fail = [&](udpopenstep step, int fd) {
    // The text is made before close, which may overwrite errno.
    error = {step, std::strerror(errno)};
    if (fd >= 0) close(fd);
    return -1;
  };
  const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd < 0) return fail(udpopenstep::create, fd);
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return fail(udpopenstep::nonblocking, fd);
  const sockaddr_in in = socket_address(address, port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) < 0) return fail(udpopenstep::bind, fd);
  return fd;
}

int32_t udp_socket_service_error() {
  const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

void udp_socket_close(int32_t fd) {
  if (fd < 0) return;
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  shutdown(fd, SHUT_RDWR);  // an unconnected socket answers ENOTCONN, which changes nothing
  close(fd);
}

bool udp_socket_broadcast(int32_t fd, bool on) {
  const int value = on ? 1 : 0;
  return setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

int32_t udp_socket_send(int32_t fd, const udpendpoint& to, const void* data, int32_t length) {
  const sockaddr_in in = socket_address(to.address, to.port);
  const ssize_t sent =
      sendto(fd, data, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&in), sizeof in);
  return sent < 0 ? failed() : static_cast<int32_t>(sent);
}

int32_t udp_socket_receive(int32_t fd, udpendpoint& from, void* buffer, int32_t capacity) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  // MSG_TRUNC makes the result the datagram's full length: 1500 bytes read into a buffer of 1000
  // give 1500, with only the first 1000 stored. A caller must compare the result with the capacity
  // before using it as a count of valid bytes.
  const ssize_t got =
      recvfrom(fd, buffer, static_cast<size_t>(capacity), MSG_TRUNC, reinterpret_cast<sockaddr*>(&in), &size);
  if (got < 0) {
    // The error is recorded even when the caller gets 0, so udp_socket_refused can tell a refusal
    // from an empty queue.
    failed();
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED) ? 0 : -1;
  }
  from = {ntohl(in.sin_addr.s_addr), ntohs(in.sin_port)};
  return static_cast<int32_t>(got);
}

std::string udp_socket_error_text() { return std::strerror(last_error); }

// A successful call does not clear last_error, so the answer stands until another send or receive
// fails for a different reason.
bool udp_socket_refused() { return last_error == ECONNREFUSED; }

bool udp_socket_report_refusals(int32_t fd) {
  const int on = 1;
  return setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
}

bool udp_socket_take_refusal(int32_t fd, udpendpoint& refused) {
  for (;;) {
    sockaddr_in to{};
    uint8_t byte;
    iovec part{&byte, sizeof byte};
    alignas(cmsghdr) char control[256];
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Each pass takes one report off the error queue without blocking, so the loop ends when the
    // queue is empty. Ordinary datagrams stay where they are.
    if (recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return false;
    // The report names the destination of the datagram that was refused; other reports are passed over.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
      sock_extended_err report;
      // Copied out because the control data need not be aligned for this structure.
      std::memcpy(&report, CMSG_DATA(c), sizeof report);
      if (report.ee_origin != SO_EE_ORIGIN_ICMP || report.ee_errno != ECONNREFUSED) continue;
      if (message.msg_namelen < sizeof to) continue;
      refused = {ntohl(to.sin_addr.s_addr), ntohs(to.sin_port)};
      return true;
    }
  }
}

uint16_t udp_socket_port(int32_t fd) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size) != 0) return 0;
  return ntohs(in.sin_port);
}

uint32_t udp_local_address_towards(uint32_t peer_address, uint16_t peer_port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd < 0) return 0;
  const sockaddr_in to = socket_address(peer_address, peer_port);
  sockaddr_in local{};
  socklen_t size = sizeof local;
  uint32_t address = 0;
  // Connecting a datagram socket only fixes its peer and makes the system choose a route;
  // getsockname then gives the local address of that route.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
    address = ntohl(local.sin_addr.s_addr);
  close(fd);
  return address;
}
