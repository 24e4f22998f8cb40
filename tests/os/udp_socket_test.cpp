// UDP sockets on loopback: a port where nobody listens is reported with its address, and once the report is
// taken the socket sends to the living again; a port in use refuses a second socket at the bind; a closed
// socket was put back into blocking mode; without a descriptor to spare no socket service is there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "os/udp_socket.h"

namespace {

constexpr uint32_t loopback = 0x7F000001;

int32_t open_any_port() {
  udpopenerror error;
  const int32_t socket = udp_socket_open(loopback, 0, error);
  EXPECT_GE(socket, 0) << error.text;
  return socket;
}

bool wait_readable(int32_t socket) {
  pollfd wait{socket, POLLIN, 0};
  return poll(&wait, 1, 2000) == 1;
}

}  // namespace

TEST(UdpSocket, ARefusedDestinationIsReportedAndTheLivingStillHearUs) {
  const int32_t sender = open_any_port(), living = open_any_port(), gone = open_any_port();
  const uint16_t living_port = udp_socket_port(living), gone_port = udp_socket_port(gone);
  udp_socket_close(gone);
  ASSERT_TRUE(udp_socket_report_refusals(sender));

  const uint8_t byte = 7;
  EXPECT_EQ(udp_socket_send(sender, {loopback, gone_port}, &byte, 1), 1);
  pollfd wait{sender, POLLERR, 0};
  ASSERT_EQ(poll(&wait, 1, 2000), 1);
  udpendpoint refused{};
  ASSERT_TRUE(udp_socket_take_refusal(sender, refused));
  EXPECT_EQ(refused.address, loopback);
  EXPECT_EQ(refused.port, gone_port);
  EXPECT_FALSE(udp_socket_take_refusal(sender, refused));

  ASSERT_EQ(udp_socket_send(sender, {loopback, living_port}, &byte, 1), 1);
  ASSERT_TRUE(wait_readable(living));
  uint8_t got[8];
  udpendpoint from{};
  EXPECT_EQ(udp_socket_receive(living, from, got, sizeof got), 1);
  EXPECT_EQ(from.port, udp_socket_port(sender));
  udp_socket_close(sender);
  udp_socket_close(living);
}

TEST(UdpSocket, ASecondSocketOnAPortInUseFailsAtTheBind) {
  const int32_t first = open_any_port();
  udpopenerror error;
  EXPECT_LT(udp_socket_open(loopback, udp_socket_port(first), error), 0);
  EXPECT_EQ(error.step, udpopenstep::bind);
  EXPECT_FALSE(error.text.empty());
  udp_socket_close(first);
}

TEST(UdpSocket, ClosingPutsTheSocketBackIntoBlockingMode) {
  const int32_t socket = open_any_port();
  const int copy = dup(socket);  // shares the socket's mode, and stays open after the close
  ASSERT_GE(copy, 0);
  ASSERT_NE(fcntl(copy, F_GETFL, 0) & O_NONBLOCK, 0);
  udp_socket_close(socket);
  EXPECT_EQ(fcntl(copy, F_GETFL, 0) & O_NONBLOCK, 0);
  close(copy);
}

TEST(UdpSocket, TheServiceIsMissingWhenNoSocketCanBeMade) {
  EXPECT_EQ(udp_socket_service_error(), 0);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit none = limit;
  none.rlim_cur = 3;  // standard input, output and error
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  const int32_t error = udp_socket_service_error();
  setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(error, EMFILE);
}
