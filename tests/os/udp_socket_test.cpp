// UDP sockets on loopback: a port where nobody listens is reported with its address, and once the report is
// taken the socket sends to the living again; a port in use refuses a second socket at the bind.
#include <gtest/gtest.h>
#include <poll.h>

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
